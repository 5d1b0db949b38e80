#include "DotTrack.h"

#include "DirectPaint.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVarLengthArray>
#include <QWindow>

#include <cstring>

namespace orvana {

namespace {

// Whether a widget paints every pixel of its box: then nothing under it shows.
bool paintsWholeBox(const QWidget *widget)
{
    if (widget->testAttribute(Qt::WA_OpaquePaintEvent))
        return true;
    const auto *box = qobject_cast<const PictureBox *>(widget);
    if (!box || box->picture().isNull() || box->picture().hasAlphaChannel())
        return false;
    const QSize size = box->picture().deviceIndependentSize().toSize();
    return size.width() >= box->width() && size.height() >= box->height();
}

} // namespace

DotTrack::DotTrack(const QRect &geometry, PictureBox *bar, PictureBox *dot1, PictureBox *dot2)
    : QWidget(dot1->parentWidget()), m_bar(bar), m_dots{dot1, dot2}
{
    setObjectName(QStringLiteral("adressbar_track"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(geometry);
    stackUnder(dot2);
    for (PictureBox *dot : {dot1, dot2})
        dot->hide();
}

QRect DotTrack::dotRect(const PictureBox *dot) const
{
    return dot ? dot->geometry().translated(-pos()) : QRect();
}

void DotTrack::moveDots(int dot1X, int dot2X)
{
    QRect areas[2];
    const int xs[2] = {dot1X, dot2X};
    for (int i = 0; i < 2; ++i) {
        PictureBox *dot = m_dots[i];
        if (!dot || dot->x() == xs[i])
            continue;
        areas[i] = dotRect(dot);
        dot->move(xs[i], dot->y());
        areas[i] |= dotRect(dot);
    }
    // Two spots far apart go as two; overlapping ones as one.
    if (areas[0].intersects(areas[1])) {
        areas[0] |= areas[1];
        areas[1] = QRect();
    }
    for (const QRect &area : areas)
        showArea(area & rect());
    directPaint::flush();
}

void DotTrack::showArea(const QRect &area)
{
    if (area.isEmpty())
        return;
    if (!putOnWindow(area))
        update(area);
}

void DotTrack::findCovers()
{
    // Elements stacked above the track keep their pixels: what they cover wholly is left
    // alone; where they may let the track show through, Qt paints them over it. They seldom
    // change, so the regions are worked out again only when they do.
    QVarLengthArray<Cover, 8> covers;
    const QObjectList &siblings = parentWidget()->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        auto *above = qobject_cast<QWidget *>(siblings.at(i));
        if (!above || above->isHidden() || !above->geometry().intersects(geometry()))
            continue;
        covers.append({above, above->geometry().translated(-pos()), paintsWholeBox(above)});
    }
    if (covers == m_covers && geometry() == m_coversFor)
        return;
    m_covers = covers;
    m_coversFor = geometry();
    m_clip = QRegion(rect());
    m_layered = QRegion();
    for (const Cover &cover : covers) {
        m_clip -= cover.rect;
        if (!cover.opaque)
            m_layered += cover.rect;
    }
}

bool DotTrack::putOnWindow(const QRect &area)
{
    QWindow *window = this->window()->windowHandle();
    if (!isVisible() || !updatesEnabled() || !directPaint::available(window))
        return false;
    findCovers();
    if (m_clip.intersects(area)) {
        if (!directPaint::put(window, mapTo(this->window(), QPoint()), composed(area),
                              area.topLeft(), m_clip))
            return false;
        ++m_directFrames;
    }
    if (m_layered.intersects(area))
        update(m_layered & area);
    return true;
}

const QImage &DotTrack::composed(const QRect &area)
{
    // What lies under the dots changes seldom (a new skin, a new background): it is kept as
    // one picture, and a frame is a piece of it with the dots laid on.
    const Key stripKey{size(), palette().cacheKey(), m_bar ? m_bar->picture().cacheKey() : 0,
                       m_bar ? m_bar->pos() : QPoint()};
    if (m_strip.isNull() || stripKey != m_stripKey) {
        m_stripKey = stripKey;
        m_strip = QImage(size(), QImage::Format_RGB32);
        QPainter painter(&m_strip);
        paintTrack(painter, rect(), false);
    }
    // The frame is laid out in a kept buffer, row by row from the strip.
    if (m_frame.size() != area.size())
        m_frame = QImage(area.size(), QImage::Format_RGB32);
    QImage &image = m_frame;
    for (int row = 0; row < area.height(); ++row)
        std::memcpy(image.scanLine(row), m_strip.constScanLine(area.y() + row) + area.x() * 4,
                    std::size_t(area.width()) * 4);
    for (int i = 0; i < 2; ++i) {
        const PictureBox *dot = m_dots[i];
        if (!dot || dot->picture().isNull())
            continue;
        if (dot->picture().cacheKey() != m_dotKeys[i]) {
            m_dotKeys[i] = dot->picture().cacheKey();
            const QImage picture = dot->picture().toImage();
            m_dotImages[i] = picture.convertToFormat(picture.hasAlphaChannel()
                                                         ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
        }
        const QImage &picture = m_dotImages[i];
        const QRect at = dotRect(dot);
        const QRect shown = at & area & QRect(at.topLeft(), picture.size());
        if (shown.isEmpty())
            continue;
        if (picture.format() == QImage::Format_RGB32) {
            // An opaque picture goes in row by row.
            const QPoint from = shown.topLeft() - at.topLeft();
            const QPoint to = shown.topLeft() - area.topLeft();
            for (int row = 0; row < shown.height(); ++row)
                std::memcpy(image.scanLine(to.y() + row) + to.x() * 4,
                            picture.constScanLine(from.y() + row) + from.x() * 4,
                            std::size_t(shown.width()) * 4);
        } else {
            QPainter painter(&image);
            painter.drawImage(shown.topLeft() - area.topLeft(), picture,
                              QRect(shown.topLeft() - at.topLeft(), shown.size()));
        }
    }
    return image;
}

void DotTrack::paintTrack(QPainter &painter, const QRect &area, bool withDots) const
{
    // The frame's background, tiled from the frame's own corner as the frame tiles it.
    painter.save();
    painter.setBrushOrigin(-pos());
    painter.fillRect(area, palette().brush(QPalette::Window));
    painter.restore();
    painter.setClipRect(area);
    if (m_bar && !m_bar->picture().isNull())
        painter.drawPixmap(m_bar->pos() - pos(), m_bar->picture(),
                           QRect(QPoint(), m_bar->size()));
    if (!withDots)
        return;
    // The second dot lies above the first, as the frame stacks them.
    for (const PictureBox *dot : {m_dots[0].data(), m_dots[1].data()})
        if (dot && !dot->picture().isNull())
            painter.drawPixmap(dotRect(dot).topLeft(), dot->picture(), QRect(QPoint(), dot->size()));
}

void DotTrack::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintTrack(painter, event->rect());
}

void DotTrack::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWindow *window = this->window()->windowHandle();
    if (window != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = window;
        if (window)
            window->installEventFilter(this);
    }
}

bool DotTrack::eventFilter(QObject *watched, QEvent *event)
{
    // Before Qt shows its backing store on an exposed window, the track's spot there is
    // repainted from the dots' current places: the backing store still has the places Qt
    // last painted.
    if (watched == m_watched && event->type() == QEvent::Expose)
        update();
    return QWidget::eventFilter(watched, event);
}

} // namespace orvana
