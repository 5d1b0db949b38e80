#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace orvana {

/// One browser page of the main window: the operations the program calls on a page and the
/// five events it relies on.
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

signals:
    void StatusTextChange(const QString &text);
    void ProgressChange(qint32 progress, qint32 progressMax);
    void DownloadBegin();
    void DownloadComplete();
    void NavigateComplete2(const QString &address);
};

/// Makes the pages of a main window; the real one builds engine pages, tests a fake.
class BrowserPageFactory
{
public:
    virtual ~BrowserPageFactory() = default;
    /// A new page numbered @p number (1 to 6) whose widget is a child of @p parent.
    virtual BrowserPage *createPage(int number, QWidget *parent) = 0;
};

} // namespace orvana
