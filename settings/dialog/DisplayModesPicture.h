#pragma once

#include "DisplayModes.h"

#include <QImage>

class QFont;
class QPalette;

namespace orvana {

/**
 * Draws the display as a small diagram, @p size pixels: a heading with the screen's size and,
 * for each lit output side by side, every size it offers as an outline from a common corner,
 * to scale, with the size it shows now filled in and its refresh rate named. A layout without
 * outputs gives the heading and a line saying the modes cannot be read.
 */
QImage drawDisplayModes(const DisplayLayout &layout, QSize size, const QPalette &palette,
                        const QFont &font);

/// Where the diagram drew the filled size of output @p index, for the same arguments.
QRect currentModeRect(const DisplayLayout &layout, QSize size, const QFont &font, int index);

} // namespace orvana
