#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvana {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    update();
}

QSize PictureBox::sizeHint() const
{
    return m_picture.isNull() ? QWidget::sizeHint() : m_picture.deviceIndependentSize().toSize();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_background.isValid())
        painter.fillRect(event->rect(), m_background);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    emit mousePressed(event->button(), event->position().toPoint());
    if (!m_clickable)
        QWidget::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (m_clickable && wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
    if (!m_clickable)
        QWidget::mouseReleaseEvent(event);
}

} // namespace orvana
