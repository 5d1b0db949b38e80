/*
 * Drives the main browser form through fake pages and checks what the user would see: tab
 * switching, the shared status bar and progress bar driven by page events, navigation commands and
 * keyboard shortcuts, the address box's keys and history, drops on tabs, and the quit path. Each
 * test builds a Browsing fixture, which sets the status texts and a start page before loading the
 * main form, so no test depends on another. Aktiv_Web holds the number of the page on view as a
 * string, and "0" means no page is on view.
 */
#include "AnimationWidget.h"
#include "ClickableLabel.h"
#include "ModBlandat.h"
#include "PictureBox.h"
#include "ShellFixture.h"
#include "StatusBar.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QWheelEvent>

using namespace orvana;
using namespace orvana::test;

namespace {

// The "Loading..." and "Done" texts set here are what status panel 1 is expected to show while a
// page loads and after it has loaded.
struct Browsing : ShellFixture
{
    Browsing()
    {
        normalStart();
        set(keys::SectionLanguage, keys::LanguageLoading, QStringLiteral("Loading..."));
        set(keys::SectionLanguage, keys::LanguageNotloading, QStringLiteral("Done"));
        set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("http://start.test/"));
        main->Load();
        // The splash is unloaded without the isLoaded check that loadMain makes.
        splash->Unload();
    }
    FakeBrowserPage *page(int n) const { return pages.page(n); }
    // Items come in box order, so index 0, the newest entry, is first.
    QStringList history() const
    {
        QStringList items;
        for (int i = 0; i < main->cboAddress()->count(); ++i)
            items << main->cboAddress()->itemText(i);
        return items;
    }
    QString caption() const { return main->window()->windowTitle(); }
};

} // namespace

class TestBrowsing : public QObject
{
    Q_OBJECT

private slots:
    void tabSwitchShowsThePageAndItsAddress()
    {
        Browsing b;
        b.page(3)->url = QStringLiteral("http://three.test/");
        b.page(3)->title = QStringLiteral("Three");
        // The half-typed text must give way to the selected page's own address once the tab
        // changes.
        b.main->cboAddress()->setEditText(QStringLiteral("half typed"));
        // Clicking label 8 is expected to make page 3 the one on view; its browser widget is shown
        // and page 1's is hidden.
        QTest::mouseClick(b.main->Label(8), Qt::LeftButton);
        QCOMPARE(b.main->Aktiv_Web, QStringLiteral("3"));
        QVERIFY(b.main->Picture(12)->isHidden());
        QVERIFY(!b.main->Picture(10)->isHidden());
        QVERIFY(!b.main->Picture(22)->isHidden());
        QVERIFY(!b.main->WebBrowser(3)->widget()->isHidden());
        QVERIFY(b.main->WebBrowser(1)->widget()->isHidden());
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("http://three.test/"));
        QCOMPARE(b.caption(), frmMain::captionPrefix() + QStringLiteral("Three"));
    }

    // Page 5 loads in the background while page 1 is on view. The progress bar, panel 4 and the
    // status panels 1 and 3 follow any page, but the address box, the caption and the history must
    // not change.
    void backgroundPageDrivesSharedIndicatorsOnly()
    {
        Browsing b;
        b.page(1)->url = QStringLiteral("http://start.test/");
        b.page(1)->title = QStringLiteral("Start");
        // Showing page 1 first fixes the caption that the background load must leave alone.
        b.main->tabClick(1);
        const QString captionBefore = b.caption();

        FakeBrowserPage *hidden = b.page(5);
        emit hidden->DownloadBegin();
        QVERIFY(!b.main->ProgressBar1()->isHidden());
        QVERIFY(!b.main->StatusBar1()->isPanelVisible(4));
        QCOMPARE(b.main->StatusBar1()->panelText(1), QStringLiteral("Loading..."));
        emit hidden->StatusTextChange(QStringLiteral("script says hi"));
        QCOMPARE(b.main->StatusBar1()->panelText(3), QStringLiteral("script says hi"));
        hidden->url = QStringLiteral("http://five.test/");
        hidden->title = QStringLiteral("Five");
        emit hidden->NavigateComplete2(hidden->url);
        emit hidden->DownloadComplete();
        QVERIFY(b.main->ProgressBar1()->isHidden());
        QVERIFY(b.main->StatusBar1()->isPanelVisible(4));
        QCOMPARE(b.main->StatusBar1()->panelText(1), QStringLiteral("Done"));
        // The box and the caption stay with the page on view; the history too.
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("http://start.test/"));
        QCOMPARE(b.caption(), captionBefore);
        QVERIFY(!b.history().contains(QStringLiteral("http://five.test/")));
    }

    void pageOnViewUpdatesBoxAndCaption()
    {
        Browsing b;
        FakeBrowserPage *p = b.page(1);
        emit p->DownloadBegin();
        // Panel 2 stays empty until a load has completed.
        QCOMPARE(b.main->StatusBar1()->panelText(2), QString()); // nothing loaded yet
        p->completeLoad(QStringLiteral("http://a.test/"), QStringLiteral("A page"));
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("http://a.test/"));
        QCOMPARE(b.caption(), frmMain::captionPrefix() + QStringLiteral("A page"));
        // After the completed load the animation must have stopped.
        QVERIFY(!b.main->Animation1()->isPlaying());
    }

    // Each row gives a ProgressChange progress and maximum, then the bar's expected value and
    // maximum. A progress of -1 or 0 fills the bar to the given maximum. A maximum of 0 or below
    // is not applied, so the bar keeps its starting maximum of 10000.
    void progressValues_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("barMaximum");
        QTest::newRow("finished: full bar") << -1 << 1000 << 1000 << 1000;
        QTest::newRow("a quarter") << 250 << 1000 << 250 << 1000;
        QTest::newRow("zero: full bar") << 0 << 100 << 100 << 100;
        // The maximum of 0 is refused, but the progress 5 is still set as the value.
        QTest::newRow("zero maximum refused") << 5 << 0 << 5 << 10000;
        // With the maximum -3 refused, the bar keeps 10000. The progress 20000 lies outside that
        // range, so the value stays at the 0 set beforehand.
        QTest::newRow("value past maximum refused") << 20000 << -3 << 0 << 10000;
    }
    void progressValues()
    {
        QFETCH(int, progress);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, barMaximum);
        Browsing b;
        // Starting from 0 shows which rows leave the value untouched.
        b.main->ProgressBar1()->setValue(0);
        // Page 2 is not on view; the bar follows any page's progress.
        emit b.page(2)->ProgressChange(progress, maximum);
        QCOMPARE(b.main->ProgressBar1()->maximum(), barMaximum);
        QCOMPARE(b.main->ProgressBar1()->value(), value);
    }

    void commandsActOnTheActivePageOnly()
    {
        Browsing b;
        b.main->tabClick(3);
        modBlandat::NavBack(*b.main);
        modBlandat::NavForward(*b.main);
        modBlandat::NavStop(*b.main);
        modBlandat::NavRefresh(*b.main);
        modBlandat::NavHome(*b.main);
        // Every command goes to page 3, the page on view, and Home opens the configured start
        // page. Page 2 receives nothing.
        QCOMPARE(b.page(3)->calls, (QStringList{"GoBack", "GoForward", "Stop", "Refresh",
                                                "Navigate http://start.test/"}));
        QCOMPARE(b.page(2)->calls, QStringList{});

        // The picture buttons reach the same commands.
        QTest::mouseClick(b.main->Picture(16), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(b.page(3)->calls.last(), QStringLiteral("GoBack"));

        // With Aktiv_Web at "0" there is no active page, so neither the commands nor the address
        // box's key handler may reach page 3.
        b.main->Aktiv_Web = QStringLiteral("0"); // bookmark panel open: no page
        const int before = int(b.page(3)->calls.size());
        modBlandat::NavBack(*b.main);
        modBlandat::NavHome(*b.main);
        b.main->cboAddress_KeyPress(13);
        QCOMPARE(b.page(3)->calls.size(), before);
    }

    void keyboardShortcuts()
    {
        Browsing b;
        b.main->Show();
        QWidget *w = b.main->window();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Ctrl+4 selects page 4, and the navigation keys that follow act on it.
        QTest::keyClick(w, Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(b.main->Aktiv_Web, QStringLiteral("4"));
        QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(w, Qt::Key_Right, Qt::AltModifier);
        QTest::keyClick(w, Qt::Key_F5);
        QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Escape);
        // Alt+Left, Alt+Right, F5, Ctrl+R and Escape map to back, forward, refresh, refresh and
        // stop, in that order.
        QCOMPARE(b.page(4)->calls,
                 (QStringList{"GoBack", "GoForward", "Refresh", "Refresh", "Stop"}));
        QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
        // Focus may land on the combo box or on its line edit, so either one is accepted.
        QVERIFY(b.main->cboAddress()->hasFocus() || b.main->cboAddress()->lineEdit()->hasFocus());

        // Alt and the first letter of a menu's title open that menu, from wherever the
        // keyboard is (here the address box).
        const std::pair<const char *, Qt::Key> menus[] = {{"file", Qt::Key_F},
                                                          {"navigate", Qt::Key_N},
                                                          {"accessories", Qt::Key_A},
                                                          {"printer", Qt::Key_P},
                                                          {"help", Qt::Key_H}};
        for (const auto &[name, key] : menus) {
            // Each menu is looked up by its object name, which the list pairs with its access
            // letter.
            auto *menu = w->findChild<QMenu *>(QLatin1String(name));
            QVERIFY2(menu, name);
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            QTRY_VERIFY2(menu->isVisible(), name);
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY2(!menu->isVisible(), name);
            // A second Escape leaves the menu bar, so the next Alt press starts from the normal
            // focus again.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // and off the bar
        }
        // To a screen reader the titles read as they always did.
        QStringList names;
        // The accessible names are read from the menu bar's children and must be the plain menu
        // titles.
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(
            static_cast<QMainWindow *>(w)->menuBar());
        QVERIFY(bar);
        for (int i = 0; i < bar->childCount(); ++i)
            names << bar->child(i)->text(QAccessible::Name);
        QCOMPARE(names, (QStringList{"File", "Navigate", "Accessories", "Printer", "Help"}));
    }

    // Keys go where a running program sends them: to the focused widget of a shown window.
    void enterOpensExactlyWhatWasTyped()
    {
        Browsing b;
        b.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.main->window()));
        b.main->window()->activateWindow();
        b.main->cboAddress()->setFocus();
        QTRY_VERIFY(QApplication::focusWidget());
        b.page(1)->navigated.clear();
        b.main->cboAddress()->setEditText(QString());
        // The leading and trailing spaces are kept in the text; typing alone opens nothing.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("  example.test/x "));
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("  example.test/x "));
        QCOMPARE(b.page(1)->navigated, QStringList{});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return opens the text exactly as typed, without trimming it.
        QCOMPARE(b.page(1)->navigated, QStringList{"  example.test/x "});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        // Keypad Enter opens the page a second time, just as Return did.
        QCOMPARE(b.page(1)->navigated.size(), 2);
        // Enter reaching the editor first (as some input methods deliver it) opens once too.
        QTest::keyClick(b.main->cboAddress()->lineEdit(), Qt::Key_Return);
        QCOMPARE(b.page(1)->navigated.size(), 3);
    }

    void stepsThroughHistoryWithoutOpening()
    {
        Browsing b;
        const QStringList entries{"http://alpha.test/",   "",
                                  "http://hotmail.test/", "http://beta.test/",
                                  "http://delta.test/",   "http://gamma.test/"};
        // The items are added below whatever the box already holds. Their order (alpha, empty,
        // hotmail, beta, delta, gamma) sets the steps checked below.
        b.main->cboAddress()->addItems(entries);
        const QStringList before = b.history();
        b.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.main->window()));
        b.main->cboAddress()->setFocus();
        b.main->cboAddress()->setEditText(QStringLiteral("http://hotmail.test/"));
        b.page(1)->navigated.clear();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);

        // Down from hotmail moves to the next item, beta, and a second Down moves to delta.
        QTest::keyClick(focus, Qt::Key_Down);
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("http://beta.test/"));
        QTest::keyClick(focus, Qt::Key_Down);
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("http://delta.test/"));
        // From delta, Up goes to beta, then to hotmail, then skips the empty item and lands on
        // alpha.
        QTest::keyClick(focus, Qt::Key_Up);
        QTest::keyClick(focus, Qt::Key_Up);
        QTest::keyClick(focus, Qt::Key_Up); // over the empty entry
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("http://alpha.test/"));
        QTest::keyClick(focus, Qt::Key_Up); // the top stays the top
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("http://alpha.test/"));
        // PageDown jumps to the last item, gamma.
        QTest::keyClick(focus, Qt::Key_PageDown);
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("http://gamma.test/"));
        // An angle delta of -120 is one wheel notch downward. It is sent directly to the box and
        // must neither open a page nor change the list.
        QWheelEvent wheel(QPointF(5, 5), b.main->cboAddress()->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(b.main->cboAddress(), &wheel);
        QCOMPARE(b.page(1)->navigated, QStringList{});
        QCOMPARE(b.history(), before);

        // Only Return opens the entry that was stepped to.
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(b.page(1)->navigated, QStringList{"http://gamma.test/"});
    }

    // Leaving the box (Tab, a click into the page, the find box) is no pick, even when its
    // text is one of the entries.
    void leavingTheBoxOpensNothing()
    {
        Browsing b;
        b.main->cboAddress()->addItems(
            {QStringLiteral("http://a.test/"), QStringLiteral("http://b.test/")});
        b.main->cboAddress()->setCurrentIndex(0);
        b.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.main->window()));
        b.main->window()->activateWindow();
        b.main->cboAddress()->setFocus();
        QTRY_VERIFY(QApplication::focusWidget());
        b.page(1)->navigated.clear();
        b.main->cboAddress()->lineEdit()->selectAll();
        // The typed text matches an existing entry, but leaving the box is still no pick.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("http://b.test/"));
        // Ctrl+F moves focus to the find box, so the address box loses focus without opening
        // anything.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier); // find box
        QVERIFY(!b.main->cboAddress()->lineEdit()->hasFocus());
        QCOMPARE(b.page(1)->navigated, QStringList{});
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("http://b.test/"));
    }

    void commandsDoNothingWhileUnloaded()
    {
        Browsing b;
        FakeBrowserPage *old = b.page(1);
        QPointer<FakeBrowserPage> guard(old);
        // After Unload the form's accessors return null, and every call below must be a no-op
        // rather than touch the destroyed widgets.
        b.main->Unload();
        QVERIFY(!b.main->activePage());
        QVERIFY(!b.main->cboAddress());
        QVERIFY(!b.main->StatusBar1());
        modBlandat::NavBack(*b.main);
        modBlandat::NavHome(*b.main);
        b.main->tabClick(3);
        b.main->cboAddress_KeyPress(13);
        b.main->Timer1_Timer();
        // The old window's pages are still alive until their deferred delete, but what they
        // say no longer reaches the form, nor the window created after it.
        QVERIFY(guard);
        QVERIFY(!old->calls.contains(QStringLiteral("GoBack")));
        b.main->Load();
        b.splash->Unload();
        b.main->StatusBar1()->setPanelText(3, QStringLiteral("fresh"));
        // Signals from the old page must change neither the fresh status text nor the hidden
        // progress bar of the new window.
        emit old->StatusTextChange(QStringLiteral("stale"));
        emit old->DownloadBegin();
        QCOMPARE(b.main->StatusBar1()->panelText(3), QStringLiteral("fresh"));
        QVERIFY(b.main->ProgressBar1()->isHidden());
    }

    void historyMovesAndNeverReloads()
    {
        Browsing b;
        b.page(1)->navigated.clear();
        FakeBrowserPage *p = b.page(1);
        p->completeLoad(QStringLiteral("http://a.test/"));
        QCOMPARE(b.history(), QStringList{"http://a.test/"});
        // A completed load enters the history but must not trigger another navigation.
        QCOMPARE(p->navigated, QStringList{}); // the first completion is not loaded again
        p->completeLoad(QStringLiteral("http://b.test/"));
        p->completeLoad(QStringLiteral("http://a.test/"));
        // Loading a.test again moves it to the top instead of adding a duplicate, so two entries
        // remain.
        QCOMPARE(b.history(), (QStringList{"http://a.test/", "http://b.test/"}));
        QCOMPARE(b.main->nja, QStringLiteral("nja"));
        QCOMPARE(p->navigated, QStringList{});

        // A pick from the list is the user's and opens the entry.
        b.main->cboAddress()->setCurrentIndex(1);
        // A click counts as the user's pick and opens the selected item, b.test, once.
        b.main->cboAddress_Click();
        QCOMPARE(p->navigated, QStringList{"http://b.test/"});
    }

    void historySurvivesRecreation()
    {
        Browsing b;
        // Antal is set to 30 in the store before the unload writes the history back.
        b.set(keys::SectionCboAddress, keys::CboAddressAntal, QStringLiteral("30"));
        b.main->Unload();
        b.main->Load();
        // Nothing visited but the start page, still loading at the close; no empty entries.
        QCOMPARE(b.history(), QStringList{"http://start.test/"});
        FakeBrowserPage *p = b.page(1);
        for (const char *address : {"http://1.test/", "http://2.test/", "http://3.test/"})
            p->completeLoad(QString::fromLatin1(address));
        // The typed text is stored under key 0 but is not read back as an entry.
        b.main->cboAddress()->setEditText(QStringLiteral("typed"));
        b.main->Unload();
        b.main->Load();
        QCOMPARE(b.history(), (QStringList{"http://3.test/", "http://2.test/", "http://1.test/",
                                           "http://start.test/"}));
        QCOMPARE(b.get(keys::SectionCboAddress, QStringLiteral("0")), QStringLiteral("typed"));
    }

    void historyKeepsThirtyNewest()
    {
        Browsing b;
        FakeBrowserPage *p = b.page(1);
        // Thirty-five completed loads are followed by an unload and reload, which keep only the
        // thirty newest: 35 down to 6, because 35 − 30 + 1 = 6.
        for (int i = 1; i <= 35; ++i)
            p->completeLoad(QStringLiteral("http://%1.test/").arg(i));
        b.main->Unload();
        b.main->Load();
        QCOMPARE(b.history().size(), 30);
        QCOMPARE(b.history().first(), QStringLiteral("http://35.test/"));
        QCOMPARE(b.history().last(), QStringLiteral("http://6.test/"));
    }

    void dropOpensWhatWasDropped()
    {
        Browsing b;
        b.main->StatusBar1()->setPanelText(3, QStringLiteral("http://hovered.test/"));
        QMimeData link;
        link.setUrls({QUrl(QStringLiteral("http://dropped.test/"))});
        b.main->cboAddress()->setEditText(QStringLiteral("kept"));
        // A URL dropped on tab 3 opens in page 3 and makes that page active, while the box keeps
        // the text the user typed.
        b.main->tabDrop(3, &link);
        QCOMPARE(b.page(3)->navigated.last(), QStringLiteral("http://dropped.test/"));
        QCOMPARE(b.main->Aktiv_Web, QStringLiteral("3"));
        QVERIFY(!b.main->WebBrowser(3)->widget()->isHidden());
        QCOMPARE(b.main->cboAddress()->currentText(), QStringLiteral("kept"));

        QMimeData text;
        text.setText(QStringLiteral("plain.test"));
        // Plain text is opened as it stands, without being turned into a URL first.
        b.main->tabDrop(4, &text);
        QCOMPARE(b.page(4)->navigated.last(), QStringLiteral("plain.test"));

        // Through the tab label, as a drag from another program arrives. (Qt delivers drop
        // events only from a real drag, so the label's own signal stands in for it.)
        QMimeData other;
        other.setUrls({QUrl(QStringLiteral("http://other.test/"))});
        QVERIFY(b.main->Label(tabLabelNumber(6))->acceptDrops());
        // The label for tab 6 is found through tabLabelNumber, and its dropped signal must
        // activate page 6 and open the URL.
        emit b.main->Label(tabLabelNumber(6))->dropped(&other);
        QCOMPARE(b.main->Aktiv_Web, QStringLiteral("6"));
        QCOMPARE(b.page(6)->navigated.last(), QStringLiteral("http://other.test/"));

        QMimeData nothing;
        // With no URL and no text in the drop, the address shown in status panel 3 is opened
        // instead.
        b.main->tabDrop(5, &nothing);
        QCOMPARE(b.page(5)->navigated.last(), QStringLiteral("http://hovered.test/"));
    }

    void quitSavesAndClosesEverything()
    {
        Browsing b;
        b.main->Show();
        // The position is saved as 15 times the window coordinates: 30 becomes 450 and 45 becomes
        // 675.
        b.main->window()->move(30, 45);
        b.main->tabClick(2);
        // Quitting unloads the main form and saves its position and active page.
        modBlandat::QuitProgram(*b.registry);
        QVERIFY(!b.main->isLoaded());
        QCOMPARE(b.get(keys::SectionStartup, keys::StartupLeft), QStringLiteral("450"));
        QCOMPARE(b.get(keys::SectionStartup, keys::StartupTop), QStringLiteral("675"));
        QCOMPARE(b.get(keys::SectionStartup, keys::StartupAktivWeb), QStringLiteral("2"));

        // ResetActivePage puts the saved active page back to 1.
        modBlandat::ResetActivePage(*b.store);
        QCOMPARE(b.get(keys::SectionStartup, keys::StartupAktivWeb), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestBrowsing)
#include "tst_browsing.moc"
