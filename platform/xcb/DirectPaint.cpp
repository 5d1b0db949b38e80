/*
 * Draws 32-bit pixel buffers straight onto an X11 window through Qt's own xcb connection.
 * connection() probes the server once: it checks the byte order, whether depth-24 pixmaps use
 * 32-bit pixels, and the largest request size. target() combines that with the window's depth to
 * decide whether a window qualifies. A Canvas owns a graphics context for that window. put()
 * resends the clip rectangles only when the origin or clip changed, then queues one image request,
 * and flush() or the destructor sends what is queued.
 */
#include "DirectPaint.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace orvana::directPaint {
namespace {

// What is known of the connection, found out once.
struct Connection
{
    xcb_connection_t *c = nullptr;
    bool takesRgb32 = false; // 24- and 32-bit pixels lie as RGB32 does in memory here
    std::uint32_t maxRequest = 0; // bytes
    xcb_window_t depthOf = 0;
    int depth = 0;
};

Connection &connection()
{
    static Connection known;
    // Set before any check, so a failed probe is never retried and `known` keeps a null connection
    // or `takesRgb32` false.
    static bool asked = false;
    if (asked)
        return known;
    asked = true;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || qEnvironmentVariableIsSet("ORVANA_NO_DIRECT_PAINT"))
        return known;
    known.c = x11->connection();
    const xcb_setup_t *setup = xcb_get_setup(known.c);
    if (!setup || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return known;
    // Only the depth-24 format decides; if several are listed, the last one wins.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == 24)
            known.takesRgb32 = it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    // The server counts in 4-byte units: 65535 units give 262140 bytes.
    known.maxRequest = xcb_get_maximum_request_length(known.c) * 4;
    return known;
}

// The depth of a window, asked of the server once per window. Depths 24 and 32 both take
// RGB32's words as they are (a 32-bit window takes the top byte, always 0xff, as alpha).
int windowDepth(Connection &x, xcb_window_t window)
{
    // Only the last window asked is remembered, so switching windows costs a round trip; a failed
    // reply leaves depth 0, which target() rejects.
    if (x.depthOf != window) {
        x.depthOf = window;
        x.depth = 0;
        if (xcb_get_geometry_reply_t *reply =
                xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, window), nullptr)) {
            x.depth = reply->depth;
            std::free(reply);
        }
    }
    return x.depth;
}

} // namespace

std::optional<Target> target(QWindow *window)
{
    if (!window || !window->handle() || !window->isExposed() || window->devicePixelRatio() != 1.0)
        return std::nullopt;
    Connection &x = connection();
    if (!x.c || !x.takesRgb32)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const int depth = windowDepth(x, id);
    if (depth != 24 && depth != 32)
        return std::nullopt;
    return Target{x.c, id, depth, x.maxRequest};
}

Canvas::Canvas(const Target &target) : m_target(target)
{
    // Without exposure events: nothing is ever copied from the window.
    auto *c = static_cast<xcb_connection_t *>(m_target.connection);
    m_gc = xcb_generate_id(c);
    const std::uint32_t values[] = {0};
    xcb_create_gc(c, m_gc, m_target.window, XCB_GC_GRAPHICS_EXPOSURES, values);
}

Canvas::~Canvas()
{
    auto *c = static_cast<xcb_connection_t *>(m_target.connection);
    xcb_free_gc(c, m_gc);
    // Flushed here so the GC is freed even when nothing else sends the queue.
    xcb_flush(c);
}

bool Canvas::put(QPoint origin, const std::uint32_t *pixels, QSize size, QPoint at,
                 const QRegion &clip)
{
    // Computed in 64 bits so large sizes cannot wrap, with negative sides counting as 0. For
    // example, 100×50 gives 20000 bytes, kept 64 bytes under the request limit.
    const quint64 bytes = quint64(std::max(0, size.width())) * std::max(0, size.height()) * 4;
    if (bytes == 0 || bytes + 64 > m_target.maxRequestBytes)
        return false;
    auto *c = static_cast<xcb_connection_t *>(m_target.connection);
    // The GC keeps its clip, so repeated frames with the same clip send only pixels.
    if (!m_clipSent || m_clipOrigin != origin || m_clip != clip) {
        m_clipSent = true;
        m_clipOrigin = origin;
        m_clip = clip;
        std::vector<xcb_rectangle_t> rects;
        for (const QRect &r : clip)
            rects.push_back(
                {int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
        // Rectangles are relative to the clip origin. An empty clip sends none, which lets nothing
        // be drawn.
        xcb_set_clip_rectangles(c, XCB_CLIP_ORDERING_UNSORTED, m_gc, int16_t(origin.x()),
                                int16_t(origin.y()), uint32_t(rects.size()), rects.data());
    }
    const QPoint to = origin + at;
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_target.window, m_gc, uint16_t(size.width()),
                  uint16_t(size.height()), int16_t(to.x()), int16_t(to.y()), 0,
                  uint8_t(m_target.depth), uint32_t(bytes),
                  reinterpret_cast<const uint8_t *>(pixels));
    return true;
}

void Canvas::flush()
{
    xcb_flush(static_cast<xcb_connection_t *>(m_target.connection));
}

} // namespace orvana::directPaint
