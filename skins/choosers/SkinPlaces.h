#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

/**
 * @file
 * Where the skin choosers start and which places their drive list offers.
 *
 * A Linux system has no drive letters; the places a user keeps skins on are the file-system
 * root, the home folder and mounted media (USB sticks, discs, network shares). These
 * functions only look; they never create or change anything, and a place that vanishes
 * between listing and choosing is the caller's to report.
 */

namespace orvana {

/// One entry of a chooser's drive list: what the list shows and the folder it stands for.
struct SkinPlace
{
    QString label;
    QString path;

    bool operator==(const SkinPlace &other) const = default;
};

/**
 * The places a user keeps skins on: "/" first, then the home folder, then every mounted
 * volume that isUserVolume() accepts, each once. Volumes that are not ready (an empty disc
 * drive) are left out. Never empty.
 */
QList<SkinPlace> skinPlaces();

/**
 * Whether a mounted volume at @p rootPath with file system @p fileSystemType is a place for
 * the user's own files: not a pseudo file system (proc, sysfs, tmpfs, cgroup, overlay, ...)
 * and not mounted inside the system's own folders (/proc, /sys, /dev, /run, /boot, /usr, ...),
 * removable media under /run/media excepted. A pure function of its arguments.
 */
bool isUserVolume(const QString &rootPath, const QByteArray &fileSystemType);

/**
 * The folder a chooser's directory list starts in: the stored skin folder @p katalog when it
 * is an existing folder; else the installed sample skins, "../share/orvana/skins" next to
 * @p applicationDir; else, when the program runs from a build tree, the source tree's
 * "assets/skins" (found through the CMakeCache.txt of the build); else the home folder.
 * The result is a clean absolute path.
 */
QString skinStartFolder(const QString &katalog, const QString &applicationDir);

/// @p path as an absolute folder path without "." or ".." parts or a trailing "/" ("/" stays).
QString cleanFolderPath(const QString &path);

} // namespace orvana
