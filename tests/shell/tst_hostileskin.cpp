// The main window dressed from skin folders that a careless or hostile hand filled: what is
// not a picture is passed over, the initialisation always ends, and its cost stays that of a
// normal skin.
#include "AnimationWidget.h"
#include "PictureBox.h"
#include "ShellFixture.h"
#include "SkinFolder.h"
#include "support/GreyPng.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <sys/stat.h>

using namespace orvana;
using namespace orvana::test;

namespace {

QImage imageOf(const PictureBox *box)
{
    return box->picture().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage standardImage(SkinPicture picture)
{
    return standardSkinPicture(picture).toImage().convertToFormat(QImage::Format_RGB32);
}

bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Brings the main window up as a normal start does, with the skin folder @p folder.
void startWithSkin(ShellFixture &f, const QString &folder, const QString &colPic = QString())
{
    f.normalStart();
    f.set(keys::SectionSkins, keys::SkinsVald, QStringLiteral("Katalog"));
    f.set(keys::SectionSkins, keys::SkinsKatalog, folder);
    if (!colPic.isEmpty())
        f.set(keys::SectionSkins, keys::SkinsColPic, colPic);
    f.main->Load();
    if (f.splash->isLoaded())
        f.splash->Unload();
}

} // namespace

class TestHostileSkin : public QObject
{
    Q_OBJECT

private slots:
    void namedPipesArePassedOver()
    {
        // Pipes under the stop button's name, the clip's and the background's (picture
        // mode reads it too). Opening one would wait for a writer for good: a fault hangs.
        QTemporaryDir skin;
        QVERIFY(makePipe(skin.filePath(QStringLiteral("stop.bmp"))));
        QVERIFY(makePipe(skin.filePath(QStringLiteral("logo.avi"))));
        QVERIFY(makePipe(skin.filePath(QStringLiteral("bak.bmp"))));
        QVERIFY(makePipe(skin.filePath(QStringLiteral("HOME.BMP"))));
        QImage red(25, 25, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(skin.filePath(QStringLiteral("ref.bmp")), "BMP"));

        ShellFixture f;
        startWithSkin(f, skin.path(), QStringLiteral("Pic"));
        QVERIFY(f.main->isLoaded());
        QCOMPARE(imageOf(f.main->Picture(17)), standardImage(SkinPicture::Stop));
        QCOMPARE(imageOf(f.main->Picture(20)), standardImage(SkinPicture::Home));
        QCOMPARE(imageOf(f.main->Picture(16)), standardImage(SkinPicture::Bak));
        QCOMPARE(imageOf(f.main->Picture(19)).pixel(3, 3), QColor(Qt::red).rgb());
        QVERIFY(!f.main->Animation1()->isOpen());
    }

    void pictureBombsKeepTheStandardSkin()
    {
        // One 5790 x 5790 PNG of some tens of kilobytes under every name: decoded, the
        // sixteen would take over two gigabytes. Each states its size and is refused.
        QTemporaryDir skin;
        const QByteArray bomb = greyPng(5790, 5790);
        QVERIFY(bomb.size() < 200 * 1024);
        for (SkinPicture picture : kAllSkinPictures) {
            QFile file(skin.filePath(skinFileName(picture)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bomb), bomb.size());
        }
        ShellFixture f;
        startWithSkin(f, skin.path(), QStringLiteral("Pic"));
        QCOMPARE(imageOf(f.main->Picture(32)), standardImage(SkinPicture::Menu));
        QCOMPARE(imageOf(f.main->adressbar_bild()), standardImage(SkinPicture::AdrBar));
        QCOMPARE(imageOf(f.main->Picture(1)), standardImage(SkinPicture::MenuItem));
    }

    void largePictureSharedByItsElements()
    {
        // A menu button picture far larger than the four buttons that show it: decoded once,
        // scaled to cover the largest of them, and the same copy on all four.
        QTemporaryDir skin;
        QFile file(skin.filePath(QStringLiteral("menuitem.bmp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(greyPng(1800, 1800));
        file.close();
        ShellFixture f;
        startWithSkin(f, skin.path());
        const QPixmap shown = f.main->Picture(1)->picture();
        QCOMPARE(shown.size(), QSize(81, 81)); // the buttons are up to 81 x 33
        for (int n : {2, 6, 7})
            QCOMPARE(f.main->Picture(n)->picture().cacheKey(), shown.cacheKey());
        QCOMPARE(qGray(imageOf(f.main->Picture(6)).pixel(40, 16)), 0x80);
    }

    void manyFilesListedOnce()
    {
        // A folder of 20,000 unrelated files beside one picture in another case, in picture
        // mode, which looks for the background as well: each missing exact name used to
        // list the whole folder again.
        QTemporaryDir skin;
        for (int i = 0; i < 20000; ++i) {
            QFile file(skin.filePath(QStringLiteral("photo-%1.jpg").arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QImage red(25, 25, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(skin.filePath(QStringLiteral("Stop.BMP")), "BMP"));

        ShellFixture f;
        const int before = skinFolderListings();
        startWithSkin(f, skin.path(), QStringLiteral("Pic"));
        QCOMPARE(skinFolderListings() - before, 1);
        QCOMPARE(imageOf(f.main->Picture(17)).pixel(3, 3), QColor(Qt::red).rgb());
        QCOMPARE(imageOf(f.main->Picture(16)), standardImage(SkinPicture::Bak));
    }
};

QTEST_MAIN(TestHostileSkin)
#include "tst_hostileskin.moc"
