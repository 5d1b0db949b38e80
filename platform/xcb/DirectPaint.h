#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <cstdint>
#include <optional>

class QWindow;

namespace orvana::directPaint {

/// A top-level window's pixels on the X server, for drawing on past Qt's backing store.
struct Target
{
    void *connection = nullptr; // Qt's own xcb connection, which is safe to use from any thread
    std::uint32_t window = 0;
    int depth = 0;
    std::uint32_t maxRequestBytes = 0;
    bool operator==(const Target &) const = default;
};

/// The window as a target, when it is shown on an X11 server that keeps pixels as 32-bit
/// little-endian words, at a depth of 24 or 32 bits, on an unscaled screen. Asks the GUI
/// thread's objects: call it there.
std::optional<Target> target(QWindow *window);

/// Draws on one target from one thread at a time: images go straight onto the window's
/// pixels on the X server, with no painting pass and no round trip.
///
/// Meant for a small animation that changes many times a second. Qt's backing store keeps the
/// old pixels of the spot drawn on, so the owner must make Qt repaint it from the current state
/// before Qt shows its backing store there again (when the window is exposed).
///
/// The window must outlive the canvas: drawing on a window that is gone is an X error.
class Canvas
{
public:
    explicit Canvas(const Target &target);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    const Target &target() const { return m_target; }

    /// Queues pixels (rows of `size` RGB32 words, one after the other) to be put at `at` from
    /// `origin` (a spot of the window, in device pixels), only where `clip` (also from
    /// `origin`) allows. Putting again with the same origin and clip sends only the pixels.
    /// Returns false, queueing nothing, when they are too many for one request.
    bool put(QPoint origin, const std::uint32_t *pixels, QSize size, QPoint at,
             const QRegion &clip);

    /// Sends what put() queued.
    void flush();

private:
    Target m_target;
    std::uint32_t m_gc = 0;
    bool m_clipSent = false;
    QPoint m_clipOrigin;
    QRegion m_clip;
};

} // namespace orvana::directPaint
