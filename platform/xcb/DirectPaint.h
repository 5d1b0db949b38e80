#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

class QWindow;

namespace orvana::directPaint {

/// Whether put() can draw on this window now: it is shown on an X11 server that keeps pixels
/// as 32-bit little-endian words, at a depth of 24 or 32 bits, on an unscaled screen.
bool available(QWindow *window);

/// Queues an image to be put straight onto a top-level window's pixels on the X server, past
/// Qt's backing store: no painting pass, no round trip. flush() sends it.
///
/// Positions are in device pixels: `origin` is a spot of the window (a widget's corner), the
/// image goes at `at` from there, and only where `clip` (also from `origin`) allows. Putting
/// again with the same origin and clip sends only the image.
///
/// Meant for a small animation that changes many times a second. Qt's backing store keeps
/// the old pixels of that spot, so the caller must make Qt repaint the spot from the current
/// state before Qt shows its backing store there again (when the window is exposed).
///
/// Returns false, queueing nothing, when available() is false or the image is too large for
/// one request. The caller then paints the usual way.
bool put(QWindow *window, QPoint origin, const QImage &image, QPoint at, const QRegion &clip);

/// Sends what put() queued.
void flush();

} // namespace orvana::directPaint
