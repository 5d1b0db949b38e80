// The main window with real engine pages against servers on 127.0.0.1, for what a person
// meets within minutes of browsing: links that ask for a new window, downloads, a protected
// page, finding a word, zoom, full screen, a renderer that dies, and the pages kept when the
// main window is made again.
#include "DirListBox.h"
#include "FindBox.h"
#include "FormRegistry.h"
#include "FrmLoadSkin.h"
#include "FrmLoading.h"
#include "FrmMain.h"
#include "InternalPages.h"
#include "LocalHttpServer.h"
#include "ScriptedDialogs.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "SharedWebProfile.h"
#include "SkinChooser.h"
#include "StartPage.h"
#include "StatusBar.h"
#include "UntrustedCertificate.h"
#include "WebEngineBrowserPage.h"
#include "WebEngineBrowserPageFactory.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>
#include <sys/types.h>

using namespace orvana;
using namespace orvana::test;

namespace {

// Returns null for a null page, and also for a page that has never navigated, since such a page
// has no engine view; the tests use that as their check for a page that was never loaded.
QWebEngineView *engineView(BrowserPage *page)
{
    return page ? page->widget()->findChild<QWebEngineView *>() : nullptr;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // Gives an empty array if the file cannot be opened, so a missing file fails any comparison
    // with the expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Slots run in declaration order against one main window, and later tests build on earlier ones:
// the new-window rows fill pages 2 to 4 in turn, page 1 keeps the 1.25 zoom set in
// zoomWithTheKeyboard, and page 2 stays at /three after the renderer test.
class TestWebEssentials : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void newWindowOpensInOneOfTheSixPages_data();
    void newWindowOpensInOneOfTheSixPages();
    void downloadsAreSavedWholeUnderFreeNames();
    void signInThroughTheDialog_data();
    void signInThroughTheDialog();
    void findWithTheKeyboard();
    void zoomWithTheKeyboard();
    void fullScreenAndBack();
    void killedRendererComesBackOnReload();
    void certificateErrorKeepsTheRefusal();
    void pagesComeBackWhenTheWindowIsMadeAgain();

private:
    QString url(const char *path, const TinyHttpServer &server) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(server.serverPort())
            .arg(QLatin1String(path));
    }
    QString url(const char *path) const { return url(path, m_server); }
    // Must match the XDG_DOWNLOAD_DIR written in initTestCase, where $HOME is home under m_dir.
    QString downloads() const { return m_dir.filePath(QStringLiteral("home/Fetched")); }
    BrowserPage *page(int n) const { return m_main->WebBrowser(n); }
    /// Navigates page @p n and waits until the load has completed.
    void load(int n, const QString &address);
    /// Moves the pointer over @p position of page @p n until the page reports @p status.
    bool hoverUntilStatus(int n, const QPoint &position, const QString &status);
    /// Gives the main window the keyboard and returns the widget that has it.
    QWidget *focusMainWindow();

    QTemporaryDir m_dir;
    TinyHttpServer m_server;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<WebEngineBrowserPageFactory> m_pages;
    std::unique_ptr<FormRegistry> m_registry;
    frmMain *m_main = nullptr;
    // Owned by m_registry; used only to remake the main window in the last test.
    frmLoadSkin *m_loadSkin = nullptr;
};

void TestWebEssentials::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The user's folders, the download folder named the XDG way.
    const QString home = m_dir.filePath(QStringLiteral("home"));
    const QString config = m_dir.filePath(QStringLiteral("config"));
    // HOME and the XDG folders are set before any engine object exists, so the engine and its
    // downloads use only folders under m_dir.
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(config));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("cache"))));
    // On Linux the download location is read from XDG_DOWNLOAD_DIR in
    // $XDG_CONFIG_HOME/user-dirs.dirs; here it points to home/Fetched.
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    dirs.close();

    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("settings.db")));
    InternalPages::registerScheme();
    // Serves only the name "start"; it reads the store on every request, and any other name gets
    // an empty array.
    SharedWebProfile::setInternalPages(new InternalPages(
        [this](const QString &name) {
            return name == QLatin1String("start") ? startPageHtml(*m_store) : QByteArray();
        },
        this));
    m_pages =
        std::make_unique<WebEngineBrowserPageFactory>(m_dir.filePath(QStringLiteral("engine")));
    // The engine pages ask the scripted dialogs, so the sign-in test can answer or cancel without
    // a person.
    m_pages->setDialogs(&m_dialogs);
    m_registry = std::make_unique<FormRegistry>(*m_store, m_dialogs, m_pages.get());
    m_main = &m_registry->add(std::make_unique<frmMain>(*m_registry));
    m_registry->add(std::make_unique<frmLoading>(*m_registry));
    m_loadSkin = &m_registry->add(std::make_unique<frmLoadSkin>(*m_registry));
    // These settings must be saved before Load reads them: the start page /one and the panel 1
    // text.
    auto set = [this](const char *section, const char *key, const QString &value) {
        m_store->SaveSetting(kApplication, section, key, value);
    };
    set(keys::SectionFirstStart, keys::FirstStartStartad, QStringLiteral("Ja"));
    set(keys::SectionStartup, keys::StartupStartpage, url("/one"));
    set(keys::SectionLanguage, keys::LanguageNotloading, QStringLiteral("Not Working..."));

    m_main->Load();
    if (Form *splash = m_registry->find(QStringLiteral("frmLoading")))
        splash->Unload();
    m_main->Show();
    // Every test assumes page 1 starts at /one.
    QTRY_COMPARE_WITH_TIMEOUT(page(1)->LocationURL(), url("/one"), 20000);
}

void TestWebEssentials::cleanupTestCase()
{
    m_registry.reset(); // the pages go before the factory, the application and its profile
    // The factory is reset by hand, right after the registry, and not left to member destruction
    // order.
    m_pages.reset();
}

void TestWebEssentials::load(int n, const QString &address)
{
    // The spy is made before Navigate, so a completion that arrives quickly is still counted; one
    // DownloadComplete within 20 s is enough.
    QSignalSpy completed(page(n), &BrowserPage::DownloadComplete);
    page(n)->Navigate(address);
    QVERIFY(completed.wait(20000));
}

bool TestWebEssentials::hoverUntilStatus(int n, const QPoint &position, const QString &status)
{
    // Pointer events are sent to the view's focus proxy, which takes the engine's input; the page
    // must already have an engine view.
    QWidget *surface = engineView(page(n))->focusProxy();
    int step = 0;
    // The engine passes pointer moves on only once the page has painted.
    return QTest::qWaitFor(
        [&] {
            if (m_main->StatusBar1()->panelText(3) == status)
                return true;
            m_main->window()->raise();
            // ++step % 2 alternates the x offset between 1 and 0, so each call is a real one-pixel
            // move.
            QTest::mouseMove(surface, position + QPoint(++step % 2, 0));
            return false;
        },
        15000);
}

QWidget *TestWebEssentials::focusMainWindow()
{
    m_main->window()->raise();
    m_main->window()->activateWindow();
    // Returns null if the window does not become active within the default wait; every caller
    // checks with QVERIFY.
    if (!QTest::qWaitForWindowActive(m_main->window()))
        return nullptr;
    return QApplication::focusWidget();
}

void TestWebEssentials::newWindowOpensInOneOfTheSixPages_data()
{
    // Rows run in order, so each expects the next page along: the first row fills page 2, which is
    // why the second row expects page 3.
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("hovered");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("target");
    // Each row takes the first page that has never navigated.
    QTest::newRow("target=_blank link")
        << kBlankLink << "/three" << int(Qt::LeftButton) << "/three" << 2;
    // The hovered status is /one# while /two opens, so the link points at the page itself and its
    // script opens /two.
    QTest::newRow("window.open") << kWindowOpenLink << "/one#" << int(Qt::LeftButton) << "/two"
                                 << 3;
    QTest::newRow("middle click on a link")
        << kNextLink << "/two" << int(Qt::MiddleButton) << "/two" << 4;
}

void TestWebEssentials::newWindowOpensInOneOfTheSixPages()
{
    QFETCH(QPoint, position);
    QFETCH(QString, hovered);
    QFETCH(int, button);
    QFETCH(QString, opened);
    QFETCH(int, target);
    // Brings page 1 back to the front, because the row before left its own target page active.
    m_main->tabClick(1);
    QCOMPARE(page(1)->LocationURL(), url("/one"));
    // The target page must have no engine view yet, so the test can tell that the new window went
    // to it.
    QVERIFY(!engineView(page(target)));
    QVERIFY(hoverUntilStatus(1, position, url(hovered.toLatin1().constData())));
    // Counts loads started in page 1 from the click onward; zero at the end shows page 1 was not
    // reloaded.
    QSignalSpy loads(page(1), &BrowserPage::DownloadBegin);
    QTest::mouseClick(engineView(page(1))->focusProxy(), Qt::MouseButton(button), {}, position);

    const QString address = url(opened.toLatin1().constData());
    QTRY_COMPARE_WITH_TIMEOUT(page(target)->LocationURL(), address, 20000);
    // Opening the new window must also make the target the active page.
    QCOMPARE(m_main->Aktiv_Web, QString::number(target));
    QVERIFY(!page(target)->widget()->isHidden());
    QVERIFY(page(1)->widget()->isHidden());
    QVERIFY(m_main->Picture(tabBoxNumber(target))->isHidden());
    // The address box and the window title follow the page that has just become active.
    QTRY_COMPARE(m_main->cboAddress()->currentText(), address);
    QTRY_COMPARE(m_main->window()->windowTitle(),
                 frmMain::captionPrefix() + TinyHttpServer::title(opened.toLatin1()));
    // The page that asked stays where it was, and is not loaded again.
    QCOMPARE(page(1)->LocationURL(), url("/one"));
    QCOMPARE(loads.count(), 0);
}

void TestWebEssentials::downloadsAreSavedWholeUnderFreeNames()
{
    StatusBar *status = m_main->StatusBar1();
    QProgressBar *bar = m_main->ProgressBar1();
    const QDir folder(downloads());
    const QString before = page(1)->LocationURL();

    // Two at once, each held back part-way by the server: each keeps its own progress.
    page(1)->Navigate(url("/attachment?name=report.bin&size=300000&hold=100000"));
    QTRY_COMPARE_WITH_TIMEOUT(status->panelText(1), QStringLiteral("Downloading report.bin: 33 %"),
                              20000);
    page(2)->Navigate(url("/attachment?name=other.bin&size=200000&hold=50000"));
    QTRY_COMPARE_WITH_TIMEOUT(
        status->panelText(1),
        QStringLiteral("Downloading report.bin: 33 %; Downloading other.bin: 25 %"), 20000);
    // The shared progress bar counts both downloads together.
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->value(), 30); // 150000 of 500000 bytes
    // Until complete, the files carry their partial names only.
    QVERIFY(folder.exists(QStringLiteral("report.bin.download")));
    QVERIFY(folder.exists(QStringLiteral("other.bin.download")));
    QVERIFY(!folder.exists(QStringLiteral("report.bin")));
    QVERIFY(!folder.exists(QStringLiteral("other.bin")));

    // Lets both held downloads finish.
    m_server.releaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(folder.exists(QStringLiteral("report.bin")) &&
                                 folder.exists(QStringLiteral("other.bin")),
                             20000);
    QTRY_VERIFY(bar->isHidden());
    // On completion panel 1 reports "Saved " followed by the path in the download folder.
    QVERIFY(status->panelText(1).startsWith(QStringLiteral("Saved ") + downloads() + '/'));
    QCOMPARE(readFile(folder.filePath(QStringLiteral("report.bin"))), attachmentBytes(300000));
    QCOMPARE(readFile(folder.filePath(QStringLiteral("other.bin"))), attachmentBytes(200000));
    QVERIFY(!folder.exists(QStringLiteral("report.bin.download")));
    // A download is no navigation: the page keeps its document.
    QCOMPARE(page(1)->LocationURL(), before);

    // The same name again overwrites nothing.
    page(1)->Navigate(url("/attachment?name=report.bin&size=250000"));
    // A second report.bin must not overwrite the first; it is saved as report (1).bin, with the
    // number placed before the extension.
    const QString second = folder.filePath(QStringLiteral("report (1).bin"));
    QTRY_COMPARE_WITH_TIMEOUT(status->panelText(1), QStringLiteral("Saved ") + second, 20000);
    QCOMPARE(readFile(second), attachmentBytes(250000));
    QCOMPARE(readFile(folder.filePath(QStringLiteral("report.bin"))), attachmentBytes(300000));
    // Three files: report.bin, other.bin and report (1).bin, with no .download files left.
    QCOMPARE(folder.entryList(QDir::Files).size(), 3);
}

void TestWebEssentials::signInThroughTheDialog_data()
{
    // answered chooses between giving the scripted credentials and cancelling; title is the page
    // title expected either way.
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("title");
    QTest::newRow("user name and password given") << true << "Title of protected";
    QTest::newRow("cancelled: the site's refusal") << false << "Refused";
}

void TestWebEssentials::signInThroughTheDialog()
{
    QFETCH(bool, answered);
    QFETCH(QString, title);
    // A server of its own each time: the engine remembers a sign-in for the rest of the run.
    TinyHttpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Both lists are cleared, so the single dialog counted below belongs to this row alone.
    m_dialogs.shown.clear();
    m_dialogs.signInAnswers.clear();
    if (answered)
        m_dialogs.signInAnswers.push_back(
            DialogService::SignIn{QString::fromLatin1(kUser), QString::fromLatin1(kPassword)});
    else
        m_dialogs.signInAnswers.push_back(std::nullopt);

    m_main->tabClick(1);
    // load waits for completion; the title is still polled afterwards, because it can come after
    // completion.
    load(1, url("/protected", server));
    QTRY_COMPARE_WITH_TIMEOUT(page(1)->LocationName(), title, 10000);
    QCOMPARE(page(1)->LocationURL(), url("/protected", server));
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.shown.first().kind, QStringLiteral("signin"));
    // The dialog must show host:port as its text and the server's realm as its title.
    QCOMPARE(m_dialogs.shown.first().text, QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
    QCOMPARE(m_dialogs.shown.first().title, QString::fromLatin1(kRealm));
}

void TestWebEssentials::findWithTheKeyboard()
{
    m_main->tabClick(1);
    load(1, url("/words"));
    QWebEnginePage *engine = engineView(page(1))->page();
    QSignalSpy results(engine, &QWebEnginePage::findTextFinished);
    // Packs the newest result into a QPoint as (active match, number of matches); (-1, -1) means
    // no result has come yet.
    auto lastResult = [&results] {
        return results.isEmpty()
                   ? QPoint(-1, -1)
                   : QPoint(results.last().first().value<QWebEngineFindTextResult>().activeMatch(),
                            results.last()
                                .first()
                                .value<QWebEngineFindTextResult>()
                                .numberOfMatches());
    };

    QWidget *focus = focusMainWindow();
    QVERIFY(focus);
    // Ctrl+F is sent to whichever widget the main window has focused, as a user's key press would
    // be.
    QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
    FindBox *box = m_main->findBox();
    QTRY_VERIFY(box->isVisible() && box->hasFocus());
    // The focused widget must be the box's search field, which carries this accessible name.
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Find in page"));

    // Typed with keys: found as it is typed, one match of two marked.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("fox"));
    // "fox" appears twice in /words, and the first match is active: (1, 2).
    QTRY_COMPARE_WITH_TIMEOUT(lastResult(), QPoint(1, 2), 10000);
    QVERIFY(!box->showsNotFound());
    // Return and F3 go to the next match, and with Shift to the one before, so the active match
    // alternates 1, 2, 1, 2, 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(lastResult(), QPoint(2, 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE(lastResult(), QPoint(1, 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QTRY_COMPARE(lastResult(), QPoint(2, 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, Qt::ShiftModifier);
    QTRY_COMPARE(lastResult(), QPoint(1, 2));

    // A word that is not there says so in the box, and no box opens.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("es"));
    QTRY_VERIFY(box->showsNotFound());
    QCOMPARE(box->findChild<QWidget *>(QStringLiteral("notFound"))->isVisible(), true);
    // Not finding the word must open no message dialog.
    QVERIFY(m_dialogs.messages().isEmpty());

    // Escape closes the box, and nothing else: the page is not stopped.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(box->isHidden());
    // The page is still at /words, so Escape did not stop or leave it.
    QCOMPARE(page(1)->LocationURL(), url("/words"));
}

void TestWebEssentials::zoomWithTheKeyboard()
{
    m_main->tabClick(1);
    QWebEnginePage *engine = engineView(page(1))->page();
    QWidget *focus = focusMainWindow();
    QVERIFY(focus);
    // Traced steps: Ctrl+Plus 1.0 → 1.1; two Ctrl+Minus → 0.9; Ctrl+0 → 1.0; two Ctrl+= → 1.1 →
    // 1.25. Ctrl+= acts as Ctrl+Plus.
    QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(engine->zoomFactor(), 1.1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
    QTRY_COMPARE(engine->zoomFactor(), 0.9);
    // Status panel 3 shows the zoom as a percentage.
    QCOMPARE(m_main->StatusBar1()->panelText(3), QStringLiteral("Zoom: 90 %"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    QTRY_COMPARE(engine->zoomFactor(), 1.0);
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
    QTRY_COMPARE(engine->zoomFactor(), 1.25);

    // Kept for the page across its navigations, to another site too; the other pages keep
    // their own.
    load(1, QStringLiteral("http://localhost:%1/two").arg(m_server.serverPort()));
    QCOMPARE(engine->zoomFactor(), 1.25);
    // Page 2 has an engine from the new-window test, and its zoom must still be 1.0.
    QCOMPARE(engineView(page(2))->page()->zoomFactor(), 1.0);
    load(1, url("/one"));
    QCOMPARE(engine->zoomFactor(), 1.25);
}

void TestWebEssentials::fullScreenAndBack()
{
    m_main->tabClick(1);
    load(1, url("/fullscreen"));
    auto *web = qobject_cast<WebEngineBrowserPage *>(page(1));
    QVERIFY(web);
    QWebEngineView *view = engineView(page(1));
    QWebEnginePage *engine = view->page();
    // The window's place is recorded, so the test can check it is the same after full screen ends.
    const QRect placed = m_main->window()->geometry();
    // Runs a script and waits up to 10 s for its result; without an answer it returns the text "no
    // answer", which no comparison below accepts.
    auto runs = [engine](const QString &script) {
        QVariant result;
        bool done = false;
        engine->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            return QVariant(QStringLiteral("no answer"));
        return result;
    };

    // One pass leaves full screen with Escape, the other with the page's own exitFullscreen call.
    for (bool byEscape : {true, false}) {
        // The button takes clicks once the page has painted.
        const bool full = QTest::qWaitFor(
            [&] {
                if (web->fullScreenWindow())
                    return true;
                m_main->window()->raise();
                QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, kFullScreenButton);
                // Waits 500 ms after each click for the full-screen window before clicking again,
                // so a click that worked is not followed by another.
                return QTest::qWaitFor([&] { return web->fullScreenWindow() != nullptr; }, 500);
            },
            15000);
        QVERIFY(full);
        QWidget *window = web->fullScreenWindow();
        QVERIFY(window->isWindow());
        QTRY_VERIFY(window->isVisible());
        QVERIFY(window->windowState() & Qt::WindowFullScreen);
        // The full-screen window must cover the whole screen of the main window.
        QCOMPARE(window->geometry(), m_main->window()->screen()->geometry());
        // The same engine page moves into the full-screen window; the main window stays visible
        // behind it.
        QCOMPARE(window->findChild<QWebEngineView *>()->page(), engine);
        QVERIFY(m_main->window()->isVisible());
        QTRY_COMPARE(runs(QStringLiteral("document.fullscreenElement !== null")), QVariant(true));

        if (byEscape) {
            // Escape only reaches the full-screen window once that window holds the focus.
            QTRY_VERIFY(QApplication::focusWidget() &&
                        QApplication::focusWidget()->window() == window);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            runs(QStringLiteral("document.exitFullscreen(); true"));
        }
        QTRY_VERIFY(!web->fullScreenWindow());
        // After leaving full screen, the engine page must be back in its original view.
        QTRY_COMPARE(view->page(), engine);
        QTRY_COMPARE(runs(QStringLiteral("document.fullscreenElement === null")), QVariant(true));
        QCOMPARE(m_main->window()->geometry(), placed);
        QCOMPARE(page(1)->LocationURL(), url("/fullscreen"));
        QVERIFY(!page(1)->widget()->isHidden());
    }
}

void TestWebEssentials::killedRendererComesBackOnReload()
{
    // Page 2 gets its own engine first, so the test can check that page 1's renderer runs in a
    // separate process.
    load(2, url("/two"));
    m_main->tabClick(1);
    load(1, url("/one"));
    auto *web = qobject_cast<WebEngineBrowserPage *>(page(1));
    QWebEnginePage *engine = engineView(page(1))->page();

    for (bool byKey : {true, false}) {
        // The pid is read again on each pass, because the reload in the pass before starts a new
        // renderer.
        const qint64 pid = engine->renderProcessPid();
        QVERIFY(pid > 0);
        QVERIFY2(pid != engineView(page(2))->page()->renderProcessPid(),
                 "the two pages share a renderer");
        QSignalSpy gone(engine, &QWebEnginePage::renderProcessTerminated);
        // Kills the renderer process outright; kill returns 0 when the signal was sent.
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY(gone.wait(10000));
        QTRY_VERIFY(web->showsStoppedNotice());
        QWidget *notice = page(1)->widget()->findChild<QWidget *>(QStringLiteral("stoppedNotice"));
        QVERIFY(notice && notice->isVisible());
        // Waits until the main window is exposed before checking the notice's text.
        QVERIFY(QTest::qWaitForWindowExposed(m_main->window()));
        bool saysSo = false;
        for (QLabel *label : notice->findChildren<QLabel *>())
            saysSo |= label->text() ==
                      QStringLiteral("This page stopped. Press Reload to load it again.");
        QVERIFY(saysSo);

        // The other pages and the browser run on.
        load(2, url("/three"));
        QCOMPARE(page(2)->LocationName(), TinyHttpServer::title("/three"));

        // The spy is made before the reload is triggered, so its completion is not missed.
        QSignalSpy completed(page(1), &BrowserPage::DownloadComplete);
        if (byKey) {
            QWidget *focus = focusMainWindow();
            QVERIFY(focus);
            // F5 is sent to the main window's focused widget; the other pass uses the notice's
            // Reload button instead.
            QTest::keyClick(focus, Qt::Key_F5);
        } else {
            auto *reload = notice->findChild<QPushButton *>(QStringLiteral("reloadButton"));
            QVERIFY(reload);
            QCOMPARE(reload->accessibleName(), QStringLiteral("Reload"));
            QTest::mouseClick(reload, Qt::LeftButton);
        }
        QVERIFY(completed.wait(20000));
        QVERIFY(!web->showsStoppedNotice());
        QCOMPARE(page(1)->LocationURL(), url("/one"));
        QCOMPARE(page(1)->LocationName(), TinyHttpServer::title("/one"));
        QVERIFY(engine->renderProcessPid() > 0);
        // A working renderer with a new pid shows the reload started a fresh process.
        QVERIFY(engine->renderProcessPid() != pid);
    }
}

void TestWebEssentials::certificateErrorKeepsTheRefusal()
{
    // The test is skipped when Qt has no TLS library to serve with.
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS library to serve with");
    // A server on 127.0.0.1 whose certificate no one trusts.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(kUntrustedCertificate));
    // The key is an elliptic-curve key, matching the certificate.
    tls.setPrivateKey(QSslKey(kUntrustedKey, QSsl::Ec));
    QSslServer server;
    server.setSslConfiguration(tls);
    int handshakes = 0;
    // Counts the handshakes that start, so the test can show the engine really reached this
    // server.
    connect(&server, &QSslServer::startedEncryptionHandshake, this, [&] { ++handshakes; });
    // A minimal server: on any data it sends one fixed page and closes the connection. Its text
    // can only show if the engine accepted the certificate.
    connect(&server, &QTcpServer::pendingConnectionAvailable, this, [&server] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                const QByteArray body = "<html><head><title>Secret</title></head>"
                                        "<body>behind the refused certificate</body></html>";
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                              body);
                socket->disconnectFromHost();
            });
    });
    QVERIFY(server.listen(QHostAddress::LocalHost));

    m_dialogs.shown.clear();
    m_main->tabClick(1);
    const QString address = QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort());
    load(1, address);
    // At least one handshake shows the refusal came from the certificate, not from a failed
    // connection.
    QVERIFY(handshakes > 0);
    // The engine's refusal stays: the page's own content never shows.
    QCOMPARE(page(1)->LocationURL(), address);
    // The page title must not be the server's "Secret", since that title only comes with the
    // refused content.
    QVERIFY(page(1)->LocationName() != QStringLiteral("Secret"));
    QString text;
    engineView(page(1))->page()->toPlainText([&text](const QString &t) { text = t; });
    QTRY_VERIFY(!text.isEmpty());
    QVERIFY2(!text.contains(QStringLiteral("behind the refused certificate")), qPrintable(text));
    // No dialog at all may be shown, so the user is never asked to accept the certificate.
    QCOMPARE(m_dialogs.shown.size(), 0);
}

void TestWebEssentials::pagesComeBackWhenTheWindowIsMadeAgain()
{
    load(3, url("/short"));
    QCOMPARE(page(3)->LocationURL(), url("/short"));
    // Page 1 still has the 1.25 zoom set in zoomWithTheKeyboard; the check that it is not 1.0
    // makes sure the comparison after the remake means something.
    const double zoom = m_main->zoomFactor(1);
    QVERIFY(zoom != 1.0);
    // QPointer reads null once the old window is deleted, so comparing with it cannot touch a
    // freed object.
    QPointer<QWidget> oldWindow = m_main->window();

    // A skin chosen and confirmed makes the main window again.
    m_loadSkin->Show();
    // The macro and the literal join into one path string at compile time; setPath must accept
    // that folder.
    QVERIFY(m_loadSkin->Dir1()->setPath(QStringLiteral(ORVANA_ASSETS_DIR "/skins/Graphite")));
    // Confirming the skin makes the main window again, and the form must still be loaded
    // afterwards.
    QTest::mouseClick(m_loadSkin->Command1(), Qt::LeftButton);
    QVERIFY(m_main->isLoaded());
    QVERIFY(m_main->window() != oldWindow.data());

    // Each page must come back at the address it had: page 3 at /short, page 1 at /one, page 2 at
    // /three from the renderer test.
    QTRY_COMPARE_WITH_TIMEOUT(page(3)->LocationURL(), url("/short"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(page(1)->LocationURL(), url("/one"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(page(2)->LocationURL(), url("/three"), 20000);
    // Page 1's zoom must come back exactly as it was before the remake.
    QCOMPARE(engineView(page(1))->page()->zoomFactor(), zoom);
    // A page that never navigated in this run still has no engine.
    QVERIFY(!engineView(page(6)));
}

QTEST_MAIN(TestWebEssentials)
#include "tst_web_essentials.moc"
