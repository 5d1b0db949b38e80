#pragma once

#include "FrmLoadSkin.h"
#include "FrmSelectSkin.h"
#include "FrmVisaBakgrundsbild.h"
#include "SkinFolder.h"
#include "shell/ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

namespace orvana::test {

/// The shell's fixture plus the three chooser forms, and skin folders made on demand.
struct ChooserFixture : ShellFixture
{
    ChooserFixture()
    {
        loadSkin = &registry->add(std::make_unique<frmLoadSkin>(*registry));
        selectSkin = &registry->add(std::make_unique<frmSelectSkin>(*registry));
        viewer = &registry->add(std::make_unique<frmVisaBakgrundsbild>(*registry));
    }

    /// The colour skin @p seed paints picture @p which in; every picture of every seed differs.
    static QColor colourOf(int seed, SkinPicture which)
    {
        const int i = static_cast<int>(which);
        return QColor((37 * seed + 11 * i + 5) % 256, (71 * seed + 13 * i + 100) % 256,
                      (29 * seed + 17 * i + 200) % 256);
    }

    /// A folder @p name holding @p pictures of skin @p seed (one colour each, standard sizes)
    /// and, when asked, the sample skins' "logo.avi".
    QString makeSkin(const QString &name, const QList<SkinPicture> &pictures, int seed,
                     bool withLogo = false)
    {
        const QString folder = skins.filePath(name);
        QDir().mkpath(folder);
        for (SkinPicture which : pictures) {
            QImage image(standardSkinSize(which), QImage::Format_RGB32);
            image.fill(colourOf(seed, which));
            if (!image.save(folder + QLatin1Char('/') + skinFileName(which), "BMP"))
                qFatal("cannot write a skin picture");
        }
        if (withLogo && !QFile::copy(QStringLiteral(ORVANA_ASSETS_DIR "/skins/Graphite/logo.avi"),
                                     folder + QStringLiteral("/logo.avi")))
            qFatal("cannot copy logo.avi");
        return QDir::cleanPath(folder);
    }

    QString completeSkin(const QString &name, int seed)
    {
        const QString folder = makeSkin(
            name, QList<SkinPicture>(kAllSkinPictures.begin(), kAllSkinPictures.end()), seed, true);
        addBackground(folder, seed);
        return folder;
    }

    /// The colour skin @p seed paints its background picture in.
    static QColor backgroundOf(int seed) { return QColor(200, (seed * 53) % 256, 90); }

    /// Puts skin @p seed's background picture, a small tile of one colour, into @p folder.
    static void addBackground(const QString &folder, int seed)
    {
        QImage tile(32, 32, QImage::Format_RGB32);
        tile.fill(backgroundOf(seed));
        if (!tile.save(folder + QLatin1Char('/') + QLatin1String(kBackgroundName), "BMP"))
            qFatal("cannot write a background picture");
    }

    /// Every entry of the store, for before-and-after comparisons.
    QStringList snapshot() const
    {
        QStringList all;
        for (const SettingsStore::Entry &e : store->entries(QString::fromLatin1(kApplication)))
            all << e.section + QLatin1Char('|') + e.key + QLatin1Char('=') + e.value;
        return all;
    }

    QTemporaryDir skins;
    frmLoadSkin *loadSkin = nullptr;
    frmSelectSkin *selectSkin = nullptr;
    frmVisaBakgrundsbild *viewer = nullptr;
};

/// The colour at the top-left pixel of a picture, where a skin test picture is uniform.
inline QColor firstPixel(const QPixmap &picture)
{
    return picture.isNull() ? QColor() : picture.toImage().pixelColor(0, 0);
}

} // namespace orvana::test
