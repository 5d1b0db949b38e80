/*
 * Chooses where a window goes so that it ends up on some screen. The wanted spot is kept when it
 * overlaps any screen area; otherwise the window is moved into the nearest area.
 */
#include "ScreenPlacement.h"

#include <algorithm>

namespace orvana {

QPoint placeOnScreens(const QRect &wanted, const QList<QRect> &areas)
{
    const QRect *nearest = nullptr;
    qint64 best = -1;
    for (const QRect &area : areas) {
        if (area.intersects(wanted))
            return wanted.topLeft();
        const QPoint d = area.center() - wanted.center();
        // The squared distance in 64 bits cannot overflow and ranks the areas the same as the true
        // distance would.
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (best < 0 || distance < best) {
            best = distance;
            nearest = &area;
        }
    }
    if (!nearest)
        return wanted.topLeft();
    const QRect &area = *nearest;
    // The max keeps a window wider or taller than the area pinned to its top-left. Example: for an
    // area 0..1919 and a width of 800, an x of 3000 is clamped to 1120.
    return {std::clamp(wanted.x(), area.left(),
                       std::max(area.left(), area.right() - wanted.width() + 1)),
            std::clamp(wanted.y(), area.top(),
                       std::max(area.top(), area.bottom() - wanted.height() + 1))};
}

} // namespace orvana
