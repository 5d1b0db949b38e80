/*
 * Checks the helpers that choose places and folders for the skin pickers, and the two list widgets
 * that show them. The helpers cover which mounted volumes count as a user's, the list of places
 * headed by the root, and the start folder. The start folder is taken from a stored folder, an
 * installed share, a build's source tree or home, in that order. Each `_data` function adds
 * columns and rows, and its paired test fetches one row per run. The folder tests build their
 * trees inside a `QTemporaryDir`, so each row works on its own files.
 */
#include "DirListBox.h"
#include "DriveListBox.h"
#include "SkinPlaces.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace orvana;

class TestSkinPlaces : public QObject
{
    Q_OBJECT

private slots:
    // The rows decide by mount point and file-system type together. A vfat stick under /media
    // passes, but vfat at /boot/efi fails, and tmpfs fails even under /mnt.
    void userVolumes_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("USB stick") << "/media/anna/STICK" << QByteArray("vfat") << true;
        QTest::newRow("udisks mount") << "/run/media/anna/DISC" << QByteArray("iso9660") << true;
        QTest::newRow("manual mount") << "/mnt/data" << QByteArray("ext4") << true;
        QTest::newRow("network share") << "/net/share" << QByteArray("nfs4") << true;
        QTest::newRow("home partition") << "/home" << QByteArray("ext4") << true;
        QTest::newRow("proc") << "/proc" << QByteArray("proc") << false;
        QTest::newRow("tmpfs anywhere") << "/mnt/ram" << QByteArray("tmpfs") << false;
        QTest::newRow("container layer") << "/" << QByteArray("overlay") << false;
        QTest::newRow("cgroup") << "/sys/fs/cgroup" << QByteArray("cgroup2") << false;
        QTest::newRow("boot partition") << "/boot/efi" << QByteArray("vfat") << false;
        QTest::newRow("file bound into /etc") << "/etc/hosts" << QByteArray("ext4") << false;
        QTest::newRow("run but not media") << "/run/user/1000" << QByteArray("ext4") << false;
        QTest::newRow("snap") << "/snap/core/1" << QByteArray("squashfs") << false;
        // A relative root is expected to be refused whatever its type.
        QTest::newRow("relative") << "media" << QByteArray("ext4") << false;
        // A name that only begins like a system folder is expected to pass, so matching cannot
        // stop at a bare string prefix.
        QTest::newRow("similar prefix") << "/usrdata" << QByteArray("ext4") << true;
    }
    void userVolumes()
    {
        QFETCH(QString, root);
        QFETCH(QByteArray, type);
        QFETCH(bool, accepted);
        // Only the row's root and type reach `isUserVolume`, so the row alone decides the outcome.
        QCOMPARE(isUserVolume(root, type), accepted);
    }

    void placesStartWithRootAndHome()
    {
        const QList<SkinPlace> places = skinPlaces();
        // At least one entry is needed before `at(0)` is read; the root must head the list.
        QVERIFY(places.size() >= 1);
        QCOMPARE(places.at(0).path, QStringLiteral("/"));
        QStringList paths;
        for (const SkinPlace &place : places) {
            // Each path may appear only once, and a repeat fails with that path as the message.
            QVERIFY2(!paths.contains(place.path), qPrintable(place.path));
            paths << place.path;
        }
        // Home is looked up in its `cleanFolderPath` form, so the list is expected to hold cleaned
        // paths.
        QVERIFY(paths.contains(cleanFolderPath(QDir::homePath())));
    }

    // Each row switches off one more candidate, tracing the preference order. That order is the
    // stored folder, then prefix/share/orvana/skins, then the source tree named by the cache, then
    // home.
    void startFolder_data()
    {
        QTest::addColumn<bool>("katalogExists");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("buildTree");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stored folder first") << true << true << true << "katalog";
        QTest::newRow("installed samples") << false << true << true << "prefix/share/orvana/skins";
        QTest::newRow("source tree of a build") << false << false << true << "source/assets/skins";
        QTest::newRow("home at last") << false << false << false << "home";
    }
    void startFolder()
    {
        QFETCH(bool, katalogExists);
        QFETCH(bool, installed);
        QFETCH(bool, buildTree);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString root = dir.path();
        // prefix/bin stands for the program's folder and is the second argument below. The
        // installed share and `CMakeCache.txt` sit one level above it, in prefix.
        QDir().mkpath(root + QStringLiteral("/prefix/bin"));
        if (katalogExists)
            QDir().mkpath(root + QStringLiteral("/katalog"));
        if (installed)
            QDir().mkpath(root + QStringLiteral("/prefix/share/orvana/skins"));
        // A build tree: prefix/ holds the cache naming the source tree.
        QDir().mkpath(root + QStringLiteral("/source/assets/skins"));
        if (buildTree) {
            QFile cache(root + QStringLiteral("/prefix/CMakeCache.txt"));
            QVERIFY(cache.open(QIODevice::WriteOnly));
            // The cache wraps `CMAKE_HOME_DIRECTORY` between a comment line and an unrelated
            // entry, so only that key may be used. Its value is root + "/source", to which
            // assets/skins is expected to be appended.
            cache.write("# comment\nCMAKE_HOME_DIRECTORY:INTERNAL=" + root.toLocal8Bit() +
                        "/source\nOTHER:STRING=x\n");
        }
        // root/katalog exists only when `katalogExists` is set, so a missing stored folder must be
        // passed over.
        const QString got = skinStartFolder(root + QStringLiteral("/katalog"),
                                            root + QStringLiteral("/prefix/bin"));
        // "home" is the only expected value outside root; it is compared in cleaned form.
        const QString want = expected == QLatin1String("home")
                                 ? cleanFolderPath(QDir::homePath())
                                 : QDir::cleanPath(root + QLatin1Char('/') + expected);
        QCOMPARE(got, want);
    }

    void startFolderIgnoresWindowsPaths()
    {
        // A Windows drive path with backslashes does not exist here, and an empty program folder
        // offers no share or cache, so home is expected.
        const QString got = skinStartFolder(QStringLiteral("C:\\Skins"), QString());
        QCOMPARE(got, cleanFolderPath(QDir::homePath()));
    }

    void directoryList()
    {
        QTemporaryDir dir;
        // Cleaned because the list is expected to report clean paths, and the temporary path might
        // not be one.
        const QString root = QDir::cleanPath(dir.path());
        // The hidden folder and the file show what is left out. "A" against "b" shows the sort
        // ignores case.
        for (const char *name : {"b", "A", "c", ".hidden"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(name));
        QFile file(root + QStringLiteral("/file.bmp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        DirListBox list;
        QSignalSpy changed(&list, &DirListBox::pathChanged);
        QSignalSpy failed(&list, &DirListBox::openFailed);
        // The trailing "/./" is expected to vanish from both `path()` and the line edit.
        QVERIFY(list.setPath(root + QStringLiteral("/./")));
        QCOMPARE(list.path(), root);
        QCOMPARE(list.pathBox()->text(), root);
        // ".." comes first, then the folders sorted without regard to case; .hidden and file.bmp
        // are absent.
        QCOMPARE(list.entries(), (QStringList{"..", "A", "b", "c"}));
        QCOMPARE(changed.size(), 1);

        // The same folder again reports no change.
        QVERIFY(list.setPath(root));
        QCOMPARE(changed.size(), 1);

        // Enter on the current entry opens it, as a double click does.
        list.list()->setCurrentRow(2);
        QTest::keyClick(list.list(), Qt::Key_Return);
        QCOMPARE(list.path(), root + QStringLiteral("/b"));
        QCOMPARE(changed.size(), 2);
        // `pathChanged` carries the new path as its first argument.
        QCOMPARE(changed.last().at(0).toString(), root + QStringLiteral("/b"));
        // b is empty, so only ".." is listed.
        QCOMPARE(list.entries(), QStringList{".."});

        QVERIFY(list.openEntry(QStringLiteral("..")));
        QCOMPARE(list.path(), root);

        // A folder that went away since it was listed is reported, and the list stays.
        QVERIFY(QDir(root + QStringLiteral("/c")).removeRecursively());
        // `openEntry` returns false and reports the full path through `openFailed`, leaving the
        // path at root.
        QVERIFY(!list.openEntry(QStringLiteral("c")));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), root + QStringLiteral("/c"));
        QCOMPARE(list.path(), root);

        // Files and missing folders are not folders to move to.
        QVERIFY(!list.setPath(root + QStringLiteral("/file.bmp")));
        // An empty path is refused, and neither failed call moves the list away from root.
        QVERIFY(!list.setPath(QString()));
        QCOMPARE(list.path(), root);

        // The root has nothing above it.
        QVERIFY(list.setPath(QStringLiteral("/")));
        QVERIFY(!list.entries().contains(QStringLiteral("..")));
    }

    // `showPlaceOf` is expected to pick the longest place holding the folder as a whole path
    // component. So /home/annabel falls back to "/", not to /home/anna.
    void driveListShowsThePlaceOfAFolder()
    {
        DriveListBox drives;
        drives.setPlaces({{QStringLiteral("/"), QStringLiteral("/")},
                          {QStringLiteral("home"), QStringLiteral("/home/anna")},
                          {QStringLiteral("stick"), QStringLiteral("/media/anna/STICK")}});
        QSignalSpy picked(&drives, &QComboBox::activated);
        drives.showPlaceOf(QStringLiteral("/media/anna/STICK/skins"));
        QCOMPARE(drives.currentPath(), QStringLiteral("/media/anna/STICK"));
        drives.showPlaceOf(QStringLiteral("/home/annabel"));
        QCOMPARE(drives.currentPath(), QStringLiteral("/"));
        drives.showPlaceOf(QStringLiteral("/home/anna"));
        QCOMPARE(drives.currentPath(), QStringLiteral("/home/anna"));
        // Selecting through `showPlaceOf` emits no `activated`, the signal that stands for a
        // user's pick.
        QCOMPARE(picked.size(), 0);
        // `itemText` gives a place's label, the first member of each pair, not its path.
        QCOMPARE(drives.itemText(2), QStringLiteral("stick"));
    }
};

QTEST_MAIN(TestSkinPlaces)
#include "tst_skinplaces.moc"
