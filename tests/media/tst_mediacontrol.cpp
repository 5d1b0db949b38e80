// The transport control playing files the test makes: a wave file and a MIDI file to the
// end into whatever output there is (a silent one on a machine with no sound card), pause,
// stop, the buttons' names and flags, and what it says when it cannot play.
#include "AudioPlayer.h"
#include "MediaControl.h"
#include "MediaFiles.h"
#include "MidiRenderer.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace orvana;
using namespace orvana::test;

namespace {

using Button = MediaControl::Button;
using Mode = MediaControl::Mode;

/// A shown control with the buttons a player needs switched on.
struct ControlFixture
{
    ControlFixture()
    {
        control.resize(300, 120);
        for (Button b : {Button::Play, Button::Pause, Button::Stop, Button::Eject})
            control.setButtonEnabled(b, true);
        control.show();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    void click(Button b) { QTest::mouseClick(control.button(b), Qt::LeftButton); }
    QLabel *timeDisplay() const
    {
        return control.findChild<QLabel *>(QStringLiteral("TimeDisplay"));
    }

    QTemporaryDir dir;
    MediaControl control;
};

// Whether a library of that name is mapped into this process.
bool libraryMapped(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

class TestMediaControl : public QObject
{
    Q_OBJECT

private slots:
    // The media framework comes with the first file opened, FluidSynth with the first MIDI
    // file, each with the sound libraries it pulls in; neither comes with the program.
    void initTestCase()
    {
        QVERIFY(!libraryMapped("libfluidsynth"));
        QVERIFY(!libraryMapped("libQt6Multimedia"));
        QVERIFY(!libraryMapped("libpulse"));
    }

    void nineNamedButtonsStartDisabled()
    {
        MediaControl control;
        const QStringList names{"Previous", "Next", "Play", "Pause", "Back",
                                "Step",     "Stop", "Record", "Eject"};
        for (int i = 0; i < MediaControl::kButtonCount; ++i) {
            QToolButton *button = control.button(Button(i));
            QCOMPARE(button->accessibleName(), names[i]);
            QVERIFY2(!button->isEnabled(), qPrintable(names[i]));
            QVERIFY(control.isButtonVisible(Button(i)));
            QVERIFY(!button->icon().isNull());
        }
        QCOMPARE(control.mode(), Mode::NotOpen);
        QCOMPARE(control.timeText(), QString());
    }

    void playsToTheEnd_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("endText");
        // 1.2 s of tone; three half-second notes and the last one dying away.
        QTest::newRow("wave") << "wave" << "0:01 / 0:01";
        QTest::newRow("MIDI") << "midi" << QString();
    }

    void playsToTheEnd()
    {
        QFETCH(QString, kind);
        QFETCH(QString, endText);
        ControlFixture f;
        const QString file = f.path(kind == "wave" ? "tone.wav" : "notes.mid");
        QVERIFY(kind == "wave" ? writeWaveFile(file, 1200) : writeMidiFile(file));
        QSignalSpy done(&f.control, &MediaControl::Done);
        QVERIFY(f.control.setFileName(file));
        QCOMPARE(libraryMapped("libfluidsynth"), kind != "wave");
        QCOMPARE(f.control.FileName(), file);
        // Play pressed at once: a MIDI file may still be in the making, and plays when ready.
        f.click(Button::Play);
        QTRY_COMPARE_WITH_TIMEOUT(f.control.mode(), Mode::Playing, 15000);
        QVERIFY(libraryMapped("libQt6Multimedia"));
        QVERIFY(f.control.length() > 0);
        QCOMPARE(f.timeDisplay()->text(), f.control.timeText());
        QVERIFY(done.wait(20000));
        QCOMPARE(done.count(), 1);
        QCOMPARE(f.control.mode(), Mode::Stopped);
        QCOMPARE(f.control.position(), f.control.length());
        QCOMPARE(f.timeDisplay()->text(), f.control.timeText());
        if (!endText.isEmpty())
            QCOMPARE(f.control.timeText(), endText);
        else // the notes last 1.5 s, their sound a little longer, but not seconds of silence
            QVERIFY2(f.control.length() >= 1500 && f.control.length() < 3500,
                     qPrintable(QString::number(f.control.length())));

        // Play once more starts again from the start.
        f.click(Button::Play);
        QCOMPARE(f.control.mode(), Mode::Playing);
        QVERIFY(f.control.position() < f.control.length());
        f.click(Button::Stop);
        QCOMPARE(f.control.mode(), Mode::Stopped);
        QCOMPARE(f.control.position(), 0);
    }

    void pauseHoldsThePlaceAndPlaysOn()
    {
        ControlFixture f;
        const QString file = f.path("long.wav");
        QVERIFY(writeWaveFile(file, 4000));
        QVERIFY(f.control.setFileName(file));
        QTRY_COMPARE_WITH_TIMEOUT(f.control.mode(), Mode::Stopped, 15000);
        QCOMPARE(f.control.timeText(), QStringLiteral("0:00 / 0:04"));
        f.click(Button::Play);
        QTRY_VERIFY_WITH_TIMEOUT(f.control.position() >= 300, 10000);
        f.click(Button::Pause);
        QCOMPARE(f.control.mode(), Mode::Paused);
        const qint64 held = f.control.position();
        QTest::qWait(400);
        QVERIFY(qAbs(f.control.position() - held) < 150); // a report in flight, no more
        // Pause again plays on from there, not from the start.
        f.click(Button::Pause);
        QCOMPARE(f.control.mode(), Mode::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(f.control.position() > held + 200, 10000);
        f.click(Button::Stop);
        QCOMPARE(f.control.mode(), Mode::Stopped);
        QCOMPARE(f.control.position(), 0);
        QCOMPARE(f.control.timeText(), QStringLiteral("0:00 / 0:04"));
    }

    void cancelledClickSkipsTheButtonsAction()
    {
        ControlFixture f;
        const QString file = f.path("tone.wav");
        QVERIFY(writeWaveFile(file, 2000));
        QVERIFY(f.control.setFileName(file));
        QTRY_COMPARE_WITH_TIMEOUT(f.control.mode(), Mode::Stopped, 15000);
        QList<Button> clicked;
        connect(&f.control, &MediaControl::ButtonClick, this, [&](Button b, bool &cancel) {
            clicked << b;
            cancel = true;
        });
        f.click(Button::Play);
        QCOMPARE(clicked, QList<Button>{Button::Play});
        QCOMPARE(f.control.mode(), Mode::Stopped);
        // A disabled button raises nothing.
        f.click(Button::Record);
        QCOMPARE(clicked.size(), 1);
    }

    void filesItCannotPlay_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("noSoundFont");
        QTest::addColumn<QString>("said");
        QTest::newRow("no such file") << "missing.wav" << QByteArray() << false
                                      << "missing.wav cannot be opened.";
        QTest::newRow("MIDI without a soundfont")
            << "notes.mid" << QByteArray("midi") << true << "no General MIDI soundfont";
        QTest::newRow("MIDI cut short") << "cut.mid" << QByteArray("MThd\0\0", 6) << false
                                        << "cut.mid";
        QTest::newRow("text named as a wave file")
            << "letter.wav" << QByteArray("Dear reader,\n") << false << "letter.wav cannot be played";
    }

    void filesItCannotPlay()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, noSoundFont);
        QFETCH(QString, said);
        ControlFixture f;
        const QString file = f.path(name);
        if (content == "midi")
            QVERIFY(writeMidiFile(file));
        else if (!content.isEmpty())
            QVERIFY(detail::writeFile(file, content));
        if (noSoundFont)
            f.control.setSoundFonts({f.path("none.sf2")});
        QSignalSpy done(&f.control, &MediaControl::Done);
        const bool began = f.control.setFileName(file);
        // Whether it fails at once or once the framework has looked: nothing stays open, and
        // the control says what went wrong.
        QTRY_COMPARE_WITH_TIMEOUT(f.control.mode(), Mode::NotOpen, 15000);
        QVERIFY2(f.control.message().contains(said), qPrintable(f.control.message()));
        QCOMPARE(f.control.FileName(), QString());
        QCOMPARE(f.control.timeText(), QString());
        if (name == "missing.wav" || noSoundFont)
            QVERIFY(!began);
        f.click(Button::Play);
        QCOMPARE(f.control.mode(), Mode::NotOpen);
        QCOMPARE(done.count(), 0);
    }

    // Without the sound module a player still comes, and says for every source, later and
    // from the event loop, that it cannot play and why.
    void soundModuleMissing()
    {
        QTemporaryDir dir;
        const QString notAModule = dir.filePath("orvana-qtaudio.so");
        QVERIFY(detail::writeFile(notAModule, "not a library"));
        for (const QStringList &paths : {QStringList{dir.filePath("absent.so")},
                                         QStringList{notAModule}}) {
            std::unique_ptr<AudioPlayer> player = AudioPlayer::createFrom(paths);
            QVERIFY(player);
            QList<AudioPlayer::MediaStatus> statuses;
            QStringList errors;
            AudioPlayer::Listener listener;
            listener.mediaStatusChanged = [&](AudioPlayer::MediaStatus s) { statuses << s; };
            listener.errorOccurred = [&](const QString &text) { errors << text; };
            player->setListener(listener);
            player->setSource(QUrl()); // letting go is no failure
            player->setSource(QUrl::fromLocalFile(dir.filePath("tone.wav")));
            QVERIFY(statuses.isEmpty());
            QTRY_COMPARE(statuses, QList<AudioPlayer::MediaStatus>{AudioPlayer::InvalidMedia});
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.first(), player->errorString());
            QVERIFY2(!errors.first().isEmpty(), qPrintable(paths.first()));
            // A player gone before the event loop came round says nothing.
            player->setSource(QUrl::fromLocalFile(dir.filePath("tone.wav")));
            player.reset();
            QTest::qWait(20);
            QCOMPARE(statuses.size(), 1);
        }
    }

    void aNewFileReplacesTheOneThatPlays()
    {
        auto f = std::make_unique<ControlFixture>();
        QTemporaryDir temp; // where the control keeps the sound it makes of MIDI files
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        auto restore = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });
        const auto madeSounds = [&temp] {
            QStringList found;
            QDirIterator it(temp.path(), {"*.wav"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
            return found;
        };
        QVERIFY(writeMidiFile(f->path("first.mid"), {60, 62, 64, 65, 67, 69, 71, 72}));
        QVERIFY(writeMidiFile(f->path("second.mid")));
        QVERIFY(writeWaveFile(f->path("third.wav"), 1000));
        QVERIFY(f->control.setFileName(f->path("first.mid")));
        f->click(Button::Play);
        QTRY_COMPARE_WITH_TIMEOUT(f->control.mode(), Mode::Playing, 15000);
        QCOMPARE(madeSounds().size(), 1);

        QVERIFY(f->control.setFileName(f->path("second.mid")));
        QTRY_COMPARE_WITH_TIMEOUT(f->control.mode(), Mode::Stopped, 15000);
        QCOMPARE(f->control.FileName(), f->path("second.mid"));
        QCOMPARE(f->control.message(), QStringLiteral("second.mid"));
        QCOMPARE(madeSounds().size(), 1); // the first one's sound went with it

        QVERIFY(f->control.setFileName(f->path("third.wav")));
        QTRY_COMPARE_WITH_TIMEOUT(f->control.mode(), Mode::Stopped, 15000);
        QCOMPARE(f->control.timeText(), QStringLiteral("0:00 / 0:01"));
        QCOMPARE(madeSounds(), QStringList());

        QVERIFY(f->control.setFileName(f->path("second.mid")));
        QTRY_COMPARE_WITH_TIMEOUT(f->control.mode(), Mode::Stopped, 15000);
        QCOMPARE(madeSounds().size(), 1);
        f.reset();
        QCOMPARE(madeSounds(), QStringList());
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void buttonsWrapWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::newRow("wide: one row") << 400 << 1;
        QTest::newRow("player after a choice") << 95 << 3;
        QTest::newRow("one button wide") << 28 << 9;
    }

    void buttonsWrapWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(int, rows);
        MediaControl control;
        control.resize(width, control.heightForWidth(width));
        control.show();
        QSet<int> tops;
        for (int i = 0; i < MediaControl::kButtonCount; ++i) {
            const QRect place = control.button(Button(i))->geometry();
            QVERIFY2(control.rect().contains(place), qPrintable(QString::number(i)));
            tops << place.top();
            for (int j = 0; j < i; ++j)
                QVERIFY(!place.intersects(control.button(Button(j))->geometry()));
            if (i > 0) { // in reading order
                const QRect before = control.button(Button(i - 1))->geometry();
                QVERIFY(place.top() > before.top() || place.left() > before.left());
            }
        }
        QCOMPARE(tops.size(), rows);
    }
};

QTEST_MAIN(TestMediaControl)
#include "tst_mediacontrol.moc"
