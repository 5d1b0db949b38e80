// bench_store: what the settings store costs on the start-up and reset paths.
//
// Prints one "name value" line per figure:
//   entries             keys in the store read from
//   reset_writes        writes in one language reset
//   open_ms             opening a store of ~80 keys (median)
//   get_us              GetSetting of an existing key (median)
//   floor_get_us        the same read as one bare prepared SQLite SELECT on the same file
//   set_us              SaveSetting of an existing key, each its own transaction (median)
//   reset_ms            the ~80 writes of a language reset as one runTransaction (median)
//   qsettings_get_us    QSettings (IniFormat) value() of the same key, from its memory copy
//   qsettings_set_us    QSettings setValue() + sync(), so the value is on disk like SaveSetting's
//   qsettings_reset_ms  QSettings: the same ~80 setValue() and one sync()
// Reads are timed in batches and the store and the bare SELECT alternate, so both see the
// same machine load.

#include "SettingKeys.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using orvana::SettingsStore;
namespace keys = orvana::keys;

namespace {

// One setting to write. Section and key are Latin-1 names from keys, converted with
// QString::fromLatin1 where they are used; value is already a QString.
struct Write
{
    const char *section;
    const char *key;
    QString value;
};

// What a language reset writes: the settings it starts afresh and every user-interface text.
std::vector<Write> resetWrites()
{
    // Twelve fixed settings first. With the eight link writes and the 51 texts below, the list has
    // 71 entries, the figure printed as reset_writes.
    std::vector<Write> writes = {
        {keys::SectionFirstStart, keys::FirstStartStartad, QStringLiteral("Ja")},
        {keys::SectionLanguage, keys::LanguageLanguage, QStringLiteral("Svenska")},
        {keys::SectionStartup, keys::StartupHeight, QStringLiteral("8160")},
        {keys::SectionStartup, keys::StartupWidth, QStringLiteral("9255")},
        {keys::SectionStartup, keys::StartupStartpage, QStringLiteral("https://mail.example/")},
        {keys::SectionCboAddress, keys::CboAddressAntal, QStringLiteral("30")},
        {keys::SectionStartup, keys::StartupAntaluppstart, QStringLiteral("1")},
        {keys::SectionSkins, keys::SkinsVald, QStringLiteral("Ja")},
        {keys::SectionSkins, keys::SkinsAnimation, QStringLiteral("skins\\logo.avi")},
        {keys::SectionBookmarks, keys::BookmarksBook1, QStringLiteral("0")},
        {keys::SectionBookmarks, keys::BookmarksBook2, QStringLiteral("0")},
        {keys::SectionSettings, keys::SettingsCboBook,
         QStringLiteral("Du kan inte surfa när du är i Bokmärken...")},
    };
    for (int n = 0; n < 4; ++n) {
        writes.push_back(
            {keys::SectionLinks, keys::LinkCaption[n], QStringLiteral("Länk %1").arg(n)});
        writes.push_back({keys::SectionLinks, keys::LinkAddress[n],
                          QStringLiteral("https://search%1.example/").arg(n)});
    }
    const char *texts[] = {
        keys::LanguageAbout,
        keys::LanguageQuit,
        keys::LanguageSettings,
        keys::LanguageSettfont,
        keys::LanguagePage,
        keys::LanguageBookmarks,
        keys::LanguageCountstart1,
        keys::LanguageCountstart2,
        keys::LanguageLoading,
        keys::LanguageNotloading,
        keys::LanguageSettingsStartup,
        keys::LanguageSettingsStartPage,
        keys::LanguageSettingsScreenSet,
        keys::LanguageSettingsScreenRes,
        keys::LanguageSettingsLoadSkin,
        keys::LanguageSettingsStdSkin,
        keys::LanguageSettingsReset,
        keys::LanguageFrmPostrelServer,
        keys::LanguageFrmPostrelEmail,
        keys::LanguageFrmPostrelName,
        keys::LanguageStartpage,
        keys::LanguageFrmAddlinkCaption,
        keys::LanguageFrmAddlinkNewaddress,
        keys::LanguageFrmAddlinkLinkbutton,
        keys::LanguageFrmAddlinkLink,
        keys::LanguageFrmAddlinkContinue,
        keys::LanguageFrmLoadSkinCaption,
        keys::LanguageFrmLoadSkinSelect,
        keys::LanguageFrmLoadSkinBakPic,
        keys::LanguageFrmLoadSkinColor,
        keys::LanguageFrmLoadSkinPicture,
        keys::LanguageOK,
        keys::LanguageCancel,
        keys::LanguageFrmAboutCaption,
        keys::LanguageFrmAboutRubrik,
        keys::LanguageFrmAboutCancel,
        keys::LanguageFrmAboutav,
        keys::LanguageMyEmail,
        keys::LanguageSave,
        keys::LanguageAddress,
        keys::LanguageBooktext,
        keys::LanguageFrmPostrelCaption,
        keys::LanguageFrmPostrelEmailaddress,
        keys::LanguageFrmPostrelSubject,
        keys::LanguageFrmPostrelMessage,
        keys::LanguageFrmPostrelSend,
        keys::LanguageFrmPostrelCancel,
        keys::LanguageFrmLoadSkinView,
        keys::LanguageFrmLoadSkinSelPath,
        keys::LanguageFrmNykatalogCaption,
        keys::LanguageFrmNykatalogName,
    };
    // Each text's value names its own key, e.g. "Text för X på svenska" for a key X.
    for (const char *key : texts)
        writes.push_back({keys::SectionLanguage, key,
                          QStringLiteral("Text för %1 på svenska").arg(QLatin1String(key))});
    return writes;
}

// Takes the samples by value, so sorting leaves the caller's vector as it was. Index size / 2 is
// the true middle for an odd count such as 51 or 301, and the upper of the two middles for an even
// count such as the 100 set samples. The vector must not be empty.
double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Microseconds per call of @p call, timed over @p batch calls.
double timePerCall(int batch, const std::function<void()> &call)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < batch; ++i)
        call();
    // Nanoseconds over the whole batch, divided down to microseconds per call: 100 reads taking
    // 250,000 ns give 2.5 µs. With a batch of 1 this is the call's own time, which the reset loops
    // divide by 1000 again to get milliseconds.
    return double(timer.nsecsElapsed()) / 1000.0 / batch;
}

// Name first, then the value to two decimals, one line per figure, so a script can split each line
// on the space.
void print(const char *name, double value)
{
    std::printf("%s %.2f\n", name, value);
}

volatile qsizetype g_sink; // keeps the reads from being optimised away

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The database and the INI file both live in this folder, which QTemporaryDir removes when
    // main ends, after the store and the QSettings declared later are destroyed.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_store: no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("Brivani/settings.db"));
    const QString application = QString::fromLatin1(orvana::kApplication);
    const std::vector<Write> writes = resetWrites();
    const QString section = QString::fromLatin1(keys::SectionLanguage);
    // The key read in every read figure. Section and key are converted to QString once here, so
    // the timed loops do not pay for the Latin-1 conversion.
    const QString key = QString::fromLatin1(keys::LanguageFrmLoadSkinCaption);
    // An odd round count makes the read medians single measured batches; the set loops run rounds
    // / 3 = 100 samples.
    const int rounds = 301;
    const int readBatch = 100;

    SettingsStore store(path);
    store.setProblemReporter([](const QString &message) {
        std::fprintf(stderr, "bench_store: %s\n", qUtf8Printable(message));
    });
    // A store as a user has it: the reset's keys plus those the program writes as it runs.
    std::vector<Write> filled = writes;
    // Ten settings beyond the reset's, making 81 entries in all, the figure printed as entries.
    filled.insert(
        filled.end(),
        {
            {keys::SectionStartup, keys::StartupTop, QStringLiteral("1200")},
            {keys::SectionStartup, keys::StartupLeft, QStringLiteral("900")},
            {keys::SectionStartup, keys::StartupAktivWeb, QStringLiteral("1")},
            {keys::SectionSettings, keys::SettingsAni, QStringLiteral("on")},
            {keys::SectionSettings, keys::SettingsSpeed, QStringLiteral("10")},
            {keys::SectionBrowse, keys::BrowseReadCache, QStringLiteral("Yes")},
            {keys::SectionBrowse, keys::BrowseWriteCache, QStringLiteral("Yes")},
            {keys::SectionPostrel, keys::PostrelServer, QStringLiteral("127.0.0.1")},
            {keys::SectionPostrel, keys::PostrelEmail, QStringLiteral("anna@example.org")},
            {keys::SectionPostrel, keys::PostrelName, QStringLiteral("Anna Åström")},
        });
    // All 81 saves go through one runTransaction before anything is timed, so the timed reads find
    // every key present.
    store.runTransaction([&] {
        for (const Write &write : filled)
            store.SaveSetting(application, QString::fromLatin1(write.section),
                              QString::fromLatin1(write.key), write.value);
    });

    std::vector<double> openMs;
    // 51 opens of a fresh SettingsStore on the filled file, each with one read, so the figure
    // includes whatever the first GetSetting needs. The time is taken inside the loop body before
    // opened is destroyed, so closing is not counted.
    for (int i = 0; i < 51; ++i) {
        QElapsedTimer timer;
        timer.start();
        SettingsStore opened(path);
        g_sink = opened.GetSetting(application, section, key).size();
        openMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // The floor: a second connection set up like the store's, one prepared point SELECT.
    sqlite3 *db = nullptr;
    // Opened without a mutex; only this thread uses the connection.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt *select = nullptr;
    // Prepared once and reused: each read binds, steps and resets, so no SQL parsing is timed.
    sqlite3_prepare_v3(db,
                       "SELECT value FROM settings WHERE app_fold=?1 AND section_fold=?2 AND "
                       "key_fold=?3",
                       -1, SQLITE_PREPARE_PERSISTENT, &select, nullptr);
    // The SELECT matches case-folded UTF-8, so the three arguments are folded and encoded once,
    // outside the timed loop. SQLITE_STATIC is possible because these arrays outlive the
    // statement, which is finalised below.
    const QByteArray appFold = application.toCaseFolded().toUtf8();
    const QByteArray sectionFold = section.toCaseFolded().toUtf8();
    const QByteArray keyFold = key.toCaseFolded().toUtf8();
    const auto floorRead = [&] {
        sqlite3_bind_text(select, 1, appFold.constData(), int(appFold.size()), SQLITE_STATIC);
        sqlite3_bind_text(select, 2, sectionFold.constData(), int(sectionFold.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(select, 3, keyFold.constData(), int(keyFold.size()), SQLITE_STATIC);
        // Reading both the length and the text pointer makes SQLite produce the value, and g_sink
        // takes the result.
        if (sqlite3_step(select) == SQLITE_ROW)
            g_sink = sqlite3_column_bytes(select, 0) +
                     (sqlite3_column_text(select, 0) != nullptr ? 1 : 0);
        // Returns the statement to its start so the next call can bind and step it anew.
        sqlite3_reset(select);
    };
    const auto storeRead = [&] { g_sink = store.GetSetting(application, section, key).size(); };

    std::vector<double> getUs;
    std::vector<double> floorUs;
    for (int i = 0; i < 20; ++i) { // warm up both
        storeRead();
        floorRead();
    }
    // 301 rounds of 100 reads each, so each series holds 30,100 reads and each median is one
    // batch's average.
    for (int i = 0; i < rounds; ++i) {
        getUs.push_back(timePerCall(readBatch, storeRead));
        floorUs.push_back(timePerCall(readBatch, floorRead));
    }
    // Finalised before closing; sqlite3_close_v2 would otherwise leave the connection open until
    // the statement is finalised.
    sqlite3_finalize(select);
    sqlite3_close_v2(db);

    std::vector<double> setUs;
    // serial keeps counting through the store's and the INI's set loops, so every SaveSetting and
    // setValue writes a value different from the one before.
    int serial = 0;
    // 100 samples of 20 SaveSetting calls, each made outside any runTransaction.
    for (int i = 0; i < rounds / 3; ++i)
        setUs.push_back(timePerCall(
            20, [&] { store.SaveSetting(application, section, key, QString::number(++serial)); }));

    std::vector<double> resetMs;
    // 21 samples of one reset each: all 71 writes inside one runTransaction, with the microseconds
    // from timePerCall turned into milliseconds.
    for (int i = 0; i < 21; ++i)
        resetMs.push_back(timePerCall(1,
                                      [&] {
                                          store.runTransaction([&] {
                                              for (const Write &write : writes)
                                                  store.SaveSetting(
                                                      application,
                                                      QString::fromLatin1(write.section),
                                                      QString::fromLatin1(write.key), write.value);
                                          });
                                      }) /
                          1000.0);

    // QSettings doing the same work on an INI file.
    QSettings ini(dir.filePath(QStringLiteral("Brivani.ini")), QSettings::IniFormat);
    // Stores each write under "section/key" and calls sync() once per batch, so a reset is 71
    // setValue calls and one sync, to compare with the store's single transaction.
    const auto iniWrite = [&](const std::vector<Write> &batch) {
        for (const Write &write : batch)
            ini.setValue(QLatin1String(write.section) + QLatin1Char('/') + QLatin1String(write.key),
                         write.value);
        ini.sync();
    };
    const auto iniReset = [&] { iniWrite(writes); };
    // Fills the INI with the same 81 entries as the store before its reads are timed.
    iniWrite(filled);
    // The same section and key as the store's read, in QSettings' group/key form.
    const QString iniKey = section + QLatin1Char('/') + key;
    std::vector<double> iniGetUs;
    for (int i = 0; i < rounds; ++i)
        iniGetUs.push_back(
            timePerCall(readBatch, [&] { g_sink = ini.value(iniKey).toString().size(); }));
    std::vector<double> iniSetUs;
    for (int i = 0; i < rounds / 3; ++i)
        iniSetUs.push_back(timePerCall(20, [&] {
            ini.setValue(iniKey, QString::number(++serial));
            ini.sync();
        }));
    std::vector<double> iniResetMs;
    for (int i = 0; i < 21; ++i)
        iniResetMs.push_back(timePerCall(1, iniReset) / 1000.0);

    // %zu because size() is a size_t; both counts are of Write entries, 81 and 71.
    std::printf("entries %zu\n", filled.size());
    std::printf("reset_writes %zu\n", writes.size());
    print("open_ms", median(openMs));
    print("get_us", median(getUs));
    print("floor_get_us", median(floorUs));
    print("set_us", median(setUs));
    print("reset_ms", median(resetMs));
    print("qsettings_get_us", median(iniGetUs));
    print("qsettings_set_us", median(iniSetUs));
    print("qsettings_reset_ms", median(iniResetMs));
    return 0;
}
