#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace orvana {

/// A window's size and position as the store keeps them, in twips; a value missing or not a
/// number is nullopt and leaves that dimension as it is.
struct SavedPlacement
{
    std::optional<double> height, width, left, top;
};

/**
 * The smallest size a stored window size is restored at, in pixels: the smallest size the
 * settings reset gives the main window (9255 x 8160 twips), at which its frame, menu bar
 * and controls can all be reached.
 */
QSize minimumRestoredSize();

/**
 * Where a window goes when its stored size and position are applied: a pure function of the
 * values, the window's current place and the screens' available areas.
 *
 * @p current is the window's position (the top-left corner of its frame, as move() takes
 * it) and its size (without the frame); @p frame is what the window manager's frame adds
 * around it. Each stored value replaces its own dimension. Then the screen the window lands
 * on is the one whose available area (@p areas) it overlaps most, or the nearest one when it
 * overlaps none; the size is kept within that area and no smaller than @p minimum (unless
 * the area itself is smaller), and the position is moved as little as needed for the frame
 * to lie within the area. With no screens at all, only the size limits apply. Values far
 * outside any screen (a size of millions of pixels) are harmless.
 */
QRect placeWindow(const QRect &current, const QMargins &frame, const SavedPlacement &saved,
                  const QList<QRect> &areas, const QSize &minimum);

/// The available areas of the screens, for placeWindow().
QList<QRect> availableScreenAreas();

/// The frame the window manager puts around @p window (none before it is first shown).
QMargins frameMargins(const QWidget *window);

} // namespace orvana
