#include "DotTrack.h"

#include "DotPainter.h"
#include "Twips.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QWindow>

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
    : QWidget(dot1->parentWidget()), m_bar(bar), m_dots{dot1, dot2},
      m_painter(std::make_unique<DotPainter>(this))
{
    setObjectName(QStringLiteral("adressbar_track"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(geometry);
    stackUnder(dot2);
    for (PictureBox *dot : {dot1, dot2})
        dot->hide();
    // What the track shows is made of the frame's elements: when one of them changes, so may
    // the track, or what covers it, or where it lies in the window.
    for (PictureBox *box : {bar, dot1, dot2})
        if (box)
            connect(box, &PictureBox::pictureChanged, this, [this] {
                update();
                reconsider();
            });
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        watch(ancestor);
    for (QObject *sibling : parentWidget()->children())
        if (sibling != this)
            watch(sibling);
}

DotTrack::~DotTrack()
{
    // The thread draws on this track's window: it ends before the window can.
    m_painter->stop();
}

void DotTrack::watch(QObject *object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    // A picture box above the track may come to cover it wholly, or no longer.
    if (auto *box = qobject_cast<PictureBox *>(object);
        box && box != m_bar && box != m_dots[0] && box != m_dots[1])
        connect(box, &PictureBox::pictureChanged, this, &DotTrack::reconsider,
                Qt::UniqueConnection);
}

int DotTrack::directFrames() const
{
    return m_painter->frames();
}

bool DotTrack::movesOnItsOwn() const
{
    return m_painter->running();
}

DotMotion DotTrack::shownMotion() const
{
    return m_painter->shownMotion();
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
    if (m_painter->running())
        return;
    // Two spots far apart go as two; overlapping ones as one.
    if (areas[0].intersects(areas[1])) {
        areas[0] |= areas[1];
        areas[1] = QRect();
    }
    for (const QRect &area : areas)
        if (!(area & rect()).isEmpty())
            update(area & rect());
}

void DotTrack::setMotion(const DotMotion &motion, qint64 nextTickDue, int interval, bool running)
{
    const bool same = running == m_running && motion.moving == m_motion.moving;
    m_motion = motion;
    m_nextTickDue = nextTickDue;
    m_interval = interval;
    m_running = running;
    if (m_painter->running())
        m_painter->setSchedule({motion, nextTickDue, interval});
    // What the painter draws over changes only with the events the track watches.
    if (!same || !m_painter->running())
        reconsider();
}

void DotTrack::reconsider()
{
    if (m_reconsidering)
        return;
    m_reconsidering = true;
    std::optional<directPaint::Target> target;
    if (m_running && m_motion.moving && isVisible() && updatesEnabled())
        target = directPaint::target(window()->windowHandle());
    // The whole track must fit in one request, as a full frame puts it at once.
    if (target && quint64(width()) * height() * 4 + 64 > target->maxRequestBytes)
        target.reset();
    if (target) {
        refreshScene();
        DotScene scene;
        scene.target = *target;
        scene.origin = mapTo(window(), QPoint());
        scene.trackPos = pos();
        scene.strip = m_strip;
        for (int i = 0; i < 2; ++i) {
            const PictureBox *dot = m_dots[i];
            if (!dot)
                continue;
            // Where the box is across the track is the motion's business.
            scene.boxes[i] = dot->geometry();
            scene.boxes[i].moveLeft(0);
            if (dot->picture().isNull())
                continue;
            if (dot->picture().cacheKey() != m_dotKeys[i]) {
                m_dotKeys[i] = dot->picture().cacheKey();
                const QImage picture = dot->picture().toImage();
                m_dotImages[i] = picture.convertToFormat(picture.hasAlphaChannel()
                                                             ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
            }
            scene.dots[i] = m_dotImages[i];
        }
        scene.clip = m_clip;
        scene.layered = m_layered;
        if (m_painter->running())
            m_painter->setScene(scene);
        else
            m_painter->start(scene, {m_motion, m_nextTickDue, m_interval});
    } else if (m_painter->running()) {
        stopPainter();
    }
    QWindow *window = this->window()->windowHandle();
    const bool boxesShown =
        !m_painter->running() && isVisible() && window && window->isExposed();
    if (boxesShown != m_boxesShown) {
        m_boxesShown = boxesShown;
        emit boxesShownChanged(boxesShown);
    }
    m_reconsidering = false;
}

void DotTrack::stopPainter()
{
    if (!m_painter->running())
        return;
    m_painter->stop();
    // Qt shows the dots again, from their boxes.
    update();
}

void DotTrack::refreshScene()
{
    findCovers();
    // What lies under the dots changes seldom (a new skin, a new background): it is kept as
    // one picture, and a frame is a piece of it with the dots laid on.
    const Key stripKey{size(), palette().cacheKey(), m_bar ? m_bar->picture().cacheKey() : 0,
                       m_bar ? m_bar->pos() : QPoint()};
    if (!m_strip.isNull() && stripKey == m_stripKey)
        return;
    m_stripKey = stripKey;
    QImage strip(size(), QImage::Format_RGB32);
    QPainter painter(&strip);
    paintTrack(painter, rect(), false);
    painter.end();
    m_strip = strip;
}

void DotTrack::findCovers()
{
    // Elements stacked above the track keep their pixels: what they cover wholly is left
    // alone; where they may let the track show through, Qt paints them over it.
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
    // Where the dots are on the screen: while the track moves them on its own, that is ahead of
    // their boxes.
    int xs[2] = {m_dots[0] ? m_dots[0]->x() : 0, m_dots[1] ? m_dots[1]->x() : 0};
    if (m_painter->running())
        m_painter->shownX(xs);
    // The second dot lies above the first, as the frame stacks them.
    for (int i = 0; i < 2; ++i) {
        const PictureBox *dot = m_dots[i];
        if (dot && !dot->picture().isNull())
            painter.drawPixmap(QPoint(xs[i], dot->y()) - pos(), dot->picture(),
                               QRect(QPoint(), dot->size()));
    }
}

void DotTrack::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintTrack(painter, event->rect());
    // Qt is about to show these dots: the painter puts its own over them.
    if (m_painter->running())
        m_painter->repaint(event->region());
}

bool DotTrack::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Where and whether the track shows, and what it is painted with.
    switch (event->type()) {
    case QEvent::Show:
        watchWindow();
        reconsider();
        break;
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        reconsider();
        break;
    default:
        break;
    }
    return handled;
}

void DotTrack::watchWindow()
{
    QWindow *window = this->window()->windowHandle();
    if (window == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    if (window)
        window->installEventFilter(this);
}

bool DotTrack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::Expose:
            // Before Qt shows its backing store on an exposed window, the track's spot there is
            // repainted from where the dots are now: the backing store has where Qt last
            // painted them. A window that is no longer exposed needs no frames.
            update();
            reconsider();
            break;
        case QEvent::PlatformSurface:
            if (static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
                stopPainter();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == parentWidget())
            watch(static_cast<QChildEvent *>(event)->child());
        reconsider();
        break;
    case QEvent::ChildRemoved:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        // The dots' boxes move at every batch of ticks; the painter follows the motion.
        if (watched != m_dots[0] && watched != m_dots[1])
            reconsider();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvana
