// The settings store on real files: names, values, visibility across objects and processes,
// write failures, damaged files, transactions and file modes.

#include "SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using orvana::SettingsStore;

namespace {

// The application name that every test writes under, taken from the store's own constant.
const QString App = QString::fromLatin1(orvana::kApplication);

// The whole file contents, or empty when the file cannot be opened, so a missing file and an empty
// one compare alike.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Permission bits only, including setuid, setgid and sticky, for example 0600; -1 when stat fails,
// which no expected mode equals.
int fileMode(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

/// Collects what a store reports.
struct Reports
{
    QStringList messages;
    // The lambda keeps a pointer to this object, so the object must outlive every report that the
    // store can still deliver.
    void attach(SettingsStore &store)
    {
        store.setProblemReporter([this](const QString &message) { messages.append(message); });
    }
};

/// Runs SQL on the store file over a connection of its own, as another program would.
void execSql(const QString &path, const char *sql)
{
    // On a failed check, the macro returns from this helper only; the failure is still recorded
    // against the calling test.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, so QVERIFY2 can still print it after
    // the connection is closed.
    const QByteArray message = error ? QByteArray(error) : QByteArray();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, message.constData());
}

/**
 * Makes file modes bind this thread even when the tests run as root: drops the capabilities
 * that let root read and write past them, for as long as the object lives.
 */
class ModesBind
{
public:
    ModesBind()
    {
        // Only root gets past file modes through these capabilities; for any other user the modes
        // bind already, so nothing is changed and nothing is restored.
        if (::geteuid() != 0)
            return;
        // Version 3 of the interface uses two data structs, covering capabilities 0 to 63; pid 0
        // means the calling thread.
        m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Both words are copied, and only the effective set of the first one changes, so the
        // permitted set still allows putting the saved values back.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // CAP_DAC_OVERRIDE lets root write past modes, and CAP_DAC_READ_SEARCH lets it read past
        // them; both numbers are below 32, so the first word holds them.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // Set only when capset succeeded, so a failed drop never leads to a restore in the
        // destructor.
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ModesBind()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    ModesBind(const ModesBind &) = delete;
    ModesBind &operator=(const ModesBind &) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

// Checks whether this process may write the file right now, through the plain open() call, so
// dropped capabilities count; tests use it to skip when modes do not bind.
bool canOpenForWriting(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// The same check for a folder: it creates a file named probe inside the folder, then removes it
// again.
bool canCreateIn(const QString &folder)
{
    const QString probe = folder + QStringLiteral("/probe");
    const int fd =
        ::open(QFile::encodeName(probe).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(QFile::encodeName(probe).constData());
    return true;
}

/**
 * Limits how far this process may grow any file, as a full disk would, for as long as the object
 * lives. The process then gets an error from write() instead of SIGXFSZ.
 */
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Ignoring SIGXFSZ turns a write past the limit into a failed write, with EFBIG, instead
        // of ending the process; the destructor puts the old handler back.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        // Only the soft limit changes and the hard limit stays as it was, so the destructor may
        // raise the soft limit back to its saved value.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

// Larger than the file size limit used for a "full disk", so the write cannot fit.
QString largeValue()
{
    // 200 Ki characters, more than the 64 KiB limit of the failure test and more than the 16 KiB
    // of room that the transaction test leaves.
    return QString(200 * 1024, QLatin1Char('x'));
}

} // namespace

// Every test works on settings.db, or on a path of its own, inside a fresh temporary folder that
// init() makes.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void defaultPath_data();
    void defaultPath();
    void namesIgnoreCase_data();
    void namesIgnoreCase();
    void valuesKeepTheirText_data();
    void valuesKeepTheirText();
    void missingKeysGiveTheDefault();
    void entriesListNamesAsFirstWritten();
    void deleteRemovesUnderAnySpelling();
    void writesAreSeenAtOnceEverywhere();
    void twoProcessesWriteAtOnce();
    void writeFailureIsReportedOnceAndDamagesNothing_data();
    void writeFailureIsReportedOnceAndDamagesNothing();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void eachUnreadableFileGetsItsOwnName();
    void emptyFileIsAnEmptyStore();
    void transactionIsAllOrNothing_data();
    void transactionIsAllOrNothing();
    void transactionRollsBackOnException();
    void nestedTransactionJoinsTheOuter();
    void filesArePrivateToTheUser();
    void readOnlyStoreIsReadWithoutATrace_data();
    void readOnlyStoreIsReadWithoutATrace();

private:
    // Replaced by init() before every test, which deletes the previous folder along with all it
    // held.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// QTest calls init before each test function and before each data row, so no test sees the files
// of another.
void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("settings.db"));
}

void TestSettingsStore::defaultPath_data()
{
    // set tells an unset variable apart from one that is set to the value in xdgConfigHome, which
    // may itself be empty.
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("expected");

    const QString home = QDir::homePath();
    QTest::newRow("XDG_CONFIG_HOME set")
        << QByteArray("/srv/cfg") << true << QStringLiteral("/srv/cfg/Brivani/settings.db");
    QTest::newRow("XDG_CONFIG_HOME unset")
        << QByteArray() << false << home + QStringLiteral("/.config/Brivani/settings.db");
    QTest::newRow("XDG_CONFIG_HOME empty")
        << QByteArray() << true << home + QStringLiteral("/.config/Brivani/settings.db");
    // A relative value counts as not set, like an unset or empty one, following the XDG base
    // directory rule that only absolute paths count.
    QTest::newRow("XDG_CONFIG_HOME relative, so not valid")
        << QByteArray("cfg") << true << home + QStringLiteral("/.config/Brivani/settings.db");
}

void TestSettingsStore::defaultPath()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(bool, set);
    QFETCH(QString, expected);

    // Both the caller's value and whether it was set at all are saved, so the variable comes back
    // exactly, with an empty value kept apart from an unset one.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    if (set)
        qputenv("XDG_CONFIG_HOME", xdgConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
    // The path is taken before the environment is restored and compared only afterwards, so a
    // failed comparison never leaves the variable changed.
    const QString path = SettingsStore::defaultPath();
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
    else
        qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(path, expected);
}

void TestSettingsStore::namesIgnoreCase_data()
{
    QTest::addColumn<QString>("writtenSection");
    QTest::addColumn<QString>("writtenKey");
    QTest::addColumn<QString>("readSection");
    QTest::addColumn<QString>("readKey");

    // Each row writes under one spelling and reads under another, covering case folding past
    // ASCII; the Greek row relies on final and plain sigma folding alike.
    QTest::newRow("ASCII") << "Startup"
                           << "Height"
                           << "STARTUP"
                           << "height";
    QTest::newRow("space in the name") << "Links"
                                       << "Link 1a"
                                       << "links"
                                       << "LINK 1A";
    QTest::newRow("Swedish capitals") << QStringLiteral("ÅÄÖ") << QStringLiteral("Ärende")
                                      << QStringLiteral("åäö") << QStringLiteral("äRENDE");
    QTest::newRow("German") << QStringLiteral("Übersicht") << QStringLiteral("Größe")
                            << QStringLiteral("übersicht") << QStringLiteral("GRÖßE");
    QTest::newRow("Greek final sigma") << QStringLiteral("ΟΔΟΣ") << QStringLiteral("Κλειδί")
                                       << QStringLiteral("οδος") << QStringLiteral("ΚΛΕΙΔΊ");
    QTest::newRow("Cyrillic") << QStringLiteral("Раздел") << QStringLiteral("Ключ")
                              << QStringLiteral("РАЗДЕЛ") << QStringLiteral("ключ");
}

void TestSettingsStore::namesIgnoreCase()
{
    QFETCH(QString, writtenSection);
    QFETCH(QString, writtenKey);
    QFETCH(QString, readSection);
    QFETCH(QString, readKey);

    SettingsStore store(m_path);
    store.SaveSetting(App, writtenSection, writtenKey, QStringLiteral("first"));
    QCOMPARE(store.GetSetting(App, readSection, readKey), QStringLiteral("first"));
    // The application name is matched without regard to case as well.
    QVERIFY(store.hasSetting(App.toUpper(), readSection, readKey));

    // Writing under the other spelling replaces the one value; the first spelling stays.
    store.SaveSetting(App, readSection, readKey, QStringLiteral("second"));
    QCOMPARE(store.GetSetting(App, writtenSection, writtenKey), QStringLiteral("second"));
    // There is still one entry, and it keeps the section and key spelling written first.
    const QList<SettingsStore::Entry> entries = store.entries(App);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].section, writtenSection);
    QCOMPARE(entries[0].key, writtenKey);
    QCOMPARE(entries[0].value, QStringLiteral("second"));
}

void TestSettingsStore::valuesKeepTheirText_data()
{
    QTest::addColumn<QString>("value");

    // The pieces repeat until the text passes 1 MiB of UTF-16 units, mixing Latin, CJK, a
    // character outside the basic plane, a backslash and CR LF.
    QString mixed;
    const QString pieces[] = {QStringLiteral("Återställ Orvana Orginalkonfiguration "),
                              QStringLiteral("Größe ü "), QStringLiteral("日本語 "),
                              QStringLiteral("\U0001F600 "), QStringLiteral("a\\b\r\n")};
    for (int i = 0; mixed.size() < 1024 * 1024; ++i)
        mixed += pieces[i % 5];

    QTest::newRow("empty") << QString();
    QTest::newRow("Swedish") << QStringLiteral("Du kan inte surfa när du är i Bokmärken...");
    QTest::newRow("German with eszett") << QStringLiteral("Schließen, Einstellungen, Größe");
    QTest::newRow("backslash path") << QStringLiteral("skins\\logo.avi");
    QTest::newRow("spaces kept") << QStringLiteral("  You have ran Orvana ");
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree\n");
    QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600\U0001D11E");
    // The length of 12 is given explicitly, so the NUL and the text after it are kept; the size
    // check below fails if the store cuts the value at the NUL.
    QTest::newRow("embedded NUL") << QString::fromUtf8("before\0after", 12);
    QTest::newRow("one MiB of mixed scripts") << mixed;
}

void TestSettingsStore::valuesKeepTheirText()
{
    QFETCH(QString, value);
    {
        SettingsStore store(m_path);
        store.SaveSetting(App, QStringLiteral("Language"), QStringLiteral("Text"), value);
    }
    // A new object reads the file, not anything the writer kept.
    SettingsStore store(m_path);
    // The default missing lets the comparison tell a lost value from an empty one, which matters
    // for the empty row.
    const QString read = store.GetSetting(App, QStringLiteral("Language"), QStringLiteral("Text"),
                                          QStringLiteral("missing"));
    // The sizes are compared first, because a mismatch on a 1 MiB value is readable as two
    // lengths, while the plain QVERIFY after it prints no values.
    QCOMPARE(read.size(), value.size());
    QVERIFY(read == value);
}

void TestSettingsStore::missingKeysGiveTheDefault()
{
    SettingsStore store(m_path);
    // An empty value is stored on purpose, so that the checks below can tell an empty key from a
    // missing one.
    store.SaveSetting(App, QStringLiteral("Postrel"), QStringLiteral("Email"), QString());

    // Without a default argument, a missing key gives an empty string.
    QVERIFY(store.GetSetting(App, QStringLiteral("Postrel"), QStringLiteral("Server")).isEmpty());
    QCOMPARE(store.GetSetting(App, QStringLiteral("Postrel"), QStringLiteral("Server"),
                              QStringLiteral("Server:")),
             QStringLiteral("Server:"));
    QCOMPARE(store.GetSetting(App, QStringLiteral("NoSuchSection"), QStringLiteral("Name"),
                              QStringLiteral("Namn:")),
             QStringLiteral("Namn:"));
    // Values are kept per application: the same section and key under another application are not
    // found.
    QCOMPARE(store.GetSetting(QStringLiteral("OtherApp"), QStringLiteral("Postrel"),
                              QStringLiteral("Email"), QStringLiteral("none")),
             QStringLiteral("none"));
    QVERIFY(!store.hasSetting(App, QStringLiteral("Postrel"), QStringLiteral("Server")));

    // A key holding the empty text exists: the default does not apply.
    QCOMPARE(store.GetSetting(App, QStringLiteral("Postrel"), QStringLiteral("Email"),
                              QStringLiteral("Email:")),
             QString());
    QVERIFY(store.hasSetting(App, QStringLiteral("Postrel"), QStringLiteral("Email")));
}

void TestSettingsStore::deleteRemovesUnderAnySpelling()
{
    SettingsStore store(m_path);
    QStringList problems;
    // Deleting a key that is not there must report nothing; problems stays empty for that check.
    store.setProblemReporter([&problems](const QString &message) { problems << message; });
    store.SaveSetting(App, QStringLiteral("cboAddress"), QStringLiteral("31"), QStringLiteral("x"));
    store.SaveSetting(App, QStringLiteral("cboAddress"), QStringLiteral("Antal"),
                      QStringLiteral("30"));
    store.DeleteSetting(App, QStringLiteral("CBOADDRESS"), QStringLiteral("31"));
    QVERIFY(!store.hasSetting(App, QStringLiteral("cboAddress"), QStringLiteral("31")));
    QVERIFY(store.hasSetting(App, QStringLiteral("cboAddress"), QStringLiteral("Antal")));
    store.DeleteSetting(App, QStringLiteral("cboAddress"), QStringLiteral("31")); // gone already
    store.DeleteSetting(App, QStringLiteral("Nothing"), QStringLiteral("Here"));
    QCOMPARE(problems, QStringList());
    // Seen by another connection at once, as every write is.
    SettingsStore other(m_path);
    QVERIFY(!other.hasSetting(App, QStringLiteral("cboAddress"), QStringLiteral("31")));
}

void TestSettingsStore::entriesListNamesAsFirstWritten()
{
    SettingsStore store(m_path);
    store.SaveSetting(App, QStringLiteral("Startup"), QStringLiteral("Width"), QStringLiteral("1"));
    store.SaveSetting(App, QStringLiteral("Links"), QStringLiteral("Link 1a"), QStringLiteral("H"));
    store.SaveSetting(App, QStringLiteral("startup"), QStringLiteral("Height"),
                      QStringLiteral("2"));
    store.SaveSetting(QStringLiteral("Other"), QStringLiteral("Startup"), QStringLiteral("Top"),
                      QStringLiteral("3"));

    // Turns entries into section/key=value lines, so that a whole list compares in one QCOMPARE.
    const auto flatten = [](const QList<SettingsStore::Entry> &entries) {
        QStringList lines;
        for (const SettingsStore::Entry &entry : entries)
            lines << entry.section + QLatin1Char('/') + entry.key + QLatin1Char('=') + entry.value;
        return lines;
    };
    // The order is by section and key without regard to case, so Links comes first and Height
    // before Width; each entry shows the section spelling that its key was first written with, and
    // the entry of Other is left out.
    QCOMPARE(flatten(store.entries(App)),
             QStringList({"Links/Link 1a=H", "startup/Height=2", "Startup/Width=1"}));
    // The section filter matches in any case and keeps both spellings of Startup.
    QCOMPARE(flatten(store.entries(App, QStringLiteral("STARTUP"))),
             QStringList({"startup/Height=2", "Startup/Width=1"}));
    QVERIFY(store.entries(App, QStringLiteral("Nothing")).isEmpty());
}

void TestSettingsStore::writesAreSeenAtOnceEverywhere()
{
    // Two objects on one file: the reader must see the writer's change without being reopened.
    SettingsStore reader(m_path);
    SettingsStore writer(m_path);
    QVERIFY(
        reader.GetSetting(App, QStringLiteral("Startup"), QStringLiteral("AktivWeb")).isEmpty());

    writer.SaveSetting(App, QStringLiteral("Startup"), QStringLiteral("AktivWeb"),
                       QStringLiteral("3"));
    QCOMPARE(reader.GetSetting(App, QStringLiteral("Startup"), QStringLiteral("AktivWeb")),
             QStringLiteral("3"));

    // Another process, through the command-line tool.
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool finds its store through XDG_CONFIG_HOME, so pointing that variable at the temporary
    // folder makes the tool write the same file that shared opens below.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->path());
    tool.setProcessEnvironment(env);
    SettingsStore shared(m_dir->filePath(QStringLiteral("Brivani/settings.db")));
    // Opened and read before the tool runs, so the later read proves that a change made by another
    // process reaches a store that is already open.
    QCOMPARE(shared.GetSetting(App, QStringLiteral("Startup"), QStringLiteral("AktivWeb")),
             QString());
    tool.start(QStringLiteral(ORVANA_SETTINGS_TOOL),
               {QStringLiteral("set"), QStringLiteral("Startup"), QStringLiteral("AktivWeb"),
                QStringLiteral("5")});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(shared.GetSetting(App, QStringLiteral("Startup"), QStringLiteral("AktivWeb")),
             QStringLiteral("5"));
}

void TestSettingsStore::twoProcessesWriteAtOnce()
{
    // Each writer runs 400 rounds and runs a bulk transaction every tenth round: 40 transactions
    // of 80 keys each.
    const int rounds = 400;
    QProcess first;
    QProcess second;
    QProcess *writers[] = {&first, &second};
    const QString names[] = {QStringLiteral("A"), QStringLiteral("B")};
    for (int i = 0; i < 2; ++i) {
        writers[i]->start(QStringLiteral(SETTINGS_WRITER),
                          {m_path, names[i], QString::number(rounds)});
        QVERIFY(writers[i]->waitForStarted(30000));
    }
    // Both are open and waiting: release them together.
    for (QProcess *writer : writers) {
        // A line is read only once a whole line has arrived, so a partial ready is never compared.
        while (!writer->canReadLine())
            QVERIFY2(writer->waitForReadyRead(30000), "writer never became ready");
        QCOMPARE(writer->readLine(), QByteArray("ready\n"));
    }
    // The go lines are written only after both writers have printed ready, so their write loops
    // overlap.
    for (QProcess *writer : writers)
        writer->write("go\n");
    for (int i = 0; i < 2; ++i) {
        QVERIFY(writers[i]->waitForFinished(60000));
        // The writer's standard error serves as the failure message, since the writer prints its
        // reason there.
        QVERIFY2(writers[i]->exitStatus() == QProcess::NormalExit && writers[i]->exitCode() == 0,
                 writers[i]->readAllStandardError().constData());
        QCOMPARE(writers[i]->readAllStandardError(), QByteArray());
    }

    SettingsStore store(m_path);
    // The writer's own key ends at its last round, 399, for both A and B.
    const QString last = QString::number(rounds - 1);
    QCOMPARE(store.GetSetting(App, QStringLiteral("Race"), QStringLiteral("A")), last);
    QCOMPARE(store.GetSetting(App, QStringLiteral("Race"), QStringLiteral("B")), last);
    // The last writer wins whole: the shared key holds one copy's final value, not a mix.
    const QString shared = store.GetSetting(App, QStringLiteral("Race"), QStringLiteral("Shared"));
    QVERIFY2(shared == QStringLiteral("A-") + last || shared == QStringLiteral("B-") + last,
             qPrintable(shared));
    // Each bulk write was one transaction, so all 80 keys come from the same one.
    const QList<SettingsStore::Entry> bulk = store.entries(App, QStringLiteral("Bulk"));
    QCOMPARE(bulk.size(), 80);
    for (const SettingsStore::Entry &entry : bulk)
        QCOMPARE(entry.value, bulk[0].value);
}

void TestSettingsStore::writeFailureIsReportedOnceAndDamagesNothing_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("disk full") << "disk full";
    QTest::newRow("read-only file") << "read-only file";
    QTest::newRow("read-only folder") << "read-only folder";
}

// Fills the store with 50 keys, then makes writing impossible in one of three ways. Two plain
// writes and one transaction must all fail with a single report between them, and the file must
// stay unchanged byte for byte.
void TestSettingsStore::writeFailureIsReportedOnceAndDamagesNothing()
{
    QFETCH(QString, cause);

    // A store in a folder of its own, so the folder's mode can change.
    const QString folder = m_dir->filePath(QStringLiteral("cfg"));
    const QString path = folder + QStringLiteral("/settings.db");
    {
        // The store creates the cfg folder itself when it first opens this path.
        SettingsStore store(path);
        for (int i = 0; i < 50; ++i)
            store.SaveSetting(App, QStringLiteral("Language"), QStringLiteral("Key%1").arg(i),
                              QStringLiteral("före %1").arg(i));
    }
    // The bytes on disk once the store has closed; the end of the test compares against them.
    const QByteArray before = fileBytes(path);
    QVERIFY(!before.isEmpty());

    std::optional<ModesBind> modesBind;
    std::optional<FileSizeLimit> sizeLimit;
    std::unique_ptr<SettingsStore> store;
    // The store opens before the limit is set, so only the writes meet the limit, not the opening.
    if (cause == QLatin1String("disk full")) {
        store = std::make_unique<SettingsStore>(path);
        // 64 KiB is the most the process may grow any file to, which leaves no room for one of the
        // large values.
        sizeLimit.emplace(64 * 1024);
    } else {
        const bool folderOnly = cause == QLatin1String("read-only folder");
        // A folder without write permission blocks creating files beside the store, and a file
        // with read permission only blocks writing it.
        if (folderOnly)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        else
            QFile::setPermissions(path, QFile::ReadOwner);
        // From here on the modes bind even for root, and the check below confirms that they really
        // do.
        modesBind.emplace();
        // If writing still works, the capabilities and the modes are put back before skipping, so
        // the temporary folder can still be removed.
        if (folderOnly ? canCreateIn(folder) : canOpenForWriting(path)) {
            modesBind.reset();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            QSKIP("file modes do not bind this process");
        }
        // The store opens after the modes change, so it meets the read-only file or folder from
        // its start.
        store = std::make_unique<SettingsStore>(path);
    }

    Reports reports;
    reports.attach(*store);
    // Key1 exists and New does not, so both an update and an insert must fail; the transaction
    // then covers the third way of writing.
    store->SaveSetting(App, QStringLiteral("Language"), QStringLiteral("Key1"), largeValue());
    store->SaveSetting(App, QStringLiteral("Language"), QStringLiteral("New"), largeValue());
    QVERIFY(!store->runTransaction([&] {
        store->SaveSetting(App, QStringLiteral("Language"), QStringLiteral("Key2"), largeValue());
    }));

    // Told from the event loop, never from inside the failing write: a reporter that shows a
    // box (with its own event loop) must not run while a transaction is open.
    QVERIFY(reports.messages.isEmpty());
    // QTRY_COMPARE runs the event loop until the report arrives or its timeout passes; three
    // failed writes must give exactly one message.
    QTRY_COMPARE(reports.messages.size(), 1);
    QVERIFY2(reports.messages[0].contains(path), qPrintable(reports.messages[0]));
    // Reads go on: the failed writes left the stored values as they were.
    QCOMPARE(store->GetSetting(App, QStringLiteral("Language"), QStringLiteral("Key1")),
             QStringLiteral("före 1"));
    QCOMPARE(store->GetSetting(App, QStringLiteral("Language"), QStringLiteral("Key49")),
             QStringLiteral("före 49"));
    QVERIFY(!store->hasSetting(App, QStringLiteral("Language"), QStringLiteral("New")));

    // The setup is undone in reverse order: close the store, lift the size limit, bring the
    // capabilities back, then restore the modes so the file can be read and the folder removed.
    store.reset();
    sizeLimit.reset();
    modesBind.reset();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // After the store is closed, the file must equal the earlier bytes, so no failed write reached
    // it, not even partly.
    QCOMPARE(fileBytes(path), before);
    SettingsStore reopened(path);
    QCOMPARE(reopened.GetSetting(App, QStringLiteral("Language"), QStringLiteral("Key2")),
             QStringLiteral("före 2"));
    // A file whose writes were only refused is not taken for damaged and moved aside.
    QVERIFY(reopened.movedAsidePath().isEmpty());
}

void TestSettingsStore::unreadableFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");

    // A fixed seed gives the same 5000 bytes on every run, so a failure can be repeated.
    QByteArray garbage(5000, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : garbage)
        byte = char(generator.bounded(256));
    QTest::newRow("random bytes") << garbage;
    QTest::newRow("a text file") << QByteArray("[Startup]\nHeight=8985\n");
    QTest::newRow("a store's header, then garbage")
        << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a');
    QTest::newRow("a store cut short") << QByteArray(); // made in the test
}

void TestSettingsStore::unreadableFileIsKeptAside()
{
    QFETCH(QByteArray, content);
    // The cut-short row builds a real store of 400 values of 300 characters in one transaction,
    // well past 64 KiB, then cuts the file to half its length.
    if (content.isEmpty()) {
        {
            SettingsStore store(m_path);
            store.runTransaction([&] {
                for (int i = 0; i < 400; ++i)
                    store.SaveSetting(App, QStringLiteral("Big"), QString::number(i),
                                      QString(300, QLatin1Char('v')));
            });
        }
        content = fileBytes(m_path);
        QVERIFY(content.size() > 64 * 1024);
        // Half the file keeps its start, so it begins like a store while the rest of it is gone.
        content.truncate(content.size() / 2);
    }
    {
        QFile file(m_path);
        // Truncate, so nothing of the earlier content at this path remains around the new bytes.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    Reports reports;
    SettingsStore store(m_path);
    reports.attach(store); // problems found while opening reach a reporter set afterwards

    const QString aside = store.movedAsidePath();
    QVERIFY(!aside.isEmpty());
    // The damaged file is kept in the same folder as the new store, with its bytes unchanged.
    QCOMPARE(QFileInfo(aside).path(), QFileInfo(m_path).path());
    QCOMPARE(fileBytes(aside), content);
    QTRY_COMPARE(reports.messages.size(), 1);
    QVERIFY2(reports.messages[0].contains(aside), qPrintable(reports.messages[0]));

    // A fresh, empty and working store stands in its place.
    QVERIFY(store.entries(App).isEmpty());
    store.SaveSetting(App, QStringLiteral("Forsta Starten"), QStringLiteral("Startad"),
                      QStringLiteral("Ja"));
    QCOMPARE(SettingsStore(m_path).GetSetting(App, QStringLiteral("Forsta Starten"),
                                              QStringLiteral("Startad")),
             QStringLiteral("Ja"));
    // Still one message: working with the new store adds no report.
    QCOMPARE(reports.messages.size(), 1);
    // The new store file gets mode 0600, like the store files in the other tests.
    QCOMPARE(fileMode(m_path), 0600);
}

void TestSettingsStore::eachUnreadableFileGetsItsOwnName()
{
    QStringList asides;
    // Three damaged files in turn at the same path; each must move to a name of its own, so that
    // no earlier copy is overwritten.
    for (int i = 0; i < 3; ++i) {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a store " + QByteArray::number(i));
        file.close();
        SettingsStore store(m_path);
        // A reporter that does nothing, so that each report has a receiver; this test checks only
        // the names and their contents.
        store.setProblemReporter([](const QString &) {});
        asides << store.movedAsidePath();
    }
    // Three distinct paths, each still holding the bytes written in its own round.
    QCOMPARE(QSet<QString>(asides.begin(), asides.end()).size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(fileBytes(asides[i]), "not a store " + QByteArray::number(i));
}

// A zero-length file is taken as a new store: it is not moved aside and gives no report.
void TestSettingsStore::emptyFileIsAnEmptyStore()
{
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    Reports reports;
    SettingsStore store(m_path);
    reports.attach(store);
    QVERIFY(store.movedAsidePath().isEmpty());
    store.SaveSetting(App, QStringLiteral("Skins"), QStringLiteral("Vald"), QStringLiteral("Ja"));
    QCOMPARE(store.GetSetting(App, QStringLiteral("Skins"), QStringLiteral("Vald")),
             QStringLiteral("Ja"));
    QVERIFY(reports.messages.isEmpty());
}

void TestSettingsStore::transactionIsAllOrNothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("failingWrite"); // which of the 80 writes meets the failure

    // A trigger refuses the write of one key inside the transaction; the rows put that key in the
    // middle, at the first of the 80 writes and at the last.
    QTest::newRow("a refused write in the middle") << "trigger" << 40;
    QTest::newRow("the first write refused") << "trigger" << 0;
    QTest::newRow("the last write refused") << "trigger" << 79;
    // With -1 no trigger is made, and the file size limit stops the writes instead.
    QTest::newRow("the disk full") << "disk full" << -1;
}

void TestSettingsStore::transactionIsAllOrNothing()
{
    QFETCH(QString, failure);
    QFETCH(int, failingWrite);

    SettingsStore store(m_path);
    Reports reports;
    reports.attach(store);
    // The even keys 0, 2, … 78 hold old beforehand and the odd ones are absent, so the transaction
    // both updates and inserts.
    for (int i = 0; i < 80; i += 2)
        store.SaveSetting(App, QStringLiteral("Language"), QStringLiteral("Key%1").arg(i),
                          QStringLiteral("old"));

    // The trigger compares key_fold, matched here in lower case, so row 40 names key40 for the key
    // written as Key40.
    if (failure == QLatin1String("trigger")) {
        // Another program's rule refuses one key: a real failure from inside SQLite.
        execSql(m_path, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON settings"
                                       " WHEN NEW.key_fold = 'key%1'"
                                       " BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                            .arg(failingWrite)
                            .toUtf8()
                            .constData());
        if (failingWrite % 2 == 0) // existing keys are updated, not inserted
            execSql(m_path, QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON settings"
                                           " WHEN NEW.key_fold = 'key%1'"
                                           " BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                .arg(failingWrite)
                                .toUtf8()
                                .constData());
    }

    std::optional<FileSizeLimit> sizeLimit;
    // The limit sits 16 KiB above the current size of the -wal file, so the first large value
    // cannot fit.
    if (failure == QLatin1String("disk full"))
        sizeLimit.emplace(QFileInfo(m_path + QStringLiteral("-wal")).size() + 16 * 1024);
    const bool committed = store.runTransaction([&] {
        for (int i = 0; i < 80; ++i)
            store.SaveSetting(App, QStringLiteral("Language"), QStringLiteral("Key%1").arg(i),
                              failure == QLatin1String("disk full") ? largeValue()
                                                                    : QStringLiteral("new"));
    });
    // Lifted right after the transaction, so the checks below and the second connection are not
    // limited.
    sizeLimit.reset();

    QVERIFY(!committed);
    // One report for the whole failed transaction, however many writes inside it failed.
    QTRY_COMPARE(reports.messages.size(), 1);
    QVERIFY2(reports.messages[0].contains(m_path), qPrintable(reports.messages[0]));
    SettingsStore other(m_path);
    for (int i = 0; i < 80; ++i) {
        const QString key = QStringLiteral("Key%1").arg(i);
        // After the rollback, even keys still hold old and odd keys are absent, both for the
        // failing connection and for a fresh one.
        const QString expected = i % 2 == 0 ? QStringLiteral("old") : QString();
        QCOMPARE(store.GetSetting(App, QStringLiteral("Language"), key), expected);
        QCOMPARE(other.GetSetting(App, QStringLiteral("Language"), key), expected);
    }
    QVERIFY(!other.hasSetting(App, QStringLiteral("Language"), QStringLiteral("Key1")));

    // The store is still usable once the cause is gone.
    execSql(m_path, "DROP TRIGGER IF EXISTS refuse; DROP TRIGGER IF EXISTS refuseUpdate;");
    // The triggers were dropped with IF EXISTS, which also covers the disk-full row, where none
    // was made.
    QVERIFY(store.runTransaction([&] {
        store.SaveSetting(App, QStringLiteral("Language"), QStringLiteral("Key1"),
                          QStringLiteral("new"));
    }));
    QCOMPARE(other.GetSetting(App, QStringLiteral("Language"), QStringLiteral("Key1")),
             QStringLiteral("new"));
}

void TestSettingsStore::transactionRollsBackOnException()
{
    SettingsStore store(m_path);
    store.SaveSetting(App, QStringLiteral("Startup"), QStringLiteral("Height"),
                      QStringLiteral("8985"));
    // The exception must pass out of runTransaction to the caller, and the transaction must roll
    // back as it does.
    bool thrown = false;
    try {
        store.runTransaction([&] {
            store.SaveSetting(App, QStringLiteral("Startup"), QStringLiteral("Height"),
                              QStringLiteral("1"));
            throw std::runtime_error("stop");
        });
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    QVERIFY(thrown);
    // A fresh object reads the file, so 8985 shows that the write of 1 never committed.
    QCOMPARE(
        SettingsStore(m_path).GetSetting(App, QStringLiteral("Startup"), QStringLiteral("Height")),
        QStringLiteral("8985"));
    // The connection is out of the transaction: a plain write lands at once.
    store.SaveSetting(App, QStringLiteral("Startup"), QStringLiteral("Height"),
                      QStringLiteral("2"));
    QCOMPARE(
        SettingsStore(m_path).GetSetting(App, QStringLiteral("Startup"), QStringLiteral("Height")),
        QStringLiteral("2"));
}

void TestSettingsStore::nestedTransactionJoinsTheOuter()
{
    SettingsStore store(m_path);
    Reports reports;
    reports.attach(store);
    // Refuses only inserts of the key bad; good is written freely.
    execSql(m_path, "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key_fold = 'bad'"
                    " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    bool inner = true;
    const bool outer = store.runTransaction([&] {
        store.SaveSetting(App, QStringLiteral("S"), QStringLiteral("good"), QStringLiteral("1"));
        // The inner transaction fails, and because it joins the outer one, the outer one fails too
        // and takes good down with it.
        inner = store.runTransaction(
            [&] { store.SaveSetting(App, QStringLiteral("S"), QStringLiteral("bad"), QString()); });
    });
    QVERIFY(!inner);
    QVERIFY(!outer);
    QVERIFY(!store.hasSetting(App, QStringLiteral("S"), QStringLiteral("good")));
}

void TestSettingsStore::filesArePrivateToTheUser()
{
    // With umask 0, any mode wider than what the store sets would show in the files; the old mask
    // comes back before the checks that follow.
    const mode_t oldMask = ::umask(0); // the modes must not depend on the caller's umask
    const QString folder = m_dir->filePath(QStringLiteral("config/Brivani"));
    const QString path = folder + QStringLiteral("/settings.db");
    {
        SettingsStore store(path);
        store.SaveSetting(App, QStringLiteral("EmailChecker"), QStringLiteral("Password"),
                          QStringLiteral("secret"));
        QCOMPARE(fileMode(path), 0600);
        // The log and its index exist while the store is open.
        QCOMPARE(fileMode(path + QStringLiteral("-wal")), 0600);
        QCOMPARE(fileMode(path + QStringLiteral("-shm")), 0600);
    }
    ::umask(oldMask);
    // Both folders the store created, config and the one below it, must be 0700; checked after the
    // store has closed.
    QCOMPARE(fileMode(folder), 0700);
    QCOMPARE(fileMode(m_dir->filePath(QStringLiteral("config"))), 0700);
    QCOMPARE(fileMode(path), 0600);
}

void TestSettingsStore::readOnlyStoreIsReadWithoutATrace_data()
{
    // What lies beside the store before it is read: nothing, or the log and its index as an
    // earlier run left them, with the read-only mode of the file.
    QTest::addColumn<bool>("leftovers");
    QTest::newRow("nothing beside it") << false;
    QTest::newRow("log and index left read-only") << true;
}

void TestSettingsStore::readOnlyStoreIsReadWithoutATrace()
{
    QFETCH(bool, leftovers);
    const QString wal = m_path + QStringLiteral("-wal");
    const QString shm = m_path + QStringLiteral("-shm");
    {
        SettingsStore store(m_path);
        store.SaveSetting(App, QStringLiteral("Startup"), QStringLiteral("Height"),
                          QStringLiteral("8985"));
    }
    // Closing the last connection removed the log and its index, so the row without leftovers
    // starts with neither.
    QVERIFY(!QFileInfo::exists(wal) && !QFileInfo::exists(shm));
    if (leftovers) {
        for (const QString &side : {wal, shm}) {
            QFile file(side);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // Empty files at 0444 stand for the log and index left behind by an earlier read-only
            // run.
            QVERIFY(::chmod(QFile::encodeName(side).constData(), 0444) == 0);
        }
    }
    // From here on the store file itself is read-only.
    QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0444) == 0);
    {
        ModesBind modesBind;
        // The mode is put back before skipping, so the temporary folder stays removable.
        if (canOpenForWriting(m_path)) {
            ::chmod(QFile::encodeName(m_path).constData(), 0600);
            QSKIP("file modes do not bind this process");
        }
        // Opened while the modes bind, so the store must read the value without creating anything
        // beside the file.
        SettingsStore store(m_path);
        Reports reports;
        reports.attach(store);
        QCOMPARE(store.GetSetting(App, QStringLiteral("Startup"), QStringLiteral("Height")),
                 QStringLiteral("8985"));
        QCOMPARE(QFileInfo::exists(wal), leftovers); // nothing made beside it
        QCOMPARE(QFileInfo::exists(shm), leftovers);
        QCOMPARE(reports.messages, QStringList());
    }
    // Closing the store leaves the leftovers, if any, as they were.
    QCOMPARE(QFileInfo::exists(wal), leftovers);

    // The user makes the file writable again: the store is writable at once, and what it
    // makes beside the file is private.
    QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0644) == 0);
    // With the modes binding again, the read-only leftovers cannot be written past, and the store
    // must still write.
    ModesBind modesBind;
    SettingsStore store(m_path);
    Reports reports;
    reports.attach(store);
    store.SaveSetting(App, QStringLiteral("Startup"), QStringLiteral("Height"),
                      QStringLiteral("8160"));
    QCOMPARE(reports.messages, QStringList());
    QCOMPARE(store.GetSetting(App, QStringLiteral("Startup"), QStringLiteral("Height")),
             QStringLiteral("8160"));
    // In the leftovers row these files were 0444 before; now both must be 0600.
    QCOMPARE(fileMode(wal), 0600);
    QCOMPARE(fileMode(shm), 0600);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
