/*
 * Works out which folders the skin choosers offer and where they open. skinPlaces() builds the
 * drive list from the root, the home folder and those mounted volumes that isUserVolume() accepts;
 * isUserVolume() filters by file-system type and by mount point through isInside().
 * skinStartFolder() picks the first that exists of the stored folder, the installed skins and the
 * source tree's skins found by sourceTreeSkins(), and otherwise falls back to home. Folder paths
 * it returns are passed through cleanFolderPath().
 */
#include "SkinPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace orvana {
namespace {

// File systems that hold no user files: kernel interfaces, memory-backed scratch space,
// container layers and desktop helper mounts.
const char *const kPseudoFileSystems[] = {
    "autofs",      "binfmt_misc", "bpf",        "cgroup",
    "cgroup2",     "configfs",    "debugfs",    "devpts",
    "devtmpfs",    "efivarfs",    "fusectl",    "hugetlbfs",
    "mqueue",      "nsfs",        "overlay",    "proc",
    "pstore",      "ramfs",       "rpc_pipefs", "securityfs",
    "selinuxfs",   "squashfs",    "sysfs",      "tmpfs",
    "tracefs",     "nfsd",        "none",       "fuse.gvfsd-fuse",
    "fuse.portal", "fuse.lxcfs",  "aufs",       "shm",
};

// The system's own folders; volumes mounted in them (and files bind-mounted into them, as
// containers do with /etc/hosts) are not where a user keeps skins.
const char *const kSystemFolders[] = {"/proc", "/sys",   "/dev", "/run",  "/boot",
                                      "/snap", "/usr",   "/etc", "/var",  "/tmp",
                                      "/lib",  "/lib64", "/bin", "/sbin", "/efi"};

// Compares whole path segments: "/var/lib" is inside "/var", but "/variant" is not, because the
// folder must be followed by '/'.
bool isInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString sourceTreeSkins(const QString &applicationDir)
{
    // A build tree holds CMakeCache.txt a few levels above its programs; it names the
    // source tree the build came from.
    QDir dir(applicationDir);
    // Checks the program's own folder and up to four parents; cdUp() fails at "/" and ends the
    // search early. For "/home/u/build/bin" it tries bin, build, u, home and "/".
    for (int level = 0; level < 5; ++level) {
        QFile cache(dir.filePath(QStringLiteral("CMakeCache.txt")));
        if (cache.open(QIODevice::ReadOnly | QIODevice::Text)) {
            static const QByteArray key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
            while (!cache.atEnd()) {
                const QByteArray line = cache.readLine().trimmed();
                if (!line.startsWith(key))
                    continue;
                const QString skins =
                    QString::fromLocal8Bit(line.mid(key.size())) + QStringLiteral("/assets/skins");
                // A named source tree without an assets/skins folder yields an empty string, so
                // skinStartFolder() falls back to the home folder.
                return QFileInfo(skins).isDir() ? cleanFolderPath(skins) : QString();
            }
            // The first CMakeCache.txt found decides: if it lacks the key, no higher folder is
            // tried.
            return {};
        }
        if (!dir.cdUp())
            break;
    }
    return {};
}

} // namespace

QString cleanFolderPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    // QFileInfo makes a relative path absolute against the current directory before cleanPath
    // removes "." and ".." parts and any trailing '/'.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isUserVolume(const QString &rootPath, const QByteArray &fileSystemType)
{
    if (rootPath.isEmpty() || !rootPath.startsWith(QLatin1Char('/')))
        return false;
    // A pseudo file-system type rejects the volume wherever it is mounted, even under /run/media.
    for (const char *pseudo : kPseudoFileSystems)
        if (fileSystemType == pseudo)
            return false;
    // Tested before the system folders because /run is one of them: "/run/media/u/STICK" is
    // accepted, while "/run/lock" is not.
    if (isInside(rootPath, QStringLiteral("/run/media")))
        return true;
    for (const char *folder : kSystemFolders)
        if (isInside(rootPath, QString::fromLatin1(folder)))
            return false;
    return true;
}

QList<SkinPlace> skinPlaces()
{
    QList<SkinPlace> places;
    // Keeps the first entry for a path, so when home is "/" the list shows it once, labelled "/".
    auto add = [&places](const QString &label, const QString &path) {
        for (const SkinPlace &place : places)
            if (place.path == path)
                return;
        places.append({label, path});
    };
    add(QStringLiteral("/"), QStringLiteral("/"));
    const QString home = cleanFolderPath(QDir::homePath());
    add(home, home);
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Skips volumes whose details could not be read or that are not ready, such as a disc
        // drive with no disc.
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        if (!isUserVolume(root, volume.fileSystemType()))
            continue;
        QString label = root;
        const QString name = volume.name();
        // The name is added in brackets unless it is empty or equals the mount path: a volume
        // named DATA at "/mnt/d" is listed as "/mnt/d [DATA]".
        if (!name.isEmpty() && name != root)
            label += QStringLiteral(" [%1]").arg(name);
        add(label, root);
    }
    return places;
}

QString skinStartFolder(const QString &katalog, const QString &applicationDir)
{
    if (!katalog.isEmpty() && QFileInfo(katalog).isDir())
        return cleanFolderPath(katalog);
    if (!applicationDir.isEmpty()) {
        // For a program in "/opt/o/bin" this becomes "/opt/o/share/orvana/skins" once cleaned.
        const QString installed = applicationDir + QStringLiteral("/../share/orvana/skins");
        if (QFileInfo(installed).isDir())
            return cleanFolderPath(installed);
        const QString source = sourceTreeSkins(applicationDir);
        if (!source.isEmpty())
            return source;
    }
    // Home is the last resort and is returned without checking that it exists.
    return cleanFolderPath(QDir::homePath());
}

} // namespace orvana
