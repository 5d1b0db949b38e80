#pragma once

#include <QIcon>
#include <QString>

/**
 * @file
 * The program's built-in pictures, compiled in as Qt resources:
 *
 *  - ":/skin/<name>.bmp": the standard skin, the sixteen pictures of the skin file table
 *    as 24-bit bitmaps at their designed sizes (":/skin/menu.bmp" …);
 *  - ":/splash.png": the 270 × 160 splash picture;
 *  - ":/icons/orvana.svg" and ":/icons/orvana-<size>.png" (16 to 256): the window icon.
 *
 * The resources live in a static library, whose registration code the linker drops unless
 * something refers to it. Call initAssets() once before using the paths above directly;
 * the helpers here and orvana::standardSkinPicture() do it themselves.
 */

namespace orvana {

/** Registers the built-in resources. Cheap and safe to call any number of times. */
void initAssets();

/** The resource path of the splash picture. */
QString splashResourcePath();

/** The window icon, with every built-in size; needs a GUI application. */
QIcon appIcon();

} // namespace orvana
