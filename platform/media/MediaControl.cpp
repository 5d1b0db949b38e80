/*
 * A widget with a row of tape-deck buttons, a time line and a message line that plays one file
 * through an AudioPlayer created on first use. MIDI files are first rendered by MidiRenderer into
 * a WAV file in a temporary folder, which is then opened like any other file. State is held in
 * m_mode (NotOpen, Opening, Stopped, Playing, Paused) together with m_atEnd and m_playWhenReady.
 * setFileName and close move between files, player callbacks and press move between modes, and
 * setMode and setPosition refresh the time text and emit signals. placeChildren lays the children
 * out by hand, and heightForWidth computes the same geometry.
 */
#include "MediaControl.h"

#include "AudioPlayer.h"
#include "MidiRenderer.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

namespace orvana {

namespace {

// Every button gets this size; placeChildren and heightForWidth both lay buttons out on this grid
// with kGap between them.
constexpr QSize kButtonSize(28, 24);
constexpr int kGap = 2;
// How far Back and Step move, in milliseconds.
constexpr qint64 kSkipMs = 5000;

struct ButtonInfo
{
    const char *objectName;
    const char *name; // what the button is called, to the eye and to assistive technology
};

// Entry i belongs to Button(i): the constructor and paintGlyphs turn the index into a Button, so
// this order must follow the enum.
constexpr std::array<ButtonInfo, MediaControl::kButtonCount> kButtons{{
    {"PrevButton", "Previous"},
    {"NextButton", "Next"},
    {"PlayButton", "Play"},
    {"PauseButton", "Pause"},
    {"BackButton", "Back"},
    {"StepButton", "Step"},
    {"StopButton", "Stop"},
    {"RecordButton", "Record"},
    {"EjectButton", "Eject"},
}};

QString minutesAndSeconds(qint64 ms)
{
    // Negative times show as 0:00. 125000 ms gives 2:05; minutes are not folded into hours, so
    // 3725000 ms gives 62:05.
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The glyphs of a tape deck, drawn on a 16 by 16 grid.
QPainterPath triangle(QPointF a, QPointF b, QPointF c)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

QPainterPath glyph(MediaControl::Button button)
{
    QPainterPath path;
    // left(x) is a triangle pointing left that spans x to x+6 across and 3 to 13 down; right(x) is
    // its mirror image.
    const auto left = [](double x) { return triangle({x + 6, 3}, {x, 8}, {x + 6, 13}); };
    const auto right = [](double x) { return triangle({x, 3}, {x + 6, 8}, {x, 13}); };
    switch (button) {
    case MediaControl::Prev:
        path.addRect(3, 3, 2, 10);
        path.addPath(left(5));
        path.addPath(left(9));
        break;
    case MediaControl::Next:
        path.addPath(right(2));
        path.addPath(right(6));
        path.addRect(11, 3, 2, 10);
        break;
    case MediaControl::Play:
        path.addPath(triangle({5, 2}, {12, 8}, {5, 14}));
        break;
    case MediaControl::Pause:
        path.addRect(4, 3, 3, 10);
        path.addRect(9, 3, 3, 10);
        break;
    case MediaControl::Back:
        path.addPath(left(8));
        path.addRect(5, 3, 2, 10);
        break;
    case MediaControl::Step:
        path.addRect(9, 3, 2, 10);
        path.addPath(right(2));
        break;
    case MediaControl::Stop:
        path.addRect(4, 4, 8, 8);
        break;
    case MediaControl::Record:
        path.addEllipse(QPointF(8, 8), 4.5, 4.5);
        break;
    case MediaControl::Eject:
        path.addPath(triangle({2, 9}, {8, 3}, {14, 9}));
        path.addRect(2, 11, 12, 2);
        break;
    }
    return path;
}

QIcon glyphIcon(MediaControl::Button button, const QColor &colour)
{
    constexpr int scale = 2; // drawn at twice the size, so it stays sharp on dense screens
    QPixmap pixmap(16 * scale, 16 * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    // Record is always red; every other glyph takes the palette colour passed in, so changeEvent
    // can repaint it when the theme changes.
    painter.fillPath(glyph(button), button == MediaControl::Record ? QColor(200, 0, 0) : colour);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// Every button starts disabled, and nothing in this widget enables one; that is left to
// setButtonEnabled. The sound fonts are looked up once here and reused for each MIDI file.
MediaControl::MediaControl(QWidget *parent)
    : QWidget(parent), m_time(new QLabel(this)), m_message(new QLabel(this)),
      m_renderer(new MidiRenderer(this)), m_soundFonts(MidiRenderer::defaultSoundFonts())
{
    for (int i = 0; i < kButtonCount; ++i) {
        const auto which = Button(i);
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(kButtons[i].objectName));
        const QString name = tr(kButtons[i].name);
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setIconSize(QSize(16, 16));
        button->setEnabled(false);
        button->setFocusPolicy(Qt::StrongFocus);
        // which is captured by value, so each button reports its own Button.
        connect(button, &QToolButton::clicked, this, [this, which] { buttonClicked(which); });
        m_buttons[std::size_t(i)] = button;
    }
    paintGlyphs();

    m_time->setObjectName(QStringLiteral("TimeDisplay"));
    m_message->setObjectName(QStringLiteral("MessageDisplay"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    connect(m_renderer, &MidiRenderer::finished, this, &MediaControl::onRenderFinished);
    connect(m_renderer, &MidiRenderer::failed, this, &MediaControl::onRenderFailed);
    placeChildren();
}

MediaControl::~MediaControl()
{
    // Let go of the temporary file before its folder is removed.
    m_player.reset();
}

// The player is created on the first call, and its listener is installed then and only then. Every
// caller that needs the player goes through here.
AudioPlayer *MediaControl::player()
{
    if (m_player)
        return m_player.get();
    m_player = AudioPlayer::create();
    AudioPlayer::Listener listener;
    listener.mediaStatusChanged = [this](AudioPlayer::MediaStatus status) {
        onMediaStatus(int(status));
    };
    listener.errorOccurred = [this](const QString &text) { onPlayerError(text); };
    listener.durationChanged = [this](qint64 duration) {
        // A negative duration counts as zero length.
        m_length = std::max<qint64>(0, duration);
        showTime();
    };
    listener.positionChanged = [this](qint64 position) {
        // Only while it runs or rests mid-file: the player's own reports after a stop or at
        // the end come late and would move the display back.
        if (m_mode == Mode::Playing || m_mode == Mode::Paused)
            setPosition(position);
    };
    m_player->setListener(std::move(listener));
    return m_player.get();
}

// Returns true when opening has started; the file is ready only when onMediaStatus sees
// LoadedMedia, or it fails later through onPlayerError or onRenderFailed. close runs first, so the
// previous file, any running render and any rendered WAV file are dropped even if the new file
// fails.
bool MediaControl::setFileName(const QString &file)
{
    close();
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
        setMessage(tr("%1 cannot be opened.").arg(info.fileName().isEmpty() ? file : info.fileName()));
        return false;
    }
    if (MidiRenderer::isMidiFile(file)) {
        // The temporary folder is made for the first MIDI file and made again if it has become
        // unusable.
        if (!m_tempDir || !m_tempDir->isValid())
            m_tempDir = std::make_unique<QTemporaryDir>();
        if (!m_tempDir->isValid()) {
            setMessage(tr("%1 cannot be played: there is no room for temporary files.")
                           .arg(info.fileName()));
            return false;
        }
        // The counter gives each render a fresh name (midi-1.wav, midi-2.wav, ...).
        m_renderedFile = m_tempDir->filePath(QStringLiteral("midi-%1.wav").arg(++m_renderCount));
        if (!m_renderer->start(file, m_renderedFile, m_soundFonts)) {
            // A render that failed to start may have left a partial file, so it is removed.
            QFile::remove(m_renderedFile);
            m_renderedFile.clear();
            setMessage(m_renderer->errorString());
            return false;
        }
        m_fileName = file;
        setMode(Mode::Opening);
        setMessage(tr("Preparing %1...").arg(info.fileName()));
        return true;
    }
    m_fileName = file;
    setMode(Mode::Opening);
    setMessage(tr("Opening %1...").arg(info.fileName()));
    openInPlayer(file);
    return true;
}

// Returns every piece of state to no file. Clearing the player's source lets go of the file, and
// NotOpen makes timeText empty.
void MediaControl::close()
{
    m_playWhenReady = false;
    m_atEnd = false;
    m_renderer->cancel();
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    if (!m_renderedFile.isEmpty()) {
        QFile::remove(m_renderedFile);
        m_renderedFile.clear();
    }
    m_fileName.clear();
    m_length = 0;
    m_position = 0;
    setMode(Mode::NotOpen);
    setMessage(QString());
}

void MediaControl::openInPlayer(const QString &path)
{
    player()->setSource(QUrl::fromLocalFile(path));
}

void MediaControl::onRenderFinished()
{
    // A finish that arrives after close, or after a file that needed no render, finds no Opening
    // mode or no rendered file and is ignored.
    if (m_mode != Mode::Opening || m_renderedFile.isEmpty())
        return;
    openInPlayer(m_renderedFile);
}

void MediaControl::onRenderFailed()
{
    // The reason is read before close and shown after it, because close cancels the renderer and
    // clears the message.
    const QString why = m_renderer->errorString();
    close();
    setMessage(why);
}

void MediaControl::onMediaStatus(int status)
{
    switch (AudioPlayer::MediaStatus(status)) {
    case AudioPlayer::LoadedMedia:
        // Only the first load after opening counts; any later LoadedMedia report leaves the mode
        // alone.
        if (m_mode == Mode::Opening) {
            m_length = std::max<qint64>(0, m_player->duration());
            setPosition(0);
            setMode(Mode::Stopped);
            setMessage(QFileInfo(m_fileName).fileName());
            // Play pressed while the file was still opening runs now.
            if (m_playWhenReady) {
                m_playWhenReady = false;
                press(Play);
            }
        }
        break;
    case AudioPlayer::EndOfMedia:
        // The end counts only while playing; m_atEnd makes the next Play start again from the
        // beginning.
        if (m_mode == Mode::Playing) {
            // All of it was played: the display says so, whatever the last report was.
            m_atEnd = true;
            setMode(Mode::Stopped);
            setPosition(m_length);
            emit Done();
        }
        break;
    case AudioPlayer::InvalidMedia:
        onPlayerError(m_player->errorString());
        break;
    default:
        break;
    }
}

void MediaControl::onPlayerError(const QString &text)
{
    // Errors that arrive with no file open are not shown.
    if (m_mode == Mode::NotOpen)
        return;
    // The name is taken before close clears m_fileName.
    const QString name = QFileInfo(m_fileName).fileName();
    close();
    setMessage(text.isEmpty() ? tr("%1 cannot be played.").arg(name)
                              : tr("%1 cannot be played: %2").arg(name, text));
}

void MediaControl::buttonClicked(Button button)
{
    bool cancel = false;
    // cancel is read right after the emit, so only handlers that run during the emit can stop the
    // button's own action.
    emit ButtonClick(button, cancel);
    if (!cancel)
        press(button);
}

void MediaControl::press(Button button)
{
    // open means a file is loaded. Those three modes are set only after LoadedMedia, which comes
    // through the player, so m_player exists in every branch that uses it.
    const bool open = m_mode == Mode::Stopped || m_mode == Mode::Playing || m_mode == Mode::Paused;
    switch (button) {
    case Play:
        // A Play during opening is remembered and carried out once the file has loaded.
        if (m_mode == Mode::Opening) {
            m_playWhenReady = true;
        } else if (open && m_mode != Mode::Playing) {
            if (m_atEnd) {
                m_atEnd = false;
                m_player->setPosition(0);
                setPosition(0);
            }
            setMode(Mode::Playing);
            m_player->play();
        }
        break;
    // Pause toggles: it pauses while playing and resumes while paused.
    case Pause:
        if (m_mode == Mode::Playing) {
            setMode(Mode::Paused);
            m_player->pause();
        } else if (m_mode == Mode::Paused) {
            setMode(Mode::Playing);
            m_player->play();
        }
        break;
    case Stop:
        m_playWhenReady = false;
        if (open) {
            m_player->stop();
            m_atEnd = false;
            setMode(Mode::Stopped);
            setPosition(0);
        }
        break;
    case Prev:
        if (open) {
            m_atEnd = false;
            m_player->setPosition(0);
            setPosition(0);
        }
        break;
    case Next:
        // Next stops and shows the end of the file; the next Play starts from 0 because m_atEnd is
        // set.
        if (open) {
            m_player->stop();
            m_atEnd = true;
            setMode(Mode::Stopped);
            setPosition(m_length);
        }
        break;
    case Back:
    case Step:
        if (open) {
            // Example with a length of 60000: from 3000, Back gives 0 after clamping; from 58000,
            // Step gives 60000 and is handed to Next.
            const qint64 to = std::clamp<qint64>(m_position + (button == Back ? -kSkipMs : kSkipMs),
                                                 0, m_length);
            if (to >= m_length && button == Step) {
                press(Next);
                break;
            }
            m_atEnd = false;
            if (m_mode == Mode::Stopped)
                m_player->pause(); // a stopped player does not keep a position
            // A stopped control becomes Paused at the new spot, so a later Play continues from
            // there.
            if (m_mode == Mode::Stopped)
                setMode(Mode::Paused);
            m_player->setPosition(to);
            setPosition(to);
        }
        break;
    case Record:
    case Eject:
        break; // a file is neither recorded to nor ejected
    }
}

void MediaControl::setButtonEnabled(Button button, bool enabled)
{
    // at() throws for a value outside the array rather than reading past it.
    m_buttons.at(std::size_t(button))->setEnabled(enabled);
}

bool MediaControl::isButtonEnabled(Button button) const
{
    return m_buttons.at(std::size_t(button))->isEnabled();
}

void MediaControl::setButtonVisible(Button button, bool visible)
{
    m_buttons.at(std::size_t(button))->setVisible(visible);
    // Hidden buttons take no place in the grid, so the layout and the height change.
    placeChildren();
    updateGeometry();
}

bool MediaControl::isButtonVisible(Button button) const
{
    // isHidden rather than isVisible, so the answer does not depend on whether the control itself
    // is shown.
    return !m_buttons.at(std::size_t(button))->isHidden();
}

QString MediaControl::timeText() const
{
    if (m_mode == Mode::NotOpen)
        return {};
    return minutesAndSeconds(m_position) + QStringLiteral(" / ") + minutesAndSeconds(m_length);
}

QString MediaControl::message() const
{
    return m_message->text();
}

void MediaControl::setMode(Mode mode)
{
    // Signals and the time text change only on a real change of mode.
    if (m_mode == mode)
        return;
    m_mode = mode;
    showTime();
    emit modeChanged(mode);
}

void MediaControl::setPosition(qint64 position)
{
    // The lower bound is 0. The upper bound is the larger of the length and the position, so a
    // position past the known length is kept: with a length of 0, 1500 stays 1500, and -5 becomes
    // 0.
    position = std::clamp<qint64>(position, 0, std::max<qint64>(m_length, position));
    if (position == m_position)
        return;
    m_position = position;
    showTime();
    emit positionChanged(position);
}

void MediaControl::setMessage(const QString &text)
{
    // The tooltip shows the whole text even when the label is too small for it.
    m_message->setText(text);
    m_message->setToolTip(text);
    // The message's height depends on its text, so the layout and the size hint are redone.
    placeChildren();
    updateGeometry();
}

void MediaControl::showTime()
{
    m_time->setText(timeText());
}

int MediaControl::columnsFor(int width) const
{
    int shown = 0;
    for (QToolButton *button : m_buttons)
        shown += button->isHidden() ? 0 : 1;
    // With the button width and gap: a width of 100 fits (100 + 2) / 30 = 3 columns; at least 1
    // column is used even when the control is narrower than one button.
    const int fit = std::max(1, (width + kGap) / (kButtonSize.width() + kGap));
    // Never more columns than visible buttons and never fewer than 1, so the division in
    // heightForWidth is safe.
    return std::max(1, std::min(shown, fit));
}

int MediaControl::heightForWidth(int width) const
{
    int shown = 0;
    for (QToolButton *button : m_buttons)
        shown += button->isHidden() ? 0 : 1;
    const int columns = columnsFor(width);
    // Rounds up: 9 visible buttons in 3 columns take 3 rows, 7 take 3, and none take 0.
    const int rows = (shown + columns - 1) / columns;
    const int buttons = rows * kButtonSize.height() + std::max(0, rows - 1) * kGap;
    const int time = m_time->sizeHint().height();
    const int message = m_message->text().isEmpty() ? 0 : m_message->heightForWidth(width);
    // Matches placeChildren: two gaps above the time line, and one gap plus the message's height
    // only when there is a message.
    return buttons + kGap * 2 + time + (message > 0 ? kGap + message : 0);
}

QSize MediaControl::sizeHint() const
{
    // Wide enough for every button in one row, hidden buttons counted as well.
    const int width = kButtonCount * kButtonSize.width() + (kButtonCount - 1) * kGap;
    return {width, heightForWidth(width)};
}

QSize MediaControl::minimumSizeHint() const
{
    // A single column: the narrowest width at which no button is cut off.
    return {kButtonSize.width(), heightForWidth(kButtonSize.width())};
}

void MediaControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void MediaControl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Icons are drawn in the palette's text colour, so they are redrawn when the palette or style
    // changes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        paintGlyphs();
}

void MediaControl::placeChildren()
{
    // The buttons keep their order and wrap onto further rows when the control is narrower
    // than one row, so none of them is ever cut off.
    const int columns = columnsFor(width());
    int index = 0;
    int bottom = 0;
    for (QToolButton *button : m_buttons) {
        if (button->isHidden())
            continue;
        const int row = index / columns;
        const int column = index % columns;
        button->setGeometry(column * (kButtonSize.width() + kGap),
                            row * (kButtonSize.height() + kGap), kButtonSize.width(),
                            kButtonSize.height());
        // bottom stays 0 when every button is hidden, and the time line then starts near the top.
        bottom = button->geometry().bottom() + 1;
        ++index;
    }
    const int timeTop = bottom + kGap * 2;
    m_time->setGeometry(0, timeTop, width(), m_time->sizeHint().height());
    const int messageTop = m_time->geometry().bottom() + 1 + kGap;
    m_message->setGeometry(0, messageTop, width(),
                           m_message->text().isEmpty() ? 0 : m_message->heightForWidth(width()));
}

void MediaControl::paintGlyphs()
{
    // Called by the constructor and by changeEvent, so the icons always use the current palette.
    const QColor colour = palette().color(QPalette::ButtonText);
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[std::size_t(i)]->setIcon(glyphIcon(Button(i), colour));
}

} // namespace orvana
