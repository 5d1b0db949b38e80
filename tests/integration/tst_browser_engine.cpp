// The whole main window with real engine pages against a server on 127.0.0.1: start page,
// the address box, history, back and forward, a hovered link dropped on another tab.
#include "BrowserPage.h"
#include "ClickableLabel.h"
#include "FormRegistry.h"
#include "FrmLoading.h"
#include "FrmMain.h"
#include "InternalPages.h"
#include "LocalHttpServer.h"
#include "ModBlandat.h"
#include "ScriptedDialogs.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "SharedWebProfile.h"
#include "StartPage.h"
#include "StatusBar.h"
#include "WebEngineBrowserPageFactory.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

using namespace orvana;
using namespace orvana::test;

// Slots run in the order they are declared and share one main window, so each test starts where
// the one before left off: page 1 is at /two after the typed address, and page 3 is active after
// the drop.
class TestBrowserEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // url() builds every address from the port this listen picks, so this must run before any
        // url() call; the expected addresses only match once the server is listening.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("settings.db")));
        InternalPages::registerScheme();
        // The lambda answers only the name "start", building the page from the store each time it
        // is asked; any other name gets an empty array. Because it reads m_store on every request,
        // settings saved later in builtInStartPage show up without re-registering anything.
        SharedWebProfile::setInternalPages(new InternalPages(
            [this](const QString &name) {
                return name == QLatin1String("start") ? startPageHtml(*m_store) : QByteArray();
            },
            this));
        m_pages =
            std::make_unique<WebEngineBrowserPageFactory>(m_dir.filePath(QStringLiteral("data")));
        // The registry borrows the store, the dialogs and the factory, so those three must exist
        // first.
        m_registry = std::make_unique<FormRegistry>(*m_store, m_dialogs, m_pages.get());
        // add keeps ownership and returns the form it now holds; m_main stays valid only until the
        // registry is reset.
        m_main = &m_registry->add(std::make_unique<frmMain>(*m_registry));
        m_registry->add(std::make_unique<frmLoading>(*m_registry));
        // These settings are saved before the first test calls Load, so the start page /one and
        // the panel text are what Load reads back.
        auto set = [this](const char *section, const char *key, const QString &value) {
            m_store->SaveSetting(kApplication, section, key, value);
        };
        set(keys::SectionFirstStart, keys::FirstStartStartad, QStringLiteral("Ja"));
        set(keys::SectionStartup, keys::StartupStartpage, url("/one"));
        set(keys::SectionLanguage, keys::LanguageNotloading, QStringLiteral("Not Working..."));
    }

    // Destroys the forms and their pages while the application still runs, before the remaining
    // members go.
    void cleanupTestCase() { m_registry.reset(); }

    void startPageLoadsIntoPageOne()
    {
        m_main->Load();
        // The splash form may not be registered; find returns null then and the unload is skipped.
        if (Form *splash = m_registry->find(QStringLiteral("frmLoading")))
            splash->Unload();
        m_main->Show();
        // The QTRY macros poll for up to 20 s, because the engine loads asynchronously.
        QTRY_COMPARE_WITH_TIMEOUT(m_main->WebBrowser(1)->LocationURL(), url("/one"), 20000);
        // Panel 1 must show the LanguageNotloading text saved in initTestCase.
        QTRY_COMPARE_WITH_TIMEOUT(m_main->StatusBar1()->panelText(1),
                                  QStringLiteral("Not Working..."), 20000);
        QCOMPARE(m_main->window()->windowTitle(),
                 frmMain::captionPrefix() + TinyHttpServer::title("/one"));
        QCOMPARE(m_main->cboAddress()->currentText(), url("/one"));
        // Item 0 of the address list holds the newest address.
        QCOMPARE(m_main->cboAddress()->itemText(0), url("/one"));
        // Pages that were never asked to load have no engine.
        QVERIFY(!m_main->WebBrowser(2)->widget()->findChild<QWebEngineView *>());
    }

    void typedAddressOpensOnEnter()
    {
        // Typed as a user does: Ctrl+L, the address, Enter, all to the focused widget.
        m_main->window()->activateWindow();
        // The key clicks below go to whatever widget has focus, so the test first waits for there
        // to be one.
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
        // Ctrl+L must move the focus into the address box before the address is typed.
        QTRY_VERIFY(m_main->cboAddress()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(),
                         QStringLiteral("127.0.0.1:%1/two").arg(m_server.serverPort()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_main->WebBrowser(1)->LocationURL(), url("/two"), 20000);
        // The new address goes to the top, and the earlier /one moves down to item 1.
        QTRY_COMPARE(m_main->cboAddress()->itemText(0), url("/two"));
        QCOMPARE(m_main->cboAddress()->itemText(1), url("/one"));
        QTRY_COMPARE(m_main->cboAddress()->currentText(), url("/two"));
    }

    void backAndForward()
    {
        BrowserPage *page = m_main->WebBrowser(1);
        // Relies on page 1 having gone /one then /two in the tests before.
        modBlandat::NavBack(*m_main);
        QTRY_COMPARE_WITH_TIMEOUT(page->LocationURL(), url("/one"), 20000);
        QTRY_COMPARE(m_main->cboAddress()->currentText(), url("/one"));
        modBlandat::NavForward(*m_main);
        QTRY_COMPARE_WITH_TIMEOUT(page->LocationURL(), url("/two"), 20000);
        // Moving through the history reorders the list, never duplicates it.
        QTRY_COMPARE(m_main->cboAddress()->itemText(0), url("/two"));
        QCOMPARE(m_main->cboAddress()->itemText(1), url("/one"));
        QCOMPARE(m_main->cboAddress()->findText(url("/two")), 0);
    }

    void hoveredLinkDroppedOnAnotherTab()
    {
        BrowserPage *page = m_main->WebBrowser(1);
        auto *view = page->widget()->findChild<QWebEngineView *>();
        QVERIFY(view);
        // Mouse events are sent to the view's focus proxy, the child widget that takes the
        // engine's input.
        QWidget *surface = view->focusProxy();
        int step = 0;
        // The engine passes pointer moves on only once the page has painted: keep moving
        // until the status text comes.
        const bool hovered = QTest::qWaitFor(
            [&] {
                if (m_main->StatusBar1()->panelText(3) == url("/two"))
                    return true;
                m_main->window()->raise();
                // With ++step % 2, the x offset alternates 1, 0, 1, 0, so each move changes the
                // position by one pixel and is a real move, not a repeat of the last one.
                QTest::mouseMove(surface, kNextLink + QPoint(++step % 2, 0));
                return false;
            },
            15000);
        QVERIFY(hovered);

        // A link dragged out of the page and dropped on the tab of page 3.
        QMimeData link;
        // The dropped URL is the hovered link's address, as read from status panel 3.
        link.setUrls({QUrl(m_main->StatusBar1()->panelText(3))});
        ClickableLabel *tab = m_main->Label(tabLabelNumber(3));
        QVERIFY(tab->acceptDrops());
        emit tab->dropped(&link); // Qt delivers drop events only from a real drag

        // Aktiv_Web holds the active page's number as a string; the drop must make page 3 the
        // active one.
        QCOMPARE(m_main->Aktiv_Web, QStringLiteral("3"));
        QTRY_COMPARE_WITH_TIMEOUT(m_main->WebBrowser(3)->LocationURL(), url("/two"), 20000);
        QVERIFY(!m_main->WebBrowser(3)->widget()->isHidden());
        QVERIFY(m_main->WebBrowser(1)->widget()->isHidden());
        QCOMPARE(m_main->WebBrowser(1)->LocationURL(), url("/two")); // page 1 kept its place
    }

    // The built-in start page needs no network: it comes from the program, in the stored
    // language, with the quick links as they are now.
    void builtInStartPage()
    {
        auto set = [this](const char *section, const char *key, const QString &value) {
            m_store->SaveSetting(kApplication, section, key, value);
        };
        set(keys::SectionLanguage, keys::LanguageStartWelcome, QStringLiteral("Välkommen"));
        set(keys::SectionLanguage, keys::LanguageStartHint, QStringLiteral("Ändra <här>"));
        set(keys::SectionLinks, keys::Link3Caption, QStringLiteral("Lokal"));
        set(keys::SectionLinks, keys::Link3Address, url("/one"));
        // Page 5 is sent straight to the internal scheme answered by the lambda in initTestCase.
        m_main->WebBrowser(5)->Navigate(QStringLiteral("orvana://start/"));
        // The page title must be the welcome text saved just above, which proves the page was
        // built from the current store.
        QTRY_COMPARE_WITH_TIMEOUT(m_main->WebBrowser(5)->LocationName(),
                                  QStringLiteral("Välkommen"), 20000);
        auto *view = m_main->WebBrowser(5)->widget()->findChild<QWebEngineView *>();
        QString text;
        // toPlainText answers asynchronously; the QTRY below waits until the callback has filled
        // text.
        view->page()->toPlainText([&text](const QString &t) { text = t; });
        QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), 10000);
        QVERIFY2(text.contains(QStringLiteral("Lokal")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Ändra <här>")), qPrintable(text)); // escaped, shown
    }

    void quitSavesHistoryForTheNextRun()
    {
        // Quitting must unload the main window and write its state to the store.
        modBlandat::QuitProgram(*m_registry);
        QVERIFY(!m_main->isLoaded());
        // antal is the number of saved addresses; the key named by that number holds an entry.
        // With antal "2", key "2" must hold /two.
        const QString antal =
            m_store->GetSetting(kApplication, keys::SectionCboAddress, keys::CboAddressAntal);
        QCOMPARE(antal, QStringLiteral("2"));
        QCOMPARE(m_store->GetSetting(kApplication, keys::SectionCboAddress, antal), url("/two"));
        // "3" is the page made active by the drop in hoveredLinkDroppedOnAnotherTab.
        QCOMPARE(m_store->GetSetting(kApplication, keys::SectionStartup, keys::StartupAktivWeb),
                 QStringLiteral("3"));
    }

private:
    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(m_server.serverPort())
            .arg(QLatin1String(path));
    }

    // Holds settings.db and the engine data; QTemporaryDir removes the folder and its contents
    // when it is destroyed.
    QTemporaryDir m_dir;
    TinyHttpServer m_server;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<WebEngineBrowserPageFactory> m_pages;
    std::unique_ptr<FormRegistry> m_registry;
    // Owned by m_registry; it must not be used after cleanupTestCase.
    frmMain *m_main = nullptr;
};

QTEST_MAIN(TestBrowserEngine)
#include "tst_browser_engine.moc"
