#pragma once

#include <QPointer>
#include <QWidget>

class QWebEnginePage;
class QWebEngineView;

namespace orvana {

/// A window of its own, full screen on the screen where the page was, that shows one engine
/// page while its document has asked for full screen.
///
/// Made, it takes the page from its home view and shows itself; destroyed, it hands the page
/// back to that view. Escape, or closing the window, raises leaveRequested(), which the page's
/// owner answers by destroying this window. The page's owner owns it.
class FullScreenView : public QWidget
{
    Q_OBJECT
public:
    FullScreenView(QWebEngineView *home, QWebEnginePage *page);
    ~FullScreenView() override;

    QWebEngineView *view() const { return m_view; }
    /// Hands the page back to its home view now and hides the window; the destructor does
    /// it when it has not been done.
    void giveBack();

signals:
    void leaveRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWebEngineView *m_view;
    QPointer<QWebEngineView> m_home;
    QPointer<QWebEnginePage> m_page;
};

} // namespace orvana
