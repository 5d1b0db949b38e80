#include "ClickableLabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>

namespace orvana {

ClickableLabel::ClickableLabel(QWidget *parent) : QLabel(parent) {}

ClickableLabel::ClickableLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    emit mousePressed(event->button(), event->position().toPoint());
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    if (wasPressed && inside)
        emit clicked();
}

} // namespace orvana

namespace orvana {

void ClickableLabel::dragEnterEvent(QDragEnterEvent *event)
{
    // Any data is welcome: what it holds is decided when it is dropped.
    event->acceptProposedAction();
}

void ClickableLabel::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void ClickableLabel::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    emit dropped(event->mimeData());
}

} // namespace orvana
