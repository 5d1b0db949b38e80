#include "SkinFolder.h"

#include "Assets.h"
#include "RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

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

QString findSkinFile(const QString &katalog, const QString &fileName)
{
    const QString exact = skinFilePath(katalog, fileName);
    if (isRegularFile(exact))
        return exact;

    // Only when the exact name is missing: skins made on systems that ignore case may
    // name their files "MENU.BMP" or "Stop.Bmp". Sorted so the choice is stable when a
    // folder holds several spellings.
    const QString folder = katalog.isEmpty() ? QStringLiteral("/") : katalog;
    QDir dir(folder);
    if (!dir.exists())
        return {};
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        // System entries are listed too (links to files are among them); what is not a
        // regular file in the end is passed over.
        if (name.compare(fileName, Qt::CaseInsensitive) == 0 &&
            isRegularFile(skinFilePath(katalog, name)))
            return skinFilePath(katalog, name);
    }
    return {};
}

bool loadSkinImage(const QString &katalog, SkinPicture which, QImage &target)
{
    const QString path = findSkinFile(katalog, skinFileName(which));
    if (path.isEmpty())
        return false;
    QFile file;
    if (!openRegularFile(file, path))
        return false;
    QImageReader reader(&file);
    // Trust the bytes, not the ".bmp": a PNG saved under a skin name loads as well.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    target = std::move(image);
    return true;
}

bool loadSkinPicture(const QString &katalog, SkinPicture which, QPixmap &target)
{
    QImage image;
    if (!loadSkinImage(katalog, which, image))
        return false;
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    if (pixmap.isNull())
        return false;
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
