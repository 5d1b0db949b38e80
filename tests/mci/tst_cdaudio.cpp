// The "cdaudio" device behind the command strings, on disc images written for each test:
// command tables with their replies and error codes, the door, sharing, reading the audio,
// and playing it through the media framework (into a silent sink where there is no sound
// card).
#include "CdAudioDevice.h"
#include "CdAudioOutput.h"
#include "CdAudioStream.h"
#include "CdDisc.h"
#include "Mci.h"
#include "MciError.h"
#include "support/DiscImage.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cdio/cdio.h>

using namespace orvana;
using namespace orvana::mci;
using orvana::test::DiscImage;

// Lets a list of byte arrays be the rows column of script_data.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

/// Collects the notifications a callback object receives.
class NotifySink : public QObject
{
public:
    // Status of each notify event received, in arrival order.
    QList<quint32> statuses;
    bool event(QEvent *event) override
    {
        // Notify events are recorded and marked handled; every other event goes to QObject's usual
        // handling.
        if (event->type() == MciNotifyEvent::eventType()) {
            statuses << static_cast<MciNotifyEvent *>(event)->status();
            return true;
        }
        return QObject::event(event);
    }
};

// Returns the reply as UTF-8, with room for 128 characters. The result code is written to *code
// only when a pointer is given.
QByteArray send(Mci &mci, const QString &command, quint32 *code = nullptr)
{
    QString reply;
    const quint32 result = mci.mciSendString(command, &reply, 128);
    if (code)
        *code = result;
    return reply.toUtf8();
}

bool machineHasDrive()
{
    // libcdio returns null when it finds no default drive; the returned string is released right
    // after the check.
    char *drive = cdio_get_default_device(nullptr);
    const bool found = drive != nullptr;
    cdio_free(drive);
    return found;
}

} // namespace

class TestCdAudio : public QObject
{
    Q_OBJECT

private slots:
    // One disc, one script: each row is sent in order to the same Mci object.
    void script_data()
    {
        // Each row is "command|code|reply", and the reply part is empty when the command gives
        // none. The disc in script() has tracks of 12, 4 and 6.5 seconds. At 75 frames a second,
        // 6.5 s shows as 00:06:38, and the whole disc is 22 s and 38 frames.
        QTest::addColumn<QList<QByteArray>>("rows");
        // command | expected code | expected reply
        QTest::newRow("open, contents, time formats") << QList<QByteArray>{
            "open cdaudio alias cd wait shareable|0|1",
            "status cd time format|0|msf",
            "set cd time format tmsf wait|0|",
            "status cd time format|0|tmsf",
            "status cd media present|0|true",
            "status cd ready|0|true",
            "status cd number of tracks wait|0|3",
            "status cd length wait|0|00:22:38",
            "status cd length track 1|0|00:12:00",
            "status cd length track 2|0|00:04:00",
            "status cd length track 3|0|00:06:38",
            "status cd length track 4|282|",
            "status cd length track 0|282|",
            "status cd position|0|01:00:00:00",
            "status cd mode|0|stopped",
            "status cd current track|0|1",
            "status cd start position|0|01:00:00:00",
            "status cd position track 3|0|03:00:00:00",
            "status cd type track 2|0|audio",
            "info cd product|0|CD audio (libcdio)",
            "capability cd can eject|0|true",
            "capability cd device type|0|cdaudio",
            "close all|0|",
            "status cd mode|263|",
        };
        // Position checks: 2:00:03:00 is 12 s of track 1 plus 3 s, which is 15000 ms. The length
        // is 1688 frames, which comes to 22506 ms, so 22507 is refused. msf counts from 00:02:00,
        // the start of the disc, which puts the end at 00:24:38. 2:00:04:01 lies one frame past
        // track 2's 4 s, and second 60 is out of range.
        QTest::newRow("seek in every format") << QList<QByteArray>{
            "open cdaudio alias cd wait shareable|0|1",
            "set cd time format tmsf wait|0|",
            "seek cd to 3|0|",
            "status cd position|0|03:00:00:00",
            "status cd current track|0|3",
            "seek cd to 2:00:03:00|0|",
            "status cd position|0|02:00:03:00",
            "seek cd to 4|282|",
            "seek cd to 2:00:04:01|282|",
            "seek cd to 2:00:60|282|",
            "seek cd to two|270|",
            "status cd position|0|02:00:03:00",
            "set cd time format milliseconds|0|",
            "status cd position wait|0|15000",
            "status cd length|0|22506",
            "seek cd to -1000|282|",
            "seek cd to 22507|282|",
            "seek cd to 5000|0|",
            "status cd position|0|5000",
            "set cd time format tmsf|0|",
            "status cd position|0|01:00:05:00",
            "set cd time format msf|0|",
            "status cd position|0|00:07:00",
            "status cd start position|0|00:02:00",
            "seek cd to end|0|",
            "status cd position|0|00:24:38",
            "seek cd to start|0|",
            "status cd position|0|00:02:00",
            "set cd time format frames|293|",
            "status cd time format|0|msf",
        };
        // With the door open, the commands that need the disc fail, but the time format can still
        // be read.
        QTest::newRow("door") << QList<QByteArray>{
            "open cdaudio alias cd wait shareable|0|1",
            "set cd time format tmsf wait|0|",
            "seek cd to 2|0|",
            "set cd door open|0|",
            "status cd media present|0|false",
            "status cd ready|0|false",
            "status cd mode|0|open",
            "status cd number of tracks wait|276|",
            "status cd position|276|",
            "play cd|276|",
            "seek cd to 1|276|",
            "status cd time format|0|tmsf",
            "set cd door closed|0|",
            "status cd media present|0|true",
            "status cd mode|0|stopped",
            // A disc put back starts at its beginning.
            "status cd position|0|01:00:00:00",
        };
        // An alias matches without regard to case, so "CD" collides with "cd" and "STATUS CD2"
        // finds cd2. cd2 opens only as shareable, "all" cannot be used as an alias, and the reply
        // to open is the new device id.
        QTest::newRow("names and errors") << QList<QByteArray>{
            "open cdaudio alias cd wait shareable|0|1",
            "status nocd mode|263|",
            "status all mode|279|",
            "play all|279|",
            "open cdaudio alias CD|289|",
            "open cdaudio alias cd2|291|",
            "open cdaudio alias cd2 shareable|0|2",
            "STATUS CD2 MODE|0|stopped",
            "close cd2|0|",
            "status cd2 mode|263|",
            "open waveaudio alias w|263|",
            "open thing type waveaudio alias w|306|",
            "open cdaudio alias all|279|",
            "play cd wait|513|",
            "pause cd|0|",
            "resume cd|0|",
            "stop cd wait|0|",
            "status cd mode|0|stopped",
            "fly cd|261|",
            "|267|",
            "close cd|0|",
            "close cd|263|",
            "close all|0|",
        };
    }

    void script()
    {
        QFETCH(QList<QByteArray>, rows);
        // Each number is one track's length in seconds.
        DiscImage disc({12, 4, 6.5});
        QVERIFY2(disc.ok(), qPrintable(disc.error()));
        Mci mci;
        mci.setCdAudioSource(disc.cuePath());
        // Every row goes to the same Mci, so aliases, time format and position carry over from row
        // to row.
        for (const QByteArray &row : rows) {
            const QList<QByteArray> parts = row.split('|');
            QCOMPARE(parts.size(), 3);
            quint32 code = 0;
            const QByteArray reply = send(mci, QString::fromUtf8(parts[0]), &code);
            // On failure, the message shows the command, the code received and its error text.
            QVERIFY2(code == parts[1].toUInt(), qPrintable(QStringLiteral("%1: code %2 (%3)")
                                                               .arg(QString::fromUtf8(parts[0]))
                                                               .arg(code)
                                                               .arg(Mci::mciGetErrorString(code))));
            QVERIFY2(reply == parts[2], qPrintable(QStringLiteral("%1: reply \"%2\"")
                                                       .arg(QString::fromUtf8(parts[0]))
                                                       .arg(QString::fromUtf8(reply))));
        }
    }

    void elementNamedInTheCommand()
    {
        DiscImage disc({2, 2});
        QVERIFY(disc.ok());
        Mci mci; // no source set: the command names the image
        // The path is named in the command and the type is given, and the reply is device id 1.
        QCOMPARE(send(mci, QStringLiteral("open \"%1\" type cdaudio alias a").arg(disc.cuePath())),
                 QByteArray("1"));
        QCOMPARE(send(mci, QStringLiteral("status a number of tracks")), QByteArray("2"));
        // The first open was not shareable, so the disc cannot be opened again...
        quint32 code = 0;
        // Fails because the first open was not shareable; the failed open adds no device.
        send(mci, QStringLiteral("open \"%1\" alias b shareable").arg(disc.cuePath()), &code);
        QCOMPARE(code, quint32(ErrMustUseShareable));
        QCOMPARE(mci.openDeviceCount(), 1);
        // ...until it is closed. An image file named alone opens as a CD as well.
        QCOMPARE(mci.mciSendString(QStringLiteral("close a")), quint32(0));
        // The image path alone, with no type, opens as a CD, and the new device gets id 2.
        QCOMPARE(send(mci, QStringLiteral("open \"%1\" alias b").arg(disc.cuePath()), &code),
                 QByteArray("2"));
        QCOMPARE(send(mci, QStringLiteral("status b length track 2")), QByteArray("00:02:00"));
    }

    void dataTrackAndSingleTrack()
    {
        // Each spec gives a sector count and whether the track is audio; here 150 audio sectors
        // are followed by 75 data sectors.
        DiscImage mixed(std::vector<cdimage::TrackSpec>{{150, true}, {75, false}});
        QVERIFY(mixed.ok());
        Mci mci;
        mci.setCdAudioSource(mixed.cuePath());
        QCOMPARE(mci.mciSendString(QStringLiteral("open cdaudio alias cd")), quint32(0));
        // A data track reports "other".
        QCOMPARE(send(mci, QStringLiteral("status cd type track 2")), QByteArray("other"));
        QCOMPARE(send(mci, QStringLiteral("status cd type track 1")), QByteArray("audio"));
        QCOMPARE(send(mci, QStringLiteral("status cd number of tracks")), QByteArray("2"));
        mci.mciSendString(QStringLiteral("close all"));

        DiscImage single({3});
        QVERIFY(single.ok());
        mci.setCdAudioSource(single.cuePath());
        QCOMPARE(mci.mciSendString(QStringLiteral("open cdaudio alias cd")), quint32(0));
        QCOMPARE(send(mci, QStringLiteral("status cd number of tracks")), QByteArray("1"));
        QCOMPARE(send(mci, QStringLiteral("status cd media present")), QByteArray("true"));
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<uint>("code");
        // NOT_AN_IMAGE and FOLDER are markers that openFailures swaps for a made-up .cue file and
        // a temporary folder.
        QTest::newRow("missing image")
            << QStringLiteral("/nonexistent/disc.cue") << uint(ErrFileNotFound);
        QTest::newRow("missing device")
            << QStringLiteral("/dev/nonexistent-cd") << uint(ErrFileNotFound);
        QTest::newRow("not an image")
            << QStringLiteral("NOT_AN_IMAGE") << uint(ErrCannotLoadDriver);
        QTest::newRow("a folder") << QStringLiteral("FOLDER") << uint(ErrCannotLoadDriver);
    }

    void openFailures()
    {
        QFETCH(QString, source);
        QFETCH(uint, code);
        QTemporaryDir dir;
        if (source == QLatin1String("NOT_AN_IMAGE")) {
            source = dir.filePath(QStringLiteral("notes.cue"));
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("These are not the tracks of any disc.\n");
        } else if (source == QLatin1String("FOLDER")) {
            source = dir.path();
        }
        Mci mci;
        mci.setCdAudioSource(source);
        // The refused open must leave no device open and must have an error text.
        QCOMPARE(mci.mciSendString(QStringLiteral("open cdaudio alias cd wait shareable")), code);
        QCOMPARE(mci.openDeviceCount(), 0);
        QVERIFY(!Mci::mciGetErrorString(code).isEmpty());
        // Nothing was opened, so the next commands find no device.
        QCOMPARE(mci.mciSendString(QStringLiteral("status cd mode")),
                 quint32(ErrInvalidDeviceName));
        QCOMPARE(mci.mciSendString(QStringLiteral("close all")), quint32(0));
    }

    void noDriveOnThisMachine()
    {
        // With no source set, the open would use the real drive, so the test only runs on machines
        // without one.
        if (machineHasDrive())
            QSKIP("this machine has a CD drive");
        Mci mci;
        QCOMPARE(mci.mciSendString(QStringLiteral("open cdaudio alias cd wait shareable")),
                 quint32(ErrNoCdDrive));
        QCOMPARE(Mci::mciGetErrorString(ErrNoCdDrive),
                 QStringLiteral("There is no CD drive on this computer."));
    }

    void replyThatDoesNotFit()
    {
        DiscImage disc({2});
        Mci mci;
        mci.setCdAudioSource(disc.cuePath());
        mci.mciSendString(QStringLiteral("open cdaudio alias cd"));
        mci.mciSendString(QStringLiteral("set cd time format tmsf"));
        QString reply = QStringLiteral("old");
        // "01:00:00:00" and its NUL need 12 characters.
        QCOMPARE(mci.mciSendString(QStringLiteral("status cd position"), &reply, 11),
                 quint32(ErrParamOverflow));
        // On overflow, the reply is emptied rather than left as "old".
        QCOMPARE(reply, QString());
        QCOMPARE(mci.mciSendString(QStringLiteral("status cd position"), &reply, 12), quint32(0));
        QCOMPARE(reply, QStringLiteral("01:00:00:00"));
        // No buffer: the reply is dropped, the command still done.
        QCOMPARE(mci.mciSendString(QStringLiteral("status cd position")), quint32(0));
    }

    void twoProgramsShareTheDisc()
    {
        // Two Mci objects stand for two running copies of the program.
        DiscImage disc({3, 3});
        // Both objects open the same image shareable and play at the same time.
        Mci first, second;
        first.setCdAudioSource(disc.cuePath());
        second.setCdAudioSource(disc.cuePath());
        const QString open = QStringLiteral("open cdaudio alias cd wait shareable");
        QCOMPARE(first.mciSendString(open), quint32(0));
        QCOMPARE(second.mciSendString(open), quint32(0));
        QCOMPARE(first.mciSendString(QStringLiteral("play cd")), quint32(0));
        QCOMPARE(second.mciSendString(QStringLiteral("play cd")), quint32(0));
        QCOMPARE(send(first, QStringLiteral("status cd mode")), QByteArray("playing"));
        QCOMPARE(send(second, QStringLiteral("status cd mode")), QByteArray("playing"));
        // Closing one leaves the other playing.
        QCOMPARE(first.mciSendString(QStringLiteral("close all")), quint32(0));
        QCOMPARE(send(second, QStringLiteral("status cd mode")), QByteArray("playing"));
    }

    void audioReadsAsWritten_data()
    {
        QTest::addColumn<int>("reader");
        QTest::newRow("plain") << int(CdDisc::Reader::Plain);
        QTest::newRow("paranoia") << int(CdDisc::Reader::Paranoia);
    }

    void audioReadsAsWritten()
    {
        QFETCH(int, reader);
        // Sector counts 80, 40 and 60 make the leadout 180. Track 1 covers sectors 0..79, the data
        // track 80..119, and track 3 120..179.
        const std::vector<cdimage::TrackSpec> tracks{{80, true}, {40, false}, {60, true}};
        DiscImage disc(tracks);
        QVERIFY(disc.ok());
        CdDisc::OpenError why{};
        auto cd = CdDisc::open(disc.cuePath(), &why);
        QVERIFY(cd);
        QVERIFY(cd->isImage());
        cd->setReader(CdDisc::Reader(reader));
        QVERIFY(cd->mediaPresent());
        const CdToc toc = cd->toc();
        QCOMPARE(int(toc.tracks.size()), 3);
        QCOMPARE(toc.leadout, 180);

        // A stretch across the end of track 1 and the data track into track 3.
        CdAudioStream stream(*cd, toc, 70, 130);
        QVERIFY(stream.open(QIODevice::ReadOnly));
        QCOMPARE(stream.size(), qint64(44 + 60 * 2352));
        const QByteArray all = stream.readAll();
        QCOMPARE(all.size(), int(stream.size()));
        QCOMPARE(all.left(4), QByteArray("RIFF"));
        QCOMPARE(all.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(all.mid(36, 4), QByteArray("data"));

        // Audio bytes come from the image generator, given the track number, its spec, the offset
        // into the track and the absolute sector.
        auto expected = [&](int sector) {
            const CdTrack *track = toc.trackAt(sector);
            if (!track->audio)
                return QByteArray(2352, '\0'); // data plays as silence
            const auto bytes =
                cdimage::sectorBytes(track->number, tracks[std::size_t(track->number - 1)],
                                     sector - track->start, sector);
            return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
        };
        // The first and last sectors of each stretch: 70 and 79 in track 1, 80 and 119 in the data
        // track, 120 and 129 in track 3. Sector s starts at byte 44 + (s-70)*2352.
        for (int sector : {70, 79, 80, 119, 120, 129}) {
            const QByteArray got = all.mid(44 + (sector - 70) * 2352, 2352);
            QVERIFY2(got == expected(sector), qPrintable(QString::number(sector)));
        }
        // Random access, as a seeking player reads it.
        QVERIFY(stream.seek(44 + 55 * 2352 + 100));
        QCOMPARE(stream.read(200), expected(125).mid(100, 200));
        // A seek into the header must give the same header bytes as the whole read did.
        QVERIFY(stream.seek(3));
        QCOMPARE(stream.read(41), all.mid(3, 41));
    }

    void readingWithTheDoorOpenGivesSilence()
    {
        DiscImage disc({1});
        auto cd = CdDisc::open(disc.cuePath(), nullptr);
        QVERIFY(cd);
        const CdToc toc = cd->toc();
        // The stream is opened after the door is opened and still gives its header and 10 sectors,
        // all of them zero.
        QVERIFY(cd->openDoor());
        CdAudioStream stream(*cd, toc, 0, 10);
        QVERIFY(stream.open(QIODevice::ReadOnly));
        QCOMPARE(stream.readAll().mid(44), QByteArray(10 * 2352, '\0'));
    }

    void playsToTheEnd()
    {
        // Track 2 lasts 1.5 s, which is 112.5 frames. The play ends at 02:00:01:38, that is 1 s
        // and 38 frames.
        DiscImage disc({2, 1.5});
        Mci mci;
        mci.setCdAudioSource(disc.cuePath());
        NotifySink sink;
        QCOMPARE(mci.mciSendString(QStringLiteral("open cdaudio alias cd wait shareable")),
                 quint32(0));
        mci.mciSendString(QStringLiteral("set cd time format tmsf"));
        // From track 2 with no end, the play runs to the end of the disc, and sink receives its
        // notification.
        QCOMPARE(mci.mciSendString(QStringLiteral("play cd from 2 notify"), nullptr, 0, &sink),
                 quint32(0));
        QCOMPARE(send(mci, QStringLiteral("status cd mode")), QByteArray("playing"));
        // The position moves with the music...
        QTRY_COMPARE_WITH_TIMEOUT(send(mci, QStringLiteral("status cd position")).left(8),
                                  QByteArray("02:00:01"), 5000);
        // Nothing is notified while the play is still running.
        QVERIFY(sink.statuses.isEmpty());
        // ...to the end of the disc, where the play stops and says so.
        QTRY_COMPARE_WITH_TIMEOUT(send(mci, QStringLiteral("status cd mode")),
                                  QByteArray("stopped"), 8000);
        QCOMPARE(send(mci, QStringLiteral("status cd position")), QByteArray("02:00:01:38"));
        QTRY_COMPARE(sink.statuses, QList<quint32>{MciNotifyEvent::Successful});
        QVERIFY(!mci.device(QStringLiteral("cd"))->output().silent());
    }

    void pauseResumeAndPlayRanges()
    {
        // Two 6-second tracks, in tmsf so that positions read track first.
        DiscImage disc({6, 6});
        Mci mci;
        mci.setCdAudioSource(disc.cuePath());
        mci.mciSendString(QStringLiteral("open cdaudio alias cd wait shareable"));
        mci.mciSendString(QStringLiteral("set cd time format tmsf"));
        QCOMPARE(mci.mciSendString(QStringLiteral("play cd")), quint32(0));
        QTRY_VERIFY_WITH_TIMEOUT(send(mci, QStringLiteral("status cd position")) >= "01:00:01",
                                 5000);
        QCOMPARE(mci.mciSendString(QStringLiteral("pause cd")), quint32(0));
        QCOMPARE(send(mci, QStringLiteral("status cd mode")), QByteArray("paused"));
        // Reading the position twice while paused must give the same value.
        const QByteArray paused = send(mci, QStringLiteral("status cd position"));
        QCOMPARE(send(mci, QStringLiteral("status cd position")), paused);
        // play resumes where the pause left off.
        QCOMPARE(mci.mciSendString(QStringLiteral("play cd")), quint32(0));
        QCOMPARE(send(mci, QStringLiteral("status cd mode")), QByteArray("playing"));
        QVERIFY(send(mci, QStringLiteral("status cd position")) >= paused);
        // A seek stops the play.
        QCOMPARE(mci.mciSendString(QStringLiteral("seek cd to 2")), quint32(0));
        QCOMPARE(send(mci, QStringLiteral("status cd mode")), QByteArray("stopped"));
        QCOMPARE(send(mci, QStringLiteral("status cd position")), QByteArray("02:00:00:00"));
        // A play with an end stops there.
        QCOMPARE(mci.mciSendString(QStringLiteral("play cd from 2:00:05:00 to 2:00:05:30")),
                 quint32(0));
        // The play from 2:00:05:00 to 2:00:05:30 stops on its own at its end.
        QTRY_COMPARE_WITH_TIMEOUT(send(mci, QStringLiteral("status cd mode")),
                                  QByteArray("stopped"), 5000);
        QCOMPARE(send(mci, QStringLiteral("status cd position")), QByteArray("02:00:05:30"));
        // An end before the start is refused.
        QCOMPARE(mci.mciSendString(QStringLiteral("play cd from 2 to 1")), quint32(ErrOutOfRange));
        // Stop keeps the place; opening the door ends the play.
        mci.mciSendString(QStringLiteral("play cd from 1"));
        QCOMPARE(mci.mciSendString(QStringLiteral("stop cd wait")), quint32(0));
        QCOMPARE(send(mci, QStringLiteral("status cd mode")), QByteArray("stopped"));
        // After a stop, the position stays inside track 1 rather than returning to its start.
        QCOMPARE(send(mci, QStringLiteral("status cd position")).left(5), QByteArray("01:00"));
        mci.mciSendString(QStringLiteral("play cd"));
        QCOMPARE(mci.mciSendString(QStringLiteral("set cd door open")), quint32(0));
        QCOMPARE(send(mci, QStringLiteral("status cd mode")), QByteArray("open"));
        // Opening the door stops the audio output as well as the play.
        QVERIFY(!mci.device(QStringLiteral("cd"))->output().active());
    }

    void notifications()
    {
        DiscImage disc({5});
        Mci mci;
        mci.setCdAudioSource(disc.cuePath());
        NotifySink first, second, other;
        // The open's own notify goes to other as Successful.
        QCOMPARE(
            mci.mciSendString(QStringLiteral("open cdaudio alias cd notify"), nullptr, 0, &other),
            quint32(0));
        QCOMPARE(mci.mciSendString(QStringLiteral("play cd notify"), nullptr, 0, &first),
                 quint32(0));
        // A second play with notify supersedes the first; a stop aborts the second.
        QCOMPARE(
            mci.mciSendString(QStringLiteral("play cd from 00:03:00 notify"), nullptr, 0, &second),
            quint32(0));
        QCOMPARE(mci.mciSendString(QStringLiteral("stop cd")), quint32(0));
        QTRY_COMPARE(first.statuses, QList<quint32>{MciNotifyEvent::Superseded});
        QTRY_COMPARE(second.statuses, QList<quint32>{MciNotifyEvent::Aborted});
        QTRY_COMPARE(other.statuses, QList<quint32>{MciNotifyEvent::Successful});
        // A failed command notifies no one.
        QCOMPARE(mci.mciSendString(QStringLiteral("seek cd to 9 notify"), nullptr, 0, &other),
                 quint32(ErrOutOfRange));
        QCOMPARE(mci.mciSendString(QStringLiteral("close cd notify"), nullptr, 0, &other),
                 quint32(0));
        // The close with notify adds a second status for other.
        QTRY_COMPARE(other.statuses.size(), 2);
    }
};

// Runs the tests under a QCoreApplication, whose event loop the notify events, playback and QTRY_
// checks need.
QTEST_GUILESS_MAIN(TestCdAudio)
#include "tst_cdaudio.moc"
