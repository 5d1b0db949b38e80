/*
 * A picture element for skinned windows: it paints its pixmap at the top-left over an optional
 * background and, once made clickable, behaves as a button. Enter, leave, press and release keep
 * hover and pressed state, repaint only when clickable, and emit clicked when a press ends inside
 * the box.
 */
#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvana {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
    // Emitted once update() has only scheduled the repaint: listeners already read the new
    // picture(), but the screen still shows the old one.
    emit pictureChanged();
}

void PictureBox::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    update();
}

void PictureBox::setClickable(bool clickable)
{
    m_clickable = clickable;
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void PictureBox::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    if (m_clickable)
        update();
    QWidget::enterEvent(event);
}

void PictureBox::leaveEvent(QEvent *event)
{
    m_hovered = false;
    if (m_clickable)
        update();
    QWidget::leaveEvent(event);
}

QSize PictureBox::sizeHint() const
{
    // deviceIndependentSize divides by the pixmap's device pixel ratio, so a 200×100 pixmap at
    // ratio 2 hints 100×50.
    return m_picture.isNull() ? QWidget::sizeHint() : m_picture.deviceIndependentSize().toSize();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_background.isValid())
        painter.fillRect(event->rect(), m_background);
    // Held down, the picture sinks by a pixel and darkens; under the pointer it lightens.
    const bool held = m_clickable && m_pressed;
    if (!m_picture.isNull())
        painter.drawPixmap(held ? 1 : 0, held ? 1 : 0, m_picture);
    if (held)
        painter.fillRect(rect(), QColor(0, 0, 0, 60));
    else if (m_clickable && m_hovered)
        painter.fillRect(rect(), QColor(255, 255, 255, 50));
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // Pressed is recorded and mousePressed emitted even when not clickable; only then is the press
    // also left to QWidget's default handling.
    m_pressed = true;
    if (m_clickable)
        update();
    emit mousePressed(event->button(), event->position().toPoint());
    if (!m_clickable)
        QWidget::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (m_clickable)
        update();
    // wasPressed is read before the reset, so a press dragged out of the box and released outside
    // it gives no click.
    if (m_clickable && wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
    if (!m_clickable)
        QWidget::mouseReleaseEvent(event);
}

} // namespace orvana
