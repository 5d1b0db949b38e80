/*
 * Checks the skin-folder helpers through their public calls: how each skin picture maps to a file
 * name, a standard size and a resource path; which text counts as a drive root; how folder and
 * file name join; how a file is found when its case differs from the expected name; and how
 * pictures load or fail. Small helpers write uniform images or raw bytes into temporary folders. A
 * magenta sentinel pixmap and cacheKey comparisons show whether a failed load touched its target.
 * SkinLoadScope and skinFolderListings tie the folder-listing cache to one load. The last tests
 * check the built-in resources and the sample skins shipped in the assets folder.
 */
#include "Assets.h"
#include "SkinFolder.h"
#include "support/GreyPng.h"

#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

using namespace orvana;

// Lets SkinPicture be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(orvana::SkinPicture)

namespace {

// A pixmap that no load produces, to see whether a failed load touched its target.
QPixmap sentinel()
{
    QPixmap p(3, 3);
    // Magenta at 3 x 3 matches no test picture, so a failed load must leave both this colour and
    // this size.
    p.fill(Qt::magenta);
    return p;
}

// Fills one uniform RGB32 image and saves it in the given format, so a test can put PNG bytes
// under a .bmp name. Returns false if the save fails, so QVERIFY stops the test early.
bool writeImage(const QString &path, const QSize &size, const QColor &colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, format);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Counts as success only when every byte was written, so a short write fails the calling
    // QVERIFY.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QColor centreColour(const QPixmap &pixmap)
{
    // One middle pixel stands for the whole picture because every written image is one colour; a
    // 25 x 25 picture is sampled at (12, 12), and scaling keeps that colour.
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Whether @p bytes are an uncompressed 24-bit Windows bitmap of @p size.
bool isBmp24(const QByteArray &bytes, const QSize &size)
{
    // Fewer than 54 bytes cannot hold the 14-byte file header plus the 40-byte info header read
    // below.
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return false;
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    // Standard bitmap header fields, little-endian: pixel data offset at 10, width at 18, height
    // at 22, bits per pixel at 28, compression at 30.
    const qint32 width = qFromLittleEndian<qint32>(d + 18);
    const qint32 height = qFromLittleEndian<qint32>(d + 22);
    const quint16 bits = qFromLittleEndian<quint16>(d + 28);
    const quint32 compression = qFromLittleEndian<quint32>(d + 30);
    const quint32 offset = qFromLittleEndian<quint32>(d + 10);
    // Rows are padded to a multiple of four bytes: a width of 25 gives 75 bytes, rounded to 76,
    // and a width of 80 gives exactly 240.
    const int stride = (width * 3 + 3) & ~3;
    // The height must equal the expected one exactly, so a top-down bitmap with a negative height
    // fails. The declared pixel rows must also fit inside the bytes read.
    return bits == 24 && compression == 0 && width == size.width() && height == size.height() &&
           qint64(offset) + qint64(stride) * height <= bytes.size();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable path yields an empty array, so checks such as startsWith or isBmp24 fail
    // instead of reading stale data.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One row per picture, in enum order, with its file name and standard size. pictureTable_data and
// standardSkin_data both use it, so the table is written only once.
void addPictureRows()
{
    QTest::addColumn<SkinPicture>("picture");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::newRow("menu") << SkinPicture::Menu << "menu.bmp" << QSize(80, 175);
    QTest::newRow("menuitem") << SkinPicture::MenuItem << "menuitem.bmp" << QSize(80, 32);
    QTest::newRow("pager") << SkinPicture::Pager << "pager.bmp" << QSize(25, 303);
    QTest::newRow("pgritem") << SkinPicture::PgrItem << "pgritem.bmp" << QSize(105, 33);
    QTest::newRow("pgritemb") << SkinPicture::PgrItemB << "pgritemb.bmp" << QSize(105, 33);
    QTest::newRow("link") << SkinPicture::Link << "link.bmp" << QSize(105, 28);
    QTest::newRow("add") << SkinPicture::Add << "add.bmp" << QSize(45, 45);
    QTest::newRow("control") << SkinPicture::Control << "control.bmp" << QSize(169, 24);
    QTest::newRow("bak") << SkinPicture::Bak << "bak.bmp" << QSize(25, 25);
    QTest::newRow("fram") << SkinPicture::Fram << "fram.bmp" << QSize(25, 25);
    QTest::newRow("stop") << SkinPicture::Stop << "stop.bmp" << QSize(25, 25);
    QTest::newRow("ref") << SkinPicture::Ref << "ref.bmp" << QSize(25, 25);
    QTest::newRow("home") << SkinPicture::Home << "home.bmp" << QSize(25, 25);
    QTest::newRow("adrbar") << SkinPicture::AdrBar << "adrbar.bmp" << QSize(353, 9);
    QTest::newRow("adrdot1") << SkinPicture::AdrDot1 << "adrdot1.bmp" << QSize(17, 17);
    QTest::newRow("adrdot2") << SkinPicture::AdrDot2 << "adrdot2.bmp" << QSize(17, 17);
}

} // namespace

class TestSkinFolder : public QObject
{
    Q_OBJECT

private slots:
    void pictureTable_data() { addPictureRows(); }
    void pictureTable();
    void tableOrder();

    void driveRoot_data();
    void driveRoot();

    void filePath_data();
    void filePath();

    void onlyStopInFolder();
    void brokenPicture_data();
    void brokenPicture();
    void namesInOtherCase_data();
    void namesInOtherCase();
    void exactNameWinsOverOtherCase();
    void pngUnderBmpName();
    void folderWithTrailingSeparator();
    void missingFolder();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void manyFilesListedOncePerLoad();
    void largePictures_data();
    void largePictures();
    void onePicturePerLoad();

    void standardSkin_data() { addPictureRows(); }
    void standardSkin();
    void splashAndIcon();

    void sampleSkins_data();
    void sampleSkins();
};

// Each picture must give its file name, its standard size, and a resource path made of ":/skin/"
// plus that file name.
void TestSkinFolder::pictureTable()
{
    QFETCH(SkinPicture, picture);
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    QCOMPARE(skinFileName(picture), fileName);
    QCOMPARE(standardSkinSize(picture), size);
    QCOMPARE(standardSkinResourcePath(picture), QStringLiteral(":/skin/") + fileName);
}

void TestSkinFolder::tableOrder()
{
    // The sixteen names in the order kAllSkinPictures must list them.
    const QStringList expected = {"menu.bmp",     "menuitem.bmp", "pager.bmp",   "pgritem.bmp",
                                  "pgritemb.bmp", "link.bmp",     "add.bmp",     "control.bmp",
                                  "bak.bmp",      "fram.bmp",     "stop.bmp",    "ref.bmp",
                                  "home.bmp",     "adrbar.bmp",   "adrdot1.bmp", "adrdot2.bmp"};
    QStringList names;
    for (int i = 0; i < kSkinPictureCount; ++i) {
        // Entry i must hold the enum value i, so code that indexes an array by the enum reaches
        // the right picture.
        QCOMPARE(static_cast<int>(kAllSkinPictures[i]), i);
        names << skinFileName(kAllSkinPictures[i]);
    }
    QCOMPARE(names, expected);
    // The animation clip's name is checked alongside the picture table.
    QCOMPARE(QString::fromLatin1(kLogoAviName), QStringLiteral("logo.avi"));
}

void TestSkinFolder::driveRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("root");
    // Looping over a QByteArray yields its characters without the terminating null, giving 14
    // letters and 28 rows in upper and lower case. These letters, each followed by one backslash,
    // count as drive roots.
    for (char letter : QByteArray("ACDEFGHIJKLMNO")) {
        const QString upper = QString(QChar(letter)) + QStringLiteral(":\\");
        QTest::addRow("%s", qPrintable(upper)) << upper << true;
        const QString lower = upper.toLower();
        QTest::addRow("%s", qPrintable(lower)) << lower << true;
    }
    // B, P and Z expect false, as does any other spelling of a root: a missing backslash, a
    // forward slash, a doubled backslash, a leading space, or a non-ASCII letter.
    QTest::newRow("B:\\ is accepted") << "B:\\" << false;
    QTest::newRow("b:\\ is accepted") << "b:\\" << false;
    QTest::newRow("P:\\ is accepted") << "P:\\" << false;
    QTest::newRow("p:\\ is accepted") << "p:\\" << false;
    QTest::newRow("Z:\\ is accepted") << "Z:\\" << false;
    QTest::newRow("folder with trailing backslash") << "C:\\skins\\" << false;
    QTest::newRow("folder without trailing backslash") << "C:\\skins" << false;
    QTest::newRow("drive without backslash") << "C:" << false;
    QTest::newRow("drive with slash") << "C:/" << false;
    QTest::newRow("doubled backslash") << "C:\\\\" << false;
    QTest::newRow("leading space") << " C:\\" << false;
    QTest::newRow("non-ASCII letter") << QStringLiteral("\u00c4:\\") << false;
    // A lone "/" counts as a root, but "//" and an empty path do not.
    QTest::newRow("file-system root") << "/" << true;
    QTest::newRow("doubled slash") << "//" << false;
    QTest::newRow("home folder") << "/home/x" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSkinFolder::driveRoot()
{
    QFETCH(QString, path);
    QFETCH(bool, root);
    QCOMPARE(isDriveRoot(path), root);
}

// skinFilePath puts one '/' between folder and name and cleans nothing. A trailing separator or
// the root therefore gives "//", an empty folder gives "/menu.bmp", and spaces and backslashes
// stay as stored.
void TestSkinFolder::filePath_data()
{
    QTest::addColumn<QString>("katalog");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain folder") << "/home/u/skins/Blue"
                                  << "menu.bmp"
                                  << "/home/u/skins/Blue/menu.bmp";
    QTest::newRow("trailing separator doubles") << "/home/u/skins/"
                                                << "stop.bmp"
                                                << "/home/u/skins//stop.bmp";
    QTest::newRow("root doubles") << "/"
                                  << "menu.bmp"
                                  << "//menu.bmp";
    QTest::newRow("empty folder") << ""
                                  << "menu.bmp"
                                  << "/menu.bmp";
    QTest::newRow("text kept as stored") << "  odd name "
                                         << "logo.avi"
                                         << "  odd name /logo.avi";
    QTest::newRow("drive text kept") << "P:\\"
                                     << "menu.bmp"
                                     << "P:\\/menu.bmp";
}

void TestSkinFolder::filePath()
{
    QFETCH(QString, katalog);
    QFETCH(QString, fileName);
    QFETCH(QString, path);
    QCOMPARE(skinFilePath(katalog, fileName), path);
}

// With only stop.bmp present, Stop must load at 25 x 25 in red. Every other picture must fail and
// leave its target as it was.
void TestSkinFolder::onlyStopInFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeImage(dir.filePath("stop.bmp"), {25, 25}, Qt::red, "BMP"));

    for (SkinPicture picture : kAllSkinPictures) {
        QPixmap target = sentinel();
        // Any assignment to the pixmap, even of an equal-looking picture, changes its cache key,
        // so an unchanged key means the failed load never wrote to the target.
        const qint64 before = target.cacheKey();
        const bool loaded = loadSkinPicture(dir.path(), picture, target);
        if (picture == SkinPicture::Stop) {
            QVERIFY(loaded);
            QCOMPARE(target.size(), QSize(25, 25));
            QCOMPARE(centreColour(target), QColor(Qt::red));
        } else {
            QVERIFY2(!loaded, qPrintable(skinFileName(picture)));
            QCOMPARE(target.cacheKey(), before);
            QCOMPARE(target.size(), QSize(3, 3));
        }
    }
    // No logo.avi exists, so the animation path must be empty.
    QCOMPARE(skinAnimationPath(dir.path()), QString());
}

void TestSkinFolder::brokenPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The explicit length of 32 keeps all the bytes of the literal, including the trailing
    // non-text ones.
    QTest::newRow("garbage") << QByteArray("this is not a picture at all\x01\x02\x03\xff", 32);
    QTest::newRow("empty file") << QByteArray();
    // A bitmap header that promises 80 x 175 pixels the file does not hold.
    QByteArray truncated("BM");
    // Append mode writes the header fields after the "BM" already in the array.
    QDataStream out(&truncated, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    // Declares a file of 54 + 240 * 175 bytes: 240 is one padded row of 80 pixels at three bytes
    // each, and 175 is the row count. After the 54-byte header, though, the array holds no pixels
    // at all.
    out << quint32(54 + 240 * 175) << quint32(0) << quint32(54) << quint32(40) << qint32(80)
        << qint32(175) << quint16(1) << quint16(24) << quint32(0) << quint32(240 * 175)
        << quint32(0) << quint32(0) << quint32(0) << quint32(0);
    QTest::newRow("truncated bitmap") << truncated;
    QTest::newRow("PNG signature, then junk") << QByteArray("\x89PNG\r\n\x1a\njunkjunkjunk");
}

// Each broken file under menu.bmp must make both the pixmap loader and the image loader return
// false and leave their targets untouched.
void TestSkinFolder::brokenPicture()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath("menu.bmp"), bytes));

    QPixmap target = sentinel();
    const qint64 before = target.cacheKey();
    QVERIFY(!loadSkinPicture(dir.path(), SkinPicture::Menu, target));
    QCOMPARE(target.cacheKey(), before);

    QImage image(1, 1, QImage::Format_RGB32);
    const qint64 imageBefore = image.cacheKey();
    QVERIFY(!loadSkinImage(dir.path(), SkinPicture::Menu, image));
    QCOMPARE(image.cacheKey(), imageBefore);
}

void TestSkinFolder::namesInOtherCase_data()
{
    QTest::addColumn<QString>("nameOnDisk");
    QTest::addColumn<SkinPicture>("picture");
    QTest::addColumn<QSize>("size");
    QTest::newRow("MENU.BMP") << "MENU.BMP" << SkinPicture::Menu << QSize(80, 175);
    QTest::newRow("Stop.Bmp") << "Stop.Bmp" << SkinPicture::Stop << QSize(25, 25);
    QTest::newRow("AdrDot1.bmp") << "AdrDot1.bmp" << SkinPicture::AdrDot1 << QSize(17, 17);
}

void TestSkinFolder::namesInOtherCase()
{
    QFETCH(QString, nameOnDisk);
    QFETCH(SkinPicture, picture);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeImage(dir.filePath(nameOnDisk), size, Qt::blue, "BMP"));

    // When only a name in another case is on disk, findSkinFile must return that name exactly as
    // it is spelled on disk, and the picture must load from it.
    QCOMPARE(findSkinFile(dir.path(), skinFileName(picture)), dir.filePath(nameOnDisk));
    QPixmap target = sentinel();
    QVERIFY(loadSkinPicture(dir.path(), picture, target));
    QCOMPARE(target.size(), size);
    QCOMPARE(centreColour(target), QColor(Qt::blue));
}

void TestSkinFolder::exactNameWinsOverOtherCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeImage(dir.filePath("MENU.BMP"), {80, 175}, Qt::blue, "BMP"));
    QVERIFY(writeImage(dir.filePath("menu.bmp"), {80, 175}, Qt::green, "BMP"));
    QVERIFY(writeBytes(dir.filePath("LOGO.AVI"), "RIFF"));

    QPixmap target;
    QVERIFY(loadSkinPicture(dir.path(), SkinPicture::Menu, target));
    QCOMPARE(centreColour(target), QColor(Qt::green));
    // The clip lookup also falls back to other case, and then switches to logo.avi once that exact
    // name exists.
    QCOMPARE(skinAnimationPath(dir.path()), dir.filePath("LOGO.AVI"));

    QVERIFY(writeBytes(dir.filePath("logo.avi"), "RIFF"));
    QCOMPARE(skinAnimationPath(dir.path()), dir.filePath("logo.avi"));
}

void TestSkinFolder::pngUnderBmpName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeImage(dir.filePath("home.bmp"), {25, 25}, Qt::yellow, "PNG"));
    // Confirms that the file on disk really is a PNG before it is loaded.
    QVERIFY(readAll(dir.filePath("home.bmp")).startsWith("\x89PNG"));

    QPixmap target = sentinel();
    QVERIFY(loadSkinPicture(dir.path(), SkinPicture::Home, target));
    QCOMPARE(target.size(), QSize(25, 25));
    QCOMPARE(centreColour(target), QColor(Qt::yellow));
}

// A folder with a trailing '/' keeps the doubled separator in the result, both for an exact match
// and for an other-case match (Home.BMP), and the file still loads.
void TestSkinFolder::folderWithTrailingSeparator()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeImage(dir.filePath("ref.bmp"), {25, 25}, Qt::cyan, "BMP"));
    QVERIFY(writeImage(dir.filePath("Home.BMP"), {25, 25}, Qt::cyan, "BMP"));
    const QString katalog = dir.path() + QLatin1Char('/');

    QCOMPARE(findSkinFile(katalog, "ref.bmp"), dir.path() + "//ref.bmp");
    QCOMPARE(findSkinFile(katalog, "home.bmp"), dir.path() + "//Home.BMP");
    QPixmap target = sentinel();
    QVERIFY(loadSkinPicture(katalog, SkinPicture::Ref, target));
    QCOMPARE(target.size(), QSize(25, 25));
}

// A missing folder fails all sixteen pictures, leaves the sentinel untouched, and gives empty
// results for the lookup and the clip.
void TestSkinFolder::missingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString gone = dir.filePath("no such folder");
    QPixmap target = sentinel();
    const qint64 before = target.cacheKey();
    for (SkinPicture picture : kAllSkinPictures)
        QVERIFY(!loadSkinPicture(gone, picture, target));
    QCOMPARE(target.cacheKey(), before);
    QCOMPARE(findSkinFile(gone, "menu.bmp"), QString());
    QCOMPARE(skinAnimationPath(gone), QString());

    // A sub-folder that happens to carry a skin file's name is not a picture.
    QVERIFY(QDir(dir.path()).mkdir("menu.bmp"));
    // A directory named menu.bmp must not be found as a file or loaded as a picture.
    QCOMPARE(findSkinFile(dir.path(), "menu.bmp"), QString());
    QVERIFY(!loadSkinPicture(dir.path(), SkinPicture::Menu, target));
    QCOMPARE(target.cacheKey(), before);
}

void TestSkinFolder::onlyRegularFilesAreOpened_data()
{
    // What lies under the skin names: "pipe" a named pipe, "link" a link to a named pipe,
    // "bmp" a regular picture. Opening a pipe for reading waits for a writer that never
    // comes, so a fault here does not fail: it hangs until the test is cut off.
    QTest::addColumn<QStringList>("entries"); // "name=kind"
    // Each row states the kinds created and the name expected to be found; an entry that is not a
    // regular file, whether in exact or other case, must be passed over.
    QTest::addColumn<QString>("found");       // what stop.bmp resolves to; empty for none
    QTest::newRow("pipe under the exact name") << QStringList{"stop.bmp=pipe"} << QString();
    QTest::newRow("pipe under another case") << QStringList{"STOP.BMP=pipe"} << QString();
    QTest::newRow("link to a pipe") << QStringList{"stop.bmp=link"} << QString();
    QTest::newRow("pipe beside a picture in another case")
        << QStringList{"stop.bmp=pipe", "Stop.bmp=bmp"} << "Stop.bmp";
    QTest::newRow("pipe first in order, picture later")
        << QStringList{"STOP.BMP=pipe", "stop.BMP=bmp"} << "stop.BMP";
}

void TestSkinFolder::onlyRegularFilesAreOpened()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Creates the pipe that the "link" rows point at before the entries are made.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) == 0);
    for (const QString &entry : entries) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        const QString kind = entry.section(QLatin1Char('='), 1);
        const QString path = dir.filePath(name);
        if (kind == QLatin1String("bmp"))
            QVERIFY(writeImage(path, {25, 25}, Qt::red, "BMP"));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(dir.filePath("fifo"), path));
        else
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    // The clip under its name too.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("logo.avi")).constData(), 0600) == 0);

    QCOMPARE(findSkinFile(dir.path(), "stop.bmp"),
             found.isEmpty() ? QString() : dir.filePath(found));
    QPixmap target = sentinel();
    QCOMPARE(loadSkinPicture(dir.path(), SkinPicture::Stop, target), !found.isEmpty());
    // When nothing is found, the magenta sentinel must show through, proving the target was never
    // written.
    QCOMPARE(centreColour(target), found.isEmpty() ? QColor(Qt::magenta) : QColor(Qt::red));
    QImage image;
    QCOMPARE(loadSkinImage(dir.path(), SkinPicture::Stop, image), !found.isEmpty());
    QCOMPARE(skinAnimationPath(dir.path()), QString());
}

void TestSkinFolder::manyFilesListedOncePerLoad()
{
    // 20,000 unrelated files and the skin's files in other cases: every missing exact name
    // sends the reader to the listing, and one listing serves the whole load.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // These files swell the listing; the test checks the listing counter, not timing.
    for (int i = 0; i < 20000; ++i)
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("unrelated-%1.txt").arg(i)), "x"));
    QVERIFY(writeImage(dir.filePath("STOP.BMP"), {25, 25}, Qt::red, "BMP"));
    QVERIFY(writeImage(dir.filePath("Menu.bmp"), {80, 175}, Qt::blue, "BMP"));
    QVERIFY(writeBytes(dir.filePath("Logo.AVI"), "RIFF"));

    {
        // The cache lives only as long as this scope; the braces end it before the next load
        // begins.
        const SkinLoadScope load;
        const int before = skinFolderListings();
        for (SkinPicture picture : kAllSkinPictures) {
            QPixmap target = sentinel();
            const bool loaded = loadSkinPicture(dir.path(), picture, target);
            // Only Stop and Menu are on disk, and both only in another case, so each is reached
            // through the listing.
            QCOMPARE(loaded, picture == SkinPicture::Stop || picture == SkinPicture::Menu);
        }
        QCOMPARE(skinAnimationPath(dir.path()), dir.filePath("Logo.AVI"));
        QCOMPARE(findSkinFile(dir.path(), "stop.bmp"), dir.filePath("STOP.BMP"));
        // A name outside the skin's own set is looked for once more, and then remembered.
        QCOMPARE(findSkinFile(dir.path(), "extra.bmp"), QString());
        QCOMPARE(findSkinFile(dir.path(), "extra.bmp"), QString());
        // Sixteen pictures, the clip and three lookups together must cost exactly two folder
        // listings.
        QCOMPARE(skinFolderListings() - before, 2);
    }

    // The next load sees the folder afresh.
    QVERIFY(writeImage(dir.filePath("Home.bmp"), {25, 25}, Qt::green, "BMP"));
    const SkinLoadScope next;
    const int before = skinFolderListings();
    QPixmap target = sentinel();
    QVERIFY(loadSkinPicture(dir.path(), SkinPicture::Home, target));
    QCOMPARE(centreColour(target), QColor(Qt::green));
    QCOMPARE(findSkinFile(dir.path(), "extra.bmp"), QString());
    // In the new scope, the Home lookup and the extra.bmp lookup together must cost exactly one
    // listing.
    QCOMPARE(skinFolderListings() - before, 1);
}

void TestSkinFolder::largePictures_data()
{
    QTest::addColumn<QSize>("onDisk");
    // shown is the size of the element the picture fills; loaded is the expected result size.
    QTest::addColumn<QSize>("shown"); // the element's size; invalid for none
    QTest::addColumn<QSize>("loaded"); // empty: refused
    QTest::newRow("larger than its element: scaled to cover it")
        << QSize(1800, 1800) << QSize(80, 175) << QSize(175, 175);
    // max(353/1000, 9/100) = 0.353 gives 353 x 35.3, and the fraction is rounded up to 36.
    QTest::newRow("wide picture on a strip") << QSize(1000, 100) << QSize(353, 9) << QSize(353, 36);
    // The needed factor, max(25/30, 25/20) = 1.25, is above 1, so the picture keeps its own size
    // instead of being enlarged.
    QTest::newRow("larger one way only") << QSize(30, 20) << QSize(25, 25) << QSize(30, 20);
    QTest::newRow("smaller than its element: own size")
        << QSize(20, 20) << QSize(25, 25) << QSize(20, 20);
    QTest::newRow("no element given: own size") << QSize(1800, 1800) << QSize() << QSize(1800, 1800);
    QTest::newRow("picture bomb refused") << QSize(5790, 5790) << QSize(80, 175) << QSize();
    // 2048 on each side is accepted, as the last row shows, while one row more is refused.
    QTest::newRow("one pixel row over the bound")
        << QSize(2048, 2049) << QSize(80, 175) << QSize();
    QTest::newRow("at the bound") << QSize(2048, 2048) << QSize(25, 25) << QSize(25, 25);
}

void TestSkinFolder::largePictures()
{
    QFETCH(QSize, onDisk);
    QFETCH(QSize, shown);
    QFETCH(QSize, loaded);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Writes PNG data from the support helper under the menu.bmp name.
    QVERIFY(writeBytes(dir.filePath("menu.bmp"), test::greyPng(onDisk.width(), onDisk.height())));

    QImage image(1, 1, QImage::Format_RGB32);
    const qint64 before = image.cacheKey();
    QCOMPARE(loadSkinImage(dir.path(), SkinPicture::Menu, image, shown), !loaded.isEmpty());
    if (loaded.isEmpty()) {
        QCOMPARE(image.cacheKey(), before);
        return;
    }
    QCOMPARE(image.size(), loaded);
    // The helper's grey must survive scaling at the centre pixel.
    QCOMPARE(qGray(image.pixel(image.width() / 2, image.height() / 2)), 0x80);

    QPixmap pixmap = sentinel();
    QVERIFY(loadSkinPicture(dir.path(), SkinPicture::Menu, pixmap, shown));
    QCOMPARE(pixmap.size(), loaded);
}

// Within one load scope, a repeat request for the same picture at the same element size returns
// the same pixmap.
void TestSkinFolder::onePicturePerLoad()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeImage(dir.filePath("menuitem.bmp"), {200, 80}, Qt::blue, "BMP"));
    QVERIFY(writeImage(dir.filePath("link.bmp"), {105, 28}, Qt::green, "BMP"));

    const SkinLoadScope load;
    QPixmap first, second, other, link;
    QVERIFY(loadSkinPicture(dir.path(), SkinPicture::MenuItem, first, {81, 33}));
    QVERIFY(loadSkinPicture(dir.path(), SkinPicture::MenuItem, second, {81, 33}));
    QCOMPARE(first.cacheKey(), second.cacheKey()); // one copy for every element
    // max(81/200, 33/80) = 0.4125 gives 82.5 x 33, and rounding up gives 83 x 33.
    QCOMPARE(first.size(), QSize(83, 33));
    QVERIFY(loadSkinPicture(dir.path(), SkinPicture::MenuItem, other, {160, 64}));
    // max(160/200, 64/80) = 0.8 gives exactly 160 x 64.
    QCOMPARE(other.size(), QSize(160, 64)); // another size is another decode
    QVERIFY(loadSkinPicture(dir.path(), SkinPicture::Link, link, {105, 25}));
    // The factor max(1, 25/28) is 1, so link.bmp keeps its own 105 x 28.
    QCOMPARE(link.size(), QSize(105, 28));
    QCOMPARE(centreColour(first), QColor(Qt::blue));
}

// Each built-in picture must be non-null at its standard size, and its resource must be stored as
// an uncompressed 24-bit bitmap.
void TestSkinFolder::standardSkin()
{
    QFETCH(SkinPicture, picture);
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    const QPixmap pixmap = standardSkinPicture(picture);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), size);
    QVERIFY(isBmp24(readAll(QStringLiteral(":/skin/") + fileName), size));
}

void TestSkinFolder::splashAndIcon()
{
    // Registers the assets before any resource is read.
    initAssets();
    const QImage splash(splashResourcePath());
    QCOMPARE(splash.size(), QSize(270, 160));
    QVERIFY(readAll(QStringLiteral(":/icons/orvana.svg")).contains("<svg"));
    // Each PNG icon must be square at its listed size.
    for (int size : {16, 32, 48, 256})
        QCOMPARE(QImage(QStringLiteral(":/icons/orvana-%1.png").arg(size)).size(),
                 QSize(size, size));
    const QIcon icon = appIcon();
    QVERIFY(!icon.isNull());
    // The application icon must render at the requested 32 x 32.
    QCOMPARE(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
}

void TestSkinFolder::sampleSkins_data()
{
    QTest::addColumn<QString>("folder");
    // ORVANA_ASSETS_DIR is a string macro joined to the folder path at compile time.
    QTest::newRow("Graphite") << QStringLiteral(ORVANA_ASSETS_DIR "/skins/Graphite");
    QTest::newRow("Meadow") << QStringLiteral(ORVANA_ASSETS_DIR "/skins/Meadow");
}

void TestSkinFolder::sampleSkins()
{
    QFETCH(QString, folder);
    for (SkinPicture picture : kAllSkinPictures) {
        const QString name = skinFileName(picture);
        // Each sample file must sit under its exact lowercase name, since findSkinFile returns the
        // same path as plain joining.
        QCOMPARE(findSkinFile(folder, name), skinFilePath(folder, name));
        QVERIFY2(isBmp24(readAll(skinFilePath(folder, name)), standardSkinSize(picture)),
                 qPrintable(name));
        QPixmap target;
        QVERIFY(loadSkinPicture(folder, picture, target));
        QCOMPARE(target.size(), standardSkinSize(picture));
        // A different look from the standard skin, not a copy of it.
        if (picture == SkinPicture::Menu)
            QVERIFY(target.toImage() != standardSkinPicture(picture).toImage());
    }

    const QString avi = skinAnimationPath(folder);
    QCOMPARE(avi, skinFilePath(folder, "logo.avi"));
    const QByteArray clip = readAll(avi);
    QVERIFY(clip.startsWith("RIFF"));
    QCOMPARE(clip.mid(8, 4), QByteArray("AVI "));
    // A RIFF header stores the size of everything after its first eight bytes at offset 4, so that
    // size plus 8 must equal the file length.
    QCOMPARE(qFromLittleEndian<quint32>(clip.constData() + 4) + 8u, quint32(clip.size()));
    // The clip must hold the AVI video stream type, the movie data list and the index chunk.
    QVERIFY(clip.contains("vids"));
    QVERIFY(clip.contains("movi"));
    QVERIFY(clip.contains("idx1"));
}

QTEST_MAIN(TestSkinFolder)
#include "tst_skinfolder.moc"
