#pragma once

#include "BrowserPage.h"
#include "PrintSettings.h"

#include <QPointer>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

class QAuthenticator;
class QPrintDialog;
class QPrinter;
class QWebEngineFullScreenRequest;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEnginePage;
class QWebEngineView;

namespace orvana {

class DialogService;
class FullScreenView;
class WebEngineDownloads;

/// A browser page rendered by Qt WebEngine.
///
/// widget() is a plain container, a child of the parent given, made at once. The engine view
/// (and with it a renderer process, ~200 MB) is only made inside it on the first Navigate;
/// until then the page is empty: LocationURL and LocationName are empty and GoBack,
/// GoForward, Stop and Refresh do nothing. The view fills the container and follows its size.
/// The page object is a child of its container and dies with it, the view first.
///
/// Addresses are read the way a desktop browser's address box reads them
/// (QUrl::fromUserInput): "example.com" opens over http, "127.0.0.1:8080/x" works, and an
/// empty text, or one that makes no address at all, opens the blank page "about:blank".
///
/// Events, all on the UI thread:
/// - StatusTextChange: the address of the link under the pointer, "" when it leaves.
/// - One engine load gives DownloadBegin, ProgressChange(0..100, 100) while it runs, then
///   NavigateComplete2, ProgressChange(-1, 100) and DownloadComplete. A load that failed
///   (the engine shows its error page) ends the same way. A load stopped before anything
///   arrived ends with ProgressChange(-1, 100) and DownloadComplete but no NavigateComplete2.
///   A new navigation started while one is running merges into the running load, so every
///   DownloadBegin is followed by exactly one DownloadComplete.
/// - NavigateComplete2 comes once per load, when the load finishes, with LocationURL already
///   the new address (reloads included). A navigation within the document (an anchor,
///   history.pushState, back and forward between such entries) loads nothing: it raises
///   NavigateComplete2 alone, once, with the new address.
///
/// Requests for a new window (target="_blank", window.open, a middle click) that the user
/// started are passed on as newWindowRequested(); others (pop-ups that scripts open on their
/// own) are dropped.
///
/// A site or proxy that asks for a user name and password gets them from the sign-in box of
/// the dialog service given to the page; Cancel, or no service, leaves the site's refusal.
/// A certificate the engine does not trust is refused: the engine's error page stays, with
/// no way past it.
///
/// A document's own request for full screen (a video's full-screen button) shows the page
/// alone on a full-screen window of its own above everything; Escape or the document's own
/// exit closes that window and the page is back in its place. The main window is never
/// touched.
///
/// Should the page's renderer process end (a crash, a kill), the page shows a notice in its
/// place ("This page stopped. Press Reload to load it again.") with a Reload button; Refresh
/// (or any navigation) loads the document again in a new renderer. Other pages run on.
///
/// The engine's context menu gains a "Print..." command that opens the print dialog and
/// prints the page; a page's own window.print() does the same. The dialog opens with the
/// copies and orientation of the print settings given to the page, which the user may still
/// change there.
class WebEngineBrowserPage : public BrowserPage
{
    Q_OBJECT
public:
    /// A page numbered @p number whose container is a child of @p parent; its engine profile
    /// is SharedWebProfile::forFolder(@p dataFolder), made when first needed.
    WebEngineBrowserPage(int number, QWidget *parent, const QString &dataFolder = QString());
    ~WebEngineBrowserPage() override;

    QWidget *widget() override { return m_container; }
    void Navigate(const QString &address) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;
    void Refresh() override;
    QString LocationURL() const override;
    QString LocationName() const override;
    QString loadingAddress() const override;
    void findText(const QString &text, bool backward) override;
    void setZoomFactor(double factor) override;

    /// Opens the print dialog for the current document and prints it when confirmed; does
    /// nothing before the first navigation or while a print of this page is under way.
    void print();

    /// The settings each print starts from, read when the dialog opens; nullptr (the
    /// default) means one copy in portrait. Not owned; it must outlive the page.
    void setPrintSettings(const PrintSettings *settings) { m_printSettings = settings; }

    /// The service that asks for sign-ins; nullptr (the default) refuses every sign-in. Not
    /// owned; it must outlive the page.
    void setDialogs(DialogService *dialogs) { m_dialogs = dialogs; }
    /// Where the files the page's documents send are saved and reported; nullptr (the
    /// default), or once it is gone, leaves them to the engine, which saves nothing. Not
    /// owned.
    void setDownloads(WebEngineDownloads *downloads);

    /// The window the page is shown on while a document has it full screen, else nullptr.
    QWidget *fullScreenWindow() const;
    /// True while the page shows its notice that the renderer has gone.
    bool showsStoppedNotice() const;

private:
    void createView();
    void onAuthenticationRequired(const QUrl &url, QAuthenticator *authenticator,
                                  const QString &proxyHost);
    void onFullScreenRequested(QWebEngineFullScreenRequest request);
    void onRendererGone(int status);
    void hideStoppedNotice();
    void leaveFullScreen();
    void closeFullScreenView();
    void startFind(const QString &text, bool backward);
    void forgetFind();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onLoadProgress(int progress);
    void onUrlChanged();
    void announceInDocumentNavigation();
    void beginDownload();
    void endDownload(bool navigated);
    void onNewWindowRequested(QWebEngineNewWindowRequest &request);
    void showContextMenu(const QPoint &position);
    void releasePrinterWhenIdle();

    QWidget *m_container;
    QPointer<QWebEngineView> m_view;
    // The document; it stays the same while it is shown on the full-screen window's view.
    QPointer<QWebEnginePage> m_page;
    QPointer<FullScreenView> m_fullScreen;
    QPointer<QWidget> m_stoppedNotice;
    QString m_dataFolder;
    double m_zoomFactor = 1.0;
    // One search at a time: the engine may never answer one that another overtook.
    bool m_findRunning = false;
    quint64 m_findSerial = 0; // names the search running; older answers are dropped
    std::optional<std::pair<QString, bool>> m_findWaiting; // the newest search asked meanwhile
    DialogService *m_dialogs = nullptr;
    QPointer<WebEngineDownloads> m_downloads;

    bool m_loading = false;          // between DownloadBegin and DownloadComplete
    bool m_committed = false;        // the running load has reached a new address
    bool m_ending = false;           // DownloadComplete and what precedes it are under way
    bool m_beginAfterEnding = false; // a load started from a handler of the ending events
    QUrl m_announcedUrl;             // the address of the last NavigateComplete2
    QUrl m_loadingUrl;               // what Navigate asked for or the running load loads

    std::unique_ptr<QPrinter> m_printer; // alive from the dialog until the print has finished
    QPointer<QPrintDialog> m_printDialog;
    bool m_printing = false;
    const PrintSettings *m_printSettings = nullptr;
};

} // namespace orvana
