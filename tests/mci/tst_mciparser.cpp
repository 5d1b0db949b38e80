// The command-string parser and the time formats, as tables of text and expected results.
#include "CdToc.h"
#include "MciError.h"
#include "MciParser.h"

#include <QTest>

using namespace orvana::mci;

namespace {

// Three tracks: 12 s, 4 s and 6.5 s, the first at sector 0.
CdToc threeTracks()
{
    // Each entry gives start sector and length at 75 sectors a second, chained so that each track
    // starts where the last ended: 0+900=900 and 900+300=1200, so 900 sectors make 12 s and 488
    // make about 6.5 s.
    CdToc toc;
    toc.tracks = {{1, 0, 900, true}, {2, 900, 300, true}, {3, 1200, 488, true}};
    // The lead-out is the last start plus its length, 1200+488=1688, and it is the largest
    // position the position tests accept.
    toc.leadout = 1688;
    return toc;
}

} // namespace

// QTest runs each slot ending in _data first, then the slot of the same name once per row it
// added, fetching that row's columns.
class TestMciParser : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        // error holds the parser's unsigned code, with NoError for rows that parse; canonical is
        // what formatCommand must write for those rows and stays empty otherwise.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<uint>("error");
        QTest::addColumn<QByteArray>("canonical");

        auto ok = [](const char *name, const QByteArray &text, const QByteArray &canonical) {
            QTest::newRow(name) << text << uint(NoError) << canonical;
        };
        auto bad = [](const char *name, const QByteArray &text, unsigned error) {
            QTest::newRow(name) << text << uint(error) << QByteArray();
        };

        // Every command the CD player sends.
        ok("open", "open cdaudio alias cd wait shareable", "open cdaudio wait alias cd shareable");
        ok("time format tmsf wait", "set cd time format tmsf wait", "set cd wait time format tmsf");
        ok("close all", "close all", "close all");
        ok("media present", "status cd media present", "status cd media present");
        ok("number of tracks", "status cd number of tracks wait",
           "status cd wait number of tracks");
        ok("length", "status cd length wait", "status cd wait length");
        // A track number moves ahead of the item it qualifies: "length track 12" is written as
        // "track 12 length".
        ok("length of a track", "status cd length track 12", "status cd track 12 length");
        ok("seek to a track", "seek cd to 1", "seek cd to 1");
        ok("position", "status cd position", "status cd position");
        ok("mode", "status cd mode", "status cd mode");
        ok("play", "play cd", "play cd");
        ok("pause", "pause cd", "pause cd");
        ok("stop wait", "stop cd wait", "stop cd wait");
        ok("seek to milliseconds", "seek cd to 125000", "seek cd to 125000");
        ok("play from", "play cd from 3", "play cd from 3");
        // The parser takes a negative target as it stands; only parsePosition rejects it, as the
        // "ms negative" row below shows.
        ok("play from a negative target", "play cd from -4000", "play cd from -4000");
        ok("door open", "set cd door open", "set cd door open");
        ok("door closed", "set cd door closed", "set cd door closed");
        ok("milliseconds", "set cd time format milliseconds", "set cd time format milliseconds");
        ok("position wait", "status cd position wait", "status cd wait position");
        ok("time format tmsf", "set cd time format tmsf", "set cd time format tmsf");

        // The general form.
        ok("any case, names kept", "OPEN CdAudio ALIAS MyCd Shareable",
           "open CdAudio alias MyCd shareable");
        ok("blanks of any kind", "  status\tcd \r\n mode  ", "status cd mode");
        ok("flags in any order", "play cd to 3 notify from 1 wait",
           "play cd wait notify from 1 to 3");
        ok("ms is milliseconds", "set cd time format MS", "set cd time format milliseconds");
        // A value holding a blank is written back in quotes, while a quoted device needing none
        // (next row) loses them.
        ok("quoted element", "open \"/tmp/my discs/a.cue\" type cdaudio alias a",
           "open \"/tmp/my discs/a.cue\" alias a type cdaudio");
        ok("quoted device", "status \"cd\" mode", "status cd mode");
        // A word after alias is taken as the name even when it is a keyword, so "wait" here sets
        // no wait flag.
        ok("an alias that is a keyword", "open cdaudio alias wait", "open cdaudio alias wait");
        ok("longest words first", "seek cd to start", "seek cd to start");
        ok("to end", "seek cd to end wait", "seek cd wait to end");
        ok("tmsf fields", "seek cd to 2:01:30:74", "seek cd to 2:01:30:74");
        ok("leading zeros of a track", "status cd position track 007",
           "status cd track 7 position");
        ok("type of a track", "status cd type track 2", "status cd track 2 type");
        // The explicit size 20 keeps the NUL and " to 3" in the array, so the parser sees them and
        // must stop at the NUL itself.
        ok("ends at NUL", QByteArray("play cd from 1\0 to 3", 20), "play cd from 1");
        ok("info", "info cd product", "info cd product");
        ok("capability", "capability cd can eject", "capability cd can eject");
        ok("close one", "close cd notify", "close cd notify");

        bad("empty", "", ErrMissingCommandString);
        bad("blank", " \t ", ErrMissingCommandString);
        bad("unknown command", "fly cd", ErrUnrecognizedCommand);
        bad("quoted command word", "\"play\" cd", ErrUnrecognizedCommand);
        bad("no device", "play", ErrMissingDeviceName);
        bad("empty device", "play \"\"", ErrMissingDeviceName);
        bad("unknown word", "play cd backwards", ErrUnrecognizedKeyword);
        bad("word of another command", "play cd door open", ErrUnrecognizedKeyword);
        bad("quoted keyword", "status cd \"mode\"", ErrUnrecognizedKeyword);
        bad("half a keyword", "status cd media", ErrUnrecognizedKeyword);
        bad("status of nothing", "status cd", ErrMissingParameter);
        // Two different items of one group give ErrFlagsNotCompatible, while the same word twice
        // gives ErrDuplicateFlags, as in the rows for wait and from.
        bad("two status items", "status cd mode position", ErrFlagsNotCompatible);
        bad("track without a number", "status cd length track", ErrMissingParameter);
        bad("track not a number", "status cd length track two", ErrBadInteger);
        // A track must be an unsigned integer that fits: a sign or overflow is a bad integer, not
        // a range error.
        bad("negative track", "status cd length track -1", ErrBadInteger);
        bad("track too large", "status cd length track 99999999999", ErrBadInteger);
        bad("track where it means nothing", "status cd mode track 2", ErrFlagsNotCompatible);
        bad("type without a track", "status cd type", ErrMissingParameter);
        bad("seek nowhere", "seek cd", ErrMissingParameter);
        bad("seek twice", "seek cd to start to 3", ErrFlagsNotCompatible);
        bad("seek without a position", "seek cd to", ErrMissingParameter);
        bad("play from nothing", "play cd from", ErrMissingParameter);
        bad("set nothing", "set cd", ErrMissingParameter);
        bad("no time format", "set cd time format", ErrMissingParameter);
        bad("unknown time format", "set cd time format frames", ErrBadTimeFormat);
        bad("door both ways", "set cd door open door closed", ErrFlagsNotCompatible);
        bad("same word twice", "play cd wait wait", ErrDuplicateFlags);
        bad("from twice", "play cd from 1 from 2", ErrDuplicateFlags);
        bad("no closing quote", "open \"/tmp/a b", ErrNoClosingQuote);
        // A closing quote must be followed by a blank or the end; "a"b is one run of extra
        // characters.
        bad("text after a quote", "open \"a\"b type cdaudio", ErrExtraCharacters);
        bad("alias without a name", "open cdaudio alias", ErrMissingStringArgument);
        bad("alias with an empty name", "open cdaudio alias \"\"", ErrMissingStringArgument);
        bad("info of nothing", "info cd", ErrMissingParameter);
    }

    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(uint, error);
        QFETCH(QByteArray, canonical);
        Command command;
        // The text goes in as a string_view of the full size, so an embedded NUL reaches the
        // parser instead of ending a C string early.
        QCOMPARE(
            parseCommand(std::string_view(text.constData(), std::size_t(text.size())), command),
            error);
        // A failed parse leaves nothing defined in command, so only successful rows are written
        // back.
        if (error != NoError)
            return;
        const std::string written = formatCommand(command);
        QCOMPARE(QByteArray::fromStdString(written), canonical);
        Command again;
        // Reparsing the written text must give an equal Command, so the canonical form loses
        // nothing the parser keeps.
        QCOMPARE(parseCommand(written, again), uint(NoError));
        QVERIFY(again == command);
    }

    void valuesKeepTheirCase()
    {
        Command command;
        QCOMPARE(parseCommand("open \"/Discs/Mix.CUE\" Type CDAudio Alias Mine", command),
                 uint(NoError));
        QCOMPARE(command.verb, Verb::Open);
        // The device is the quoted element without its quotes, and alias and type values keep
        // their case while the keywords around them match in any case.
        QCOMPARE(command.device, std::string("/Discs/Mix.CUE"));
        QCOMPARE(*command.value(Flag::Alias), std::string("Mine"));
        QCOMPARE(*command.value(Flag::Type), std::string("CDAudio"));
        // A flag that was never given is absent, not set to an empty value.
        QVERIFY(!command.has(Flag::Shareable));
    }

    void positions_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<uint>("error");
        QTest::addColumn<int>("sector");

        // TimeFormat goes through the data table as an int and is cast back when fetched.
        const int tmsf = int(TimeFormat::Tmsf), ms = int(TimeFormat::Milliseconds),
                  msf = int(TimeFormat::Msf);
        QTest::newRow("track alone") << tmsf << QByteArray("2") << 0u << 900;
        QTest::newRow("track and minute") << tmsf << QByteArray("3:00") << 0u << 1200;
        // Track 2 starts at 900, and 3 s 10 frames add 3*75+10=235, giving 1135.
        QTest::newRow("all four fields") << tmsf << QByteArray("2:00:03:10") << 0u << 1135;
        // Track 2 is 300 sectors long, so 04:00 lands on its end at 1200 and is allowed, but one
        // frame more (1201) is out of range.
        QTest::newRow("end of a track") << tmsf << QByteArray("2:00:04:00") << 0u << 1200;
        QTest::newRow("past the end of a track")
            << tmsf << QByteArray("2:00:04:01") << uint(ErrOutOfRange) << 0;
        QTest::newRow("no track 0") << tmsf << QByteArray("0") << uint(ErrOutOfRange) << 0;
        QTest::newRow("no track 4") << tmsf << QByteArray("4") << uint(ErrOutOfRange) << 0;
        // Seconds run 0 to 59 and frames 0 to 74, so 60 s or 75 frames are out of range, while a
        // fifth field or an empty one is a malformed number.
        QTest::newRow("60 seconds") << tmsf << QByteArray("1:00:60") << uint(ErrOutOfRange) << 0;
        QTest::newRow("75 frames") << tmsf << QByteArray("1:00:00:75") << uint(ErrOutOfRange) << 0;
        QTest::newRow("five fields") << tmsf << QByteArray("1:0:0:0:0") << uint(ErrBadInteger) << 0;
        QTest::newRow("empty field") << tmsf << QByteArray("1::2") << uint(ErrBadInteger) << 0;
        QTest::newRow("letters") << tmsf << QByteArray("one") << uint(ErrBadInteger) << 0;
        QTest::newRow("ms zero") << ms << QByteArray("0") << 0u << 0;
        QTest::newRow("ms five seconds") << ms << QByteArray("5000") << 0u << 375;
        // 5001 ms is 5001*75/1000=375.075 sectors, and reading rounds up to 376; 22506 ms gives
        // 1687.95, which rounds to the lead-out 1688, while 22507 gives 1688.025 and rounds past
        // it.
        QTest::newRow("ms between frames rounds up") << ms << QByteArray("5001") << 0u << 376;
        QTest::newRow("ms end of disc") << ms << QByteArray("22506") << 0u << 1688;
        QTest::newRow("ms past the end") << ms << QByteArray("22507") << uint(ErrOutOfRange) << 0;
        QTest::newRow("ms negative") << ms << QByteArray("-1000") << uint(ErrOutOfRange) << 0;
        // A leading plus is accepted: 1000 ms is 75 sectors. A value too large to hold is a bad
        // integer rather than out of range.
        QTest::newRow("ms plus sign") << ms << QByteArray("+1000") << 0u << 75;
        QTest::newRow("ms not a number") << ms << QByteArray("1e3") << uint(ErrBadInteger) << 0;
        QTest::newRow("ms huge") << ms << QByteArray("99999999999") << uint(ErrBadInteger) << 0;
        // MSF counts from the start of the disc with a 2 s (150-frame) lead-in, so 00:02:00 is
        // sector 0 and 00:01:74 (149 frames) would be sector -1.
        QTest::newRow("msf first track") << msf << QByteArray("00:02:00") << 0u << 0;
        QTest::newRow("msf in the lead-in")
            << msf << QByteArray("00:01:74") << uint(ErrOutOfRange) << 0;
        QTest::newRow("msf minute alone") << msf << QByteArray("0") << uint(ErrOutOfRange) << 0;
    }

    void positions()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, text);
        QFETCH(uint, error);
        QFETCH(int, sector);
        // got starts at -1 so a success that never writes it cannot match a sector.
        int got = -1;
        QCOMPARE(parsePosition(threeTracks(), TimeFormat(format), text.toStdString(), got), error);
        if (error == NoError)
            QCOMPARE(got, sector);
    }

    void positionReplies_data()
    {
        QTest::addColumn<int>("sector");
        QTest::addColumn<QByteArray>("tmsf");
        QTest::addColumn<QByteArray>("ms");
        QTest::addColumn<QByteArray>("msf");
        QTest::newRow("start") << 0 << QByteArray("01:00:00:00") << QByteArray("0")
                               << QByteArray("00:02:00");
        QTest::newRow("in track 2")
            << 1135 << QByteArray("02:00:03:10") << QByteArray("15133") << QByteArray("00:17:10");
        QTest::newRow("end of disc")
            << 1688 << QByteArray("03:00:06:38") << QByteArray("22506") << QByteArray("00:24:38");
    }

    void positionReplies()
    {
        QFETCH(int, sector);
        QFETCH(QByteArray, tmsf);
        QFETCH(QByteArray, ms);
        QFETCH(QByteArray, msf);
        const CdToc toc = threeTracks();
        QCOMPARE(QByteArray::fromStdString(positionText(toc, TimeFormat::Tmsf, sector)), tmsf);
        QCOMPARE(QByteArray::fromStdString(positionText(toc, TimeFormat::Milliseconds, sector)),
                 ms);
        QCOMPARE(QByteArray::fromStdString(positionText(toc, TimeFormat::Msf, sector)), msf);
        // Every reply reads back as the sector it came from.
        for (auto [format, text] :
             {std::pair{TimeFormat::Tmsf, tmsf}, std::pair{TimeFormat::Milliseconds, ms},
              std::pair{TimeFormat::Msf, msf}}) {
            int back = -1;
            // Each format must parse its own reply back to the same sector, not just print it.
            QCOMPARE(parsePosition(toc, format, text.toStdString(), back), uint(NoError));
            QCOMPARE(back, sector);
        }
    }

    void millisecondsReadBackExactly()
    {
        // Fast forward reads the position in milliseconds and seeks to it plus a step: a
        // position read and written back must not slip by a frame.
        const CdToc toc = threeTracks();
        // Writing cuts milliseconds down and reading rounds sectors up, so every sector from 0 to
        // the lead-out inclusive must come back unchanged, for example 1135 goes to 15133 and back
        // to 1134.975, which rounds to 1135.
        for (int sector = 0; sector <= toc.leadout; ++sector) {
            int back = -1;
            const std::string text = positionText(toc, TimeFormat::Milliseconds, sector);
            QCOMPARE(parsePosition(toc, TimeFormat::Milliseconds, text, back), uint(NoError));
            QCOMPARE(back, sector);
        }
    }

    void lengths()
    {
        // Lengths are minutes, seconds and frames with no track field and no 150-frame lead-in:
        // 1688 is 22 s 38 frames in TMSF and MSF alike.
        QCOMPARE(lengthText(TimeFormat::Tmsf, 1688), std::string("00:22:38"));
        QCOMPARE(lengthText(TimeFormat::Msf, 300), std::string("00:04:00"));
        QCOMPARE(lengthText(TimeFormat::Milliseconds, 300), std::string("4000"));
        // 80*60*75=360000 sectors is 80 minutes, and the minutes field is not wrapped at 60.
        QCOMPARE(lengthText(TimeFormat::Tmsf, 80 * 60 * 75), std::string("80:00:00"));
    }

    void everyCodeHasItsOwnText()
    {
        const unsigned codes[] = {ErrInvalidDeviceId,     ErrUnrecognizedKeyword,
                                  ErrUnrecognizedCommand, ErrHardware,
                                  ErrInvalidDeviceName,   ErrDeviceOpen,
                                  ErrCannotLoadDriver,    ErrMissingCommandString,
                                  ErrParamOverflow,       ErrMissingStringArgument,
                                  ErrBadInteger,          ErrMissingParameter,
                                  ErrUnsupportedFunction, ErrFileNotFound,
                                  ErrDeviceNotReady,      ErrInternal,
                                  ErrCannotUseAll,        ErrOutOfRange,
                                  ErrFlagsNotCompatible,  ErrDuplicateAlias,
                                  ErrBadConstant,         ErrMustUseShareable,
                                  ErrMissingDeviceName,   ErrBadTimeFormat,
                                  ErrNoClosingQuote,      ErrDuplicateFlags,
                                  ErrExtraCharacters,     ErrDeviceNotInstalled,
                                  ErrNoCdDrive,           ErrWaitForPlay};
        QSet<QString> seen;
        // An unknown code such as 9999 gets a fallback text naming the number; each listed code
        // must have its own text, non-empty, different from that fallback and from every other
        // code's.
        const QString unknown = QString::fromStdString(errorText(9999));
        QVERIFY(unknown.contains(QLatin1String("9999")));
        for (unsigned code : codes) {
            const QString text = QString::fromStdString(errorText(code));
            QVERIFY2(!text.isEmpty() && text != unknown, qPrintable(QString::number(code)));
            QVERIFY2(!seen.contains(text), qPrintable(text));
            seen.insert(text);
        }
    }
};

// The parser tests need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMciParser)
#include "tst_mciparser.moc"
