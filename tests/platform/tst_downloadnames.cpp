// The names downloaded files get: made safe, and never one that is already taken.
#include "FileDownloads.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvana;

// Table-driven checks of safeDownloadName, uniqueDownloadName and FileDownload::percent; each
// _data slot builds the rows that the slot of the same name fetches.
class TestDownloadNames : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a suggested name with the name expected back: only the last path part
    // survives, under either slash, leading dots and surrounding spaces go, control characters
    // become underscores, and a name left with nothing becomes download.
    void safeNames_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "report.pdf"
                               << "report.pdf";
        QTest::newRow("a path keeps its last part") << "../../etc/passwd"
                                                    << "passwd";
        QTest::newRow("backslashes too") << "C:\\temp\\a.txt"
                                         << "a.txt";
        QTest::newRow("empty") << ""
                               << "download";
        QTest::newRow("dots only") << ".."
                                   << "download";
        QTest::newRow("hidden made visible") << ".bashrc"
                                             << "bashrc";
        QTest::newRow("control characters") << QString("a\nb\tc.txt") << "a_b_c.txt";
        QTest::newRow("spaces around") << "  name.txt "
                                       << "name.txt";
    }

    void safeNames()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, safe);
        QCOMPARE(safeDownloadName(suggested), safe);
    }

    // The 300 characters before the suffix must be cut, while .tar stays; the limit is checked in
    // UTF-8 bytes, not characters.
    void longNameKeepsItsSuffixAndFits()
    {
        const QString name = safeDownloadName(QString(300, QChar(0x00e5)) + ".tar");
        QVERIFY(name.endsWith(".tar"));
        QVERIFY(name.toUtf8().size() <= 200);
    }

    // present lists files created in an empty folder, and taken lists names that other downloads
    // hold. A partial file ending in .download blocks its name like the finished file would. The
    // number goes before the last suffix, except that .tar.gz stays together.
    void uniqueNames_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{} << QStringList{} << "report.pdf"
                              << "report.pdf";
        QTest::newRow("taken by a file")
            << QStringList{"report.pdf"} << QStringList{} << "report.pdf"
            << "report (1).pdf";
        QTest::newRow("the next number too")
            << QStringList{"report.pdf", "report (1).pdf"} << QStringList{} << "report.pdf"
            << "report (2).pdf";
        QTest::newRow("a partial file counts")
            << QStringList{"report.pdf.download"} << QStringList{} << "report.pdf"
            << "report (1).pdf";
        QTest::newRow("another download holds it")
            << QStringList{} << QStringList{"report.pdf"} << "report.pdf"
            << "report (1).pdf";
        QTest::newRow("double suffix") << QStringList{"src.tar.gz"} << QStringList{} << "src.tar.gz"
                                       << "src (1).tar.gz";
        QTest::newRow("no suffix") << QStringList{"README"} << QStringList{} << "README"
                                   << "README (1)";
        QTest::newRow("dots inside the name")
            << QStringList{"v1.2.notes.txt"} << QStringList{} << "v1.2.notes.txt"
            << "v1.2.notes (1).txt";
    }

    void uniqueNames()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, taken);
        QFETCH(QString, suggested);
        QFETCH(QString, expected);
        // A fresh temporary folder for each row, so the files of one row never take names in the
        // next.
        QTemporaryDir dir;
        for (const QString &name : present) {
            QFile file(dir.filePath(name));
            // Opening for writing creates the file empty, which is enough: only its name matters.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(
            uniqueDownloadName(dir.path(), suggested, QSet<QString>(taken.begin(), taken.end())),
            expected);
    }

    // percent is -1 when the total is unknown, and capped at 100 when more arrives than announced.
    // The large-file row takes 3 GiB of 6 GiB, past the 32-bit range, and expects 50.
    void percent_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("none yet") << qint64(0) << qint64(1000) << 0;
        QTest::newRow("45 %") << qint64(450) << qint64(1000) << 45;
        QTest::newRow("size unknown") << qint64(450) << qint64(-1) << -1;
        QTest::newRow("more than announced") << qint64(2000) << qint64(1000) << 100;
        QTest::newRow("large files")
            << qint64(3) * 1024 * 1024 * 1024 << qint64(6) * 1024 * 1024 * 1024 << 50;
    }

    void percent()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        // Only the two byte counts are set; every other member of FileDownload keeps its default.
        FileDownload d;
        d.receivedBytes = received;
        d.totalBytes = total;
        QCOMPARE(d.percent(), percent);
    }
};

QTEST_MAIN(TestDownloadNames)
#include "tst_downloadnames.moc"
