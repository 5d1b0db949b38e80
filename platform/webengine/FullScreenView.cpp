#include "FullScreenView.h"

#include <QAction>
#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace orvana {

FullScreenView::FullScreenView(QWebEngineView *home, QWebEnginePage *page)
    : QWidget(nullptr), m_view(new QWebEngineView(this)), m_home(home), m_page(page)
{
    setObjectName(QStringLiteral("fullScreenView"));
    setWindowTitle(page->title());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The page may want Escape for itself, but here it always means "leave".
    auto *leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    leave->setShortcutContext(Qt::WindowShortcut);
    connect(leave, &QAction::triggered, this, &FullScreenView::leaveRequested);
    addAction(leave);

    m_view->setPage(page);
    const QScreen *screen = home->screen();
    if (screen)
        setGeometry(screen->geometry());
    showFullScreen();
    activateWindow();
    m_view->setFocus(Qt::OtherFocusReason);
}

FullScreenView::~FullScreenView()
{
    giveBack();
}

void FullScreenView::giveBack()
{
    // The page goes back where it came from, with its document as it is now.
    if (m_home && m_page)
        m_home->setPage(m_page);
    m_page = nullptr;
    hide();
}

void FullScreenView::closeEvent(QCloseEvent *event)
{
    // Closing the window is a way out of full screen; the page's owner destroys it.
    event->ignore();
    emit leaveRequested();
}

} // namespace orvana
