#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace orvana {

/// Where a window that wants @p wanted (frame included) goes, given the available areas of
/// the screens: where it asked for when any part of it lands on a screen, else pulled onto the
/// screen nearest to it, as far as it fits. With no screens at all it stays where it asked.
QPoint placeOnScreens(const QRect &wanted, const QList<QRect> &areas);

} // namespace orvana
