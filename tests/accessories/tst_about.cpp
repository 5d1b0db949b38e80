/*
 * Tests the About box: its four texts and title in each language, compared both with literal
 * strings and with the expected reset table, and the designed control names. Further tests check
 * that Command1, Escape, Return and Enter unload it, and that a later Show reads the texts again
 * after another language reset. Others open it from the main window's menu and from Label(13). The
 * last test shows that the registry's last-window-gone handler runs only once both the main window
 * and the About box are closed.
 */
#include "ClickableLabel.h"
#include "FrmAbout.h"
#include "ModLanguage.h"
#include "language/ExpectedResetTable.h"
#include "shell/ShellFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace orvana;
using namespace orvana::test;

namespace {

/// The shell's forms and the About box.
struct AboutFixture : ShellFixture
{
    // The registry takes over the form it is given; the fixture keeps only a pointer to it.
    AboutFixture() { about = &registry->add(std::make_unique<frmAbout>(*registry)); }

    QStringList texts() const
    {
        // The order here, title, Label2, Label1, Label5, Command1, matches the keys in
        // expectedTexts(), so the two lists compare element by element.
        return {about->window()->windowTitle(), about->Label2()->text(), about->Label1()->text(),
                about->Label5()->text(), about->Command1()->text()};
    }

    frmAbout *about = nullptr;
};

QStringList expectedTexts(Language language)
{
    const auto text = [language](const char *key) {
        // Each text is the entry the reset table expects under section "Language" for the given
        // key.
        return expectedValue(language, QStringLiteral("Language"), QString::fromLatin1(key));
    };
    return {text("FrmAboutCaption"), text("FrmAboutRubrik"), text("FrmAboutav"), text("MyEmail"),
            text("FrmAboutCancel")};
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void textsOfTheChosenLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");
        // The author and contact lines are the same in every language, so all three rows share
        // them.
        const QStringList credits{QString::fromLatin1(kAuthorLine),
                                  QString::fromLatin1(kContactAddress)};
        QTest::newRow("English") << int(Language::English)
                                 << (QStringList{"About, Orvana", "Orvana"} + credits +
                                     QStringList{"Cancel"});
        QTest::newRow("Svenska") << int(Language::Svenska)
                                 << (QStringList{"Om, Orvana", "Orvana"} + credits +
                                     QStringList{"Avbryt"});
        QTest::newRow("Deutsch") << int(Language::Deutsch)
                                 << (QStringList{"Ob, Orvana", "Orvana"} + credits +
                                     QStringList{"Abbrechen"});
    }

    void textsOfTheChosenLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        AboutFixture f;
        // The reset must come before Show, because the form takes its texts from the store when it
        // loads.
        QVERIFY(modLanguage::ResetToLanguage(*f.store, Language(language)));
        f.about->Show();
        QVERIFY(f.about->window()->isVisible());
        QCOMPARE(f.texts(), texts);
        // Checking against the table as well as the literal list makes the table and the literal
        // strings agree for every row.
        QCOMPARE(f.texts(), expectedTexts(Language(language)));
        // The designed control names.
        QWidget *window = f.about->window();
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("Label2")), f.about->Label2());
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("Label1")), f.about->Label1());
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("Label5")), f.about->Label5());
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("Command1")), f.about->Command1());
    }

    void reloadsItsTextsAfterAnotherReset()
    {
        AboutFixture f;
        QVERIFY(modLanguage::ResetToLanguage(*f.store, Language::English));
        f.about->Show();
        QCOMPARE(f.texts(), expectedTexts(Language::English));

        // Clicking Command1 unloads the form, so the next Show loads it anew and must pick up the
        // Deutsch texts rather than keep the English ones.
        QTest::mouseClick(f.about->Command1(), Qt::LeftButton);
        QVERIFY(!f.about->isLoaded());

        QVERIFY(modLanguage::ResetToLanguage(*f.store, Language::Deutsch));
        f.about->Show();
        QCOMPARE(f.texts(), expectedTexts(Language::Deutsch));
    }

    void missingEntriesGiveEmptyTexts()
    {
        AboutFixture f;
        f.about->Show();
        // With no language reset the store has no entries, and QStringList(5) is five empty
        // strings, one for each text.
        QCOMPARE(f.texts(), QStringList(5));
    }

    void keysThatCloseIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    void keysThatCloseIt()
    {
        QFETCH(int, key);
        AboutFixture f;
        f.about->Show();
        // The key goes to Command1; each of the three keys must unload the form.
        QTest::keyClick(f.about->Command1(), Qt::Key(key));
        QVERIFY(!f.about->isLoaded());
    }

    void openedFromTheMainWindow()
    {
        AboutFixture f;
        QVERIFY(modLanguage::ResetToLanguage(*f.store, Language::Svenska));
        f.main->Load();
        f.splash->Unload();

        // Both the "about" menu item and a click on Label(13) open the box; closing by the close
        // box unloads it as well.
        f.main->menuItem(QStringLiteral("about"))->trigger();
        QVERIFY(f.about->isLoaded());
        QVERIFY(f.about->window()->isVisible());
        QCOMPARE(f.texts(), expectedTexts(Language::Svenska));

        f.about->window()->close();
        QVERIFY(!f.about->isLoaded());
        QTest::mouseClick(f.main->Label(13), Qt::LeftButton);
        QVERIFY(f.about->isLoaded());
        QVERIFY(f.about->window()->isVisible());
    }

    // Closing the main window first and the About box after leaves no window: the run ends,
    // rather than going on unseen with its engine.
    void closingTheLastWindowEndsTheRun()
    {
        AboutFixture f;
        QVERIFY(modLanguage::ResetToLanguage(*f.store, Language::English));
        int ended = 0;
        // The handler only counts calls, so the test can see when the run would end without ending
        // the process.
        f.registry->setLastWindowGoneHandler([&ended] { ++ended; });
        f.main->Load();
        f.splash->Unload();
        f.main->Show();
        QTest::mouseClick(f.main->Label(13), Qt::LeftButton);
        QVERIFY(f.about->window()->isVisible());
        // With the About box still open, closing the main window must not count as the last window
        // gone; the short wait lets any queued events run before ended is checked.
        QVERIFY(f.main->window()->close());
        QTest::qWait(20);
        QCOMPARE(ended, 0);
        QTest::mouseClick(f.about->Command1(), Qt::LeftButton);
        QVERIFY(!f.about->isLoaded());
        // QTRY_COMPARE keeps polling instead of checking once, so a handler call that comes after
        // a queued event still counts.
        QTRY_COMPARE(ended, 1);
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
