/*
 * Qt Test cases for modLanguage::ResetToLanguage, each on a fresh settings file in a temporary
 * directory. The whole store after a reset is compared with afterReset from ExpectedResetTable.h,
 * which takes the contents before the reset and a language. kUserOwn holds values a reset must
 * keep, and kUserChanged holds values a reset must put back; seed writes either table through
 * SaveSetting. Other cases check that texts survive reopening the file, that a refused write
 * leaves the store exactly as before, and that a reset inside an outer runTransaction rolls back
 * with it. Language values outside the enum are rejected without a write.
 */
#include "ExpectedResetTable.h"
#include "ModLanguage.h"
#include "SettingKeys.h"
#include "SettingsStore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace orvana;
using namespace orvana::test;

namespace {

// All three strings are UTF-8. seed converts them one by one, while the application name comes
// from kApplication as Latin-1.
struct Seed
{
    const char *section;
    const char *key;
    const char *value;
};

// Settings of the user's own that no reset may touch, and a key the program does not know.
const Seed kUserOwn[] = {
    {"Startup", "Top", "1200"},
    {"Startup", "Left", "-300"},
    {"Startup", "AktivWeb", "4"},
    {"Settings", "Ani", "off"},
    {"Settings", "Speed", "55"},
    {"Browse", "ReadCache", "No"},
    {"Browse", "WriteCache", "Yes"},
    {"Skins", "Katalog", "/home/user/skins/Blå"},
    {"Skins", "ColPic", "Pic"},
    {"Skins", "Backcolor", "16711680"},
    {"Skins", "ColorPicture", "Picture"},
    {"Postrel", "Server", "smtp.example.org"},
    {"Postrel", "Email", "asa@example.org"},
    {"Postrel", "Name", "Åsa Öberg"},
    {"EmailChecker", "Host", "pop.example.org"},
    {"EmailChecker", "Port", "110"},
    {"EmailChecker", "UserName", "asa"},
    {"EmailChecker", "Password", "hemligt"},
    {"EmailChecker", "Intervall", "30000"},
    {"EmailChecker", "Enabled", "True"},
    {"cboAddress", "0", "http://typed.test/"},
    {"cboAddress", "1", "http://first.test/"},
    {"cboAddress", "2", "http://second.test/"},
    {"cboAddress", "30", "http://thirtieth.test/"},
    {"cboAddress", "31", "http://beyond.test/"},
    {"Language", "NotOurs", "kept"},
};

// Values the user changed that every reset puts back.
const Seed kUserChanged[] = {
    {"Forsta Starten", "Startad", "Nej"},
    {"Startup", "Height", "1"},
    {"Startup", "Width", "2"},
    {"Startup", "Startpage", "http://mine.test/"},
    {"Startup", "Antaluppstart", "41"},
    {"cboAddress", "Antal", "3"},
    {"Skins", "Vald", "Katalog"},
    {"Links", "Link 2a", "Mine"},
    {"Links", "Link 3b", "http://mine.test/3"},
    {"Settings", "CboBook", ""},
    {"Language", "Countstart1", "Started "},
    {"Language", "FrmAboutav", ""},
};

// Writes the range [begin, end) in order, so a later duplicate would override an earlier one.
void seed(SettingsStore &store, const Seed *begin, const Seed *end)
{
    for (const Seed *s = begin; s != end; ++s)
        store.SaveSetting(QString::fromLatin1(kApplication), QString::fromUtf8(s->section),
                          QString::fromUtf8(s->key), QString::fromUtf8(s->value));
}

// N is deduced from the array, so seed(store, kUserChanged) writes its 12 entries without a
// separate count.
template <std::size_t N> void seed(SettingsStore &store, const Seed (&seeds)[N])
{
    seed(store, seeds, seeds + N);
}

} // namespace

class TestLanguageReset : public QObject
{
    Q_OBJECT

private slots:
    // Each target language gets one row on an empty store, one over seeded values, and one after
    // each earlier language, including itself. That makes n*(n+2) rows for n entries of
    // kLanguages.
    void resetLeavesTheWholeStoreAsTabled_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("earlier"); // -1: none
        QTest::addColumn<bool>("userSettings");
        for (Language to : kLanguages) {
            const QByteArray name = modLanguage::languageName(to).toUtf8();
            QTest::newRow(name + " on an empty store") << int(to) << -1 << false;
            QTest::newRow(name + " over the user's settings") << int(to) << -1 << true;
            for (Language from : kLanguages)
                QTest::newRow(name + " after " + modLanguage::languageName(from).toUtf8() +
                              " and the user's changes")
                    << int(to) << int(from) << true;
        }
    }

    void resetLeavesTheWholeStoreAsTabled()
    {
        QFETCH(int, language);
        QFETCH(int, earlier);
        QFETCH(bool, userSettings);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
        // The earlier reset runs first and the seeds are written over it, so the user's changes
        // replace table values before the reset under test.
        if (earlier >= 0)
            QVERIFY(modLanguage::ResetToLanguage(store, Language(earlier)));
        if (userSettings) {
            seed(store, kUserOwn);
            seed(store, kUserChanged);
        }
        const QStringList before = storeContents(store);

        QVERIFY(modLanguage::ResetToLanguage(store, Language(language)));

        // Every key of the table with its text, everything else as it was, nothing more.
        QCOMPARE(storeContents(store), afterReset(before, Language(language)));
        QCOMPARE(store.GetSetting(kApplication, keys::SectionLanguage, keys::LanguageLanguage),
                 modLanguage::languageName(Language(language)));
        // On an empty store the reset must not create keys outside its table, such as Top or Ani;
        // it keeps such keys but never adds them.
        if (!userSettings) {
            for (const char *key : {"Top", "Left", "AktivWeb"})
                QVERIFY(!store.hasSetting(kApplication, keys::SectionStartup, key));
            for (const char *key : {"Ani", "Speed"})
                QVERIFY(!store.hasSetting(kApplication, keys::SectionSettings, key));
        }
    }

    void textsSurviveAReopenedStore()
    {
        // Non-ASCII texts and trailing blanks come back from the file exactly.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.db"));
        {
            SettingsStore store(file);
            QVERIFY(modLanguage::ResetToLanguage(store, Language::Svenska));
        }
        SettingsStore store(file);
        // These three texts cover non-ASCII letters, a trailing blank and a backslash in a path.
        QCOMPARE(store.GetSetting(kApplication, keys::SectionLanguage, keys::LanguageSettingsReset),
                 QStringLiteral("Återställ Orvana Orginalkonfiguration"));
        QCOMPARE(store.GetSetting(kApplication, keys::SectionLanguage, keys::LanguageCountstart1),
                 QStringLiteral("Du har kört Orvana "));
        QCOMPARE(store.GetSetting(kApplication, keys::SectionSkins, keys::SkinsAnimation),
                 QStringLiteral("skins\\logo.avi"));
    }

    // The three keys are refused at different points of the reset; any one of them must abort the
    // whole reset.
    void interruptedResetKeepsTheEarlierLanguage_data()
    {
        QTest::addColumn<QString>("refusedKey");
        QTest::newRow("first write refused") << QStringLiteral("Startad");
        QTest::newRow("a write midway refused") << QStringLiteral("Booktext");
        QTest::newRow("last write refused") << QStringLiteral("FrmNykatalogName");
    }

    void interruptedResetKeepsTheEarlierLanguage()
    {
        QFETCH(QString, refusedKey);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
        QStringList problems;
        store.setProblemReporter([&problems](const QString &message) { problems << message; });
        QVERIFY(modLanguage::ResetToLanguage(store, Language::Svenska));
        seed(store, kUserOwn);
        const QStringList before = storeContents(store);

        // The earlier Svenska reset is in place before writes of the refused key are turned off.
        QCOMPARE(refuseWritesOf(store.filePath(), refusedKey), QString());
        QVERIFY(!modLanguage::ResetToLanguage(store, Language::Deutsch));
        // The failed Deutsch reset leaves the earlier Svenska texts and the user's values exactly
        // as they were.
        QCOMPARE(storeContents(store), before);
        // QTRY_COMPARE waits for the single problem report.
        QTRY_COMPARE(problems.size(), 1);

        // Once the file takes writes again, the same reset goes through whole.
        QCOMPARE(acceptWritesAgain(store.filePath()), QString());
        QVERIFY(modLanguage::ResetToLanguage(store, Language::Deutsch));
        // Comparing with afterReset of the pre-failure snapshot shows that the failed attempt left
        // nothing behind.
        QCOMPARE(storeContents(store), afterReset(before, Language::Deutsch));
    }

    void resetJoinsAnOuterTransaction()
    {
        // The chooser writes the active page and the reset as one: a refused text undoes both.
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
        // An empty reporter discards reports, since this slot checks only the rollback.
        store.setProblemReporter([](const QString &) {});
        QVERIFY(modLanguage::ResetToLanguage(store, Language::English));
        const QStringList before = storeContents(store);
        QCOMPARE(refuseWritesOf(store.filePath(), QStringLiteral("Countstart2")), QString());
        // The AktivWeb write and the reset run in one transaction. A refused Countstart2 makes the
        // reset return false and the outer transaction report that it was not committed.
        const bool committed = store.runTransaction([&store] {
            store.SaveSetting(kApplication, keys::SectionStartup, keys::StartupAktivWeb,
                              QStringLiteral("1"));
            QVERIFY(!modLanguage::ResetToLanguage(store, Language::Svenska));
        });
        QVERIFY(!committed);
        // AktivWeb is back to its earlier state too, so the outer write was undone along with the
        // reset.
        QCOMPARE(storeContents(store), before);
    }

    void unknownLanguageWritesNothing()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
        seed(store, kUserChanged);
        const QStringList before = storeContents(store);
        // Values outside the enum return false and write nothing.
        QVERIFY(!modLanguage::ResetToLanguage(store, Language(3)));
        QVERIFY(!modLanguage::ResetToLanguage(store, Language(-1)));
        QCOMPARE(storeContents(store), before);
        // An unknown language has an empty name.
        QCOMPARE(modLanguage::languageName(Language(3)), QString());
    }
};

// QTEST_GUILESS_MAIN gives only a core application, since these cases use no widgets.
QTEST_GUILESS_MAIN(TestLanguageReset)
#include "tst_languagereset.moc"
