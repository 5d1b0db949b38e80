// The orvana-settings command line: exit codes, output and what it leaves in the store.

#include "SettingsStore.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using orvana::SettingsStore;

namespace {

// Application name passed as the first argument of every SettingsStore call in these tests, so the
// entries seeded and checked here sit under the same application as the tool's.
const QString App = QString::fromLatin1(orvana::kApplication);

// Entries put into the store before the tool runs: "Section|Key|Value" each.
using Preset = QStringList;

} // namespace

// Each slot runs orvana-settings as a separate process against its own temporary XDG_CONFIG_HOME,
// so no test sees another's store or the user's real one.
class TestSettingsTool : public QObject
{
    Q_OBJECT

private slots:
    void command_data();
    void command();
    void valueFromStandardInput_data();
    void valueFromStandardInput();
    void textThatCannotBeStoredIsRefused_data();
    void textThatCannotBeStoredIsRefused();
    void damagedStoreIsLeftAsItIs_data();
    void damagedStoreIsLeftAsItIs();
    void readingNoStoreMakesNothing();
};

namespace {

// Result of one tool run; exitCode stays -1 when the process could not start, did not finish
// within 30 seconds, or did not exit normally.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs the tool with @p arguments, passed on as the exact bytes given (UTF-8 or not), and
// @p input on standard input, against the store under @p config.
Run runTool(const QString &config, const QList<QByteArray> &arguments,
            const QByteArray &input = QByteArray())
{
    // QProcess takes arguments as text; a small exec passes bytes through unchanged.
    QStringList hex{
        QStringLiteral("import os, sys; tool = sys.argv[1].encode(); "
                       "os.execv(tool, [tool] + [bytes.fromhex(a) for a in sys.argv[2:]])"),
        QStringLiteral(ORVANA_SETTINGS_TOOL)};
    // Each argument travels as hex so that bytes which are not valid text, such as an ill-formed
    // UTF-8 section name, survive the trip through QProcess's QString arguments; the Python side
    // turns them back with bytes.fromhex.
    for (const QByteArray &argument : arguments)
        hex << QString::fromLatin1(argument.toHex());
    // The script must come straight after -c; Python then sees the tool path as sys.argv[1] and
    // the hex arguments after it.
    hex.prepend(QStringLiteral("-c"));
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    tool.setProcessEnvironment(env);
    // os.execv replaces the Python process with the tool, so the standard input written below, the
    // output read back and the exit code all belong to the tool itself.
    tool.start(QStandardPaths::findExecutable(QStringLiteral("python3")), hex);
    Run run;
    if (!tool.waitForStarted())
        return run;
    tool.write(input);
    // Closing the write channel gives the tool end of file; without it a tool reading the value
    // from standard input would wait until the timeout.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(30000))
        return run;
    // A crash counts as -1 so it can never match an expected exit code.
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.out = tool.readAllStandardOutput();
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

} // namespace

// Each row gives the store's contents before the run, the arguments, and what must follow. The
// exit codes expected across these rows are 0 for success, 1 when get finds no such key, and 2 for
// any usage error.
void TestSettingsTool::command_data()
{
    QTest::addColumn<Preset>("preset");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("errorStart"); // what stderr starts with; empty: nothing at all
    QTest::addColumn<QStringList>("stored"); // "Section|Key|Value" that must hold afterwards

    // The Postrel entry splits into three parts with an empty third, so the store starts with one
    // empty value, which the empty-line get row relies on.
    const Preset usual = {"Startup|Height|8985", "Startup|Width|10590",
                          QStringLiteral("Language|Bookmarks|Bokmärken"), "Skins|Vald|Ja",
                          "Postrel|Email|"};
    // Usage errors are checked only by this prefix and by stderr holding exactly one line.
    const QString usage = QStringLiteral("usage: orvana-settings ");

    QTest::newRow("get prints the value") << usual << QStringList{"get", "Startup", "Height"} << 0
                                          << QByteArray("8985\n") << QString() << QStringList();
    QTest::newRow("get ignores letter case")
        << usual << QStringList{"get", "STARTUP", "height"} << 0 << QByteArray("8985\n")
        << QString() << QStringList();
    QTest::newRow("get prints UTF-8")
        << usual << QStringList{"get", "language", QStringLiteral("BOOKMARKS")} << 0
        << QStringLiteral("Bokmärken\n").toUtf8() << QString() << QStringList();
    QTest::newRow("get of an empty value prints an empty line")
        << usual << QStringList{"get", "Postrel", "Email"} << 0 << QByteArray("\n") << QString()
        << QStringList();
    // A missing key exits 1 with empty output and no stderr, which sets it apart from a usage
    // error's 2.
    QTest::newRow("get of a missing key prints nothing")
        << usual << QStringList{"get", "Postrel", "Server"} << 1 << QByteArray() << QString()
        << QStringList();
    QTest::newRow("get on an empty store") << Preset() << QStringList{"get", "Startup", "Height"}
                                           << 1 << QByteArray() << QString() << QStringList();

    QTest::newRow("set stores a new key")
        << usual << QStringList{"set", "Browse", "ReadCache", "No"} << 0 << QByteArray()
        << QString() << QStringList{"Browse|ReadCache|No", "Startup|Height|8985"};
    // Only the stored value under the seeded spelling is checked; the expectation is that the
    // existing entry is replaced, not joined by a second one spelled in capitals.
    QTest::newRow("set replaces under any spelling")
        << usual << QStringList{"set", "startup", "HEIGHT", "8160"} << 0 << QByteArray()
        << QString() << QStringList{"Startup|Height|8160"};
    QTest::newRow("set keeps non-ASCII text")
        << usual
        << QStringList{"set", "Settings", "CboBook",
                       QStringLiteral("Du kan inte surfa när du är i Bokmärken...")}
        << 0 << QByteArray() << QString()
        << QStringList{
               QStringLiteral("Settings|CboBook|Du kan inte surfa när du är i Bokmärken...")};
    QTest::newRow("set of an empty value")
        << usual << QStringList{"set", "Skins", "Vald", ""} << 0 << QByteArray() << QString()
        << QStringList{"Skins|Vald|"};

    // Sorting is by section, then key, each line written as [Section] Key=Value in UTF-8, with the
    // empty Email value printed as nothing after the equals sign.
    QTest::newRow("list shows every entry, sorted")
        << usual << QStringList{"list"} << 0
        << QStringLiteral("[Language] Bookmarks=Bokmärken\n[Postrel] Email=\n"
                          "[Skins] Vald=Ja\n[Startup] Height=8985\n[Startup] Width=10590\n")
               .toUtf8()
        << QString() << QStringList();
    QTest::newRow("list of one section")
        << usual << QStringList{"list", "startup"} << 0
        << QByteArray("[Startup] Height=8985\n[Startup] Width=10590\n") << QString()
        << QStringList();
    // An unknown section is not an error for list: exit 0 and no output, unlike get on a missing
    // key.
    QTest::newRow("list of an unknown section") << usual << QStringList{"list", "Nothing"} << 0
                                                << QByteArray() << QString() << QStringList();
    QTest::newRow("list of an empty store")
        << Preset() << QStringList{"list"} << 0 << QByteArray() << QString() << QStringList();

    QTest::newRow("help") << Preset() << QStringList{"--help"} << 0 << QByteArray() << QString()
                          << QStringList();

    // Error rows also check that the seeded Height of 8985 survives, so a refused command has left
    // the store unchanged.
    QTest::newRow("no arguments") << usual << QStringList() << 2 << QByteArray() << usage
                                  << QStringList{"Startup|Height|8985"};
    QTest::newRow("unknown command") << usual << QStringList{"delete", "Startup", "Height"} << 2
                                     << QByteArray() << usage << QStringList{"Startup|Height|8985"};
    QTest::newRow("get without a key")
        << usual << QStringList{"get", "Startup"} << 2 << QByteArray() << usage << QStringList();
    QTest::newRow("get with too much") << usual << QStringList{"get", "Startup", "Height", "x"} << 2
                                       << QByteArray() << usage << QStringList();
    QTest::newRow("set without a value")
        << usual << QStringList{"set", "Startup", "Height"} << 2 << QByteArray() << usage
        << QStringList{"Startup|Height|8985"};
    QTest::newRow("set with too much")
        << usual << QStringList{"set", "Startup", "Height", "1", "2"} << 2 << QByteArray() << usage
        << QStringList{"Startup|Height|8985"};
    QTest::newRow("list with two sections") << usual << QStringList{"list", "Startup", "Skins"} << 2
                                            << QByteArray() << usage << QStringList();
    // Commands are matched exactly, while section and key names ignore case.
    QTest::newRow("command in capitals") << usual << QStringList{"GET", "Startup", "Height"} << 2
                                         << QByteArray() << usage << QStringList();
}

void TestSettingsTool::command()
{
    QFETCH(Preset, preset);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QString, errorStart);
    QFETCH(QStringList, stored);

    // Each row gets its own directory, so stores from earlier rows never leak in.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Brivani/settings.db"));
    {
        SettingsStore store(path);
        for (const QString &entry : preset) {
            // Entries are split on the bar, so no section or key in a preset may hold one;
            // "Postrel|Email|" still yields three parts, the last empty.
            const QStringList parts = entry.split(QLatin1Char('|'));
            store.SaveSetting(App, parts[0], parts[1], parts[2]);
        }
    }

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    tool.setProcessEnvironment(env);
    // Here QProcess starts the tool directly, because every argument in these rows is valid text.
    tool.start(QStringLiteral(ORVANA_SETTINGS_TOOL), arguments);
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    const QByteArray out = tool.readAllStandardOutput();
    const QString err = QString::fromUtf8(tool.readAllStandardError());

    QCOMPARE(tool.exitCode(), exitCode);
    // Help text is not compared byte for byte; only these fragments must appear in standard
    // output.
    if (arguments == QStringList{"--help"}) {
        for (const char *part : {"get SECTION KEY", "set SECTION KEY VALUE", "list [SECTION]",
                                 "[Section] Key=Value", "Exit status"})
            QVERIFY2(out.contains(part), part);
    } else {
        QCOMPARE(out, output);
    }
    // An empty errorStart demands a completely silent stderr; otherwise the message must start
    // with it and end after a single line.
    if (errorStart.isEmpty())
        QCOMPARE(err, QString());
    else
        QVERIFY2(err.startsWith(errorStart) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));

    // The store is opened again after the tool has exited, so the checks read what the tool left
    // behind.
    SettingsStore store(path);
    for (const QString &entry : stored) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        QVERIFY2(store.hasSetting(App, parts[0], parts[1]), qPrintable(entry));
        QCOMPARE(store.GetSetting(App, parts[0], parts[1]), parts[2]);
    }
}

void TestSettingsTool::valueFromStandardInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("stored");
    // 300 × 1024 gives 307200 bytes of the letter v.
    const QByteArray big(300 * 1024, 'v'); // beyond what one argument may hold
    QTest::newRow("300 KiB, past the argument limit") << big + "\n" << QString::fromLatin1(big);
    // Exactly one final newline is dropped: "a\nb\n" becomes "a\nb", and "a\n\n" keeps one newline
    // as "a\n".
    QTest::newRow("one final newline dropped") << QByteArray("a\nb\n") << "a\nb";
    QTest::newRow("only one of two") << QByteArray("a\n\n") << "a\n";
    QTest::newRow("no newline at the end") << QByteArray("x") << "x";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("UTF-8") << QStringLiteral("Bokmärken\n").toUtf8() << QStringLiteral("Bokmärken");
    // A dash sent as content is stored as it stands; only the dash given as the value argument
    // means reading standard input.
    QTest::newRow("a lone dash") << QByteArray("-") << "-";
}

void TestSettingsTool::valueFromStandardInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    // The value "-" makes the tool take the value from standard input.
    const Run set = runTool(dir.path(), {"set", "Settings", "CboBook", "-"}, input);
    QCOMPARE(set.err, QString());
    QCOMPARE(set.exitCode, 0);
    SettingsStore store(dir.filePath(QStringLiteral("Brivani/settings.db")));
    QCOMPARE(store.GetSetting(App, QStringLiteral("Settings"), QStringLiteral("CboBook")), stored);
    // What get prints goes back in as it came out.
    const Run get = runTool(dir.path(), {"get", "Settings", "CboBook"});
    // get appends one newline, and set from standard input drops one, so feeding get's output back
    // stores the same value again, including values that end in a newline themselves.
    QCOMPARE(get.out, stored.toUtf8() + "\n");
    QCOMPARE(runTool(dir.path(), {"set", "Settings", "Copy", "-"}, get.out).exitCode, 0);
    QCOMPARE(store.GetSetting(App, QStringLiteral("Settings"), QStringLiteral("Copy")), stored);
}

void TestSettingsTool::textThatCannotBeStoredIsRefused_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("says");
    const QList<QByteArray> fromInput{"set", "Startup", "Height", "-"};
    // The explicit length of 5 keeps the NUL byte and the two digits after it, which a plain
    // C-string constructor would cut off at the NUL.
    QTest::newRow("NUL byte on standard input") << fromInput
                                                << QByteArray("89\0"
                                                              "85",
                                                              5)
                                                << "holds a NUL byte";
    QTest::newRow("invalid UTF-8 on standard input")
        << fromInput << QByteArray("Bokm\xe4rken") << "is not valid UTF-8";
    QTest::newRow("a lone continuation byte") << fromInput << QByteArray("\x80") << "UTF-8";
    // Each of these byte sequences fails UTF-8 decoding; the message only has to mention UTF-8.
    QTest::newRow("an overlong form") << fromInput << QByteArray("\xc0\xaf") << "UTF-8";
    QTest::newRow("invalid UTF-8 value")
        << QList<QByteArray>{"set", "Startup", "Height", "Bokm\xe4rken"} << QByteArray()
        << "value is not valid UTF-8";
    QTest::newRow("invalid UTF-8 section") << QList<QByteArray>{"set", "Start\xffup", "Height", "1"}
                                           << QByteArray() << "section name is not valid UTF-8";
    QTest::newRow("invalid UTF-8 key in get") << QList<QByteArray>{"get", "Startup", "H\xe9ight"}
                                              << QByteArray() << "key name is not valid UTF-8";
}

void TestSettingsTool::textThatCannotBeStoredIsRefused()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Brivani/settings.db"));
    // One known entry is seeded so the test can prove that a refused command changed nothing and
    // added nothing.
    SettingsStore(path).SaveSetting(App, QStringLiteral("Startup"), QStringLiteral("Height"),
                                    QStringLiteral("8985"));
    const Run run = runTool(dir.path(), arguments, input);
    QCOMPARE(run.exitCode, 2);
    // Messages start with the program name and a colon, then name the part that was refused.
    QVERIFY2(run.err.startsWith(QStringLiteral("orvana-settings: ")) && run.err.contains(says),
             qPrintable(run.err));
    QCOMPARE(run.out, QByteArray());
    SettingsStore store(path);
    QCOMPARE(store.GetSetting(App, QStringLiteral("Startup"), QStringLiteral("Height")),
             QStringLiteral("8985"));
    // A count of one shows no entry was made, for instance no section from the ill-formed section
    // name.
    QCOMPARE(store.entries(App).size(), 1);
}

void TestSettingsTool::damagedStoreIsLeftAsItIs_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::newRow("get") << QList<QByteArray>{"get", "Startup", "Height"};
    QTest::newRow("list") << QList<QByteArray>{"list"};
    QTest::newRow("set") << QList<QByteArray>{"set", "Startup", "Height", "1"};
}

void TestSettingsTool::damagedStoreIsLeftAsItIs()
{
    QFETCH(QList<QByteArray>, arguments);
    QTemporaryDir dir;
    // The directory is made by hand because QFile does not create missing parent directories.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Brivani")));
    const QString path = dir.filePath(QStringLiteral("Brivani/settings.db"));
    // 16 header bytes plus 4080 filler bytes make a 4096-byte file that opens with the SQLite
    // header string yet holds no usable database.
    const QByteArray damaged = QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    const Run run = runTool(dir.path(), arguments);
    // A damaged store gives exit 3 for reading and writing alike, apart from the 1 and 2 used
    // elsewhere.
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(path) && run.err.contains(QStringLiteral("left as it is")),
             qPrintable(run.err));
    // The report is a single line naming the file's path.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    // Nothing moved, nothing new beside it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
    // The directory must still hold only settings.db: no renamed copy or second file beside it.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("Brivani"))).entryList(QDir::Files),
             QStringList{"settings.db"});
}

void TestSettingsTool::readingNoStoreMakesNothing()
{
    QTemporaryDir dir;
    // Reading an absent store behaves like a missing key: exit 1.
    QCOMPARE(runTool(dir.path(), {"get", "Startup", "Height"}).exitCode, 1);
    const Run list = runTool(dir.path(), {"list"});
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.err, QString());
    // Neither get nor list may create the Brivani directory or a store file; only set, below,
    // creates them.
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(runTool(dir.path(), {"set", "Startup", "Height", "1"}).exitCode, 0);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Brivani/settings.db"))));
}

// Runs without a GUI; the moc include is needed because the Q_OBJECT class is declared in this
// source file.
QTEST_GUILESS_MAIN(TestSettingsTool)
#include "tst_settingstool.moc"
