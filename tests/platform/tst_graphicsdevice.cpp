#include "GraphicsDevice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvana;

class GraphicsDeviceTest : public QObject
{
    Q_OBJECT
private slots:
    // Only a render node lets the user draw through the GPU: a display node (card0) alone
    // is for mode setting.
    void renderNode_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<bool>("gpu");
        QTest::newRow("no nodes") << QStringList() << false;
        QTest::newRow("display node only") << QStringList{QStringLiteral("card0")} << false;
        QTest::newRow("render node") << QStringList{QStringLiteral("card0"), QStringLiteral("renderD128")}
                                     << true;
    }
    void renderNode()
    {
        QFETCH(QStringList, nodes);
        QFETCH(bool, gpu);
        QTemporaryDir dri;
        for (const QString &node : nodes) {
            QFile file(dri.filePath(node));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(graphicsDevice::available(dri.path()), gpu);
        QVERIFY(!graphicsDevice::available(dri.filePath(QStringLiteral("missing"))));
    }

    // Whoever starts the program can still choose the OpenGL integration.
    void chosenIntegrationStays()
    {
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");
        QVERIFY(!graphicsDevice::leaveOutSoftwareOpenGL());
        QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("xcb_glx"));
        qunsetenv("QT_XCB_GL_INTEGRATION");
        // On this machine: left out exactly when there is no render node to use.
        QCOMPARE(graphicsDevice::leaveOutSoftwareOpenGL(), !graphicsDevice::available());
        QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION") == "none", !graphicsDevice::available());
    }
};

QTEST_GUILESS_MAIN(GraphicsDeviceTest)
#include "tst_graphicsdevice.moc"
