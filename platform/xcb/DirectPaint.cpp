#include "DirectPaint.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace orvana::directPaint {
namespace {

// What is known of the connection, found out once.
struct Connection
{
    xcb_connection_t *c = nullptr;
    bool takesRgb32 = false;   // 24- and 32-bit pixels lie as RGB32 does in memory here
    uint32_t maxRequest = 0;   // bytes
    xcb_window_t gcWindow = 0; // the GC below is made for this window's depth
    xcb_gcontext_t gc = 0;
    xcb_window_t depthOf = 0;
    int depth = 0;
    xcb_gcontext_t clipSent = 0; // the clip last set on the GC
    QPoint clipOrigin;
    QRegion clip;
};

Connection &connection()
{
    static Connection known;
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
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == 24)
            known.takesRgb32 = it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    known.maxRequest = xcb_get_maximum_request_length(known.c) * 4;
    return known;
}

// The depth of a window, asked of the server once per window. Depths 24 and 32 both take
// RGB32's words as they are (a 32-bit window takes the top byte, always 0xff, as alpha).
int windowDepth(Connection &x, xcb_window_t window)
{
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

// A graphics context without exposure events for the window drawn on last: a GC serves the
// drawables of the depth of the one it was made for.
xcb_gcontext_t graphicsContext(Connection &x, xcb_window_t window)
{
    if (x.gcWindow != window) {
        if (x.gc)
            xcb_free_gc(x.c, x.gc);
        x.gcWindow = window;
        x.gc = xcb_generate_id(x.c);
        const uint32_t values[] = {0};
        xcb_create_gc(x.c, x.gc, window, XCB_GC_GRAPHICS_EXPOSURES, values);
    }
    return x.gc;
}

} // namespace

bool available(QWindow *window)
{
    if (!window || !window->handle() || !window->isExposed() || window->devicePixelRatio() != 1.0)
        return false;
    Connection &x = connection();
    if (!x.c || !x.takesRgb32)
        return false;
    const int depth = windowDepth(x, xcb_window_t(window->winId()));
    return depth == 24 || depth == 32;
}

bool put(QWindow *window, QPoint origin, const QImage &image, QPoint at, const QRegion &clip)
{
    if (image.isNull() || image.format() != QImage::Format_RGB32 || !available(window))
        return false;
    Connection &x = connection();
    if (quint64(image.sizeInBytes()) + 64 > x.maxRequest)
        return false;
    const auto id = xcb_window_t(window->winId());
    const xcb_gcontext_t gc = graphicsContext(x, id);
    if (x.clipSent != gc || x.clipOrigin != origin || x.clip != clip) {
        x.clipSent = gc;
        x.clipOrigin = origin;
        x.clip = clip;
        std::vector<xcb_rectangle_t> rects;
        for (const QRect &r : clip)
            rects.push_back(
                {int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
        xcb_set_clip_rectangles(x.c, XCB_CLIP_ORDERING_UNSORTED, gc, int16_t(origin.x()),
                                int16_t(origin.y()), uint32_t(rects.size()), rects.data());
    }
    const QPoint to = origin + at;
    xcb_put_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, uint16_t(image.width()),
                  uint16_t(image.height()), int16_t(to.x()), int16_t(to.y()), 0, uint8_t(x.depth),
                  uint32_t(image.sizeInBytes()), image.constBits());
    return true;
}

void flush()
{
    if (xcb_connection_t *c = connection().c)
        xcb_flush(c);
}

} // namespace orvana::directPaint
