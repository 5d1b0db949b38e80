#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

namespace orvana {

/// The splash outline: a rectangle with rounded corners, in screen pixels.
struct SplashRegion
{
    QRect rect;          ///< left, top, width, height
    QSize cornerEllipse; ///< full width and height of the corner ellipse

    bool operator==(const SplashRegion &) const = default;
};

/// The splash window's outline: 270·sx × 160·sy pixels at 15 twips per pixel with a corner
/// ellipse of 180·sx × 80·sy, every length converted to the screen's pixels (× 15 ÷ the
/// screen's twips per pixel in that direction, rounded half to even) and then moved by the
/// offsets, which are already screen pixels.
SplashRegion MakeSplashRegion(float sx, float sy, qint16 x0, qint16 y0,
                              double twipsPerPixelX = 15.0, double twipsPerPixelY = 15.0);

/// The outline as a window mask: the rectangle with each corner cut along its quarter
/// ellipse, built row by row so that it is exact at any size.
QRegion splashMask(const SplashRegion &region);

} // namespace orvana
