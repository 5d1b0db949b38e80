#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace orvana {

/// Twips are 1/1440 inch; at 96 dots per inch 15 twips make one pixel. Window layouts and
/// stored geometry are in twips, Qt works in logical pixels (which it scales on high-DPI
/// screens itself), so the conversion is a fixed factor of 15.
inline constexpr double kTwipsPerPixel = 15.0;

/// Rounds half to even, as the conversions of the original layout arithmetic do.
inline int twipsToPx(double twips)
{
    return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel));
}

inline double pxToTwips(int px) { return px * kTwipsPerPixel; }

inline QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

inline QSize twipsSize(double width, double height)
{
    return QSize(twipsToPx(width), twipsToPx(height));
}

} // namespace orvana
