#include "WebEngineBrowserPage.h"

#include "DialogService.h"
#include "FullScreenView.h"
#include "HeapTrim.h"
#include "SharedWebProfile.h"
#include "WebEngineDownloads.h"

#include <QAuthenticator>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineFindTextResult>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace orvana {

namespace {
constexpr qint32 kProgressMax = 100;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 5.0;
} // namespace

WebEngineBrowserPage::WebEngineBrowserPage(int number, QWidget *parent, const QString &dataFolder)
    : BrowserPage(parent), m_container(new QWidget(parent)), m_dataFolder(dataFolder)
{
    m_container->setObjectName(QStringLiteral("WebBrowser%1").arg(number));
    // Until it first loads, the page looks like any empty browser page: plain white, not the
    // window's skin showing through. No engine is made for that.
    QPalette blank = m_container->palette();
    blank.setColor(QPalette::Window, Qt::white);
    m_container->setPalette(blank);
    m_container->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The page lives as long as the widget the window places, and no longer.
    setParent(m_container);
}

WebEngineBrowserPage::~WebEngineBrowserPage()
{
    // The window is being torn down: its handlers must not hear the engine wind down. The
    // full-screen window hands the document back first; then the view goes, so that a print
    // still running never outlives its printer.
    blockSignals(true);
    delete m_fullScreen;
    delete m_view;
}

void WebEngineBrowserPage::setDownloads(WebEngineDownloads *downloads)
{
    m_downloads = downloads;
}

QWidget *WebEngineBrowserPage::fullScreenWindow() const
{
    return m_fullScreen;
}

bool WebEngineBrowserPage::showsStoppedNotice() const
{
    return m_stoppedNotice && !m_stoppedNotice->isHidden();
}

void WebEngineBrowserPage::createView()
{
    auto *view = new QWebEngineView(m_container);
    QWebEngineProfile *profile = SharedWebProfile::forFolder(m_dataFolder);
    if (m_downloads)
        m_downloads->watch(profile);
    auto *page = new QWebEnginePage(profile, view);
    page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    view->setPage(page);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_container->layout()->addWidget(view);
    m_view = view;
    m_page = page;
    if (m_zoomFactor != 1.0)
        page->setZoomFactor(m_zoomFactor);

    connect(page, &QWebEnginePage::loadingChanged, this, &WebEngineBrowserPage::onLoadingChanged);
    connect(page, &QWebEnginePage::loadProgress, this, &WebEngineBrowserPage::onLoadProgress);
    connect(page, &QWebEnginePage::urlChanged, this, &WebEngineBrowserPage::onUrlChanged);
    connect(page, &QWebEnginePage::linkHovered, this, &BrowserPage::StatusTextChange);
    connect(page, &QWebEnginePage::newWindowRequested, this,
            &WebEngineBrowserPage::onNewWindowRequested);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                onRendererGone(int(status));
            });
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl &url, QAuthenticator *authenticator) {
                onAuthenticationRequired(url, authenticator, QString());
            });
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            &WebEngineBrowserPage::onAuthenticationRequired);
    connect(page, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError error) {
        // No way past a certificate the engine does not trust: its error page stays.
        error.rejectCertificate();
    });
    connect(page, &QWebEnginePage::fullScreenRequested, this,
            &WebEngineBrowserPage::onFullScreenRequested);
    connect(view, &QWidget::customContextMenuRequested, this,
            &WebEngineBrowserPage::showContextMenu);
    connect(view, &QWebEngineView::printRequested, this, &WebEngineBrowserPage::print);
    connect(view, &QWebEngineView::printFinished, this, [this] {
        m_printing = false;
        releasePrinterWhenIdle();
    });
}

void WebEngineBrowserPage::Navigate(const QString &address)
{
    if (!m_view)
        createView();
    QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        url = QUrl(QStringLiteral("about:blank"));
    m_loadingUrl = url; // before the engine starts the load, a moment later
    hideStoppedNotice();
    m_page->load(url);
}

void WebEngineBrowserPage::GoBack()
{
    if (m_page && m_page->history()->canGoBack()) {
        hideStoppedNotice();
        m_page->triggerAction(QWebEnginePage::Back);
    }
}

void WebEngineBrowserPage::GoForward()
{
    if (m_page && m_page->history()->canGoForward()) {
        hideStoppedNotice();
        m_page->triggerAction(QWebEnginePage::Forward);
    }
}

void WebEngineBrowserPage::Stop()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
}

void WebEngineBrowserPage::Refresh()
{
    if (!m_page)
        return;
    // After its renderer has gone, this is what brings the document back.
    hideStoppedNotice();
    m_page->triggerAction(QWebEnginePage::Reload);
}

QString WebEngineBrowserPage::LocationURL() const
{
    return m_page ? m_page->url().toString() : QString();
}

QString WebEngineBrowserPage::loadingAddress() const
{
    return m_loadingUrl.toString();
}

QString WebEngineBrowserPage::LocationName() const
{
    return m_page ? m_page->title() : QString();
}

void WebEngineBrowserPage::findText(const QString &text, bool backward)
{
    if (!m_page) {
        // An empty page holds nothing to find.
        if (!text.isEmpty())
            QTimer::singleShot(0, this, [this, text] { emit findTextResult(text, false); });
        return;
    }
    if (text.isEmpty()) {
        // Clearing the marks ends whatever search runs.
        forgetFind();
        m_page->findText(QString());
        return;
    }
    if (m_findRunning) {
        m_findWaiting = std::make_pair(text, backward);
        return;
    }
    startFind(text, backward);
}

void WebEngineBrowserPage::startFind(const QString &text, bool backward)
{
    m_findRunning = true;
    const quint64 serial = ++m_findSerial;
    const QPointer<WebEngineBrowserPage> alive(this);
    m_page->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                     [alive, serial, text](const QWebEngineFindTextResult &result) {
                         // Only the answer to the search now running counts.
                         if (!alive || alive->m_findSerial != serial)
                             return;
                         alive->m_findRunning = false;
                         emit alive->findTextResult(text, result.numberOfMatches() > 0);
                         if (alive && alive->m_findWaiting && !alive->m_findRunning) {
                             const auto [next, back] = *alive->m_findWaiting;
                             alive->m_findWaiting.reset();
                             alive->startFind(next, back);
                         }
                     });
}

void WebEngineBrowserPage::forgetFind()
{
    ++m_findSerial;
    m_findRunning = false;
    m_findWaiting.reset();
}

void WebEngineBrowserPage::setZoomFactor(double factor)
{
    m_zoomFactor = std::clamp(factor, kMinZoom, kMaxZoom);
    if (m_page)
        m_page->setZoomFactor(m_zoomFactor);
}

void WebEngineBrowserPage::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_loadingUrl = info.url();
        hideStoppedNotice();
        forgetFind(); // a new document: what was asked of the old one has no answer
        beginDownload();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        // The engine may drop a page's zoom when another site's document replaces it.
        if (m_page && !qFuzzyCompare(m_page->zoomFactor(), m_zoomFactor))
            m_page->setZoomFactor(m_zoomFactor);
        endDownload(true);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // An error page is a document too; a load that turned into nothing is not.
        endDownload(m_committed || info.isErrorPage());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        endDownload(m_committed);
        break;
    }
    // A finished load leaves the network's and the parser's buffers freed inside the heap.
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
        heapTrim::soon();
}

void WebEngineBrowserPage::onLoadProgress(int progress)
{
    if (m_loading)
        emit ProgressChange(progress, kProgressMax);
}

void WebEngineBrowserPage::onUrlChanged()
{
    if (m_loading) {
        m_committed = true;
        return;
    }
    // Outside a load the address changes only within the document. Wait a turn, in case the
    // change is the first sign of a real load, which then announces it when it ends.
    QTimer::singleShot(0, this, &WebEngineBrowserPage::announceInDocumentNavigation);
}

void WebEngineBrowserPage::announceInDocumentNavigation()
{
    if (m_loading || !m_page)
        return;
    const QUrl url = m_page->url();
    if (url.isEmpty() || url == m_announcedUrl)
        return;
    m_announcedUrl = url;
    emit NavigateComplete2(url.toString());
}

void WebEngineBrowserPage::beginDownload()
{
    if (m_loading)
        return; // a navigation started during a load carries on that same load
    if (m_ending) {
        // Started from a handler of the previous load's last events: begin once those are out.
        m_beginAfterEnding = true;
        return;
    }
    m_loading = true;
    m_committed = false;
    emit DownloadBegin();
}

void WebEngineBrowserPage::endDownload(bool navigated)
{
    if (!m_loading)
        return;
    const QPointer<WebEngineBrowserPage> alive(this);
    m_loading = false;
    m_loadingUrl.clear();
    m_ending = true;
    if (navigated && m_page) {
        m_announcedUrl = m_page->url();
        emit NavigateComplete2(LocationURL());
        if (!alive)
            return;
    }
    emit ProgressChange(-1, kProgressMax);
    if (!alive)
        return;
    emit DownloadComplete();
    if (!alive)
        return;
    m_ending = false;
    if (m_beginAfterEnding) {
        m_beginAfterEnding = false;
        beginDownload();
    }
}

void WebEngineBrowserPage::onNewWindowRequested(QWebEngineNewWindowRequest &request)
{
    // Pop-ups that scripts open on their own are dropped; what the user asked for goes to
    // whoever holds the pages.
    if (!request.isUserInitiated())
        return;
    const QUrl url = request.requestedUrl();
    if (!url.isValid() || url.isEmpty())
        return;
    // Not from inside the engine's own call: it is still setting up the window it offered.
    QTimer::singleShot(0, this, [this, url] { emit newWindowRequested(url.toString()); });
}

void WebEngineBrowserPage::onAuthenticationRequired(const QUrl &url, QAuthenticator *authenticator,
                                                    const QString &proxyHost)
{
    QString site = proxyHost;
    if (site.isEmpty()) {
        site = url.host();
        if (url.port() != -1)
            site += QLatin1Char(':') + QString::number(url.port());
    }
    const std::optional<DialogService::SignIn> answer =
        m_dialogs ? m_dialogs->signIn(m_container->window(), site, authenticator->realm())
                  : std::nullopt;
    if (!answer) {
        // A null authenticator tells the engine to give up and show the site's refusal.
        *authenticator = QAuthenticator();
        return;
    }
    authenticator->setUser(answer->userName);
    authenticator->setPassword(answer->password);
}

void WebEngineBrowserPage::onFullScreenRequested(QWebEngineFullScreenRequest request)
{
    if (!request.toggleOn()) {
        request.accept();
        closeFullScreenView();
        return;
    }
    // Only a page that is on view, and only once.
    if (!m_view || !m_page || m_fullScreen || !m_container->isVisible()) {
        request.reject();
        return;
    }
    request.accept();
    m_fullScreen = new FullScreenView(m_view, m_page);
    connect(m_fullScreen, &FullScreenView::leaveRequested, this,
            &WebEngineBrowserPage::leaveFullScreen);
}

void WebEngineBrowserPage::leaveFullScreen()
{
    if (!m_fullScreen)
        return;
    // The window goes at once, whether or not the document still answers.
    closeFullScreenView();
    if (m_page)
        m_page->triggerAction(QWebEnginePage::ExitFullScreen);
}

void WebEngineBrowserPage::closeFullScreenView()
{
    if (!m_fullScreen)
        return;
    // Possibly from inside the window's own key handling: it goes once that has returned.
    m_fullScreen->giveBack();
    m_fullScreen->deleteLater();
    m_fullScreen = nullptr;
}

void WebEngineBrowserPage::onRendererGone(int status)
{
    // Should a renderer die mid-load without the engine ending that load, end it here.
    endDownload(m_committed);
    forgetFind();
    if (status == QWebEnginePage::NormalTerminationStatus || !m_view)
        return;
    leaveFullScreen();
    if (!m_stoppedNotice) {
        auto *notice = new QWidget(m_container);
        notice->setObjectName(QStringLiteral("stoppedNotice"));
        auto *layout = new QVBoxLayout(notice);
        layout->addStretch();
        auto *text =
            new QLabel(QStringLiteral("This page stopped. Press Reload to load it again."), notice);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        layout->addWidget(text);
        auto *reload = new QPushButton(QStringLiteral("Reload"), notice);
        reload->setObjectName(QStringLiteral("reloadButton"));
        reload->setAccessibleName(QStringLiteral("Reload"));
        connect(reload, &QPushButton::clicked, this, &WebEngineBrowserPage::Refresh);
        layout->addWidget(reload, 0, Qt::AlignHCenter);
        layout->addStretch();
        m_container->layout()->addWidget(notice);
        m_stoppedNotice = notice;
    }
    m_view->hide();
    m_stoppedNotice->show();
}

void WebEngineBrowserPage::hideStoppedNotice()
{
    if (!m_stoppedNotice || m_stoppedNotice->isHidden())
        return;
    m_stoppedNotice->hide();
    if (m_view)
        m_view->show();
}

void WebEngineBrowserPage::showContextMenu(const QPoint &position)
{
    if (!m_view || m_fullScreen)
        return;
    QMenu *menu = m_view->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction *printAction = menu->addAction(tr("Print..."));
    printAction->setObjectName(QStringLiteral("printAction"));
    connect(printAction, &QAction::triggered, this, &WebEngineBrowserPage::print);
    menu->popup(m_view->mapToGlobal(position));
}

void WebEngineBrowserPage::print()
{
    // The view prints only the document it shows, which it lends out while full screen.
    if (!m_view || m_printer || m_fullScreen)
        return;
    // The engine hands over each sheet as a picture at the printer's resolution: 300 dots per
    // inch print well, where the 1200 of "high resolution" take seconds and ~0.5 GB a sheet.
    m_printer = std::make_unique<QPrinter>();
    m_printer->setResolution(300);
    const PrintSettings settings = m_printSettings ? *m_printSettings : PrintSettings();
    m_printer->setCopyCount(std::max<int>(1, settings.Copies));
    m_printer->setPageOrientation(settings.Orientation == PrintSettings::Landscape
                                      ? QPageLayout::Landscape
                                      : QPageLayout::Portrait);
    // A file, where there is no printer, is named after the page.
    m_printer->setDocName(m_page->title());
    auto *dialog = new QPrintDialog(m_printer.get(), m_view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_printDialog = dialog;
    connect(dialog, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted || !m_view)
            return;
        m_printing = true;
        m_view->print(m_printer.get());
    });
    connect(dialog, &QObject::destroyed, this, [this] {
        // Cleared here: while it is being destroyed the guarded pointer still holds it.
        m_printDialog.clear();
        releasePrinterWhenIdle();
    });
    dialog->open();
}

void WebEngineBrowserPage::releasePrinterWhenIdle()
{
    // The dialog and the engine both hold the printer; it goes when neither needs it.
    if (!m_printDialog && !m_printing)
        m_printer.reset();
}

} // namespace orvana
