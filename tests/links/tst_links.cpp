/*
 * Qt Test cases for quick links, the link editor and the bookmark panel. Each runs on
 * LinksFixture: a store fresh from the English reset with a start page set, the main window loaded
 * and the splash unloaded. Fake browser pages record the addresses they are asked to open, so
 * tests clear them with forgetNavigations and then check which page received what. The helpers
 * fill the bookmark panel's text fields and call its command handlers, and the bookmark goes to
 * the list named by main->vald_book. Several cases show the main window so that clicks land on
 * real item positions.
 */
#include "Accessibility.h"
#include "BookmarkPanel.h"
#include "ClickableLabel.h"
#include "LinksFixture.h"
#include "PictureBox.h"
#include "StatusBar.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

using namespace orvana;
using namespace orvana::test;

namespace {

// Outlines are compared with this exact color. Anything else counts as black in outlines.
const QColor kOrange(255, 128, 0);

// Gives one word per slot 1 to 4. For example, with slot 3 highlighted: black, black, orange,
// black.
QStringList outlines(const frmAddLink &editor)
{
    QStringList all;
    for (int n = 1; n <= 4; ++n)
        all << (editor.Shape(n) == kOrange ? QStringLiteral("orange") : QStringLiteral("black"));
    return all;
}

// Name goes in Text2 and address in Text1, then Command3 adds the bookmark to the list selected by
// vald_book.
void addBookmark(LinksFixture &f, const QString &name, const QString &address)
{
    f.panel()->Text2()->setText(name);
    f.panel()->Text1()->setText(address);
    f.panel()->Command3_Click();
}

// Fills Text5 and calls Command2. A folder's entry shows an empty address, as in "Folder|".
void addFolder(LinksFixture &f, const QString &name)
{
    f.panel()->Text5()->setText(name);
    f.panel()->Command2_Click();
}

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installAccessibility(); }

    // With page 3 active, a quick link opens only in page 3 and all other pages stay untouched.
    void quickLinksOpenInTheActivePageOnly()
    {
        LinksFixture f;
        QCOMPARE(f.main->Label(2)->text(), QStringLiteral("Hotmail"));
        QCOMPARE(f.main->Label(4)->text(), QStringLiteral("Lycos"));
        f.main->tabClick(3);
        f.forgetNavigations();
        QTest::mouseClick(f.main->Label(1), Qt::LeftButton); // button 2
        QCOMPARE(f.page(3)->navigated, QStringList{"https://www.altavista.com/"});
        for (int n : {1, 2, 4, 5, 6})
            QVERIFY(f.page(n)->navigated.isEmpty());

        f.main->Label12_Click(); // the bookmark panel: no page is active
        f.forgetNavigations();
        QTest::mouseClick(f.main->Label(4), Qt::LeftButton);
        // With the bookmark panel showing no page is active, so the quick link opens nowhere.
        for (int n = 1; n <= 6; ++n)
            QVERIFY(f.page(n)->navigated.isEmpty());
    }

    void editorChasesUntilPicked()
    {
        LinksFixture f;
        f.main->cboAddress()->setEditText(QStringLiteral("http://viewed.test/"));
        // Opening the editor pre-fills Text2 with the address bar's text and starts the highlight
        // on slot 1.
        QTest::mouseClick(f.main->Picture(9), Qt::LeftButton);
        QVERIFY(f.editor->isLoaded());
        QCOMPARE(f.editor->window()->windowTitle(), QStringLiteral("New link, Orvana"));
        QCOMPARE(f.editor->Text2()->text(), QStringLiteral("http://viewed.test/"));
        QCOMPARE(outlines(*f.editor), (QStringList{"orange", "black", "black", "black"}));
        // The real 110 ms timer moves the highlight round.
        QTRY_COMPARE(outlines(*f.editor), (QStringList{"black", "orange", "black", "black"}));

        const QStringList before = f.snapshot();
        f.editor->Command1()->click(); // nothing picked: nothing happens
        QVERIFY(f.editor->isLoaded());
        QCOMPARE(f.snapshot(), before);

        // A pick fills both fields from that slot's caption and address and leaves the slot
        // highlighted.
        QTest::mouseClick(f.editor->pick(3), Qt::LeftButton);
        QCOMPARE(outlines(*f.editor), (QStringList{"black", "black", "orange", "black"}));
        QCOMPARE(f.editor->Text1()->text(), QStringLiteral("Metacrawler"));
        QCOMPARE(f.editor->Text2()->text(), QStringLiteral("https://www.metacrawler.com/"));
        // A pick ends the chase for good.
        QVERIFY(!f.editor->window()->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        QCOMPARE(outlines(*f.editor), (QStringList{"black", "black", "orange", "black"}));
        // Picking again still works after the timer has stopped; the highlight moves to slot 1.
        QTest::mouseClick(f.editor->pick(1), Qt::LeftButton);
        QCOMPARE(outlines(*f.editor), (QStringList{"orange", "black", "black", "black"}));
        QCOMPARE(f.editor->Text1()->text(), QStringLiteral("Hotmail"));
    }

    void okRelabelsOneButtonAndKeepsIt()
    {
        LinksFixture f;
        f.editor->Show();
        // pickClick selects slot 2 without a mouse event.
        f.editor->pickClick(2);
        f.editor->Text1()->setText(QStringLiteral("Local"));
        f.editor->Text2()->setText(QStringLiteral("http://local.test/"));
        // Link1 values are kept here to show that OK writes only slot 2.
        const QString link1a = f.get(keys::SectionLinks, keys::Link1Caption);
        const QString link1b = f.get(keys::SectionLinks, keys::Link1Address);
        f.editor->Command1()->click();
        QVERIFY(!f.editor->isLoaded());
        QCOMPARE(f.main->Label(1)->text(), QStringLiteral("Local"));
        QCOMPARE(f.get(keys::SectionLinks, keys::Link2Caption), QStringLiteral("Local"));
        QCOMPARE(f.get(keys::SectionLinks, keys::Link2Address),
                 QStringLiteral("http://local.test/"));
        QCOMPARE(f.get(keys::SectionLinks, keys::Link1Caption), link1a);
        QCOMPARE(f.get(keys::SectionLinks, keys::Link1Address), link1b);
        f.forgetNavigations();
        // Label(1) now opens the new address in page 1.
        QTest::mouseClick(f.main->Label(1), Qt::LeftButton);
        QCOMPARE(f.page(1)->navigated, QStringList{"http://local.test/"});
        // And after the main window is made again, as after a restart.
        f.main->Unload();
        // Unload and Load rebuild the window from the store, so the caption must have been saved.
        f.main->Load();
        QCOMPARE(f.main->Label(1)->text(), QStringLiteral("Local"));
    }

    void bookmarkPanelReplacesThePages()
    {
        LinksFixture f;
        f.main->tabClick(2);
        // Showing the panel sets Aktiv_Web to 0, hides Picture(22) and all six browsers, and
        // disables the address bar with a notice.
        QTest::mouseClick(f.main->Label(12), Qt::LeftButton);
        QCOMPARE(f.main->Aktiv_Web, QStringLiteral("0"));
        QVERIFY(!f.main->Frame1()->isHidden());
        QVERIFY(f.main->Picture(22)->isHidden());
        for (int n = 1; n <= 6; ++n)
            QVERIFY(f.main->WebBrowser(n)->widget()->isHidden());
        QVERIFY(!f.main->cboAddress()->isEnabled());
        QCOMPARE(f.main->cboAddress()->currentText(),
                 QStringLiteral("You can't browse within the Bookmark session..."));
        // The URL is set on the fake page before switching back, so the address bar must read it
        // from page 2.
        f.page(2)->url = QStringLiteral("http://two.test/");
        // Label(7) hides the panel again; the address bar then shows page 2's URL and is enabled.
        QTest::mouseClick(f.main->Label(7), Qt::LeftButton);
        QVERIFY(f.main->Frame1()->isHidden());
        QVERIFY(f.main->cboAddress()->isEnabled());
        QCOMPARE(f.main->cboAddress()->currentText(), QStringLiteral("http://two.test/"));
    }

    void addressesAreUniquePerList()
    {
        LinksFixture f;
        // List 1 is named "Book 1" in vald_book, while a click in list 2 below sets it to "2".
        QCOMPARE(f.main->vald_book, QStringLiteral("Book 1"));
        addBookmark(f, QStringLiteral("A"), QStringLiteral("http://a.test/"));
        addFolder(f, QStringLiteral("Folder"));
        QCOMPARE(f.panel()->entries(1), (QStringList{"A|http://a.test/", "Folder|"}));
        QVERIFY(f.dialogs.shown.isEmpty());
        // The same address in the same list is refused with a critical dialog, and the list keeps
        // its two entries.
        addBookmark(f, QStringLiteral("A again"), QStringLiteral("http://a.test/"));
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.first().text,
                 QStringLiteral("Addres is not unique in this bookmark"));
        QCOMPARE(f.dialogs.shown.first().title, QStringLiteral("Bookmark Error"));
        QCOMPARE(f.dialogs.shown.first().icon, DialogService::Icon::Critical);
        QCOMPARE(f.panel()->entries(1).size(), 2);

        // A click in list 2 makes it the current list; the same address is welcome there.
        f.panel()->TreeView2_Click();
        QCOMPARE(f.main->vald_book, QStringLiteral("2"));
        addBookmark(f, QStringLiteral("A in 2"), QStringLiteral("http://a.test/"));
        QCOMPARE(f.panel()->entries(2), QStringList{"A in 2|http://a.test/"});
        QCOMPARE(f.dialogs.shown.size(), 1);
        // Back in list 1 a folder is added, giving three entries: A, Folder and Second.
        f.panel()->TreeView1_Click();
        addFolder(f, QStringLiteral("Second"));
        QCOMPARE(f.panel()->entries(1).size(), 3);
    }

    void listTwoShowsTheAddressInTheStatusBar()
    {
        LinksFixture f;
        f.main->vald_book = QStringLiteral("2");
        addBookmark(f, QStringLiteral("B"), QStringLiteral("http://b.test/"));
        addFolder(f, QStringLiteral("F"));
        f.main->vald_book = QStringLiteral("1");
        addBookmark(f, QStringLiteral("One"), QStringLiteral("http://one.test/"));
        // The window is shown and exposed, so visualItemRect gives real geometry for the clicks.
        f.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        QTest::mouseClick(f.main->Label(12), Qt::LeftButton);

        QTreeWidget *two = f.panel()->TreeView2();
        // Clicks the viewport at the centre of the row's rectangle, as a real click would.
        const auto clickItem = [](QTreeWidget *tree, int row) {
            const QRect r = tree->visualItemRect(tree->topLevelItem(row));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        };
        clickItem(two, 0);
        QCOMPARE(f.main->vald_book, QStringLiteral("2"));
        // A bookmark in list 2 puts its address in status panel 3, while a folder clears the
        // panel.
        QCOMPARE(f.main->StatusBar1()->panelText(3), QStringLiteral("http://b.test/"));
        clickItem(two, 1);
        QCOMPARE(f.main->StatusBar1()->panelText(3), QString());
        f.main->StatusBar1()->setPanelText(3, QStringLiteral("kept"));
        clickItem(f.panel()->TreeView1(), 0);
        QCOMPARE(f.main->vald_book, QStringLiteral("1"));
        // A click in list 1 sets vald_book to 1 and leaves panel 3 as it was.
        QCOMPARE(f.main->StatusBar1()->panelText(3), QStringLiteral("kept"));
    }

    void listsSurviveRecreationAndReset()
    {
        LinksFixture f;
        addBookmark(f, QStringLiteral("Ä name"), QStringLiteral("http://a.test/"));
        addFolder(f, QStringLiteral("Folder"));
        f.main->vald_book = QStringLiteral("2");
        addBookmark(f, QStringLiteral("Z"), QStringLiteral("http://z.test/"));
        const QStringList one = f.panel()->entries(1);
        const QStringList two = f.panel()->entries(2);

        // Both lists must come back unchanged after the main window is made again.
        f.main->Unload(); // as the settings dialog does
        f.main->Load();
        QCOMPARE(f.panel()->entries(1), one);
        QCOMPARE(f.panel()->entries(2), two);

        QVERIFY(modLanguage::ResetToLanguage(*f.store, Language::Deutsch));
        // The reset writes BookmarksBook1 as 0, yet after reloading, both lists still match the
        // snapshot.
        QCOMPARE(f.get(keys::SectionBookmarks, keys::BookmarksBook1), QStringLiteral("0"));
        f.main->Unload();
        f.main->Load();
        QCOMPARE(f.panel()->entries(1), one);
        QCOMPARE(f.panel()->entries(2), two);
        // An initialisation of a window already up (the language chooser's) does not double them.
        modFormstart::InitMainWindow(*f.main);
        QCOMPARE(f.panel()->entries(1), one);
    }

    // The combo text chooses the target page. The placeholder "Browse in:" and the out-of-range 7
    // both fall back to page 1.
    void browseOpensTheSelectedBookmark_data()
    {
        QTest::addColumn<QString>("browseIn");
        QTest::addColumn<int>("page");
        QTest::newRow("page 4") << "4" << 4;
        QTest::newRow("none chosen") << "Browse in:" << 1;
        QTest::newRow("out of range") << "7" << 1;
    }
    void browseOpensTheSelectedBookmark()
    {
        QFETCH(QString, browseIn);
        QFETCH(int, page);
        LinksFixture f;
        addFolder(f, QStringLiteral("Folder"));
        addBookmark(f, QStringLiteral("B"), QStringLiteral("http://b.test/"));
        f.main->Label12_Click();
        f.forgetNavigations();
        QTreeWidget *one = f.panel()->TreeView1();
        // With the folder selected, Browse opens nothing and Aktiv_Web stays 0.
        one->setCurrentItem(one->topLevelItem(0)); // a folder: nothing to open
        f.panel()->Command1()->click();
        QCOMPARE(f.main->Aktiv_Web, QStringLiteral("0"));
        one->setCurrentItem(one->topLevelItem(1));
        f.panel()->Combo1()->setEditText(browseIn);
        // A bookmark opens in the chosen page, makes it active and hides the panel.
        f.panel()->Command1()->click();
        QCOMPARE(f.page(page)->navigated, QStringList{"http://b.test/"});
        QCOMPARE(f.main->Aktiv_Web, QString::number(page));
        QVERIFY(f.main->Frame1()->isHidden());
        QVERIFY(!f.main->WebBrowser(page)->widget()->isHidden());
    }

    void doubleClickOpensInTheLastActivePage()
    {
        LinksFixture f;
        addBookmark(f, QStringLiteral("B"), QStringLiteral("http://b.test/"));
        // Page 5 is the last active page before the panel is shown.
        f.main->tabClick(5);
        f.main->Label12_Click();
        f.forgetNavigations();
        f.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        QTreeWidget *one = f.panel()->TreeView1();
        const QPoint at = one->visualItemRect(one->topLevelItem(0)).center();
        // Through the window, as the platform delivers it: press, release, then the second
        // press that makes it a double click.
        QWindow *window = f.main->window()->windowHandle();
        // The viewport point is mapped to window coordinates because the event goes to the
        // QWindow.
        QTest::mouseDClick(window, Qt::LeftButton, {},
                           one->viewport()->mapTo(f.main->window(), at));
        QCOMPARE(f.page(5)->navigated, QStringList{"http://b.test/"});
        QCOMPARE(f.main->Aktiv_Web, QStringLiteral("5"));
    }

    // What a screen reader says for each control, as it reads it: through the widget's
    // accessible interface, with its role.
    void controlsCarryTheirNames()
    {
        LinksFixture f;
        // An empty name when no interface exists turns a missing interface into a failed
        // comparison rather than a crash.
        const auto said = [](QObject *control) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(control);
            return a ? a->text(QAccessible::Name) : QString();
        };
        const auto role = [](QObject *control) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(control);
            return a ? a->role() : QAccessible::NoRole;
        };
        BookmarkPanel *panel = f.panel();
        const QList<QPair<QObject *, QString>> panelNames{
            {panel->TreeView1(), "Book 1"},      {panel->TreeView2(), "Book 2"},
            {panel->Text5(), "Folder name:"},    {panel->Text2(), "Bookmark name:"},
            {panel->Text1(), "Address:"},        {panel->Command2(), "Add folder"},
            {panel->Command3(), "Add bookmark"}, {panel->Command1(), "Browse"},
            {panel->Combo1(), "Browse in:"},
        };
        for (const auto &[control, name] : panelNames)
            QCOMPARE(said(control), name);
        // The add-link picture is an accessible button named "Add link". Each quick-link label is
        // a button named by its current caption.
        QCOMPARE(role(f.main->Picture(9)), QAccessible::Button);
        QCOMPARE(said(f.main->Picture(9)), QStringLiteral("Add link"));
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(role(f.main->Label(n)), QAccessible::Button);
            QCOMPARE(said(f.main->Label(n)), f.main->Label(n)->text());
        }

        // Opening the editor, its four slot picks are buttons named "1" to "4".
        QTest::mouseClick(f.main->Picture(9), Qt::LeftButton);
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(role(f.editor->pick(n)), QAccessible::Button);
            QCOMPARE(said(f.editor->pick(n)), QString::number(n));
        }
        QCOMPARE(said(f.editor->Text1()), QStringLiteral("Button text:"));
        QCOMPARE(said(f.editor->Text2()), QStringLiteral("Link Address:"));
        // OK is named by its own button text.
        QCOMPARE(said(f.editor->Command1()), f.editor->Command1()->text());
    }
};

// QTEST_MAIN creates the QApplication the widgets need; the moc include builds the Q_OBJECT class
// defined here.
QTEST_MAIN(TestLinks)
#include "tst_links.moc"
