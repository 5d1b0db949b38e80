#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace orvana {

/// One browser page of the main window: the operations the program calls on a page and the
/// events it relies on.
///
/// A page is owned by the widget tree of the window it lives in (its widget() is a child of
/// the parent given to the factory). Every operation returns at once; loading happens later
/// and is reported through the events, which are emitted on the UI thread.
///
/// Event order for one successful load: DownloadBegin, ProgressChange (0 .. max),
/// NavigateComplete2 (LocationURL already holds the new address), ProgressChange(-1, max)
/// once the load has finished, DownloadComplete. A failed load still ends with
/// DownloadComplete; the engine shows its own error page.
class BrowserPage : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~BrowserPage() override = default;

    /// The widget to place and size in the window (Visible, Width, Height act on it).
    virtual QWidget *widget() = 0;

    /// Starts loading @p address exactly as given (no scheme added, nothing trimmed); the
    /// page interprets it as a desktop browser's address box would.
    virtual void Navigate(const QString &address) = 0;
    /// Moves within this page's own history; a refusal at either end is ignored.
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;

    /// The current document's address; empty before the first load.
    virtual QString LocationURL() const = 0;
    /// The address the page is loading: from Navigate() (or a link followed in the page)
    /// until that load ends. Empty while no load runs.
    virtual QString loadingAddress() const = 0;
    /// The current document's title.
    virtual QString LocationName() const = 0;

    /// Looks for @p text in the current document, case-insensitively, from the current match
    /// on (backwards when @p backward) and round the end; the matches are marked and the one
    /// found is scrolled into view. Answered once by findTextResult(). An empty text clears
    /// the marks.
    virtual void findText(const QString &text, bool backward) = 0;
    /// Shows this page's documents, from now on, at @p factor of their size (1.0 = 100 %,
    /// 0.25 to 5.0); the page keeps it across its own navigations.
    virtual void setZoomFactor(double factor) = 0;

signals:
    void StatusTextChange(const QString &text);
    void ProgressChange(qint32 progress, qint32 progressMax);
    void DownloadBegin();
    void DownloadComplete();
    void NavigateComplete2(const QString &address);

    /// The document asked for a new window for @p address (a link with target="_blank",
    /// window.open, a middle click on a link). The page opens nothing itself: whoever holds
    /// the pages chooses one for it.
    void newWindowRequested(const QString &address);
    /// The answer to findText(@p text): whether it occurs in the document.
    void findTextResult(const QString &text, bool found);
};

class FileDownloads;

/// Makes the pages of a main window; the real one builds engine pages, tests a fake.
class BrowserPageFactory
{
public:
    virtual ~BrowserPageFactory() = default;
    /// A new page numbered @p number (1 to 6) whose widget is a child of @p parent.
    virtual BrowserPage *createPage(int number, QWidget *parent) = 0;
    /// The files the pages' documents send to be saved rather than shown, for the whole run
    /// (they outlive the pages that started them); nullptr where nothing is saved.
    virtual FileDownloads *downloads() { return nullptr; }
};

} // namespace orvana
