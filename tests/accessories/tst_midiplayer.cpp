// The MIDI and wave player: the buttons usable before and after a file is chosen, the open
// box and its filters, the width after a choice, cancel, and files played to the end.
#include "FrmMidiPlayer.h"
#include "MediaControl.h"
#include "MediaFiles.h"
#include "shell/ShellFixture.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace orvana;
using namespace orvana::test;

namespace {

using Button = MediaControl::Button;

// Each test gets a fresh shell with the MIDI player added to its registry. add() takes the form as
// a unique_ptr and returns a reference, so the registry owns the form and player is only a pointer
// into it.
struct PlayerFixture : ShellFixture
{
    PlayerFixture() { player = &registry->add(std::make_unique<frmMidiPlayer>(*registry)); }

    MediaControl *control() const { return player->MMControl1(); }
    // Presses the control's own tool button with the mouse, so the button's enabled state and the
    // control's click handling act as they would for a user.
    void click(Button b) const { QTest::mouseClick(control()->button(b), Qt::LeftButton); }
    // A button counts only if it is both enabled and visible. Buttons are collected in index order
    // 0 to kButtonCount-1, and QList comparison is order-sensitive, so the expected lists below
    // must follow the Button order.
    QList<Button> usable() const
    {
        QList<Button> buttons;
        for (int i = 0; i < MediaControl::kButtonCount; ++i)
            if (control()->isButtonEnabled(Button(i)) && control()->isButtonVisible(Button(i)))
                buttons << Button(i);
        return buttons;
    }
    // Test files are written in, and chosen from, the fixture's own directory.
    QString path(const QString &name) const { return dir.filePath(name); }

    frmMidiPlayer *player = nullptr;
};

// Before any file is taken, Eject is the only way in.
const QList<Button> kAtLoad{Button::Eject};
// Once a file is accepted, Play, Pause and Stop join Eject, and Eject stays usable.
const QList<Button> kAfterChoice{Button::Play, Button::Pause, Button::Stop, Button::Eject};

} // namespace

class TestMidiPlayer : public QObject
{
    Q_OBJECT

private slots:
    // All buttons are shown from the start, but only Eject is enabled. The time text stays empty
    // until a file is open.
    void atLoadOnlyEjectIsUsable()
    {
        PlayerFixture f;
        f.player->Show();
        QWidget *window = f.player->window();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("MIDI PLAYER!"));
        QCOMPARE(window->size(), QSize(402, 319)); // 6030 x 4785 twips
        // Looking the control up by object name proves it sits in the window under that name and
        // is the same object the accessor returns.
        QCOMPARE(window->findChild<MediaControl *>(QStringLiteral("MMControl1")), f.control());
        QCOMPARE(f.usable(), kAtLoad);
        for (int i = 0; i < MediaControl::kButtonCount; ++i)
            QVERIFY(f.control()->isButtonVisible(Button(i)));
        QVERIFY(window->rect().contains(f.control()->geometry()));
        QCOMPARE(f.control()->timeText(), QString());
    }

    // Eject with no file open asks for one through the dialog service.
    void ejectAsksForAFileWithMidiSelected()
    {
        PlayerFixture f;
        f.player->Show();
        f.click(Button::Eject);
        QCOMPARE(f.dialogs.shown.size(), 1);
        const auto &box = f.dialogs.shown.first();
        QCOMPARE(box.kind, QStringLiteral("file"));
        QCOMPARE(box.filters, (QStringList{"All Files (*.*)", "Midi(*.mid)", "Wave (*.wav)"}));
        // selectedFilter is an index into filters. value() gives an empty string for a bad index,
        // so a wrong index fails the compare instead of crashing.
        QCOMPARE(box.filters.value(box.selectedFilter), QStringLiteral("Midi(*.mid)"));
    }

    void cancelLeavesEverythingAsItWas()
    {
        PlayerFixture f;
        f.player->Show();
        // The window gets an unusual width first. If it is still 500 afterwards, a cancelled
        // choice did not apply the width used after a choice (111 elsewhere).
        f.player->window()->resize(500, 300);
        f.click(Button::Eject); // no answer scripted: the box is cancelled
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.usable(), kAtLoad);
        QCOMPARE(f.player->window()->width(), 500);
        QCOMPARE(f.control()->FileName(), QString());
        QVERIFY(f.dialogs.messages().isEmpty());

        // With a file open, a cancelled choice keeps it.
        QVERIFY(writeWaveFile(f.path("tone.wav"), 1000));
        // Each file box takes the next answer: the first Eject gets tone.wav, and the second gets
        // nullopt, which cancels.
        f.dialogs.fileAnswers = {f.path("tone.wav"), std::nullopt};
        f.click(Button::Eject);
        f.click(Button::Eject);
        QCOMPARE(f.control()->FileName(), f.path("tone.wav"));
        QCOMPARE(f.usable(), kAfterChoice);
    }

    // A widthBefore of 0 leaves the window as shown. The other two rows widen it to 700 or narrow
    // it to 60, showing that the width after a choice is the same whatever came before.
    void aChosenFilePlaysToTheEnd_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("widthBefore");
        QTest::newRow("wave") << "tone.wav" << 0;
        QTest::newRow("MIDI") << "notes.mid" << 0;
        QTest::newRow("wave, window widened first") << "tone.wav" << 700;
        QTest::newRow("MIDI, window narrowed first") << "notes.mid" << 60;
    }

    void aChosenFilePlaysToTheEnd()
    {
        QFETCH(QString, file);
        QFETCH(int, widthBefore);
        PlayerFixture f;
        const QString path = f.path(file);
        QVERIFY(file.endsWith(".wav") ? writeWaveFile(path, 1200) : writeMidiFile(path));
        f.player->Show();
        // The height stays at 319 so that only the width differs between rows.
        if (widthBefore > 0)
            f.player->window()->resize(widthBefore, 319);
        f.dialogs.fileAnswers.push_back(path);
        f.click(Button::Eject);
        QCOMPARE(f.control()->FileName(), path);
        QCOMPARE(f.usable(), kAfterChoice);
        QCOMPARE(f.player->window()->width(), 111); // 1665 twips
        // Narrow as it is, every button and the time are in the window.
        for (int i = 0; i < MediaControl::kButtonCount; ++i) {
            QToolButton *b = f.control()->button(Button(i));
            // Buttons may be nested inside the control, so each button's corner is mapped into
            // window coordinates before testing that it lies within the window's size.
            QVERIFY(QRect(QPoint(), f.player->window()->size())
                        .contains(QRect(b->mapTo(f.player->window(), QPoint()), b->size())));
        }

        // The spy is made before Play so that a Done sent during playback cannot be missed.
        QSignalSpy done(f.control(), &MediaControl::Done);
        f.click(Button::Play);
        // wait() runs the event loop for up to 20 s and fails if Done never comes.
        QVERIFY(done.wait(20000));
        // At the end the position equals the length. The next check rules out both of them being
        // zero.
        QCOMPARE(f.control()->position(), f.control()->length());
        QVERIFY(f.control()->length() > 0);
        auto *time = f.control()->findChild<QLabel *>(QStringLiteral("TimeDisplay"));
        QVERIFY(time->isVisible());
        QCOMPARE(time->text(), f.control()->timeText());
        // Both halves read m:ss, as in "0:01 / 0:02", so the label must show a single-digit minute
        // and two-digit seconds.
        QVERIFY(QRegularExpression(QStringLiteral(R"(^\d:\d\d / \d:\d\d$)"))
                    .match(time->text())
                    .hasMatch());
    }

    // Neither file can be taken. The MIDI file has no usable soundfont, and missing.wav was never
    // written. Each attempt must leave the control, buttons and width exactly as they were at
    // load.
    void aFileTheControlCannotTakeChangesNothing()
    {
        PlayerFixture f;
        f.player->Show();
        f.control()->setSoundFonts({f.path("no-such.sf2")});
        QVERIFY(writeMidiFile(f.path("notes.mid")));
        f.dialogs.fileAnswers = {f.path("notes.mid"), f.path("missing.wav")};
        // Each pass uses one Eject and the next scripted answer, so the two answers are tried in
        // turn.
        for (int i = 0; i < 2; ++i) {
            f.click(Button::Eject);
            QCOMPARE(f.usable(), kAtLoad);
            QCOMPARE(f.player->window()->width(), 402);
            QCOMPARE(f.control()->FileName(), QString());
        }
        // No box of its own; the control says why where the user looks.
        QCOMPARE(f.dialogs.shown.size(), 2);
        // message() holds the reason for the last failure, which names the missing file.
        QVERIFY(f.control()->message().contains(QStringLiteral("missing.wav")));
    }

    void noSoundFontIsSaidPlainly()
    {
        PlayerFixture f;
        f.player->Show();
        f.control()->setSoundFonts({f.path("no-such.sf2")});
        QVERIFY(writeMidiFile(f.path("notes.mid")));
        f.dialogs.fileAnswers = {f.path("notes.mid")};
        f.click(Button::Eject);
        auto *message = f.control()->findChild<QLabel *>(QStringLiteral("MessageDisplay"));
        QVERIFY(message->isVisible());
        QVERIFY2(message->text().contains(QStringLiteral("no General MIDI soundfont")),
                 qPrintable(message->text()));
        // All of it can be read: the text wraps inside the window.
        QVERIFY(f.player->window()->rect().contains(
            QRect(message->mapTo(f.player->window(), QPoint()), message->size())));
        // heightForWidth gives the height the wrapped text needs at the label's current width. If
        // the label is at least that tall, no line is cut off.
        QVERIFY(message->height() >= message->heightForWidth(message->width()));
    }

    void openedFromTheMainWindowAndOnlyHiddenWhenClosed()
    {
        PlayerFixture f;
        // The shell is taken through its normal start, so the menu item exists as it does in a
        // real run.
        f.normalStart();
        f.main->Load();
        f.splash->Unload();
        f.main->menuItem(QStringLiteral("midiplayer"))->trigger();
        QVERIFY(f.player->isLoaded());
        QVERIFY(f.player->window()->isVisible());

        QVERIFY(writeWaveFile(f.path("tone.wav"), 3000));
        f.dialogs.fileAnswers.push_back(f.path("tone.wav"));
        f.click(Button::Eject);
        f.click(Button::Play);
        // Playback starts asynchronously, so the mode is polled for up to 15 s.
        QTRY_COMPARE_WITH_TIMEOUT(f.control()->mode(), MediaControl::Mode::Playing, 15000);

        // Closed, the window keeps its file, and the music plays on.
        QWidget *window = f.player->window();
        // After close(), the form is still loaded and still playing. The window is hidden, not
        // destroyed.
        window->close();
        QVERIFY(f.player->isLoaded());
        QVERIFY(!window->isVisible());
        QCOMPARE(f.control()->mode(), MediaControl::Mode::Playing);
        f.main->menuItem(QStringLiteral("midiplayer"))->trigger();
        // The menu brings back the very same window object, with its file and buttons as they
        // were.
        QCOMPARE(f.player->window(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(f.control()->FileName(), f.path("tone.wav"));
        QCOMPARE(f.usable(), kAfterChoice);
    }
};

QTEST_MAIN(TestMidiPlayer)
#include "tst_midiplayer.moc"
