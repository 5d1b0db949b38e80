#include "SkinFolder.h"

#include "Assets.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <dirent.h>

namespace orvana {

QString skinFilePath(const QString &katalog, const QString &fileName)
{
    return katalog + QLatin1Char('/') + fileName;
}

bool isDriveRoot(const QString &path)
{
    if (path == QLatin1String("/"))
        return true;
    if (path.size() != 3 || path.at(1) != QLatin1Char(':') || path.at(2) != QLatin1Char('\\'))
        return false;
    // Drive A and drives C to O, in either case; B and P onwards are ordinary folders.
    char16_t letter = path.at(0).unicode();
    if (letter >= u'a' && letter <= u'z')
        letter = char16_t(letter - u'a' + u'A');
    return letter == u'A' || (letter >= u'C' && letter <= u'O');
}

namespace {

std::atomic<int> g_listings{0};

// Every name asked for in any skin folder during this run, case-folded. A listing looks
// for all of them at once, so that one pass serves every file of a load.
QSet<QString> &namesAskedFor()
{
    static QSet<QString> names = [] {
        QSet<QString> all{QString::fromLatin1(kLogoAviName), QString::fromLatin1(kBackgroundName)};
        for (SkinPicture picture : kAllSkinPictures)
            all.insert(skinFileName(picture).toCaseFolded());
        return all;
    }();
    return names;
}

// One pass over the folder's entries, keeping those whose names match one of @p wanted
// without regard to case. Names only: nothing is opened or looked at, so a folder of a
// great many unrelated files costs one quick read of its entries.
SkinLoadScope::FolderNames listFolder(const QString &folder, const QSet<QString> &wanted)
{
    ++g_listings;
    SkinLoadScope::FolderNames result;
    result.listedFor = wanted;
    qsizetype longest = 0;
    for (const QString &name : wanted)
        longest = std::max(longest, name.size());
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return result;
    while (const dirent *entry = ::readdir(dir)) {
        // A UTF-8 name takes at most four bytes for each UTF-16 unit of its folded form.
        if (std::strlen(entry->d_name) > std::size_t(longest) * 4)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        const QString folded = name.toCaseFolded();
        if (wanted.contains(folded))
            result.matches[folded].append(name);
    }
    ::closedir(dir);
    // Sorted so the choice is stable when a folder holds several spellings.
    for (QStringList &names : result.matches)
        std::sort(names.begin(), names.end());
    return result;
}

// The entries of @p folder that match @p folded, from the scope's listing when there is one.
QStringList matchesIn(const QString &folder, const QString &folded)
{
    QSet<QString> &wanted = namesAskedFor();
    wanted.insert(folded);
    SkinLoadScope *scope = SkinLoadScope::current();
    if (!scope)
        return listFolder(folder, wanted).matches.value(folded);
    auto it = scope->folders.find(folder);
    if (it == scope->folders.end() || !it->listedFor.contains(folded))
        it = scope->folders.insert(folder, listFolder(folder, wanted));
    return it->matches.value(folded);
}

} // namespace

QString findSkinFile(const QString &katalog, const QString &fileName)
{
    const QString exact = skinFilePath(katalog, fileName);
    if (isRegularFile(exact))
        return exact;

    // Only when the exact name is missing: skins made on systems that ignore case may
    // name their files "MENU.BMP" or "Stop.Bmp".
    const QString folder = katalog.isEmpty() ? QStringLiteral("/") : katalog;
    for (const QString &name : matchesIn(folder, fileName.toCaseFolded())) {
        // The listing holds every kind of entry; what is not a regular file (or a link to
        // one) in the end is passed over.
        const QString path = skinFilePath(katalog, name);
        if (isRegularFile(path))
            return path;
    }
    return {};
}

int skinFolderListings()
{
    return g_listings;
}

namespace {

// The memory a decode may take, in whole megabytes: the largest picture allowed, at four
// bytes a pixel.
constexpr int kDecodeLimitMb = int(kMaxSkinPicturePixels * 4 / (1024 * 1024));

qreal screenPixelRatio()
{
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app ? app->devicePixelRatio() : 1.0;
}

// The key a decoded picture is remembered by in a load: the file and the size asked for.
QString requestKey(const QString &path, const QSize &shown)
{
    return QStringLiteral("%1|%2x%3").arg(path).arg(shown.width()).arg(shown.height());
}

bool decodePicture(const QString &path, const QSize &shown, QImage &target)
{
    QFile file;
    if (!openRegularFile(file, path))
        return false;
    QImageReader reader(&file);
    // Trust the bytes, not the ".bmp": a PNG saved under a skin name loads as well.
    reader.setDecideFormatFromContent(true);
    // Also the bound for a format that cannot tell its size before it decodes.
    reader.setAllocationLimit(kDecodeLimitMb);
    const QSize size = reader.size();
    if (size.isValid()) {
        if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxSkinPicturePixels)
            return false;
        const qreal ratio = screenPixelRatio();
        const QSize device = (QSizeF(shown) * ratio).toSize();
        if (!device.isEmpty() &&
            (size.width() > device.width() || size.height() > device.height())) {
            // Only what the element shows: scaled so that it still covers the element, the
            // rest cut off as with a picture of the right proportions.
            const double factor = std::min(1.0, std::max(double(device.width()) / size.width(),
                                                         double(device.height()) / size.height()));
            const QSize scaled(std::max(1, int(std::ceil(size.width() * factor))),
                               std::max(1, int(std::ceil(size.height() * factor))));
            if (scaled != size) {
                reader.setScaledSize(scaled);
                QImage image = reader.read();
                if (image.isNull())
                    return false;
                image.setDevicePixelRatio(ratio);
                target = std::move(image);
                return true;
            }
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return false;
    target = std::move(image);
    return true;
}

} // namespace

namespace {

bool loadSkinFileImage(const QString &katalog, const QString &fileName, QImage &target,
                       const QSize &shown)
{
    const QString path = findSkinFile(katalog, fileName);
    if (path.isEmpty())
        return false;
    SkinLoadScope *scope = SkinLoadScope::current();
    const QString key = requestKey(path, shown);
    if (scope) {
        if (auto it = scope->images.constFind(key); it != scope->images.cend()) {
            if (it->isNull())
                return false;
            target = *it;
            return true;
        }
    }
    QImage image;
    const bool loaded = decodePicture(path, shown, image);
    if (scope)
        scope->images.insert(key, image); // a failure is remembered too, as a null image
    if (!loaded)
        return false;
    target = std::move(image);
    return true;
}

} // namespace

bool loadSkinImage(const QString &katalog, SkinPicture which, QImage &target, const QSize &shown)
{
    return loadSkinFileImage(katalog, skinFileName(which), target, shown);
}

bool loadSkinBackground(const QString &katalog, QImage &target)
{
    return loadSkinFileImage(katalog, QLatin1String(kBackgroundName), target, QSize());
}

bool loadSkinPicture(const QString &katalog, SkinPicture which, QPixmap &target, const QSize &shown)
{
    SkinLoadScope *scope = SkinLoadScope::current();
    const QString path = scope ? findSkinFile(katalog, skinFileName(which)) : QString();
    const QString key = requestKey(path, shown);
    if (scope && !path.isEmpty()) {
        if (auto it = scope->pixmaps.constFind(key); it != scope->pixmaps.cend()) {
            target = *it;
            return true;
        }
    }
    QImage image;
    if (!loadSkinImage(katalog, which, image, shown))
        return false;
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    if (pixmap.isNull())
        return false;
    if (scope && !path.isEmpty()) {
        scope->pixmaps.insert(key, pixmap);
        // The pixmap holds the pixels from now on.
        scope->images.remove(key);
    }
    target = std::move(pixmap);
    return true;
}

QString skinAnimationPath(const QString &katalog)
{
    return findSkinFile(katalog, QLatin1String(kLogoAviName));
}

QString standardSkinResourcePath(SkinPicture which)
{
    return QStringLiteral(":/skin/") + skinFileName(which);
}

QPixmap standardSkinPicture(SkinPicture which)
{
    initAssets();
    return QPixmap(standardSkinResourcePath(which), "BMP");
}

} // namespace orvana
