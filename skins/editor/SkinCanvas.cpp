#include "SkinCanvas.h"

#include "Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvana {
namespace {

// Far enough outside any canvas to be clipped anyway, near enough that a line to it stays
// cheap; a position beyond it (a test's or a stray event's) is pulled in to it.
constexpr double kFarPixels = 20000.0;

QPointF twipsOf(const QPointF &pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace

SkinCanvas::SkinCanvas(const QSize &pixels, const QColor &background, QWidget *parent)
    : QWidget(parent), m_picture(pixels, QImage::Format_RGB32), m_background(background.rgb())
{
    m_picture.fill(m_background);
    setFixedSize(pixels);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::UpArrowCursor);
}

QPoint SkinCanvas::pixelOf(QPointF twips)
{
    auto one = [](double t) {
        if (!std::isfinite(t))
            return 0;
        const double px = std::floor(t / kTwipsPerPixel);
        return static_cast<int>(std::clamp(px, -kFarPixels, kFarPixels));
    };
    return QPoint(one(twips.x()), one(twips.y()));
}

void SkinCanvas::setBackgroundColour(const QColor &colour)
{
    if (!colour.isValid())
        return;
    m_background = QColor(colour.rgb());
    clear();
}

void SkinCanvas::clear()
{
    m_picture.fill(m_background);
    m_touched = true;
    update();
}

void SkinCanvas::plot(int x, int y, QRgb colour)
{
    if (x >= 0 && y >= 0 && x < m_picture.width() && y < m_picture.height())
        m_picture.setPixel(x, y, colour);
}

void SkinCanvas::drawLine(QPointF from, QPointF to, const QColor &colour)
{
    // Own Bresenham rather than QPainter: both end pixels are always set, so successive
    // strokes join, and the pixels are the same on every paint engine.
    const QPoint a = pixelOf(from);
    const QPoint b = pixelOf(to);
    const QRgb rgb = colour.rgb();
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), sx = x < b.x() ? 1 : -1;
    const int dy = -std::abs(b.y() - y), sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x, y, rgb);
        if (x == b.x() && y == b.y())
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    m_touched = true;
    update();
}

void SkinCanvas::drawEllipse(QPointF a, QPointF b, const QColor &colour)
{
    const QRect box = QRect(pixelOf(a), pixelOf(b)).normalized();
    if (box.width() <= 1 || box.height() <= 1) {
        // No room for a curve: the outline is the line itself.
        drawLine(a, b, colour);
        return;
    }
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(colour.rgb()), 0));
    painter.setBrush(Qt::NoBrush);
    // QPainter's outline of a w x h rectangle covers w + 1 by h + 1 pixels.
    painter.drawEllipse(box.adjusted(0, 0, -1, -1));
    painter.end();
    m_touched = true;
    update();
}

void SkinCanvas::loadPicture(const QImage &image)
{
    m_picture.fill(m_background);
    QPainter painter(&m_picture);
    painter.drawImage(0, 0, image);
    painter.end();
    m_touched = true;
    update();
}

void SkinCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture, event->rect());
}

void SkinCanvas::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(event->button(), twipsOf(event->position()));
}

void SkinCanvas::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons(), twipsOf(event->position()));
}

void SkinCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseUp(event->button(), twipsOf(event->position()));
}

} // namespace orvana
