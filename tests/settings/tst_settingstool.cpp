// The orvana-settings command line: exit codes, output and what it leaves in the store.

#include "SettingsStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using orvana::SettingsStore;

namespace {

const QString App = QString::fromLatin1(orvana::kApplication);

// Entries put into the store before the tool runs: "Section|Key|Value" each.
using Preset = QStringList;

} // namespace

class TestSettingsTool : public QObject
{
    Q_OBJECT

private slots:
    void command_data();
    void command();
};

void TestSettingsTool::command_data()
{
    QTest::addColumn<Preset>("preset");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("errorStart"); // what stderr starts with; empty: nothing at all
    QTest::addColumn<QStringList>("stored"); // "Section|Key|Value" that must hold afterwards

    const Preset usual = {"Startup|Height|8985", "Startup|Width|10590",
                          QStringLiteral("Language|Bookmarks|Bokmärken"), "Skins|Vald|Ja",
                          "Postrel|Email|"};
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
    QTest::newRow("get of a missing key prints nothing")
        << usual << QStringList{"get", "Postrel", "Server"} << 1 << QByteArray() << QString()
        << QStringList();
    QTest::newRow("get on an empty store") << Preset() << QStringList{"get", "Startup", "Height"}
                                           << 1 << QByteArray() << QString() << QStringList();

    QTest::newRow("set stores a new key")
        << usual << QStringList{"set", "Browse", "ReadCache", "No"} << 0 << QByteArray()
        << QString() << QStringList{"Browse|ReadCache|No", "Startup|Height|8985"};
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
    QTest::newRow("list of an unknown section") << usual << QStringList{"list", "Nothing"} << 0
                                                << QByteArray() << QString() << QStringList();
    QTest::newRow("list of an empty store")
        << Preset() << QStringList{"list"} << 0 << QByteArray() << QString() << QStringList();

    QTest::newRow("help") << Preset() << QStringList{"--help"} << 0 << QByteArray() << QString()
                          << QStringList();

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

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Brivani/settings.db"));
    {
        SettingsStore store(path);
        for (const QString &entry : preset) {
            const QStringList parts = entry.split(QLatin1Char('|'));
            store.SaveSetting(App, parts[0], parts[1], parts[2]);
        }
    }

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(ORVANA_SETTINGS_TOOL), arguments);
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    const QByteArray out = tool.readAllStandardOutput();
    const QString err = QString::fromUtf8(tool.readAllStandardError());

    QCOMPARE(tool.exitCode(), exitCode);
    if (arguments == QStringList{"--help"}) {
        for (const char *part : {"get SECTION KEY", "set SECTION KEY VALUE", "list [SECTION]",
                                 "[Section] Key=Value", "Exit status"})
            QVERIFY2(out.contains(part), part);
    } else {
        QCOMPARE(out, output);
    }
    if (errorStart.isEmpty())
        QCOMPARE(err, QString());
    else
        QVERIFY2(err.startsWith(errorStart) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));

    SettingsStore store(path);
    for (const QString &entry : stored) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        QVERIFY2(store.hasSetting(App, parts[0], parts[1]), qPrintable(entry));
        QCOMPARE(store.GetSetting(App, parts[0], parts[1]), parts[2]);
    }
}

QTEST_GUILESS_MAIN(TestSettingsTool)
#include "tst_settingstool.moc"
