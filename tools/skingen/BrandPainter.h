#pragma once

#include <QByteArray>
#include <QImage>

namespace orvana::skingen {

/** The program's own pictures besides the skin: the window icon and the splash picture. */
class BrandPainter
{
public:
    /** The icon as SVG text: a globe with an orbit and a travelling dot on a rounded tile. */
    static QByteArray iconSvg();

    /** The icon rendered at @p size × @p size pixels. */
    static QImage iconImage(int size);

    /**
     * The 270 × 160 splash picture. It is shown through a rounded-rectangle mask with a
     * 180 × 80 corner ellipse, and the program draws a progress bar (24, 96, 225 × 17)
     * and a yellow status line (32, 120, 209 × 17) over it, so the artwork keeps to the
     * upper part and the lower part stays dark and plain.
     */
    static QImage splash();
};

} // namespace orvana::skingen
