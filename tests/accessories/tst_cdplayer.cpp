// The CD player window on disc images: the buttons as the user clicks them, the display the
// one-second refresh writes, the wrap of next and previous track, the step prompt, and a
// device that cannot be opened.
#include "CdAudioDevice.h"
#include "CdAudioOutput.h"
#include "FrmCdPlayer.h"
#include "Mci.h"
#include "MciError.h"
#include "shell/ShellFixture.h"
#include "support/DiscImage.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cdio/cdio.h>

using namespace orvana;
using namespace orvana::test;

namespace {

/// The shell's forms, a command-string layer and the player.
struct PlayerFixture : ShellFixture
{
    // The player is given the fixture's own mci, so status() and device() see and change the same
    // devices the player uses.
    PlayerFixture() { player = &registry->add(std::make_unique<frmCdPlayer>(*registry, mci)); }
    // Derived members are destroyed before the base's, so without this the mci object would be
    // gone while the registry still holds the player that refers to it; resetting the registry
    // first destroys the forms while mci still exists.
    ~PlayerFixture() { registry.reset(); }

    // The player reads this setting each time it opens: a cue path of a disc image, or an empty
    // string.
    void useDisc(const QString &source)
    {
        set(keys::SectionCdPlayer, keys::CdPlayerDevice, source);
    }

    /// Shows the player and has it take up the disc: on the refresh timer's first tick, or at
    /// once (the same refresh, a second sooner) unless @p byTimer.
    bool showLoaded(bool byTimer = false)
    {
        player->Show();
        // Show can leave the form unloaded when the device cannot be opened, as
        // deviceThatCannotBeOpened shows; then there is no disc to wait for.
        if (!player->isLoaded())
            return false;
        // Calling the timer slot directly runs the same refresh without waiting for the first
        // one-second tick.
        if (!byTimer)
            player->Timer1_Timer();
        // Polls for up to five seconds until the refresh has taken up the disc.
        return QTest::qWaitFor([this] { return player->discLoaded(); }, 5000);
    }

    QString display() const { return player->timeWindow()->text(); }
    QByteArray status(const char *item)
    {
        QString reply;
        // The reply is capped at 64 characters and returned as bytes so tests compare it with
        // QByteArray literals such as "stopped".
        mci.mciSendString(QStringLiteral("status cd ") + QLatin1String(item), &reply, 64);
        return reply.toUtf8();
    }
    // Any non-zero return from the command layer fails the running test at once.
    void device(const QString &command) { QCOMPARE(mci.mciSendString(command), quint32(0)); }

    QList<QPushButton *> buttons() const
    {
        // This order matches kAllButtons and the caption and name lists in controlsAsDesigned, so
        // they can be compared by index.
        return {player->btrack(),  player->rew(),    player->play(),
                player->ff(),      player->ftrack(), player->pause(),
                player->stopbtn(), player->eject(),  player->Command2()};
    }
    /// The object names of the enabled buttons.
    QStringList enabled() const
    {
        QStringList names;
        for (QPushButton *b : buttons())
            if (b->isEnabled())
                names << b->objectName();
        // Names keep the button order, so enabled() compares directly with exact lists such as
        // {"eject", "Command2"}.
        return names;
    }
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    Mci mci;
    frmCdPlayer *player = nullptr;
};

const QStringList kAllButtons{"btrack", "rew",     "play",  "ff",      "ftrack",
                              "pause",  "stopbtn", "eject", "Command2"};

bool machineHasDrive()
{
    // A null result means no default drive was found; the string returned otherwise is released
    // with cdio_free.
    char *drive = cdio_get_default_device(nullptr);
    const bool found = drive != nullptr;
    cdio_free(drive);
    return found;
}

} // namespace

class TestCdPlayer : public QObject
{
    Q_OBJECT

private slots:
    void controlsAsDesigned()
    {
        // The numbers are track lengths in seconds; the third, 6.5 s, shows as 00:06:38 in
        // minutes, seconds and frames, half a second being rounded to 38 of the 75 frames in a
        // second.
        DiscImage disc({12, 4, 6.5});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        f.player->Show();
        // The first refresh has not run yet: Show alone must leave the display empty and only the
        // door buttons enabled.
        QWidget *window = f.player->window();
        QCOMPARE(window->windowTitle(), QStringLiteral("CD Player"));
        const QStringList captions{"|<<", "<<", ">", ">>", ">>|", "||", "x", "/\\", "\\/"};
        const QStringList names{"Previous track", "Rewind", "Play",  "Fast forward", "Next track",
                                "Pause",          "Stop",   "Eject", "Close door"};
        for (int i = 0; i < kAllButtons.size(); ++i) {
            auto *b = window->findChild<QPushButton *>(kAllButtons[i]);
            QVERIFY2(b, qPrintable(kAllButtons[i]));
            QCOMPARE(b, f.buttons()[i]);
            QCOMPARE(b->text(), captions[i]);
            QCOMPARE(b->accessibleName(), names[i]);
            QCOMPARE(b->font().family(), QStringLiteral("Arial"));
            // Every caption fits its button.
            QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) < b->width());
        }
        QVERIFY(f.player->timeWindow()->isReadOnly());
        QCOMPARE(f.player->timeWindow()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        // Before the first refresh: empty texts, only the door buttons.
        QCOMPARE(f.display(), QString());
        QCOMPARE(f.player->totalplay()->text(), QString());
        QCOMPARE(f.player->tracktime()->text(), QString());
        QCOMPARE(f.enabled(), (QStringList{"eject", "Command2"}));
        QVERIFY(f.player->Timer1()->isActive());
        QCOMPARE(f.player->Timer1()->interval(), 1000);
        // The device is put in the track-minute-second-frame format on open, which the display and
        // the seek positions use.
        QCOMPARE(f.status("time format"), QByteArray("tmsf"));
        QCOMPARE(f.player->step(), 5);
    }

    void refreshTakesUpTheDisc()
    {
        DiscImage disc({12, 4, 6.5});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        // Passing true waits for the timer's own first tick instead of calling the refresh
        // directly.
        QVERIFY(f.showLoaded(true));
        QCOMPARE(f.enabled(), kAllButtons);
        QCOMPARE(f.player->tracks(), qint16(3));
        // The total is 12 + 4 + 6.5 = 22.5 seconds, shown as 00:22:38.
        QCOMPARE(f.player->totalplay()->text(), QStringLiteral("Tracks: 3  Total time: 00:22:38"));
        // Index 0 is empty so that the length of track n sits at index n.
        QCOMPARE(f.player->trackLengths(),
                 (QStringList{QString(), "00:12:00", "00:04:00", "00:06:38"}));
        QCOMPARE(f.display(), QStringLiteral("[01] 00:00"));
        QCOMPARE(f.player->tracktime()->text(), QStringLiteral("Track time: 00:12:00"));
        QVERIFY(!f.player->playing());
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void displayFormat_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("trackTime");
        // Positions are tmsf strings; the display is "[track] mm:ss" and drops the frames, so
        // "2:00:01:74" shows as 00:01.
        QTest::newRow("track 7, nine seconds") << "7:00:09"
                                               << "[07] 00:09"
                                               << "02:00:00";
        QTest::newRow("frames are not shown") << "2:00:01:74"
                                              << "[02] 00:01"
                                              << "00:02:00";
        QTest::newRow("a minute and more") << "7:01:05:10"
                                           << "[07] 01:05"
                                           << "02:00:00";
        QTest::newRow("end of the disc") << "7:02:00"
                                         << "[07] 02:00"
                                         << "02:00:00";
    }

    void displayFormat()
    {
        QFETCH(QString, position);
        QFETCH(QString, display);
        QFETCH(QString, trackTime);
        // Six two-second tracks and one of 120 s: the last track's time is 02:00:00 and the total
        // 6 × 2 + 120 = 132 s, or 02:12:00.
        DiscImage disc({2, 2, 2, 2, 2, 2, 120});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        // A seek sets the position and the direct refresh shows it, without waiting for a tick.
        f.device(QStringLiteral("seek cd to ") + position);
        f.player->Timer1_Timer();
        QCOMPARE(f.display(), display);
        QCOMPARE(f.player->tracktime()->text(), QStringLiteral("Track time: ") + trackTime);
        QCOMPARE(f.player->totalplay()->text(), QStringLiteral("Tracks: 7  Total time: 02:12:00"));
    }

    void nextTrack_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QByteArray>("mode");
        // Next track goes to the start of the following track and wraps from the last to the
        // first; while playing it keeps playing, except from the last track, where it stops on the
        // first.
        QTest::newRow("first to second") << "1" << false << "[02] 00:00" << QByteArray("stopped");
        QTest::newRow("inside a track")
            << "2:00:02" << false << "[03] 00:00" << QByteArray("stopped");
        QTest::newRow("last wraps to first")
            << "3:00:03" << false << "[01] 00:00" << QByteArray("stopped");
        QTest::newRow("playing goes on playing")
            << "1:00:04" << true << "[02] 00:00" << QByteArray("playing");
        QTest::newRow("playing on the last stops at the first")
            << "3:00:01" << true << "[01] 00:00" << QByteArray("stopped");
    }

    void nextTrack()
    {
        QFETCH(QString, from);
        QFETCH(bool, playing);
        QFETCH(QString, display);
        QFETCH(QByteArray, mode);
        DiscImage disc({12, 4, 6.5});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        f.device(QStringLiteral("seek cd to ") + from);
        if (playing)
            f.click(f.player->play());
        // A refresh first, as the timer would do, so the display shows the seeked position before
        // the click.
        f.player->Timer1_Timer();
        f.click(f.player->ftrack());
        QCOMPARE(f.display(), display);
        QCOMPARE(f.status("mode"), mode);
        QCOMPARE(f.player->playing(), mode == "playing");
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void previousTrack_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("display");
        // Previous track goes to the start of the current track when inside it and to the previous
        // track when at its start, wrapping from track 1 to the last.
        QTest::newRow("at the start of track 1 wraps to the last") << "1"
                                                                   << "[03] 00:00";
        QTest::newRow("at the start of track 2 goes to track 1") << "2"
                                                                 << "[01] 00:00";
        QTest::newRow("inside a track goes to its start") << "2:00:03"
                                                          << "[02] 00:00";
        // 40 frames is under a second, so 3:00:00:40 counts as the start of track 3 and goes to
        // track 2.
        QTest::newRow("within its first second as well") << "3:00:00:40"
                                                         << "[02] 00:00";
    }

    void previousTrack()
    {
        QFETCH(QString, from);
        QFETCH(QString, display);
        DiscImage disc({12, 4, 6.5});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        f.device(QStringLiteral("seek cd to ") + from);
        f.player->Timer1_Timer();
        f.click(f.player->btrack());
        QCOMPARE(f.display(), display);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void fastForwardAndRewind_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("display");
        // The default step is 5 s; from 1:00:09, 9 + 5 = 14 s passes the 12 s of track 1 and lands
        // 2 s into track 2, shown as [02] 00:02.
        QTest::newRow("forward five seconds") << "1" << true << "[01] 00:05";
        QTest::newRow("forward into the next track") << "1:00:09" << true << "[02] 00:02";
        // Back 5 s from 2:00:03 goes 2 s before track 2, that is 12 − 2 = 10 s into track 1.
        QTest::newRow("back five seconds") << "2:00:03" << false << "[01] 00:10";
        // A step that would go before the start of the disc, or past the end of track 3 (4 + 5 = 9
        // s beyond its 6.5 s), leaves the position unchanged and shows no message.
        QTest::newRow("rewind in the first five seconds fails silently")
            << "1:00:03" << false << "[01] 00:03";
        QTest::newRow("forward past the end fails silently") << "3:00:04" << true << "[03] 00:04";
    }

    void fastForwardAndRewind()
    {
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(QString, display);
        DiscImage disc({12, 4, 6.5});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        f.device(QStringLiteral("seek cd to ") + from);
        f.player->Timer1_Timer();
        f.click(forward ? f.player->ff() : f.player->rew());
        QCOMPARE(f.display(), display);
        QVERIFY(f.dialogs.shown.isEmpty());
        // The device is back in the time format the display reads.
        QCOMPARE(f.status("time format"), QByteArray("tmsf"));
        QCOMPARE(f.status("mode"), QByteArray("stopped"));
    }

    void fastForwardWhilePlayingPlaysOn()
    {
        DiscImage disc({12, 4});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        f.click(f.player->play());
        QCOMPARE(f.status("mode"), QByteArray("playing"));
        f.click(f.player->ff());
        QCOMPARE(f.status("mode"), QByteArray("playing"));
        // The display is fixed-width and zero-padded, so string order is time order within a
        // track.
        QVERIFY(f.display() >= QStringLiteral("[01] 00:05"));
        QVERIFY(f.player->playing());
        f.click(f.player->rew());
        QVERIFY(f.display() < QStringLiteral("[01] 00:04"));
        QCOMPARE(f.status("mode"), QByteArray("playing"));
    }

    void playPauseStopWithTheRefresh()
    {
        DiscImage disc({12, 4});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        // Track 2 is 4 s long, hence the track time of 00:04:00 while it plays.
        f.device(QStringLiteral("seek cd to 2"));
        f.click(f.player->play());
        QVERIFY(f.player->playing());
        // The display follows on the timer's ticks.
        QTRY_VERIFY_WITH_TIMEOUT(f.display() > QStringLiteral("[02] 00:00"), 5000);
        QCOMPARE(f.player->tracktime()->text(), QStringLiteral("Track time: 00:04:00"));
        f.click(f.player->pause());
        QCOMPARE(f.status("mode"), QByteArray("paused"));
        QVERIFY(!f.player->playing());
        // The paused position is kept to check that Play resumes beyond it instead of restarting
        // the track.
        const QString paused = f.display();
        // Play goes on from the pause.
        f.click(f.player->play());
        QCOMPARE(f.status("mode"), QByteArray("playing"));
        QTRY_VERIFY_WITH_TIMEOUT(f.display() > paused, 5000);
        // Stop returns to the start of the track.
        f.click(f.player->stopbtn());
        QCOMPARE(f.display(), QStringLiteral("[02] 00:00"));
        QCOMPARE(f.status("mode"), QByteArray("stopped"));
        QCOMPARE(f.player->commandText(), QStringLiteral("seek cd to 2"));
        QVERIFY(!f.player->playing());
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void playsToTheEndOfTheDisc()
    {
        // Tracks of 1 s and 1.5 s: playing runs into track 2 and stops at the end of the disc,
        // where the display reads 00:01 because the frames are dropped.
        DiscImage disc({1, 1.5});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        f.click(f.player->play());
        QTRY_VERIFY_WITH_TIMEOUT(f.display().startsWith(QLatin1String("[02]")), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.player->playing(), 5000);
        QCOMPARE(f.display(), QStringLiteral("[02] 00:01"));
        QCOMPARE(f.status("mode"), QByteArray("stopped"));
        // Audio must actually have reached the output, not only the position moved.
        QVERIFY(!f.mci.device(QStringLiteral("cd"))->output().silent());
    }

    void ejectLeavesOnlyCloseDoor()
    {
        DiscImage disc({12, 4, 6.5});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        f.click(f.player->play());
        // Ejecting while playing stops the music and empties the display.
        f.click(f.player->eject());
        // No disc: only the door can be closed, and the display is empty.
        QCOMPARE(f.enabled(), QStringList{"Command2"});
        QCOMPARE(f.display(), QString());
        QCOMPARE(f.player->totalplay()->text(), QString());
        QCOMPARE(f.player->tracktime()->text(), QString());
        QVERIFY(!f.player->discLoaded());
        QVERIFY(!f.player->playing());
        QCOMPARE(f.status("mode"), QByteArray("open"));
        // The next ticks leave it so.
        f.player->Timer1_Timer();
        QCOMPARE(f.enabled(), QStringList{"Command2"});

        // Closing the door takes the disc up again at once, without waiting for a tick.
        f.click(f.player->Command2());
        QCOMPARE(f.enabled(), kAllButtons);
        QCOMPARE(f.display(), QStringLiteral("[01] 00:00"));
        QCOMPARE(f.player->totalplay()->text(), QStringLiteral("Tracks: 3  Total time: 00:22:38"));
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // A disc of one track is read, since tracks() reaches 1, but it is never taken up: two
    // refreshes leave only the door buttons and an empty display.
    void singleTrackDiscIsNeverTakenUp()
    {
        DiscImage disc({5});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        f.player->Show();
        QTRY_COMPARE_WITH_TIMEOUT(f.player->tracks(), qint16(1), 5000);
        for (int tick = 0; tick < 2; ++tick) {
            QCOMPARE(f.enabled(), (QStringList{"eject", "Command2"}));
            QVERIFY(!f.player->discLoaded());
            QCOMPARE(f.display(), QString());
            QCOMPARE(f.player->totalplay()->text(), QString());
            f.player->Timer1_Timer();
        }
        // Eject takes the disc away: then only the door can be closed.
        f.click(f.player->eject());
        QCOMPARE(f.enabled(), QStringList{"Command2"});
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // Blanks are trimmed and decimals rounded (2.6 gives 3); text that is not a number, empty
    // text, zero, a negative number, 3000000 or a cancelled prompt keeps the step at 5, while 3600
    // is taken.
    void stepPrompt_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<int>("step");
        QTest::newRow("ten") << QVariant(QStringLiteral("10")) << 10;
        QTest::newRow("blanks around") << QVariant(QStringLiteral(" 12 ")) << 12;
        QTest::newRow("decimals rounded") << QVariant(QStringLiteral("2.6")) << 3;
        QTest::newRow("not a number") << QVariant(QStringLiteral("fast")) << 5;
        QTest::newRow("empty") << QVariant(QString()) << 5;
        QTest::newRow("zero") << QVariant(QStringLiteral("0")) << 5;
        QTest::newRow("negative") << QVariant(QStringLiteral("-3")) << 5;
        QTest::newRow("beyond the 32-bit target") << QVariant(QStringLiteral("3000000")) << 5;
        QTest::newRow("an hour") << QVariant(QStringLiteral("3600")) << 3600;
        QTest::newRow("cancelled") << QVariant() << 5;
    }

    void stepPrompt()
    {
        QFETCH(QVariant, answer);
        QFETCH(int, step);
        DiscImage disc({30, 4});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        // An invalid QVariant stands for Cancel, queued as nullopt.
        f.dialogs.inputAnswers.push_back(answer.isValid() ? std::optional(answer.toString())
                                                          : std::nullopt);
        // A double-click on the time window opens the prompt, whose default is the step in force.
        QTest::mouseDClick(f.player->timeWindow(), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown[0].kind, QStringLiteral("input"));
        QCOMPARE(f.dialogs.shown[0].text, QStringLiteral("Enter the new speed in seconds"));
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Fast Forward Speed"));
        QCOMPARE(f.dialogs.shown[0].defaultText, QStringLiteral("5"));
        QCOMPARE(f.player->step(), step);
        f.click(f.player->ff());
        // Track 1 is 30 s long, so a step of up to 30 lands in it, a step of 10 showing [01]
        // 00:10; 3600 goes past the disc's 34 s, so the position stays at 00:00.
        QCOMPARE(f.display(), step <= 30
                                  ? QStringLiteral("[01] 00:%1").arg(step, 2, 10, QLatin1Char('0'))
                                  : QStringLiteral("[01] 00:00"));
    }

    void stepPromptFromTheKeyboard()
    {
        DiscImage disc({30, 4});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        f.player->window()->activateWindow();
        f.player->timeWindow()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.player->timeWindow());
        f.dialogs.inputAnswers.push_back(QStringLiteral("8"));
        // Return and Enter on the focused time window open the same prompt.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.player->step(), 8);
        // The prompt offers the step in force; a fresh window starts at 5 again.
        f.dialogs.inputAnswers.push_back(std::nullopt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(f.dialogs.shown.last().defaultText, QStringLiteral("8"));
        // Closing unloads the form and the step is not kept, so the reopened window starts at 5.
        f.player->window()->close();
        QVERIFY(f.showLoaded());
        QCOMPARE(f.player->step(), 5);
    }

    void failingCommandShowsTheDeviceText()
    {
        DiscImage disc({12, 4});
        PlayerFixture f;
        f.useDisc(disc.cuePath());
        QVERIFY(f.showLoaded());
        // The device went away behind the window's back.
        f.device(QStringLiteral("close all"));
        f.click(f.player->play());
        QCOMPARE(f.dialogs.messages(),
                 QStringList{Mci::mciGetErrorString(mci::ErrInvalidDeviceName)});
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Orvana"));
        QCOMPARE(f.dialogs.shown[0].icon, DialogService::Icon::Critical);
        // lastError() keeps the failing code after the message.
        QCOMPARE(f.player->lastError(), quint32(mci::ErrInvalidDeviceName));
        // The window goes on.
        QVERIFY(f.player->isLoaded());
        QVERIFY(f.player->Timer1()->isActive());
    }

    void deviceThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("message");
        QTest::newRow("image that is gone") << QStringLiteral("/nonexistent/disc.cue")
                                            << Mci::mciGetErrorString(mci::ErrFileNotFound);
        QTest::newRow("no drive on this machine")
            << QString() << QStringLiteral("There is no CD drive on this computer.");
    }

    void deviceThatCannotBeOpened()
    {
        QFETCH(QString, device);
        QFETCH(QString, message);
        // An empty setting opens the machine's default drive, so the no-drive row can only be
        // tested where there is no drive.
        if (device.isEmpty() && machineHasDrive())
            QSKIP("this machine has a CD drive");
        PlayerFixture f;
        f.normalStart();
        f.useDisc(device);
        f.main->Load();
        f.splash->Unload();
        f.main->Show();
        // The player fails to open, shows one message and unloads itself, leaving no device open
        // and the main window shown.
        f.main->menuItem(QStringLiteral("cdplayer"))->trigger();
        // One message with the device's text; the player closes, the browser stays.
        QCOMPARE(f.dialogs.messages(), QStringList{message});
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Orvana"));
        QVERIFY(!f.player->isLoaded());
        QCOMPARE(f.mci.openDeviceCount(), 0);
        QVERIFY(f.main->isLoaded());
        QVERIFY(f.main->window()->isVisible());
        // Trying again tries the device again.
        f.main->menuItem(QStringLiteral("cdplayer"))->trigger();
        // The failure is not remembered: a second try opens the device again and shows a second
        // message.
        QCOMPARE(f.dialogs.messages().size(), 2);
        QVERIFY(f.main->window()->isVisible());
    }

    void openedFromTheMenuAndClosedByItsCloseBox()
    {
        DiscImage disc({12, 4});
        PlayerFixture f;
        f.normalStart();
        f.useDisc(disc.cuePath());
        f.main->Load();
        f.splash->Unload();
        f.main->menuItem(QStringLiteral("cdplayer"))->trigger();
        QVERIFY(f.player->isLoaded());
        QVERIFY(f.player->window()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(f.player->discLoaded(), 5000);
        f.click(f.player->play());
        QCOMPARE(f.status("mode"), QByteArray("playing"));
        f.player->window()->close();
        QVERIFY(!f.player->isLoaded());
        // Closing the window closes the device as well.
        QCOMPARE(f.mci.openDeviceCount(), 0); // closing stops the music
        // The setting is read each time the player opens.
        DiscImage other({3, 3, 3, 3});
        // The new setting is picked up when the player opens next, as the four-track count shows.
        f.useDisc(other.cuePath());
        f.main->menuItem(QStringLiteral("cdplayer"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(f.player->tracks(), qint16(4), 5000);
        QVERIFY(f.dialogs.shown.isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test.
QTEST_MAIN(TestCdPlayer)
#include "tst_cdplayer.moc"
