#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace orvana {

/// The application name every part of the program passes to the store.
inline constexpr char kApplication[] = "Brivani";

/**
 * @brief The per-user settings store: a persistent map from (application, section, key) to text.
 *
 * Everything the program keeps from one run to the next lives here, in one SQLite file per user
 * (see defaultPath()). Section and key names compare with Unicode case folding ("Å" and "å" are
 * one name) and keep the spelling of their first write; values are kept as exact text of any
 * length. Nothing is cached: every GetSetting() reads the file, so a write made by another
 * running copy of the program is seen by the next read. Two copies may use the file at once;
 * each write replaces the value and the last writer wins.
 *
 * The object owns its database connection and closes it on destruction. It is meant for one
 * thread (the user-interface thread); create one object per thread if ever needed.
 *
 * Failure: the store never throws and never stops the program.
 * - A missing key reads as the given default.
 * - When the file cannot be written (read-only folder or file, full disk), the write is lost,
 *   the file keeps its previous contents, reads go on working where the file is readable, and
 *   the problem reporter is told once per object, naming the file and the reason.
 * - A file that cannot be read as a store (not a database, damaged) is renamed aside under a
 *   new unique name next to it, never deleted; a fresh empty store takes its place and the
 *   reporter is told where the old file went (movedAsidePath()).
 */
class SettingsStore
{
public:
    /// How a store is opened; the defaults are the browser's.
    struct OpenOptions
    {
        /// Create the folder and the file when they are missing. Without it a missing file
        /// reads as an empty store that takes no writes, and nothing is made.
        bool create = true;
        /// Rename a file that cannot be read as a store aside and start a fresh one (the
        /// browser's way). Without it the file is left exactly as it is, reads give the
        /// defaults, writes fail, and damagedFileReason() says what is wrong.
        bool setDamagedAside = true;
    };

    /// Opens (creating when needed) the store at @p filePath; an empty path means defaultPath().
    /// A folder the store creates is private to the user (0700), and so is the file (0600).
    explicit SettingsStore(const QString &filePath = defaultPath());
    SettingsStore(const QString &filePath, const OpenOptions &options);
    ~SettingsStore();

    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    /// $XDG_CONFIG_HOME/Brivani/settings.db, or ~/.config/Brivani/settings.db when that variable
    /// is unset, empty or not an absolute path.
    static QString defaultPath();

    /// The file this store reads and writes.
    QString filePath() const;

    /// The stored text, or @p defaultValue when the section or the key does not exist (or the
    /// file cannot be read).
    QString GetSetting(const QString &application, const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;

    /// Creates the section and key as needed and replaces the value. On failure the problem is
    /// reported (once per object) and the call returns as if it had worked.
    void SaveSetting(const QString &application, const QString &section, const QString &key,
                     const QString &value);

    /// Removes the key, when it exists; a missing key is no failure. A failure to write is
    /// reported and handled as in SaveSetting().
    void DeleteSetting(const QString &application, const QString &section, const QString &key);

    /// True when the key exists (it may hold the empty text).
    bool hasSetting(const QString &application, const QString &section, const QString &key) const;

    /// One stored value with its names as first written.
    struct Entry
    {
        QString section, key, value;
    };

    /// Every entry of @p application, or of its @p section only when that is not empty, sorted
    /// by section then key (compared case-folded). Empty when the file cannot be read.
    QList<Entry> entries(const QString &application, const QString &section = QString()) const;

    /**
     * Runs @p writes (calls of SaveSetting() on this object) as one transaction: either all of
     * them reach the file or none does. Returns false, with the file as it was before, when any
     * write inside failed or the transaction could not start or commit; the failure is reported
     * like any write failure. A call nested inside another joins the outer transaction. An
     * exception thrown by @p writes rolls back and propagates.
     */
    bool runTransaction(const std::function<void()> &writes);

    /**
     * Where to send problems the user must hear about: a write failure (at most one message per
     * object, naming the file and the reason) and a damaged file moved aside (where it went).
     * Problems found while opening, before a reporter is set, are held and handed to the first
     * reporter set, or to the default when the store is used first. The default sends them to
     * qWarning(). Pass an empty function to restore the default. While an application object
     * exists the reporter is called from its event loop, never from inside the call that met
     * the problem, so it may show a modal box.
     */
    void setProblemReporter(std::function<void(const QString &message)> reporter);

    /// Non-empty when a file that could not be read as a store was kept aside at open: the
    /// path the old file now has.
    QString movedAsidePath() const;

    /// Non-empty when the file could not be read as a store and was left as it is (see
    /// OpenOptions::setDamagedAside): why it cannot be read.
    QString damagedFileReason() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvana
