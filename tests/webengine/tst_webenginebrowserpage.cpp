// The engine page against a small HTTP server on 127.0.0.1: what it loads, the events it
// raises and their order, history, link hovering, printing and the shared profile.
#include "LocalHttpServer.h"
#include "PdfPages.h"
#include "SharedWebProfile.h"
#include "WebEngineBrowserPage.h"
#include "WebEngineBrowserPageFactory.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace orvana;
using namespace orvana::test;

namespace {

/// The five events of one page as text, in the order they came. Progress values from 0 to
/// 100 of 100 are shown as "Progress" once per run of them, as their number depends on the
/// engine.
class EventLog : public QObject
{
public:
    explicit EventLog(BrowserPage *page) : QObject(page), m_page(page)
    {
        connect(page, &BrowserPage::DownloadBegin, this, [this] { add("DownloadBegin"); });
        connect(page, &BrowserPage::DownloadComplete, this, [this] { add("DownloadComplete"); });
        connect(page, &BrowserPage::ProgressChange, this, [this](qint32 progress, qint32 max) {
            const bool running = progress >= 0 && progress <= max && max == 100;
            if (running && !events.isEmpty() && events.last() == "Progress")
                return;
            add(running ? QStringLiteral("Progress")
                        : QStringLiteral("ProgressChange %1 %2").arg(progress).arg(max));
        });
        connect(page, &BrowserPage::NavigateComplete2, this, [this](const QString &address) {
            // The address must already be the page's own when the event arrives.
            add("NavigateComplete2 " + address +
                (address == m_page->LocationURL() ? ""
                                                  : " but LocationURL " + m_page->LocationURL()));
        });
        connect(page, &BrowserPage::StatusTextChange, this,
                [this](const QString &text) { statusTexts << text; });
    }

    void add(const QString &event) { events << event; }
    void clear()
    {
        events.clear();
        statusTexts.clear();
    }

    QStringList events;
    QStringList statusTexts;

private:
    BrowserPage *m_page;
};

QStringList completeLoad(const QString &address)
{
    return {"DownloadBegin", "Progress", "NavigateComplete2 " + address, "ProgressChange -1 100",
            "DownloadComplete"};
}

QWebEngineView *engineView(BrowserPage *page)
{
    return page->widget()->findChild<QWebEngineView *>();
}

} // namespace

class TestWebEngineBrowserPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void pageNotAskedToNavigateHasNoEngine();
    void loadRaisesEventsInOrder();
    void backAndForwardMoveThroughHistory();
    void hoveringLinkReportsItsAddress();
    void newWindowLinkIsPassedOn();
    void addressTextIsReadLikeAddressBox_data();
    void addressTextIsReadLikeAddressBox();
    void loadThatDoesNotSucceedStillCompletes_data();
    void loadThatDoesNotSucceedStillCompletes();
    void contextMenuPrintsPage_data();
    void contextMenuPrintsPage();
    void pagesShareOnePersistentProfile();

private:
    QString pagesFolder() const { return m_dataFolder.filePath("pages"); }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    /// Navigates the main page and waits until its load has completed.
    void load(const QString &address);
    /// Moves the pointer to @p position of the main page until the page's status text is
    /// @p statusText (a link's address, or "" off the links). The engine drops input that
    /// comes before a new document's first paint, so this is also how a check knows the page
    /// takes clicks. Brings the window to the top, as other tests may share the display.
    bool hoverUntilStatus(const QPoint &position, const QString &statusText);

    QTemporaryDir m_dataFolder;
    TinyHttpServer m_server;
    std::unique_ptr<QWidget> m_window;
    BrowserPage *m_page = nullptr; // the page most checks drive, shown in the window
    BrowserPage *m_hiddenPage = nullptr;
    EventLog *m_log = nullptr;
    PrintSettings m_printSettings; // what the main page prints with
};

void TestWebEngineBrowserPage::initTestCase()
{
    QVERIFY(m_dataFolder.isValid());
    // The engine writes a little into the standard folders on its own; keep it out of HOME.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataFolder.filePath("xdg-data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dataFolder.filePath("xdg-cache")));
    QVERIFY(m_server.listen(QHostAddress::LocalHost));

    WebEngineBrowserPageFactory factory(pagesFolder());
    factory.setPrintSettings(&m_printSettings);
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_page = factory.createPage(1, m_window.get());
    m_page->widget()->setGeometry(0, 0, 800, 600);
    m_hiddenPage = factory.createPage(2, m_window.get());
    m_hiddenPage->widget()->setGeometry(0, 0, 640, 480);
    m_hiddenPage->widget()->hide();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_log = new EventLog(m_page);
}

void TestWebEngineBrowserPage::cleanupTestCase()
{
    m_window.reset(); // the pages go before the application and its profile
}

void TestWebEngineBrowserPage::load(const QString &address)
{
    QSignalSpy completed(m_page, &BrowserPage::DownloadComplete);
    m_page->Navigate(address);
    QVERIFY(completed.wait(15000));
}

bool TestWebEngineBrowserPage::hoverUntilStatus(const QPoint &position, const QString &statusText)
{
    QWidget *surface = engineView(m_page)->focusProxy();
    int step = 0;
    return QTest::qWaitFor(
        [&] {
            if (!m_log->statusTexts.isEmpty() && m_log->statusTexts.last() == statusText)
                return true;
            // A window that another test's window covers paints no frames, and the engine
            // hands pointer moves to the page only with a frame.
            m_window->raise();
            QTest::mouseMove(surface, position + QPoint(++step % 2, 0));
            return false;
        },
        10000);
}

void TestWebEngineBrowserPage::pageNotAskedToNavigateHasNoEngine()
{
    BrowserPage *page = m_hiddenPage;
    QCOMPARE(page->widget()->parentWidget(), m_window.get());
    QCOMPARE(page->widget()->objectName(), QStringLiteral("WebBrowser2"));

    // History commands on an empty page do nothing, and make no engine either.
    page->GoBack();
    page->GoForward();
    page->Stop();
    page->Refresh();
    QVERIFY(!engineView(page));
    QCOMPARE(page->LocationURL(), QString());
    QCOMPARE(page->LocationName(), QString());
    QCOMPARE(page->loadingAddress(), QString());
    QVERIFY(page->widget()->isHidden());
    QCOMPARE(page->widget()->size(), QSize(640, 480));
    // It looks like an empty browser page, whatever the window behind it shows.
    const QImage empty = page->widget()->grab().toImage();
    QCOMPARE(empty.pixelColor(10, 10), QColor(Qt::white));
    QCOMPARE(empty.pixelColor(600, 400), QColor(Qt::white));
    QVERIFY(!engineView(page));

    // A hidden page loads all the same, into a view that fills it. While it loads, the page
    // tells what it loads (what a quit in the middle keeps); afterwards nothing.
    QSignalSpy completed(page, &BrowserPage::DownloadComplete);
    QString loadingAtBegin;
    const QMetaObject::Connection begin = connect(page, &BrowserPage::DownloadBegin, this,
                                                  [&] { loadingAtBegin = page->loadingAddress(); });
    page->Navigate(url("/three"));
    QCOMPARE(page->loadingAddress(), url("/three"));
    QVERIFY(completed.wait(15000));
    disconnect(begin);
    QCOMPARE(loadingAtBegin, url("/three"));
    QCOMPARE(page->loadingAddress(), QString());
    QCOMPARE(page->LocationURL(), url("/three"));
    QCOMPARE(page->LocationName(), TinyHttpServer::title("/three"));
    QVERIFY(page->widget()->isHidden());
    QWebEngineView *view = engineView(page);
    QVERIFY(view);
    QCOMPARE(page->widget()->size(), QSize(640, 480));
    page->widget()->show();
    QTRY_COMPARE(view->geometry(), page->widget()->rect());
    page->widget()->resize(500, 300);
    QTRY_COMPARE(view->geometry(), QRect(0, 0, 500, 300));
    page->widget()->hide();
}

void TestWebEngineBrowserPage::loadRaisesEventsInOrder()
{
    m_log->clear();
    load(url("/one"));
    QCOMPARE(m_log->events, completeLoad(url("/one")));
    QCOMPARE(m_page->LocationURL(), url("/one"));
    QCOMPARE(m_page->LocationName(), TinyHttpServer::title("/one"));
    QWebEngineView *view = engineView(m_page);
    QVERIFY(view);
    QTRY_COMPARE(view->geometry(), m_page->widget()->rect());

    // A reload is a load of its own and says so.
    m_log->clear();
    QSignalSpy completed(m_page, &BrowserPage::DownloadComplete);
    m_page->Refresh();
    QVERIFY(completed.wait(15000));
    QCOMPARE(m_log->events, completeLoad(url("/one")));
}

void TestWebEngineBrowserPage::backAndForwardMoveThroughHistory()
{
    load(url("/one"));
    load(url("/two"));
    QSignalSpy navigated(m_page, &BrowserPage::NavigateComplete2);

    m_log->clear();
    m_page->GoBack();
    QTRY_COMPARE(m_log->events, completeLoad(url("/one")));
    QCOMPARE(m_page->LocationName(), TinyHttpServer::title("/one"));

    m_log->clear();
    m_page->GoForward();
    QTRY_COMPARE(m_log->events, completeLoad(url("/two")));

    // At the end of the history the command is refused, silently.
    m_log->clear();
    m_page->GoForward();
    QTest::qWait(200);
    QCOMPARE(m_log->events, QStringList());
    QCOMPARE(m_page->LocationURL(), url("/two"));

    // Within the document nothing loads; the navigation is still reported, once.
    QVERIFY(hoverUntilStatus(kAnchorLink, url("/two#end")));
    QTest::mouseClick(engineView(m_page)->focusProxy(), Qt::LeftButton, {}, kAnchorLink);
    QTRY_COMPARE(m_log->events, QStringList{"NavigateComplete2 " + url("/two#end")});
    m_log->clear();
    m_page->GoBack();
    QTRY_COMPARE(m_log->events, QStringList{"NavigateComplete2 " + url("/two")});
}

void TestWebEngineBrowserPage::hoveringLinkReportsItsAddress()
{
    load(url("/one"));
    m_log->clear();
    QVERIFY(hoverUntilStatus(kNextLink, url("/two")));

    // Leaving the link clears the text.
    QVERIFY(hoverUntilStatus(QPoint(600, 500), QString()));
}

void TestWebEngineBrowserPage::newWindowLinkIsPassedOn()
{
    // The page opens nothing itself: whoever holds it chooses where the new window goes.
    load(url("/one"));
    QVERIFY(hoverUntilStatus(kBlankLink, url("/three")));
    m_log->clear();
    QSignalSpy asked(m_page, &BrowserPage::newWindowRequested);
    QTest::mouseClick(engineView(m_page)->focusProxy(), Qt::LeftButton, {}, kBlankLink);
    QVERIFY(asked.wait(10000));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().first().toString(), url("/three"));
    QCOMPARE(m_page->LocationURL(), url("/one"));
    QCOMPARE(m_log->events, QStringList());

    // A script that opens a window on its own, with no click, is dropped: the next request
    // passed on is the user's next click.
    QVariant done;
    engineView(m_page)->page()->runJavaScript(QStringLiteral("window.open('/two'); 1"),
                                              [&done](const QVariant &v) { done = v; });
    QTRY_VERIFY(done.isValid());
    QTest::mouseClick(engineView(m_page)->focusProxy(), Qt::LeftButton, {}, kBlankLink);
    QTRY_COMPARE(asked.size(), 2);
    QCOMPARE(asked.last().first().toString(), url("/three"));
}

void TestWebEngineBrowserPage::addressTextIsReadLikeAddressBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString port = QString::number(m_server.serverPort());
    QTest::newRow("full address") << url("/two") << url("/two");
    QTest::newRow("host and port without scheme") << "127.0.0.1:" + port + "/one" << url("/one");
    QTest::newRow("empty text opens a blank page") << ""
                                                   << "about:blank";
    QTest::newRow("text that is no address") << "%%%"
                                             << "about:blank";
}

void TestWebEngineBrowserPage::addressTextIsReadLikeAddressBox()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    m_log->clear();
    load(text);
    QCOMPARE(m_page->LocationURL(), expected);
    QCOMPARE(m_log->events, completeLoad(expected));
}

void TestWebEngineBrowserPage::loadThatDoesNotSucceedStillCompletes_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("stopped before any answer") << false;
    // A refused connection shows the engine's error page, a document at that address.
    QTest::newRow("refused connection") << true;
}

void TestWebEngineBrowserPage::loadThatDoesNotSucceedStillCompletes()
{
    QFETCH(bool, refused);
    QString address = url("/slow");
    if (refused) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    }
    load(url("/one"));
    m_log->clear();
    QSignalSpy begun(m_page, &BrowserPage::DownloadBegin);
    QSignalSpy completed(m_page, &BrowserPage::DownloadComplete);
    m_page->Navigate(address);
    QVERIFY(begun.count() == 1 || begun.wait(15000));
    if (!refused) {
        QTest::qWait(300); // the request is on its way to a server that never answers
        m_page->Stop();
    }
    QVERIFY(completed.count() == 1 || completed.wait(15000));
    const QStringList stopped{"DownloadBegin", "Progress", "ProgressChange -1 100",
                              "DownloadComplete"};
    QCOMPARE(m_log->events, refused ? completeLoad(address) : stopped);
    QCOMPARE(m_page->LocationURL(), refused ? address : url("/one"));
}

void TestWebEngineBrowserPage::contextMenuPrintsPage_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("orientation");
    QTest::newRow("one copy in portrait") << 1 << int(PrintSettings::Portrait);
    QTest::newRow("two copies in landscape") << 2 << int(PrintSettings::Landscape);
}

void TestWebEngineBrowserPage::contextMenuPrintsPage()
{
    QFETCH(int, copies);
    QFETCH(int, orientation);
    m_printSettings.Copies = qint16(copies);
    m_printSettings.Orientation = qint16(orientation);
    load(url("/short"));
    QVERIFY(hoverUntilStatus(kNextLink, url("/two")));
    QWebEngineView *view = engineView(m_page);
    QTest::mouseClick(view->focusProxy(), Qt::RightButton, {}, QPoint(600, 500));
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = view->findChild<QMenu *>()) && menu->isVisible());
    QAction *print = menu->findChild<QAction *>(QStringLiteral("printAction"));
    QVERIFY(print);
    QCOMPARE(print->text(), QStringLiteral("Print..."));
    QVERIFY(menu->actions().contains(print));

    // The command asks where to print, with the copies given, then prints the page there.
    print->trigger();
    menu->close();
    QPrintDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = view->findChild<QPrintDialog *>()) && dialog->isVisible());
    auto *copiesBox = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
    QVERIFY(copiesBox);
    QCOMPARE(copiesBox->value(), copies);
    const QString pdf = m_dataFolder.filePath(QStringLiteral("printed-%1.pdf").arg(copies));
    // With no printer installed the dialog prints to the file named in its own field.
    auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    QVERIFY(fileName);
    fileName->setText(pdf);
    QSignalSpy printed(view, &QWebEngineView::printFinished);
    dialog->accept();
    QVERIFY(printed.wait(15000));
    QCOMPARE(printed.first().first().toBool(), true);

    // The page fits on one sheet: one sheet a copy, each the way round asked for.
    const QList<QSizeF> sheets = pdfPageSizes(pdf);
    QCOMPARE(sheets.size(), copies);
    for (const QSizeF &sheet : sheets) {
        QVERIFY2(sheet.width() > 500 && sheet.height() > 500,
                 qPrintable(QString("%1 x %2").arg(sheet.width()).arg(sheet.height())));
        QCOMPARE(sheet.width() > sheet.height(), orientation == PrintSettings::Landscape);
    }
}

void TestWebEngineBrowserPage::pagesShareOnePersistentProfile()
{
    QWebEngineProfile *profile = engineView(m_page)->page()->profile();
    QCOMPARE(engineView(m_hiddenPage)->page()->profile(), profile);
    QCOMPARE(SharedWebProfile::forFolder(pagesFolder()), profile);
    QVERIFY(!profile->isOffTheRecord());
    QCOMPARE(profile->storageName(), QStringLiteral("Orvana"));
    QCOMPARE(profile->persistentStoragePath(), pagesFolder() + "/WebEngine");
    QCOMPARE(profile->cachePath(), pagesFolder() + "/WebEngineCache");
    QCOMPARE(profile->persistentCookiesPolicy(), QWebEngineProfile::AllowPersistentCookies);

    // Pages made by another factory for the same folder join the same profile.
    WebEngineBrowserPageFactory other(pagesFolder());
    QWidget host;
    BrowserPage *page = other.createPage(6, &host);
    page->Navigate(QString());
    QCOMPARE(engineView(page)->page()->profile(), profile);

    QCOMPARE(SharedWebProfile::defaultDataFolder().section('/', -1), QStringLiteral("Orvana"));
}

QTEST_MAIN(TestWebEngineBrowserPage)
#include "tst_webenginebrowserpage.moc"
