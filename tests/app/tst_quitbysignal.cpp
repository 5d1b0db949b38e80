// The real browser ended by SIGTERM while its settings cannot be saved: the problem goes to
// standard error and the program ends; no message box waits for a user who is not there.
#include "SettingKeys.h"
#include "SettingsStore.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvana;

namespace {

// Permissions do not bind root, so as root the browser runs as "nobody".
constexpr uid_t kNobody = 65534;

bool chownTree(const QString &root, uid_t uid)
{
    if (::chown(QFile::encodeName(root).constData(), uid, uid) != 0)
        return false;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (::lchown(QFile::encodeName(it.next()).constData(), uid, uid) != 0)
            return false;
    return true;
}

} // namespace

class TestQuitBySignal : public QObject
{
    Q_OBJECT

private slots:
    void unwritableStoreDoesNotHoldTheQuit()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server");
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            QSKIP("needs xdotool");

        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0);
        for (const char *sub : {"config", "data", "cache", "runtime"})
            QVERIFY(QDir(home.path()).mkpath(QLatin1String(sub)));
        const QString folder = home.filePath(QStringLiteral("config/Brivani"));
        const QString db = folder + QStringLiteral("/settings.db");
        {
            SettingsStore store(db);
            auto set = [&store](const char *section, const QString &key, const QString &value) {
                store.SaveSetting(kApplication, QString::fromLatin1(section), key, value);
            };
            set(keys::SectionFirstStart, keys::FirstStartStartad, QStringLiteral("Ja"));
            set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("about:blank"));
            // Not a number, so the start writes nothing: the quit is the first to try.
            set(keys::SectionStartup, keys::StartupAntaluppstart, QStringLiteral("x"));
        }
        const bool root = ::geteuid() == 0;
        if (root)
            QVERIFY(chownTree(home.path(), kNobody));
        QVERIFY(::chmod(QFile::encodeName(home.filePath("runtime")).constData(), 0700) == 0);
        QVERIFY(::chmod(QFile::encodeName(db).constData(), 0444) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);

        QProcess browser;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath("data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath("runtime"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        browser.setProcessEnvironment(env);
        if (root) {
            browser.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                    ::setuid(kNobody) != 0)
                    ::_exit(126);
            });
        }
        browser.start(QStringLiteral(ORVANA_BROWSER), QStringList());
        QVERIFY(browser.waitForStarted());

        // The main window shows once the splash has counted: signals are handled by then.
        QProcess search;
        // --all: without it xdotool takes a window matching any one condition, such as
        // another browser's window on the same display.
        search.start(xdotool, {QStringLiteral("search"), QStringLiteral("--all"),
                               QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--pid"), QString::number(browser.processId()),
                               QStringLiteral("--name"), QStringLiteral("O r v a n a")});
        const bool shown = search.waitForFinished(60000) && search.exitCode() == 0;
        if (!shown)
            search.kill();
        QVERIFY2(shown, browser.readAllStandardError().constData());

        ::kill(pid_t(browser.processId()), SIGTERM);
        const bool ended = browser.waitForFinished(60000);
        const QByteArray errors = browser.readAllStandardError();
        if (!ended) {
            browser.kill();
            browser.waitForFinished();
        }
        QVERIFY2(ended, "the browser is still running 60 s after SIGTERM");
        QCOMPARE(browser.exitStatus(), QProcess::NormalExit);
        QCOMPARE(browser.exitCode(), 0);
        QVERIFY2(errors.contains("Settings cannot be saved"), errors.constData());
        // The store was left as it was.
        QCOMPARE(SettingsStore(db).GetSetting(kApplication, keys::SectionStartup,
                                              keys::StartupAntaluppstart),
                 QStringLiteral("x"));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    }
};

QTEST_GUILESS_MAIN(TestQuitBySignal)
#include "tst_quitbysignal.moc"
