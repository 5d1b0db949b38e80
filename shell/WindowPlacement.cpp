/*
 * Works out where a window goes when sizes and positions stored in twips are restored. pixels()
 * drops missing, non-finite or huge values. placeWindow lays the remaining values over the current
 * geometry, picks a landing area with landingArea, and then bounds the size and position by that
 * area, with the frame counted in. availableScreenAreas and frameMargins collect those inputs from
 * the running Qt application.
 */
#include "WindowPlacement.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace orvana {
namespace {

// Beyond this a stored twips value is no size or place any screen has; it would only
// overflow the conversion to pixels.
constexpr double kLargestTwips = 1e7;

std::optional<int> pixels(const std::optional<double> &twips, bool mustBePositive)
{
    if (!twips || !std::isfinite(*twips) || std::abs(*twips) >= kLargestTwips)
        return std::nullopt;
    // Sizes must be positive; positions may be zero or negative.
    if (mustBePositive && *twips <= 0)
        return std::nullopt;
    return twipsToPx(*twips);
}

// The area the frame @p wanted lands on: the one it overlaps most, else the nearest.
const QRect *landingArea(const QRect &wanted, const QList<QRect> &areas)
{
    const QRect *best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect &area : areas) {
        const QRect overlap = area.intersected(wanted);
        // The area is computed in 64 bits because the product of two int sides can exceed int.
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        // The strict comparison keeps the first area on ties, and an area with no overlap is never
        // chosen by this loop.
        if (size > bestOverlap) {
            bestOverlap = size;
            best = &area;
        }
    }
    if (best)
        return best;
    // With no overlap at all, the area whose centre is nearest by squared distance wins, again the
    // first one on ties. With an empty list, best stays nullptr.
    qint64 bestDistance = -1;
    for (const QRect &area : areas) {
        const QPoint d = area.center() - wanted.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = &area;
        }
    }
    return best;
}

} // namespace

QSize minimumRestoredSize()
{
    return twipsSize(9255, 8160);
}

QRect placeWindow(const QRect &current, const QMargins &frame, const SavedPlacement &saved,
                  const QList<QRect> &areas, const QSize &minimum)
{
    QSize size = current.size();
    if (auto h = pixels(saved.height, true))
        size.setHeight(*h);
    if (auto w = pixels(saved.width, true))
        size.setWidth(*w);
    QPoint pos = current.topLeft();
    if (auto x = pixels(saved.left, false))
        pos.setX(*x);
    if (auto y = pixels(saved.top, false))
        pos.setY(*y);

    // extra is the frame's total width and height; added to the client size, it gives the outer
    // frame that must fit the area.
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    // Sizes are bounded before any arithmetic on them.
    size = size.boundedTo(QSize(1 << 24, 1 << 24)).expandedTo(QSize(1, 1));
    const QRect *area = landingArea(QRect(pos, size + extra), areas);
    if (!area)
        return QRect(pos, size.expandedTo(minimum));

    // room is the largest client size whose frame still fits the area. It is at least 1×1, even
    // when the frame is larger than the area.
    const QSize room = (area->size() - extra).expandedTo(QSize(1, 1));
    // The minimum is capped at room first, so a small screen overrides it: a minimum of 620×540
    // against a room of 800×500 gives a floor of 620×500.
    size = size.expandedTo(minimum.boundedTo(room)).boundedTo(room);
    const QSize outer = size + extra;
    // The last left position at which the outer frame still ends inside the area: for an area at 0
    // that is 1920 wide and a frame 1000 wide, this gives 920. If the frame is wider than the
    // area, it falls back to the area's left edge.
    const int right = std::max(area->left(), area->left() + area->width() - outer.width());
    const int bottom = std::max(area->top(), area->top() + area->height() - outer.height());
    pos.setX(std::clamp(pos.x(), area->left(), right));
    pos.setY(std::clamp(pos.y(), area->top(), bottom));
    return QRect(pos, size);
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

QMargins frameMargins(const QWidget *window)
{
    if (!window)
        return {};
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // QRect's right() and bottom() are both inclusive, so their differences give the same margins
    // that left and top would.
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

} // namespace orvana
