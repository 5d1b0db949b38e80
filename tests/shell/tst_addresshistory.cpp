// The address history written back at the end of a run, read back at the next start.
#include "AddressHistory.h"
#include "ModBlandat.h"
#include "ShellFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

using namespace orvana;
using namespace orvana::test;

namespace {

// The section's keys and values as "key=value", sorted by key.
QStringList section(const SettingsStore &store)
{
    // No sorting happens here; the "sorted by key" order the tests compare against is the order in
    // which the store's entries come back.
    QStringList out;
    for (const SettingsStore::Entry &e : store.entries(
             QString::fromLatin1(kApplication), QString::fromLatin1(keys::SectionCboAddress)))
        out << e.key + QLatin1Char('=') + e.value;
    return out;
}

} // namespace

class TestAddressHistory : public QObject
{
    Q_OBJECT

private slots:
    // entries are the box's items from top to bottom, text is the box's edit text, and loading is
    // the address of a page still loading (empty when none).
    void writeBack_data()
    {
        QTest::addColumn<QStringList>("before"); // "key=value" in the store beforehand
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("loading");
        QTest::addColumn<QStringList>("after"); // the whole section, sorted by key

        // The list is written bottom-up: "a", the last item, gets key 1 and "b", the top item,
        // gets 2. The edit text goes under key 0, and Antal counts the numbered keys only.
        QTest::newRow("two entries, newest under the highest key")
            << QStringList() << QStringList{"b", "a"} << "typed" << QString()
            << QStringList{"0=typed", "1=a", "2=b", "Antal=2"};
        // Of {"", "a", ""} only "a" is numbered, so Antal is 1. An empty edit text is still stored
        // under key 0.
        QTest::newRow("empty entries left out") << QStringList() << QStringList{"", "a", ""} << ""
                                                << QString() << QStringList{"0=", "1=a", "Antal=1"};
        // Numbered keys above the new count are removed, and so is "007", a key distinct from "7".
        QTest::newRow("stale keys of a longer history removed")
            << QStringList{"Antal=5", "1=e", "2=d", "3=c", "4=b", "5=a", "7=x", "007=y"}
            << QStringList{"new"} << "" << QString() << QStringList{"0=", "1=new", "Antal=1"};
        // A key that is not a number survives the rewrite, while the numbered key "3" goes.
        QTest::newRow("other keys of the section kept")
            << QStringList{"Note=mine", "3=old"} << QStringList{"a"} << "" << QString()
            << QStringList{"0=", "1=a", "Antal=1", "Note=mine"};
        // With a page loading, key 0 holds its address instead of the box text "b", and the
        // address is also appended as the newest entry, giving three.
        QTest::newRow("loading page: newest entry and the box's text")
            << QStringList() << QStringList{"b", "a"} << "b"
            << "http://loading.test/"
            << QStringList{"0=http://loading.test/", "1=a", "2=b", "3=http://loading.test/",
                           "Antal=3"};
        // "a" leaves its old place and is written once under the highest key, so the count stays
        // at 2.
        QTest::newRow("loading page already in the list moves to the top")
            << QStringList() << QStringList{"b", "a"} << ""
            << "a" << QStringList{"0=a", "1=b", "2=a", "Antal=2"};
        // With no entries, only an empty key 0 and a count of 0 remain; both old keys are removed.
        QTest::newRow("nothing at all") << QStringList{"1=old", "2=older"} << QStringList() << ""
                                        << QString() << QStringList{"0=", "Antal=0"};
    }
    void writeBack()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QFETCH(QString, loading);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
        // Each "key=value" is split at its first '='; section(…, 1) keeps everything after it,
        // even further '=' signs.
        for (const QString &entry : before)
            store.SaveSetting(
                QString::fromLatin1(kApplication), QString::fromLatin1(keys::SectionCboAddress),
                entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        writeAddressHistory(store, entries, text, loading);
        QCOMPARE(section(store), after);
    }

    void thirtyKeptOfAThousandStored()
    {
        // A thousand entries read at the start; the close keeps thirty and no stale key.
        ShellFixture f;
        f.normalStart();
        f.store->runTransaction([&] {
            f.set(keys::SectionCboAddress, keys::CboAddressAntal, QStringLiteral("1000"));
            for (int n = 1; n <= 1000; ++n)
                f.set(keys::SectionCboAddress, QString::number(n),
                      QStringLiteral("http://%1.test/").arg(n));
        });
        // Load reads all 1000 entries into the box before the count is checked.
        f.main->Load();
        f.splash->Unload();
        QCOMPARE(f.main->cboAddress()->count(), 1000);
        f.main->Show();
        // Closing the main window unloads the form, as the next check shows, and writes the
        // history back.
        f.main->window()->close();
        QVERIFY(!f.main->isLoaded());

        const QStringList stored = section(*f.store);
        // 32 keys is key 0, keys 1 to 30 and Antal; keys 31 and above must be gone.
        QCOMPARE(stored.size(), 32); // "0", "1" to "30" and "Antal"
        QCOMPARE(f.get(keys::SectionCboAddress, keys::CboAddressAntal), QStringLiteral("30"));
        // The start's newest entry ends up under the highest key, 30, and after a reload it is the
        // box's first item again.
        QCOMPARE(f.get(keys::SectionCboAddress, QStringLiteral("30")),
                 QStringLiteral("http://1000.test/"));
        QVERIFY(!f.store->hasSetting(QString::fromLatin1(kApplication),
                                     QString::fromLatin1(keys::SectionCboAddress),
                                     QStringLiteral("31")));
        f.main->Load();
        QCOMPARE(f.main->cboAddress()->count(), 30);
        QCOMPARE(f.main->cboAddress()->itemText(0), QStringLiteral("http://1000.test/"));
    }

    void quitWhileAPageLoads()
    {
        // Expects the same layout as the "loading page" row of writeBack, produced by a real quit.
        ShellFixture f;
        f.normalStart();
        f.set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("http://start.test/"));
        f.main->Load();
        f.splash->Unload();
        f.main->Show();
        QWidget *w = f.main->window();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        f.pages.page(1)->completeLoad(QStringLiteral("http://done.test/"));

        // Typed and entered; the quit comes before the page has loaded.
        QLineEdit *edit = f.main->cboAddress()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("http://slow.test/"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(f.pages.page(1)->navigated.last(), QStringLiteral("http://slow.test/"));
        // The page starts a download and never completes it, so the quit happens while the typed
        // address is still loading.
        emit f.pages.page(1)->DownloadBegin();
        modBlandat::QuitProgram(*f.registry);

        // The loading address replaces the box text under key 0 and is added as entry 2, above
        // done.test.
        QCOMPARE(f.get(keys::SectionCboAddress, QStringLiteral("0")),
                 QStringLiteral("http://slow.test/"));
        QCOMPARE(f.get(keys::SectionCboAddress, keys::CboAddressAntal), QStringLiteral("2"));
        QCOMPARE(f.get(keys::SectionCboAddress, QStringLiteral("2")),
                 QStringLiteral("http://slow.test/"));
        QCOMPARE(f.get(keys::SectionCboAddress, QStringLiteral("1")),
                 QStringLiteral("http://done.test/"));
    }
};

QTEST_MAIN(TestAddressHistory)
#include "tst_addresshistory.moc"
