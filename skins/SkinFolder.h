#pragma once

#include "SkinLoadScope.h"
#include "SkinPicture.h"

#include <QImage>
#include <QPixmap>
#include <QString>

/**
 * @file
 * The skin folder reader.
 *
 * A skin is nothing but a folder holding up to sixteen pictures under fixed lower-case names
 * and an optional "logo.avi". There is no manifest: the folder is known only by the path the
 * settings keep, and every file in it is optional. These functions turn that folder text
 * into file paths, find the files (also when a skin made on another system names them in
 * another case) and load them one by one. The standard skin, the set the program is built
 * with, comes from the compiled-in resources of the orvana_assets library.
 *
 * Nothing here reports an error to the user: a file that is missing, unreadable or not a
 * picture simply does not load and the caller keeps what it had.
 */

namespace orvana {

/**
 * The path of @p fileName in the skin folder @p katalog: the folder text exactly as stored,
 * "/", then the file name. Nothing is normalised: a folder ending in "/" gives a doubled
 * separator (harmless here) and an empty folder gives "/" plus the file name.
 */
QString skinFilePath(const QString &katalog, const QString &fileName);

/**
 * Whether @p path is a drive root, which the skin choosers refuse as a skin folder.
 *
 * True for exactly the drive-root texts "A:\" and "C:\" to "O:\" (either letter case, exact
 * comparison) and for the file-system root "/". Every other text is an acceptable skin
 * folder, other drive letters and folders with a trailing backslash included; the folder's
 * contents are not looked at.
 */
bool isDriveRoot(const QString &path);

/**
 * Finds @p fileName in the skin folder @p katalog.
 *
 * The exact name is tried first (no directory listing for the common case); when it is not
 * there, a file whose name matches without regard to case is taken, so skins made on
 * systems that ignore case still work. Only regular files, or links to them, are ever found:
 * a named pipe, a socket or a device under a skin name is passed over, as opening one could
 * block the program. Returns the path of the file, or an empty string when there is none.
 *
 * Inside a SkinLoadScope the folder is listed at most once for all the names looked up.
 */
QString findSkinFile(const QString &katalog, const QString &fileName);

/**
 * How many times a skin folder has been listed in this process (one listing serves every
 * case-blind look-up in a folder within a SkinLoadScope). For tests and benchmarks.
 */
int skinFolderListings();

/**
 * The most pixels a skin picture may have at all (width times height, as the file states
 * it): four million, some forty times the largest element, enough for a skin drawn at
 * several times the standard size. A file that states more is not decoded.
 */
inline constexpr qint64 kMaxSkinPicturePixels = qint64(2048) * 2048;

/**
 * Loads the skin picture @p which from the folder @p katalog into @p target.
 *
 * Any format Qt's image reader knows is accepted, recognised by content rather than by the
 * file name. The picture's size is read before anything is decoded: a file that states more
 * than kMaxSkinPicturePixels, or that would need more memory than that many pixels to
 * decode, is refused. When @p shown (the size of the element that shows the picture, in
 * logical pixels) is given and the picture is larger than the element, it is decoded scaled
 * down, keeping its proportions, to the smallest size that still covers the element at the
 * screen's pixel ratio; otherwise it is taken at its own size.
 *
 * On any failure (no such file, not a regular file, unreadable, not a picture, too large)
 * @p target is left untouched and false is returned; nothing is reported. Inside a
 * SkinLoadScope each file is decoded once for each size asked of it, and the elements that
 * show it share that one copy.
 */
bool loadSkinPicture(const QString &katalog, SkinPicture which, QPixmap &target,
                     const QSize &shown = QSize());

/** As loadSkinPicture(), into an image; usable without a running GUI. */
bool loadSkinImage(const QString &katalog, SkinPicture which, QImage &target,
                   const QSize &shown = QSize());

/**
 * The folder's background picture, "background.bmp" (found and read as loadSkinImage() does),
 * tiled behind the main window's frame in picture mode. Not one of the sixteen element
 * pictures: a folder without it is a complete skin all the same.
 */
bool loadSkinBackground(const QString &katalog, QImage &target);

/** The path of the folder's "logo.avi" (found as findSkinFile() does), or empty if none. */
QString skinAnimationPath(const QString &katalog);

/** The resource path of the standard skin's picture @p which, e.g. ":/skin/menu.bmp". */
QString standardSkinResourcePath(SkinPicture which);

/**
 * The standard skin's picture @p which, from the compiled-in resources, at its designed size.
 * Makes sure the resources are registered (see orvana::initAssets()). Needs a GUI
 * application; returns a null pixmap only if the resources are missing from the build.
 */
QPixmap standardSkinPicture(SkinPicture which);

} // namespace orvana
