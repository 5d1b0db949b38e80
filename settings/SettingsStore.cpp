#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QtGlobal>

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace orvana {

namespace {

// Long enough to wait out another copy's reset transaction (a few milliseconds) or a checkpoint,
// short enough that a stuck lock does not freeze the window for long.
constexpr int kBusyTimeoutMs = 5000;

// The folded names are the key; the names as first written and the value ride along. A table
// without rowid keeps a point read to one b-tree descent.
constexpr char kSchemaSql[] = "CREATE TABLE IF NOT EXISTS settings("
                              " app_fold TEXT NOT NULL,"
                              " section_fold TEXT NOT NULL,"
                              " key_fold TEXT NOT NULL,"
                              " application TEXT NOT NULL,"
                              " section TEXT NOT NULL,"
                              " key TEXT NOT NULL,"
                              " value TEXT NOT NULL,"
                              " PRIMARY KEY(app_fold, section_fold, key_fold)"
                              ") WITHOUT ROWID;"
                              "PRAGMA user_version=1;";

enum StatementId {
    Get,
    Has,
    Set,
    Delete,
    ListAll,
    ListSection,
    Begin,
    Commit,
    Rollback,
    StatementCount
};

constexpr std::array<const char *, StatementCount> kStatementSql = {
    "SELECT value FROM settings WHERE app_fold=?1 AND section_fold=?2 AND key_fold=?3",
    "SELECT 1 FROM settings WHERE app_fold=?1 AND section_fold=?2 AND key_fold=?3",
    "INSERT INTO settings(app_fold, section_fold, key_fold, application, section, key, value)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)"
    " ON CONFLICT(app_fold, section_fold, key_fold) DO UPDATE SET value=excluded.value",
    "DELETE FROM settings WHERE app_fold=?1 AND section_fold=?2 AND key_fold=?3",
    "SELECT section, key, value FROM settings WHERE app_fold=?1 ORDER BY section_fold, key_fold",
    "SELECT section, key, value FROM settings WHERE app_fold=?1 AND section_fold=?2"
    " ORDER BY key_fold",
    // Immediate: take the write lock up front so the busy timeout covers it; a deferred
    // transaction that upgrades later can fail at once when another copy wrote meanwhile.
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

QByteArray foldName(const QString &name)
{
    return name.toCaseFolded().toUtf8();
}

// The binding must outlive the step: every caller keeps the QByteArray alive until the
// statement has been reset.
void bindText(sqlite3_stmt *statement, int index, const QByteArray &text)
{
    sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                        SQLITE_STATIC, SQLITE_UTF8);
}

// The case-folded application, section and key that every query on one setting binds first,
// as parameters 1 to 3. Bound without copying, so it must outlive the statement's step.
struct FoldedName
{
    const QByteArray &application;
    QByteArray section;
    QByteArray key;

    void bind(sqlite3_stmt *statement) const
    {
        bindText(statement, 1, application);
        bindText(statement, 2, section);
        bindText(statement, 3, key);
    }
};

QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

/// Resets a statement when it goes out of scope, so no read keeps a snapshot open.
class StatementReset
{
public:
    explicit StatementReset(sqlite3_stmt *statement) : m_statement(statement) {}
    ~StatementReset() { sqlite3_reset(m_statement); }
    StatementReset(const StatementReset &) = delete;
    StatementReset &operator=(const StatementReset &) = delete;

private:
    sqlite3_stmt *m_statement;
};

bool isDamaged(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Creates the missing folders of @p dir private to the user, as the XDG base directory rules
// ask for folders a program creates there. Returns the reason when one cannot be made.
QString makeFolder(const QString &dir)
{
    if (dir.isEmpty() || QFileInfo::exists(dir))
        return QString();
    const QString parent = QFileInfo(dir).path();
    if (parent != dir) {
        const QString problem = makeFolder(parent);
        if (!problem.isEmpty())
            return problem;
    }
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) == 0 || errno == EEXIST)
        return QString();
    return QStringLiteral("cannot create the folder %1 (%2)")
        .arg(QDir::toNativeSeparators(dir), QString::fromLocal8Bit(std::strerror(errno)));
}

// Creating the file here rather than letting SQLite do it fixes its mode; SQLite gives the -wal
// and -shm files it creates later the mode of the main file.
// Returns the reason when the file is missing and cannot be made.
QString createPrivateFile(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return QString();
        return QStringLiteral("cannot create the file (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    return QString();
}

bool isWritable(const QString &name)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(name).constData(), W_OK, AT_EACCESS) == 0;
}

bool fileIdentity(const QString &path, dev_t *device, ino_t *inode)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *device = info.st_dev;
    *inode = info.st_ino;
    return true;
}

// Renames without ever replacing an existing file.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: QFile::rename refuses an existing target too.
    return QFile::rename(from, to);
}

} // namespace

class SettingsStore::Private
{
public:
    Private(const QString &filePath, const SettingsStore::OpenOptions &openOptions)
        : path(filePath), options(openOptions)
    {}
    ~Private() { close(); }

    void open();
    enum class Access { ReadWrite, ReadOnly, Immutable };
    int connect(Access access);
    int connectReadOnly();
    void mendSideFiles();
    int connectRetrying();
    int createSchema();
    bool moveAside(const QString &why, dev_t device, ino_t inode, QString *failure);
    void close();

    sqlite3_stmt *statement(StatementId id);
    int runStatement(StatementId id, QString *error = nullptr);
    const QByteArray &applicationKey(const QString &application);

    QString errorText(int rc) const;
    void report(const QString &message);
    void flushPending();
    void deliverPending();
    void writeFailed(const QString &reason);
    void readFailed(const QString &reason);
    void rollback();

    QString path;
    SettingsStore::OpenOptions options;
    sqlite3 *db = nullptr;
    std::array<sqlite3_stmt *, StatementCount> statements{};
    QString openProblem; // why the file could not be opened at all
    QString damage;      // what the checks at open found wrong, when SQLite itself did not say
    QString movedAside;
    QString damagedReason; // a damaged file left as it is
    std::function<void(const QString &)> reporter;
    QStringList pending;
    std::unique_ptr<QObject> reportContext; // of the queued report, gone with the store
    bool reportQueued = false;
    bool writeProblemReported = false;
    bool readProblemReported = false;
    int transactionDepth = 0;
    bool transactionFailed = false;
    QString lastApplication;
    QByteArray lastApplicationKey;
};

void SettingsStore::Private::open()
{
    QString creationProblem;
    if (options.create) {
        creationProblem = makeFolder(QFileInfo(path).path());
        if (creationProblem.isEmpty())
            creationProblem = createPrivateFile(path);
    }

    dev_t device = 0;
    ino_t inode = 0;
    const bool exists = fileIdentity(path, &device, &inode);
    if (!exists && !options.create)
        return; // an empty store, and nothing made
    // A file we may not write is read as it stands, and nothing is made beside it: the log
    // and its index would take the file's read-only mode and keep the store read-only after
    // the user has made the file writable again.
    const bool readOnly = exists && !isWritable(path);
    if (!readOnly)
        mendSideFiles();

    int rc = readOnly ? connectReadOnly() : connectRetrying();
    if (isDamaged(rc)) {
        const QString why = damage.isEmpty() ? errorText(rc) : damage;
        close();
        if (!options.setDamagedAside) {
            damagedReason = why;
            openProblem = why;
            return;
        }
        QString failure;
        if (!moveAside(why, device, inode, &failure)) {
            openProblem = QStringLiteral("%1; it could not be moved aside: %2").arg(why, failure);
            return;
        }
        createPrivateFile(path);
        rc = connectRetrying();
    }
    const int primary = rc & 0xff;
    if (exists && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN)) {
        // A WAL file in a folder we may not write: its -shm cannot be made, so read the file
        // as it stands. Nothing can change it behind our back there.
        close();
        rc = connect(Access::Immutable);
    }
    if (rc != SQLITE_OK) {
        openProblem = creationProblem.isEmpty() ? errorText(rc) : creationProblem;
        close();
    } else if (!readOnly) {
        mendSideFiles();
    }
}

// The log and its index as this user's own files (0600). SQLite gives them the mode of the
// main file when it makes them, and one an earlier run left read-only keeps the whole store
// read-only; so before the store is opened, and again once it is (which makes them), each
// of them that is ours is set right.
void SettingsStore::Private::mendSideFiles()
{
    for (const char *suffix : {"-wal", "-shm"}) {
        const QByteArray name = QFile::encodeName(path + QLatin1String(suffix));
        struct stat info;
        if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() && (info.st_mode & 07777) != 0600)
            ::chmod(name.constData(), 0600);
    }
}

// Reads a store we may not write without creating anything beside it: through its log when
// that is complete with its index, else the main file alone.
int SettingsStore::Private::connectReadOnly()
{
    const bool logged = QFileInfo::exists(path + QStringLiteral("-wal")) &&
                        QFileInfo::exists(path + QStringLiteral("-shm"));
    const int rc = connect(logged ? Access::ReadOnly : Access::Immutable);
    if (rc == SQLITE_OK || !logged || isDamaged(rc))
        return rc;
    close();
    return connect(Access::Immutable);
}

// Two copies opening a new file at once can meet in its switch to WAL, where SQLite answers
// "locked" at once instead of waiting (waiting could deadlock). The other copy finishes its
// switch in moments, so start over a few times.
int SettingsStore::Private::connectRetrying()
{
    int rc = connect(Access::ReadWrite);
    for (int waited = 0; (rc & 0xff) == SQLITE_BUSY && waited < kBusyTimeoutMs; waited += 5) {
        close();
        sqlite3_sleep(5);
        rc = connect(Access::ReadWrite);
    }
    return rc;
}

// Opens the connection and checks that the file is a settings store; returns the first failure.
int SettingsStore::Private::connect(Access access)
{
    damage.clear();
    int rc;
    if (access == Access::Immutable) {
        const QByteArray uri =
            "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=ro&immutable=1";
        rc = sqlite3_open_v2(uri.constData(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    } else if (access == Access::ReadOnly) {
        rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
        // Read-write falls back to read-only by itself when the file is write-protected.
        rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    if (access == Access::ReadWrite) {
        // WAL lets a second running copy read while this one writes. NORMAL syncs only at
        // checkpoints: a crash of the program loses nothing, a power cut at most the last writes.
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY)
            return rc;
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }

    int version = 0;
    {
        sqlite3_stmt *query = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        rc = sqlite3_step(query);
        if (rc == SQLITE_ROW)
            version = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
        if (rc != SQLITE_ROW)
            return rc;
    }
    if (version == 0) {
        rc = createSchema();
        // A new store that cannot be written stays empty: reads give defaults and the first
        // write reports why. Damage is the only reason to give up on the file here.
        if (isDamaged(rc))
            return rc;
        if (rc != SQLITE_OK)
            return SQLITE_OK;
    }

    // A database of another kind (or a later format this build cannot use) is not our store.
    if (!statement(Get)) {
        damage =
            QStringLiteral("not a settings store: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        return SQLITE_NOTADB;
    }

    // Catch a damaged file now, while it can still be set aside, rather than midway through
    // the run. On a store of a few hundred entries this reads a handful of pages.
    sqlite3_stmt *check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(check);
    const QString verdict = rc == SQLITE_ROW ? columnText(check, 0) : QString();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW)
        return rc;
    if (verdict != QLatin1String("ok")) {
        damage = QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)); // the details are no help
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

int SettingsStore::Private::createSchema()
{
    int rc = runStatement(Begin);
    if (rc != SQLITE_DONE)
        return rc;
    rc = sqlite3_exec(db, kSchemaSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = runStatement(Commit);
        if (rc == SQLITE_DONE)
            return SQLITE_OK;
    }
    rollback();
    return rc;
}

bool SettingsStore::Private::moveAside(const QString &why, dev_t device, ino_t inode,
                                       QString *failure)
{
    // Another running copy may have set the file aside already and made a fresh one.
    dev_t nowDevice = 0;
    ino_t nowInode = 0;
    if (!fileIdentity(path, &nowDevice, &nowInode) || nowDevice != device || nowInode != inode)
        return true;

    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    QString target;
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (QFileInfo::exists(candidate))
            continue;
        if (renameNoReplace(path, candidate)) {
            target = candidate;
            break;
        }
        if (errno != EEXIST)
            break;
    }
    if (target.isEmpty()) {
        *failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The log belongs to the old file: left here it would be replayed into the fresh store.
    // The index beside it is rebuilt from the log and carries nothing of its own.
    for (const char *suffix : {"-wal", "-journal"}) {
        const QFileInfo side(path + QLatin1String(suffix));
        if (side.exists() && side.size() == 0)
            QFile::remove(side.filePath()); // holds nothing, and goes with no file
        else if (side.exists())
            renameNoReplace(side.filePath(), target + QLatin1String(suffix));
    }
    QFile::remove(path + QStringLiteral("-shm"));

    movedAside = target;
    report(QStringLiteral("The settings file %1 could not be read (%2). It was kept as %3 and "
                          "Orvana starts with fresh settings.")
               .arg(QDir::toNativeSeparators(path), why, QDir::toNativeSeparators(target)));
    return true;
}

void SettingsStore::Private::close()
{
    for (sqlite3_stmt *&statement : statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_close_v2(db);
    db = nullptr;
}

sqlite3_stmt *SettingsStore::Private::statement(StatementId id)
{
    sqlite3_stmt *&statement = statements[id];
    if (!statement && db) {
        // Persistent: these live as long as the connection and are reused for every call.
        if (sqlite3_prepare_v3(db, kStatementSql[id], -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
    }
    return statement;
}

int SettingsStore::Private::runStatement(StatementId id, QString *error)
{
    sqlite3_stmt *query = statement(id);
    int rc = db ? sqlite3_errcode(db) : SQLITE_CANTOPEN;
    if (query)
        rc = sqlite3_step(query);
    // Read the reason before the reset: a rollback's own file work replaces the system error.
    if (error && rc != SQLITE_DONE && rc != SQLITE_ROW)
        *error = db ? errorText(rc) : openProblem;
    if (query)
        sqlite3_reset(query);
    return rc;
}

const QByteArray &SettingsStore::Private::applicationKey(const QString &application)
{
    // Every caller passes the same application name; fold it once.
    if (application != lastApplication || lastApplicationKey.isNull()) {
        lastApplication = application;
        lastApplicationKey = foldName(application);
    }
    return lastApplicationKey;
}

QString SettingsStore::Private::errorText(int rc) const
{
    QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) {
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemError)));
    } else if ((rc & 0xff) == SQLITE_IOERR) {
        // A write cut short by a full disk leaves no system error behind.
        struct statvfs space;
        if (::statvfs(QFile::encodeName(QFileInfo(path).path()).constData(), &space) == 0 &&
            quint64(space.f_bavail) * space.f_frsize < 1024 * 1024)
            text += QStringLiteral(" (the disk is full)");
    } else if ((rc & 0xff) == SQLITE_READONLY) {
        // SQLite's own words do not say what the user can change.
        if (!isWritable(path)) {
            text += QStringLiteral(" (the file is read-only)");
        } else if (!isWritable(QFileInfo(path).path())) {
            text += QStringLiteral(" (the folder is read-only)");
        } else {
            for (const char *suffix : {"-wal", "-shm"}) {
                const QString side = path + QLatin1String(suffix);
                if (QFileInfo::exists(side) && !isWritable(side)) {
                    text +=
                        QStringLiteral(" (%1 is read-only)").arg(QDir::toNativeSeparators(side));
                    break;
                }
            }
        }
    }
    return text;
}

void SettingsStore::Private::report(const QString &message)
{
    pending.append(message);
    // Problems met while opening wait for the owner to install its reporter.
    if (!reporter)
        return;
    flushPending();
}

void SettingsStore::Private::flushPending()
{
    if (pending.isEmpty())
        return;
    // The reporter may show a box with an event loop of its own. Told from inside a write,
    // perhaps inside an open transaction, whatever ran in that loop would write into the
    // failing transaction and be lost with it; so it is told from the event loop, after the
    // call that met the problem has returned.
    if (reporter && QCoreApplication::instance()) {
        if (reportQueued)
            return;
        if (!reportContext)
            reportContext = std::make_unique<QObject>();
        reportQueued = true;
        QTimer::singleShot(0, reportContext.get(), [this] {
            reportQueued = false;
            deliverPending();
        });
        return;
    }
    deliverPending();
}

void SettingsStore::Private::deliverPending()
{
    const QStringList messages = std::exchange(pending, {});
    for (const QString &message : messages) {
        if (reporter)
            reporter(message);
        else
            qWarning("%s", qUtf8Printable(message));
    }
}

void SettingsStore::Private::writeFailed(const QString &reason)
{
    if (writeProblemReported)
        return;
    writeProblemReported = true;
    report(QStringLiteral("Settings cannot be saved to %1: %2.")
               .arg(QDir::toNativeSeparators(path), reason));
    flushPending();
}

void SettingsStore::Private::readFailed(const QString &reason)
{
    if (readProblemReported)
        return;
    readProblemReported = true;
    report(QStringLiteral("Settings cannot be read from %1: %2.")
               .arg(QDir::toNativeSeparators(path), reason));
    flushPending();
}

void SettingsStore::Private::rollback()
{
    // Some errors (a full disk, an I/O error) have already rolled the transaction back.
    if (db && !sqlite3_get_autocommit(db))
        runStatement(Rollback);
}

SettingsStore::SettingsStore(const QString &filePath) : SettingsStore(filePath, OpenOptions()) {}

SettingsStore::SettingsStore(const QString &filePath, const OpenOptions &options)
    : d(std::make_unique<Private>(
          QFileInfo(filePath.isEmpty() ? defaultPath() : filePath).absoluteFilePath(), options))
{
    d->open();
    if (!d->damagedReason.isEmpty()) {
        d->report(QStringLiteral("The settings file %1 cannot be read (%2). It is left as it is.")
                      .arg(QDir::toNativeSeparators(d->path), d->damagedReason));
        d->readProblemReported = true;
        d->writeProblemReported = true;
    } else if (!d->openProblem.isEmpty()) {
        // One message covers both: nothing can be read or saved in this run.
        d->report(QStringLiteral("Settings cannot be read from or saved to %1: %2.")
                      .arg(QDir::toNativeSeparators(d->path), d->openProblem));
        d->readProblemReported = true;
        d->writeProblemReported = true;
    }
}

SettingsStore::~SettingsStore()
{
    if (d->transactionDepth > 0)
        d->rollback();
    // A problem met on the way out (the writes of a quit) is told now: the event loop that
    // would have told it has ended.
    d->deliverPending();
}

QString SettingsStore::defaultPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Brivani/settings.db");
}

QString SettingsStore::filePath() const
{
    return d->path;
}

QString SettingsStore::GetSetting(const QString &application, const QString &section,
                                  const QString &key, const QString &defaultValue) const
{
    d->flushPending();
    sqlite3_stmt *query = d->statement(Get);
    if (!query)
        return defaultValue;
    const FoldedName name{d->applicationKey(application), foldName(section), foldName(key)};
    StatementReset reset(query);
    name.bind(query);
    const int rc = sqlite3_step(query);
    if (rc == SQLITE_ROW)
        return columnText(query, 0);
    if (rc != SQLITE_DONE)
        d->readFailed(d->errorText(rc));
    return defaultValue;
}

void SettingsStore::SaveSetting(const QString &application, const QString &section,
                                const QString &key, const QString &value)
{
    d->flushPending();
    // Once a write in a transaction failed, the rest would be rolled back anyway.
    if (d->transactionDepth > 0 && d->transactionFailed)
        return;

    sqlite3_stmt *query = d->statement(Set);
    if (!query && d->db && d->createSchema() == SQLITE_OK) // a store made while read-only
        query = d->statement(Set);
    if (!query) {
        d->transactionFailed = d->transactionDepth > 0;
        d->writeFailed(d->db ? d->errorText(sqlite3_errcode(d->db)) : d->openProblem);
        return;
    }

    const FoldedName name{d->applicationKey(application), foldName(section), foldName(key)};
    const QByteArray applicationText = application.toUtf8();
    const QByteArray sectionText = section.toUtf8();
    const QByteArray keyText = key.toUtf8();
    const QByteArray valueText = value.toUtf8();
    StatementReset reset(query);
    name.bind(query);
    bindText(query, 4, applicationText);
    bindText(query, 5, sectionText);
    bindText(query, 6, keyText);
    bindText(query, 7, valueText);
    const int rc = sqlite3_step(query);
    if (rc != SQLITE_DONE) {
        d->transactionFailed = d->transactionDepth > 0;
        d->writeFailed(d->errorText(rc));
    }
}

void SettingsStore::DeleteSetting(const QString &application, const QString &section,
                                  const QString &key)
{
    d->flushPending();
    if (d->transactionDepth > 0 && d->transactionFailed)
        return;
    sqlite3_stmt *query = d->statement(Delete);
    if (!query) {
        // A store with no table yet holds nothing to delete; one that could not be opened
        // cannot be written either.
        if (!d->db) {
            d->transactionFailed = d->transactionDepth > 0;
            d->writeFailed(d->openProblem);
        }
        return;
    }
    const FoldedName name{d->applicationKey(application), foldName(section), foldName(key)};
    StatementReset reset(query);
    name.bind(query);
    const int rc = sqlite3_step(query);
    if (rc != SQLITE_DONE) {
        d->transactionFailed = d->transactionDepth > 0;
        d->writeFailed(d->errorText(rc));
    }
}

bool SettingsStore::hasSetting(const QString &application, const QString &section,
                               const QString &key) const
{
    d->flushPending();
    sqlite3_stmt *query = d->statement(Has);
    if (!query)
        return false;
    const FoldedName name{d->applicationKey(application), foldName(section), foldName(key)};
    StatementReset reset(query);
    name.bind(query);
    const int rc = sqlite3_step(query);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        d->readFailed(d->errorText(rc));
    return rc == SQLITE_ROW;
}

QList<SettingsStore::Entry> SettingsStore::entries(const QString &application,
                                                   const QString &section) const
{
    d->flushPending();
    QList<Entry> result;
    sqlite3_stmt *query = d->statement(section.isEmpty() ? ListAll : ListSection);
    if (!query)
        return result;
    const QByteArray &applicationKey = d->applicationKey(application);
    const QByteArray sectionKey = foldName(section);
    StatementReset reset(query);
    bindText(query, 1, applicationKey);
    if (!section.isEmpty())
        bindText(query, 2, sectionKey);
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW)
        result.append({columnText(query, 0), columnText(query, 1), columnText(query, 2)});
    if (rc != SQLITE_DONE)
        d->readFailed(d->errorText(rc));
    return result;
}

bool SettingsStore::runTransaction(const std::function<void()> &writes)
{
    d->flushPending();
    if (d->transactionDepth > 0) {
        ++d->transactionDepth;
        try {
            writes();
        } catch (...) {
            --d->transactionDepth;
            d->transactionFailed = true;
            throw;
        }
        --d->transactionDepth;
        return !d->transactionFailed;
    }

    if (d->db && !d->statement(Set))
        d->createSchema(); // a store that was read-only when it was opened
    QString error;
    if (d->runStatement(Begin, &error) != SQLITE_DONE) {
        d->writeFailed(error);
        return false;
    }

    d->transactionDepth = 1;
    d->transactionFailed = false;
    try {
        writes();
    } catch (...) {
        d->transactionDepth = 0;
        d->rollback();
        throw;
    }
    d->transactionDepth = 0;

    if (d->transactionFailed) {
        d->rollback();
        return false;
    }
    if (d->runStatement(Commit, &error) != SQLITE_DONE) {
        d->writeFailed(error);
        d->rollback();
        return false;
    }
    return true;
}

void SettingsStore::setProblemReporter(std::function<void(const QString &message)> reporter)
{
    d->reporter = std::move(reporter);
    d->flushPending();
}

QString SettingsStore::movedAsidePath() const
{
    return d->movedAside;
}

QString SettingsStore::damagedFileReason() const
{
    return d->damagedReason;
}

} // namespace orvana
