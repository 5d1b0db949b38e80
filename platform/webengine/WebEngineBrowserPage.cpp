#include "WebEngineBrowserPage.h"

#include "SharedWebProfile.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace orvana {

namespace {
constexpr qint32 kProgressMax = 100;
}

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
    // view goes first, so that a print still running never outlives its printer.
    blockSignals(true);
    delete m_view;
}

void WebEngineBrowserPage::createView()
{
    auto *view = new QWebEngineView(m_container);
    auto *page = new QWebEnginePage(SharedWebProfile::forFolder(m_dataFolder), view);
    view->setPage(page);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_container->layout()->addWidget(view);
    m_view = view;

    connect(page, &QWebEnginePage::loadingChanged, this, &WebEngineBrowserPage::onLoadingChanged);
    connect(page, &QWebEnginePage::loadProgress, this, &WebEngineBrowserPage::onLoadProgress);
    connect(page, &QWebEnginePage::urlChanged, this, &WebEngineBrowserPage::onUrlChanged);
    connect(page, &QWebEnginePage::linkHovered, this, &BrowserPage::StatusTextChange);
    connect(page, &QWebEnginePage::newWindowRequested, this,
            &WebEngineBrowserPage::onNewWindowRequested);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // Should a renderer die mid-load without the engine ending that load, end it here.
        endDownload(m_committed);
    });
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
    m_view->load(url);
}

void WebEngineBrowserPage::GoBack()
{
    if (m_view && m_view->history()->canGoBack())
        m_view->back();
}

void WebEngineBrowserPage::GoForward()
{
    if (m_view && m_view->history()->canGoForward())
        m_view->forward();
}

void WebEngineBrowserPage::Stop()
{
    if (m_view)
        m_view->stop();
}

void WebEngineBrowserPage::Refresh()
{
    if (m_view)
        m_view->reload();
}

QString WebEngineBrowserPage::LocationURL() const
{
    return m_view ? m_view->url().toString() : QString();
}

QString WebEngineBrowserPage::loadingAddress() const
{
    return m_loadingUrl.toString();
}

QString WebEngineBrowserPage::LocationName() const
{
    return m_view ? m_view->title() : QString();
}

void WebEngineBrowserPage::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_loadingUrl = info.url();
        beginDownload();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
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
    if (m_loading || !m_view)
        return;
    const QUrl url = m_view->url();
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
    if (navigated && m_view) {
        m_announcedUrl = m_view->url();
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
    // There are no other windows: a link meant for a new one opens here, as long as the user
    // asked for it. Pop-ups that scripts open on their own are dropped.
    if (!request.isUserInitiated())
        return;
    const QUrl url = request.requestedUrl();
    if (!url.isValid())
        return;
    // Not from inside the engine's own call: it is still setting up the window it offered.
    QTimer::singleShot(0, this, [this, url] {
        if (m_view)
            m_view->load(url);
    });
}

void WebEngineBrowserPage::showContextMenu(const QPoint &position)
{
    if (!m_view)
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
    if (!m_view || m_printer)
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
    m_printer->setDocName(m_view->title());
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
