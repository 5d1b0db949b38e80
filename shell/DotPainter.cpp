#include "DotPainter.h"

#include "Twips.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <optional>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace orvana {

namespace {

using Clock = std::chrono::steady_clock;

// After a long stall at most this many ticks are stepped in one frame; the timer's next
// batch puts the motion right again.
constexpr qint64 kMaxStepsPerFrame = 10000;

qint64 nowMs()
{
    // The monotonic clock, as QElapsedTimer reads it.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

} // namespace

bool DotScene::operator==(const DotScene &other) const
{
    return target == other.target && origin == other.origin && trackPos == other.trackPos &&
           strip.cacheKey() == other.strip.cacheKey() &&
           dots[0].cacheKey() == other.dots[0].cacheKey() &&
           dots[1].cacheKey() == other.dots[1].cacheKey() && boxes[0] == other.boxes[0] &&
           boxes[1] == other.boxes[1] && clip == other.clip && layered == other.layered;
}

void DotPainter::start(const DotScene &scene, const DotSchedule &schedule)
{
    if (running())
        return;
    m_stop = false;
    m_woken = false;
    m_scene = scene;
    m_dirty = scene.strip.rect();
    m_schedule = schedule;
    m_shown = schedule.motion;
    for (int i = 0; i < 2; ++i)
        m_shownX[i] = twipsToPx(schedule.motion.left[i]);
    m_thread = std::thread([this] { run(); });
}

void DotPainter::stop()
{
    if (!running())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
    // The thread's requests are sent; what it leaves behind is freed with the scene.
    m_scene = DotScene();
}

void DotPainter::setScene(const DotScene &scene)
{
    {
        std::lock_guard lock(m_mutex);
        if (scene == m_scene)
            return;
        m_scene = scene;
        m_dirty = scene.strip.rect();
        m_woken = true;
    }
    m_wake.notify_one();
}

void DotPainter::setSchedule(const DotSchedule &schedule)
{
    std::lock_guard lock(m_mutex);
    m_schedule = schedule;
}

void DotPainter::repaint(const QRegion &area)
{
    std::lock_guard lock(m_mutex);
    m_dirty += area;
}

DotMotion DotPainter::shownMotion() const
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}

void DotPainter::shownX(int x[2]) const
{
    std::lock_guard lock(m_mutex);
    x[0] = m_shownX[0];
    x[1] = m_shownX[1];
}

void DotPainter::run()
{
#if defined(__linux__)
    // Named, so that a look at the program's threads (top -H, /proc) tells the dots' work apart.
    pthread_setname_np(pthread_self(), "dots");
#endif
    std::unique_lock lock(m_mutex);
    std::optional<directPaint::Canvas> canvas;
    auto next = Clock::now();
    while (true) {
        m_wake.wait_until(lock, next, [this] { return m_stop || m_woken; });
        if (m_stop)
            break;
        const bool woken = std::exchange(m_woken, false);
        if (!canvas || !(canvas->target() == m_scene.target)) {
            canvas.reset();
            canvas.emplace(m_scene.target);
            m_dirty = m_scene.strip.rect();
        }
        // The ticks that have fallen due since the timer's last batch, as it would deliver them.
        DotMotion motion = m_schedule.motion;
        const qint64 now = nowMs();
        const int interval = std::max(1, m_schedule.interval);
        if (now >= m_schedule.due) {
            const qint64 ticks = std::min(kMaxStepsPerFrame, 1 + (now - m_schedule.due) / interval);
            for (qint64 i = 0; i < ticks; ++i)
                motion.tick();
        }
        int x[2];
        for (int i = 0; i < 2; ++i)
            x[i] = twipsToPx(motion.left[i]);
        draw(*canvas, x);
        m_shown = motion;
        if (!woken) {
            const auto frame = std::chrono::milliseconds(std::max(interval, kFrameMs));
            next += frame;
            if (next <= Clock::now())
                next = Clock::now() + frame;
        }
    }
    canvas.reset();
}

QRect DotPainter::dotRect(int dot, int x) const
{
    const QRect &box = m_scene.boxes[dot];
    return QRect(QPoint(x, box.y()) - m_scene.trackPos, box.size());
}

void DotPainter::draw(directPaint::Canvas &canvas, const int x[2])
{
    const QRect track = m_scene.strip.rect();
    // The spots the dots left and reached; two far apart go as two, overlapping ones as one.
    QRect spots[2];
    for (int i = 0; i < 2; ++i)
        if (x[i] != m_shownX[i])
            spots[i] = (dotRect(i, m_shownX[i]) | dotRect(i, x[i])) & track;
    if (spots[0].intersects(spots[1])) {
        spots[0] |= spots[1];
        spots[1] = QRect();
    }
    m_shownX[0] = x[0];
    m_shownX[1] = x[1];
    // Where an element above may let the track show through, Qt paints it over the dots.
    // Only for spots the dots changed: what Qt itself asked for is left at that.
    for (const QRect &spot : spots)
        if (!spot.isEmpty() && m_scene.layered.intersects(spot)) {
            QWidget *owner = m_track;
            const QRegion layered = m_scene.layered & spot;
            QMetaObject::invokeMethod(owner, [owner, layered] { owner->update(layered); },
                                      Qt::QueuedConnection);
        }
    QRect areas[3] = {spots[0], spots[1], m_dirty.boundingRect() & track};
    m_dirty = QRegion();
    if (areas[2].intersects(areas[0]) || areas[2].intersects(areas[1])) {
        areas[2] |= areas[0] | areas[1];
        areas[0] = areas[1] = QRect();
    }
    bool put = false;
    for (const QRect &area : areas)
        if (!area.isEmpty() && m_scene.clip.intersects(area) &&
            canvas.put(m_scene.origin, composed(area, x), area.size(), area.topLeft(),
                       m_scene.clip))
            put = true;
    if (put) {
        canvas.flush();
        m_frames.fetch_add(1, std::memory_order_relaxed);
    }
}

const std::uint32_t *DotPainter::composed(const QRect &area, const int x[2])
{
    // A frame is a piece of the strip with the dots laid on.
    const int width = area.width();
    m_frame.resize(std::size_t(width) * area.height());
    std::uint32_t *frame = m_frame.data();
    for (int row = 0; row < area.height(); ++row)
        std::memcpy(frame + std::size_t(row) * width,
                    reinterpret_cast<const std::uint32_t *>(
                        m_scene.strip.constScanLine(area.y() + row)) + area.x(),
                    std::size_t(width) * 4);
    // The second dot lies above the first, as the frame stacks them.
    for (int i = 0; i < 2; ++i) {
        const QImage &picture = m_scene.dots[i];
        if (picture.isNull())
            continue;
        const QRect at = dotRect(i, x[i]);
        const QRect shown = at & area & QRect(at.topLeft(), picture.size());
        if (shown.isEmpty())
            continue;
        const QPoint from = shown.topLeft() - at.topLeft();
        const QPoint to = shown.topLeft() - area.topLeft();
        const bool opaque = picture.format() == QImage::Format_RGB32;
        for (int row = 0; row < shown.height(); ++row) {
            const auto *src =
                reinterpret_cast<const std::uint32_t *>(picture.constScanLine(from.y() + row)) +
                from.x();
            std::uint32_t *dst = frame + std::size_t(to.y() + row) * width + to.x();
            if (opaque) {
                std::memcpy(dst, src, std::size_t(shown.width()) * 4);
                continue;
            }
            // Premultiplied source over an opaque pixel: each channel is the source's plus
            // what its alpha leaves of the pixel's, rounded as Qt's own drawing rounds it.
            for (int col = 0; col < shown.width(); ++col) {
                const std::uint32_t s = src[col];
                const std::uint32_t rest = 255 - (s >> 24);
                if (rest == 0) {
                    dst[col] = s;
                    continue;
                }
                const std::uint32_t d = dst[col];
                std::uint32_t out = 0xff000000;
                for (int shift = 0; shift < 24; shift += 8) {
                    const std::uint32_t t = ((d >> shift) & 0xff) * rest;
                    out |= (((s >> shift) & 0xff) + ((t + (t >> 8) + 0x80) >> 8)) << shift;
                }
                dst[col] = out;
            }
        }
    }
    return frame;
}

} // namespace orvana
