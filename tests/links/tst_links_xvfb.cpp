// A user's way through the quick links and the bookmarks, with pointer clicks on the real
// controls and keys typed into whatever has the keyboard, in shown windows.
#include "BookmarkPanel.h"
#include "ClickableLabel.h"
#include "LinksFixture.h"
#include "PictureBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace orvana;
using namespace orvana::test;

namespace {

// Waits, with retries until the QTest timeout, for some widget to hold the keyboard focus, then
// types into that widget. The keys land wherever focus really is, as a user's would, rather than
// in a widget the test picks, and the test fails if focus never arrives.
void typeIntoFocus(const QString &text)
{
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Sends one key without waiting for focus, so it is only called after typeIntoFocus or clickIn has
// already seen a focused widget.
void key(Qt::Key k)
{
    QTest::keyClick(QApplication::focusWidget(), k);
}

void clickIn(QWidget *w)
{
    // The ancestor check lets a compound control pass when one of its children takes the focus
    // instead of the control itself.
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
}

} // namespace

class TestLinksXvfb : public QObject
{
    Q_OBJECT

private slots:
    void editAQuickLink()
    {
        LinksFixture f;
        f.main->Show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        QTest::mouseClick(f.main->Picture(9), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(f.editor->isLoaded() && f.editor->window()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(f.editor->window()));
        QTest::mouseClick(f.editor->pick(2), Qt::LeftButton);
        clickIn(f.editor->Text1());
        // Ctrl+A selects the old text so that the typed text replaces it rather than being added
        // to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("Local pages"));
        key(Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("http://local.test/"));
        key(Qt::Key_Return);
        QTRY_VERIFY(!f.editor->isLoaded());
        QCOMPARE(f.main->Label(1)->text(), QStringLiteral("Local pages"));
        // The main window is unloaded and shown again, so the new caption must come from what was
        // saved, not from the live label.
        f.main->Unload();
        f.main->Show();
        QCOMPARE(f.main->Label(1)->text(), QStringLiteral("Local pages"));
        f.forgetNavigations();
        QTest::mouseClick(f.main->Label(1), Qt::LeftButton);
        QCOMPARE(f.page(1)->navigated, QStringList{"http://local.test/"});
    }

    void keepBookmarksAndBrowseOne()
    {
        LinksFixture f;
        f.main->Show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        // Label(12) opens the bookmark panel, which f.panel() returns; its Text2 box must already
        // be visible to take a click.
        QTest::mouseClick(f.main->Label(12), Qt::LeftButton);
        BookmarkPanel *panel = f.panel();
        QVERIFY(panel->Text2()->isVisible());

        clickIn(panel->Text2());
        typeIntoFocus(QStringLiteral("Tests"));
        key(Qt::Key_Tab);
        typeIntoFocus(QStringLiteral("http://tests.test/"));
        QTest::mouseClick(panel->Command3(), Qt::LeftButton);
        clickIn(panel->Text5());
        typeIntoFocus(QStringLiteral("Work"));
        key(Qt::Key_Return);
        // Each entry reads as "name|address": the one typed into Text5 and confirmed with Return
        // has an empty address part.
        QCOMPARE(panel->entries(1), (QStringList{"Tests|http://tests.test/", "Work|"}));

        // Away to the settings and back: the main window is made again.
        f.main->Unload();
        f.main->Show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        QTest::mouseClick(f.main->Label(12), Qt::LeftButton);
        panel = f.panel();
        QCOMPARE(panel->entries(1), (QStringList{"Tests|http://tests.test/", "Work|"}));

        QTreeWidget *list = panel->TreeView1();
        // Item clicks go to the viewport, and visualItemRect is in viewport coordinates, so this
        // selects the first top-level row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(0)).center());
        clickIn(panel->Combo1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("3"));
        f.forgetNavigations();
        QTest::mouseClick(panel->Command1(), Qt::LeftButton);
        QCOMPARE(f.page(3)->navigated, QStringList{"http://tests.test/"});
        // Opening a bookmark into browser 3 makes "3" the active browser, shows that browser and
        // hides Frame1.
        QCOMPARE(f.main->Aktiv_Web, QStringLiteral("3"));
        QVERIFY(f.main->WebBrowser(3)->widget()->isVisible());
        QVERIFY(!f.main->Frame1()->isVisible());
    }
};

QTEST_MAIN(TestLinksXvfb)
#include "tst_links_xvfb.moc"
