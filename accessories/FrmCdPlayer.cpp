/*
 * Drives a CD audio device through command strings sent with the Mci object, and shows its status.
 * createWindow builds the time display, nine buttons, two labels and a one-second timer. Form_Load
 * resets the state, opens the device under the alias "cd" in track/minute/second/frame format and
 * starts the timer, whose ticks call RefreshDisplay. RefreshDisplay polls the device: it notices a
 * disc arriving or leaving, reads the track count and every track's length once per disc, and
 * parses the position into m_currentTrack, m_minute and m_second, which the track buttons rely on.
 * Each button sends one or a few commands, then refreshes, and Form_Unload stops the timer and
 * closes the devices.
 */
#include "FrmCdPlayer.h"

#include "DialogService.h"
#include "Mci.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "Values.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace orvana {

namespace {

// The longest step the prompt takes: an hour, more than any disc holds, and far from where
// step * 1000 would overflow.
constexpr int kMaxStep = 3600;

// The leading number of a reply, as the replies are read: blanks skipped, digits up to the
// first other character, 0 when there are none.
int leadingNumber(QStringView text)
{
    // Examples: " 12:03" gives 12, "-7x" gives -7, "abc" and "" give 0.
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    // isDigit also accepts digits of other scripts; the check below 128 keeps the subtraction of
    // '0' meaningful.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // Past the qint32 maximum the whole reply counts as 0: "3000000000" gives 0. The qint64
        // cannot overflow first, because it is checked after every digit.
        if (value > std::numeric_limits<qint32>::max())
            return 0;
    }
    return int(negative ? -value : value);
}

QString twoDigits(int value)
{
    // Pads to at least two digits: 7 gives "07", and 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

frmCdPlayer::frmCdPlayer(FormRegistry &registry, Mci &mci)
    : Form(registry, QStringLiteral("frmCdPlayer")), m_mci(mci)
{}

QString frmCdPlayer::programTitle()
{
    return QStringLiteral("Orvana");
}

QPushButton *frmCdPlayer::button(QWidget *window, const char *name, const QString &caption,
                                 const QString &accessibleName, int left, int top, bool enabled,
                                 void (frmCdPlayer::*handler)())
{
    // Every transport button gets the same size and bold font; its tooltip repeats its accessible
    // name.
    auto *b = new QPushButton(caption, window);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(accessibleName);
    b->setToolTip(accessibleName);
    b->setGeometry(twipsRect(left, top, 840, 420));
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    b->setFont(font);
    b->setEnabled(enabled);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
}

QWidget *frmCdPlayer::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral("CD Player"));
    window->setFixedSize(twipsSize(4800, 2445));

    m_timeWindow = new QLineEdit(window);
    m_timeWindow->setObjectName(QStringLiteral("timeWindow"));
    m_timeWindow->setGeometry(twipsRect(120, 120, 4560, 480));
    m_timeWindow->setAlignment(Qt::AlignCenter);
    // Only RefreshDisplay writes this text. The filter installed below routes double clicks and
    // Enter to the step prompt.
    m_timeWindow->setReadOnly(true);
    m_timeWindow->setAccessibleName(QStringLiteral("Track and time"));
    m_timeWindow->setToolTip(QStringLiteral("Double-click to change the fast-forward step"));
    QFont display = m_timeWindow->font();
    display.setBold(true);
    display.setPointSizeF(display.pointSizeF() * 1.4);
    m_timeWindow->setFont(display);
    m_timeWindow->installEventFilter(this);

    // Columns are 930 apart. The second row leaves the middle column, at 1980, empty.
    const int row1 = 720, row2 = 1230;
    // The transport buttons start disabled until RefreshDisplay finds a disc with more than one
    // track; eject and close door start enabled.
    m_btrack = button(window, "btrack", QStringLiteral("|<<"), QStringLiteral("Previous track"),
                      120, row1, false, &frmCdPlayer::btrack_Click);
    m_rew = button(window, "rew", QStringLiteral("<<"), QStringLiteral("Rewind"), 1050, row1, false,
                   &frmCdPlayer::rew_Click);
    m_play = button(window, "play", QStringLiteral(">"), QStringLiteral("Play"), 1980, row1, false,
                    &frmCdPlayer::play_Click);
    m_ff = button(window, "ff", QStringLiteral(">>"), QStringLiteral("Fast forward"), 2910, row1,
                  false, &frmCdPlayer::ff_Click);
    m_ftrack = button(window, "ftrack", QStringLiteral(">>|"), QStringLiteral("Next track"), 3840,
                      row1, false, &frmCdPlayer::ftrack_Click);
    m_pause = button(window, "pause", QStringLiteral("||"), QStringLiteral("Pause"), 120, row2,
                     false, &frmCdPlayer::pause_Click);
    m_stopbtn = button(window, "stopbtn", QStringLiteral("x"), QStringLiteral("Stop"), 1050, row2,
                       false, &frmCdPlayer::stopbtn_Click);
    m_eject = button(window, "eject", QStringLiteral("/\\"), QStringLiteral("Eject"), 2910, row2,
                     true, &frmCdPlayer::eject_Click);
    m_command2 = button(window, "Command2", QStringLiteral("\\/"), QStringLiteral("Close door"),
                        3840, row2, true, &frmCdPlayer::Command2_Click);

    m_totalplay = new QLabel(window);
    m_totalplay->setObjectName(QStringLiteral("totalplay"));
    m_totalplay->setGeometry(twipsRect(120, 1740, 4560, 285));
    m_tracktime = new QLabel(window);
    m_tracktime->setObjectName(QStringLiteral("tracktime"));
    m_tracktime->setGeometry(twipsRect(120, 2040, 4560, 285));

    // Parented to the window, the timer is destroyed with it; m_timer1 is a QPointer, so it then
    // reads null, which Form_Unload and SendMci check.
    m_timer1 = new QTimer(window);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &frmCdPlayer::Timer1_Timer);
    return window;
}

void frmCdPlayer::Form_Load()
{
    // The form object outlives its windows, so the last disc's state and the chosen step must be
    // reset here.
    m_timer1->stop();
    m_step = 5;
    m_loaded = false;
    m_playing = false;
    m_tracks = 0;
    m_currentTrack = m_minute = m_second = 0;
    m_trackLengths.clear();

    // Another copy of the program may be playing the same drive: the device is shared, and
    // this copy plays as well.
    m_mci.setCdAudioSource(store().GetSetting(QString::fromLatin1(kApplication),
                                              QString::fromLatin1(keys::SectionCdPlayer),
                                              QString::fromLatin1(keys::CdPlayerDevice)));
    // "wait" returns only when the open has finished, and "shareable" lets another opener use the
    // same device. On failure SendMci has already shown the message.
    if (!SendMci(QStringLiteral("open cdaudio alias cd wait shareable"), true)) {
        // No drive, or the disc named cannot be read: the message said so; only the player
        // closes.
        Unload();
        return;
    }
    // RefreshDisplay parses positions in this format. The timer starts only after a successful
    // open.
    SendMci(QStringLiteral("set cd time format tmsf wait"), true);
    m_timer1->start();
}

// The timer stops first so no tick queries a closed device. Errors are not shown while the window
// goes away.
void frmCdPlayer::Form_Unload()
{
    if (m_timer1)
        m_timer1->stop();
    SendMci(QStringLiteral("close all"), false);
}

bool frmCdPlayer::SendMci(const QString &command, bool showErrors)
{
    m_lastError = m_mci.mciSendString(command, nullptr, 0, window());
    if (showErrors && m_lastError != 0) {
        // The refresh waits while the box is up, so one fault never stacks up boxes.
        QPointer<QTimer> timer = m_timer1;
        const bool ticking = timer && timer->isActive();
        if (ticking)
            timer->stop();
        dialogs().messageBox(window(), Mci::mciGetErrorString(m_lastError),
                             DialogService::Icon::Critical, programTitle());
        if (ticking && timer && isLoaded())
            timer->start();
    }
    return m_lastError == 0;
}

// The return code is dropped; callers judge the reply text alone. The text is cut at the first NUL
// character, and size is passed on unchanged.
QString frmCdPlayer::query(const QString &command, int size)
{
    QString reply;
    m_mci.mciSendString(command, &reply, size, nullptr);
    const qsizetype nul = reply.indexOf(QChar(0));
    return nul < 0 ? reply : reply.left(nul);
}

void frmCdPlayer::setTransportEnabled(bool enabled)
{
    // The two door buttons are left out: eject follows disc presence, and close door stays
    // enabled.
    for (QPushButton *b : {m_btrack, m_rew, m_play, m_ff, m_ftrack, m_pause, m_stopbtn})
        b->setEnabled(enabled);
}

void frmCdPlayer::RefreshDisplay()
{
    // A refresh can be reached after an error box has unloaded the form; then there are no
    // controls to update.
    if (!isLoaded())
        return;
    // Any reply other than exactly "true" counts as no disc, including a failed query.
    if (query(QStringLiteral("status cd media present")) != QLatin1String("true")) {
        m_eject->setEnabled(false);
        // The display is cleared only when a disc disappears, so ticks with an empty drive do no
        // further work.
        if (m_loaded) {
            setTransportEnabled(false);
            m_loaded = false;
            m_playing = false;
            m_totalplay->clear();
            m_tracktime->clear();
            m_timeWindow->clear();
        }
        return;
    }

    if (!m_loaded) {
        // Only the reply's first two characters are read, enough for the 99 tracks an audio CD can
        // hold.
        m_tracks =
            qint16(leadingNumber(query(QStringLiteral("status cd number of tracks wait")).left(2)));
        // When the count is 1 or less, m_loaded stays false, so every tick counts the tracks
        // again.
        m_eject->setEnabled(true);
        // A single track is not taken up; nor is a disc whose tracks could not be counted,
        // which has no lengths to show.
        if (m_tracks <= 1)
            return;
        m_totalplay->setText(QStringLiteral("Tracks: ") + QString::number(m_tracks) +
                             QStringLiteral("  Total time: ") +
                             query(QStringLiteral("status cd length wait")));
        // One more entry than tracks, so index n is track n; with 12 tracks the list has 13
        // entries and index 0 stays empty.
        m_trackLengths = QStringList(m_tracks + 1);
        for (int n = 1; n <= m_tracks; ++n)
            m_trackLengths[n] =
                query(QStringLiteral("status cd length track ") + QString::number(n));
        setTransportEnabled(true);
        m_loaded = true;
        // A failing seek shows a box that may unload the form, so the controls are not touched
        // again until isLoaded() is checked.
        SendMci(QStringLiteral("seek cd to 1"), true);
        if (!isLoaded())
            return;
    }

    const QString position = query(QStringLiteral("status cd position"));
    // In track/minute/second/frame format, "03:02:15:40" gives track 3, minute 2 and second 15,
    // shown as "[03] 02:15"; the frames are ignored.
    m_currentTrack = qint16(leadingNumber(QStringView(position).mid(0, 2)));
    m_minute = qint16(leadingNumber(QStringView(position).mid(3, 2)));
    m_second = qint16(leadingNumber(QStringView(position).mid(6, 2)));
    m_timeWindow->setText(QStringLiteral("[") + twoDigits(m_currentTrack) + QStringLiteral("] ") +
                          twoDigits(m_minute) + QLatin1Char(':') + twoDigits(m_second));
    // A position that could not be read names no track of the disc.
    const QString length = m_currentTrack >= 1 && m_currentTrack <= m_tracks
                               ? m_trackLengths.value(m_currentTrack)
                               : QString();
    m_tracktime->setText(QStringLiteral("Track time: ") + length);
    // The device's mode overrides whatever the buttons last set: "playing" gives true, while
    // "paused" and "stopped" give false.
    m_playing = query(QStringLiteral("status cd mode")).left(7) == QLatin1String("playing");
}

void frmCdPlayer::Timer1_Timer()
{
    RefreshDisplay();
}

void frmCdPlayer::play_Click()
{
    SendMci(QStringLiteral("play cd"), true);
    // Set at once so the track buttons play rather than seek even before the next refresh, which
    // corrects it if the play failed.
    m_playing = true;
}

void frmCdPlayer::pause_Click()
{
    SendMci(QStringLiteral("pause cd"), true);
    m_playing = false;
    // Refreshing here means the display does not wait up to a second for the timer.
    RefreshDisplay();
}

void frmCdPlayer::stopbtn_Click()
{
    SendMci(QStringLiteral("stop cd wait"), true);
    // The seek goes back to the start of the track the last refresh saw: stopping in track 4 at
    // 2:10 sends "seek cd to 4".
    m_commandText = QStringLiteral("seek cd to ") + QString::number(m_currentTrack);
    SendMci(m_commandText, true);
    m_playing = false;
    RefreshDisplay();
}

void frmCdPlayer::eject_Click()
{
    // The refresh that follows notices the disc has gone and disables the transport.
    SendMci(QStringLiteral("set cd door open"), true);
    RefreshDisplay();
}

void frmCdPlayer::Command2_Click()
{
    SendMci(QStringLiteral("set cd door closed"), true);
    RefreshDisplay();
}

void frmCdPlayer::ftrack_Click()
{
    // With 10 tracks, playing track 3 sends "play cd from 4"; stopped, it sends "seek cd to 4"; on
    // track 10 it sends "seek cd to 1".
    if (m_currentTrack < m_tracks) {
        const QString n = QString::number(m_currentTrack + 1);
        m_commandText =
            (m_playing ? QStringLiteral("play cd from ") : QStringLiteral("seek cd to ")) + n;
    } else {
        // Past the last track comes the first; this stops a play.
        m_commandText = QStringLiteral("seek cd to 1");
    }
    SendMci(m_commandText, true);
    RefreshDisplay();
}

void frmCdPlayer::btrack_Click()
{
    // Inside a track: back to its start; at its very start: the track before, and before the
    // first the last.
    int n = m_currentTrack;
    // With 10 tracks: at [03] 01:20 the target is 3, at [03] 00:00 it is 2, and at [01] 00:00 it
    // is 10.
    if (m_minute == 0 && m_second == 0)
        n = m_currentTrack < 2 ? m_tracks : m_currentTrack - 1;
    m_commandText = (m_playing ? QStringLiteral("play cd from ") : QStringLiteral("seek cd to ")) +
                    QString::number(n);
    SendMci(m_commandText, true);
    RefreshDisplay();
}

void frmCdPlayer::skip(bool forward)
{
    // In milliseconds the position is a single number. The format goes back to
    // track/minute/second/frame before the refresh, whose parsing needs it.
    SendMci(QStringLiteral("set cd time format milliseconds"), true);
    const qint32 position = leadingNumber(query(QStringLiteral("status cd position wait"), 40));
    // With a step of 5 and a position of 65000, forward targets 70000 and backward targets 60000.
    const qint32 target = forward ? position + m_step * 1000 : position - m_step * 1000;
    m_commandText = (m_playing ? QStringLiteral("play cd from ") : QStringLiteral("seek cd to ")) +
                    QString::number(target);
    // A target before the start or past the end simply fails, unannounced.
    m_mci.mciSendString(m_commandText);
    SendMci(QStringLiteral("set cd time format tmsf"), true);
    RefreshDisplay();
}

void frmCdPlayer::ff_Click()
{
    skip(true);
}

void frmCdPlayer::rew_Click()
{
    skip(false);
}

void frmCdPlayer::timeWindow_DblClick()
{
    const std::optional<QString> answer =
        dialogs().inputBox(window(), QStringLiteral("Enter the new speed in seconds"),
                           QStringLiteral("Fast Forward Speed"), QString::number(m_step));
    if (!answer)
        return;
    // A reply parseNumber cannot read, or one that is infinite or not a number, leaves the step
    // unchanged.
    const std::optional<double> number = parseNumber(*answer);
    if (!number || !std::isfinite(*number))
        return;
    // Whole seconds; none or a negative step would not move forward at all.
    const double seconds = std::round(*number);
    if (seconds < 1 || seconds > kMaxStep)
        return;
    m_step = qint32(seconds);
}

bool frmCdPlayer::eventFilter(QObject *watched, QEvent *event)
{
    // Both events are consumed, so the line edit does not also select a word on the double click.
    if (watched == m_timeWindow && m_timeWindow) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            timeWindow_DblClick();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                timeWindow_DblClick();
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace orvana
