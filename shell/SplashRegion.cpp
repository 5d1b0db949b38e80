/*
 * Builds the splash window's rounded-rectangle outline in screen pixels and turns it into a window
 * mask. MakeSplashRegion scales fixed lengths by sx and sy and converts them from 15-twips pixels.
 * splashMask then adds one strip one pixel high for each row, inset within the corner bands so the
 * edges follow a quarter ellipse.
 */
#include "SplashRegion.h"

#include <algorithm>
#include <cmath>

namespace orvana {
namespace {

int toScreen(double pixelsAt15, double twipsPerPixel)
{
    // nearbyint rounds in the current rounding mode, which is half to even by default: 270 at 12
    // twips per pixel gives 337.5, which becomes 338.
    return static_cast<int>(std::nearbyint(pixelsAt15 * 15.0 / twipsPerPixel));
}

} // namespace

SplashRegion MakeSplashRegion(float sx, float sy, qint16 x0, qint16 y0, double twipsPerPixelX,
                              double twipsPerPixelY)
{
    const int width = toScreen(270.0 * sx, twipsPerPixelX);
    const int height = toScreen(160.0 * sy, twipsPerPixelY);
    const int cornerWidth = toScreen(180.0 * sx, twipsPerPixelX);
    const int cornerHeight = toScreen(80.0 * sy, twipsPerPixelY);
    return {QRect(x0, y0, width, height), QSize(cornerWidth, cornerHeight)};
}

QRegion splashMask(const SplashRegion &region)
{
    const QRect r = region.rect;
    if (r.isEmpty())
        return {};
    // The semi-axes are capped at half the rectangle, so the top and bottom corner bands never
    // cross each other.
    const double a = std::min(region.cornerEllipse.width(), r.width()) / 2.0;
    const double b = std::min(region.cornerEllipse.height(), r.height()) / 2.0;
    QRegion mask;
    for (int row = 0; row < r.height(); ++row) {
        // Distance of the row's centre from the corner ellipse's centre line, if inside a
        // corner band at all.
        const double centre = row + 0.5;
        double dy = 0;
        if (centre < b)
            dy = b - centre;
        else if (centre > r.height() - b)
            dy = centre - (r.height() - b);
        int inset = 0;
        if (dy > 0 && b > 0) {
            const double t = std::clamp(dy / b, 0.0, 1.0);
            // The inset is where the ellipse meets this row: a − a·√(1−t²). With a = 90 it is 90
            // at the ellipse's far edge (t = 1) and 0 where the band ends (t = 0).
            inset = static_cast<int>(std::lround(a - a * std::sqrt(1.0 - t * t)));
        }
        if (r.width() - 2 * inset > 0)
            mask += QRect(r.left() + inset, r.top() + row, r.width() - 2 * inset, 1);
    }
    return mask;
}

} // namespace orvana
