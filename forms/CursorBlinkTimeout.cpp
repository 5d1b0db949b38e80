#include "CursorBlinkTimeout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace orvana {

CursorBlinkTimeout::CursorBlinkTimeout(int timeoutMs, QObject *parent)
    : QObject(parent), m_flashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeoutMs);
    connect(&m_timer, &QTimer::timeout, this, &CursorBlinkTimeout::stop);
    m_timer.start();
    QCoreApplication::instance()->installEventFilter(this);
}

CursorBlinkTimeout::~CursorBlinkTimeout()
{
    if (m_stopped)
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}

void CursorBlinkTimeout::stop()
{
    if (m_stopped || m_flashTime <= 0)
        return;
    m_stopped = true;
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

bool CursorBlinkTimeout::isUserInput(const QEvent *event)
{
    switch (event->type()) {
    // Keys, clicks and the wheel count when they come from the window system, that is from
    // the user; the same events made by the program do not.
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        return event->spontaneous();
    // An input method only ever composes what the user types.
    case QEvent::InputMethod:
        return true;
    // The window system gives a window the focus when the user switches to it; the program's
    // own focus moves (a page that loaded, a window that opened) are not the user's doing and
    // must not keep the cursor blinking.
    case QEvent::FocusIn:
        return event->spontaneous();
    default:
        return false;
    }
}

bool CursorBlinkTimeout::eventFilter(QObject *watched, QEvent *event)
{
    if (isUserInput(event)) {
        if (m_stopped) {
            m_stopped = false;
            QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
        }
        m_timer.start();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvana
