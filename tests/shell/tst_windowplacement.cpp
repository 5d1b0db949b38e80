// Where the main window goes when its stored size and position are applied.
#include "ShellFixture.h"
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace orvana;
using namespace orvana::test;

namespace {

using Opt = std::optional<double>;

} // namespace

// Checks placeWindow against cases worked by hand, then sends two extreme stored sizes through the
// real main window on the screen the test runs on.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    // Stored values are in twips at 15 per pixel, the same factor the close-time write uses below,
    // while every expected rectangle is in pixels.
    void placement_data()
    {
        QTest::addColumn<QRect>("current"); // position of the frame, size without it
        // Decoration the window manager adds around the client area; the frame and the client
        // together must fit inside the area.
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<Opt>("height"); // stored twips; nullopt: missing or not a number
        QTest::addColumn<Opt>("width");
        QTest::addColumn<Opt>("left");
        QTest::addColumn<Opt>("top");
        // Available geometry of each screen; an empty list stands for no known screen.
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<QRect>("expected");

        const QRect start(0, 0, 706, 589);
        const QMargins none;
        const QMargins decorated(4, 24, 4, 4);
        const QList<QRect> one{QRect(0, 0, 1600, 1200)};
        const QList<QRect> panel{QRect(0, 32, 1600, 1168)}; // a panel along the top
        const QList<QRect> two{QRect(0, 0, 1600, 1200), QRect(1600, 0, 1024, 768)};
        const QList<QRect> small{QRect(0, 0, 640, 480)};
        const Opt no;

        // Height 8985 and width 10590 twips are 599 and 706 pixels, and left 1500 and top 1200 are
        // 100 and 80, so the window lands at (100, 80) at its stored size.
        QTest::newRow("designed size, kept")
            << start << none << Opt(8985) << Opt(10590) << Opt(1500) << Opt(1200) << one
            << QRect(100, 80, 706, 599);
        QTest::newRow("nothing stored: as it was")
            << start << none << no << no << no << no << one << start;
        // 999999 twips is larger than any area, so each side is capped to the screen the window
        // starts on.
        QTest::newRow("999999 square: the whole area")
            << start << none << Opt(999999) << Opt(999999) << Opt(0) << Opt(0) << one
            << QRect(0, 0, 1600, 1200);
        // Capped with the frame counted: 1600 less 4+4 leaves 1592 wide, 1200 less 24+4 leaves
        // 1172 high, and the frame's corner stays at the origin.
        QTest::newRow("999999 with a frame: the frame fits")
            << start << decorated << Opt(999999) << Opt(999999) << Opt(0) << Opt(0) << one
            << QRect(0, 0, 1592, 1172);
        QTest::newRow("999999 below a panel") << start << none << Opt(999999) << Opt(999999) << no
                                              << no << panel << QRect(0, 32, 1600, 1168);
        // One twip is far below the minimum, so both sides rise to 617 by 544, placed at (100,
        // 100).
        QTest::newRow("1 x 1: the usable minimum") << start << none << Opt(1) << Opt(1) << Opt(1500)
                                                   << Opt(1500) << one << QRect(100, 100, 617, 544);
        QTest::newRow("0 and negative sizes skipped")
            << start << none << Opt(0) << Opt(-5000) << no << no << one << start;
        // Each side is checked on its own: 3000 twips is 200 pixels and rises to 544, while 12000
        // is 800 and is kept.
        QTest::newRow("smaller than the minimum one way")
            << start << none << Opt(3000) << Opt(12000) << Opt(0) << Opt(0) << one
            << QRect(0, 0, 800, 544);
        // The minimum yields to the area: 480 less 24 and 4 of frame leaves 452 high, while 617
        // still fits within 640 less 8.
        QTest::newRow("screen smaller than the minimum")
            << start << decorated << Opt(1) << Opt(1) << Opt(0) << Opt(0) << small
            << QRect(0, 0, 617, 452);
        // 24100 twips is about 1607 pixels, a point on the second screen, so the cap is that
        // screen's 1024 by 768 at its origin.
        QTest::newRow("huge on the second screen")
            << start << none << Opt(999999) << Opt(999999) << Opt(24100) << Opt(0) << two
            << QRect(1600, 0, 1024, 768);
        // Left 18000 is 1200 pixels, and 1200 plus 706 passes 1600, so the window slides in to
        // 1600 less 706, which is 894.
        QTest::newRow("overhanging the right edge: moved in")
            << start << none << Opt(8985) << Opt(10590) << Opt(18000) << Opt(0) << one
            << QRect(894, 0, 706, 599);
        // -48000 twips is -3200 pixels on both axes; the first screen is nearer and takes the
        // window at its corner.
        QTest::newRow("off every screen: onto the nearest")
            << start << none << no << no << Opt(-48000) << Opt(-48000) << two
            << QRect(0, 0, 706, 589);
        // Left 40000 and top 200 pixels: against the second screen, its right edge 2624 less 706
        // gives 1918 and its bottom 768 less 589 gives 179.
        QTest::newRow("far beyond the second screen")
            << start << none << no << no << Opt(600000) << Opt(3000) << two
            << QRect(1918, 179, 706, 589);
        // Values beyond any plausible screen are ignored as if missing, so nothing moves.
        QTest::newRow("absurd values skipped")
            << start << none << Opt(1e30) << Opt(-1e30) << Opt(1e12) << Opt(2e9) << one << start;
        // With no areas only the minimum applies, and 150 twips become 10 pixels for the position.
        QTest::newRow("no screens: size limits only")
            << start << none << Opt(1) << Opt(1) << Opt(150) << Opt(150) << QList<QRect>()
            << QRect(10, 10, 617, 544);
    }
    void placement()
    {
        QFETCH(QRect, current);
        QFETCH(QMargins, frame);
        QFETCH(Opt, height);
        QFETCH(Opt, width);
        QFETCH(Opt, left);
        QFETCH(Opt, top);
        QFETCH(QList<QRect>, areas);
        QFETCH(QRect, expected);
        // Aggregate initialisation, so the order follows SavedPlacement's members: height, width,
        // left, top.
        const SavedPlacement saved{height, width, left, top};
        QCOMPARE(placeWindow(current, frame, saved, areas, minimumRestoredSize()), expected);
    }

    void storedSizesOnARealScreen_data()
    {
        // The largest and the smallest stored size, to check the cap and the minimum against a
        // real screen.
        QTest::addColumn<QString>("stored");
        QTest::newRow("999999") << "999999";
        QTest::newRow("1") << "1";
    }
    void storedSizesOnARealScreen()
    {
        // Through the main window, at the end of the splash, on the screen the test has.
        QFETCH(QString, stored);
        ShellFixture f;
        f.normalStart();
        f.set(keys::SectionStartup, keys::StartupHeight, stored);
        f.set(keys::SectionStartup, keys::StartupWidth, stored);
        f.set(keys::SectionStartup, keys::StartupLeft, QStringLiteral("0"));
        f.set(keys::SectionStartup, keys::StartupTop, QStringLiteral("0"));
        // The four keys are written before Load, so the main window places itself from them when
        // it comes up.
        f.main->Load();
        QVERIFY(f.splash->isLoaded());
        // The splash's own timer is stopped and then ticked by hand, so the test decides when the
        // splash ends; nineteen ticks are expected to close it.
        f.splash->Timer1()->stop();
        for (int i = 0; i < 19; ++i)
            f.splash->Timer1_Timer();
        QVERIFY(!f.splash->isLoaded());
        QWidget *w = f.main->window();
        QVERIFY(w->isVisible());
        const QRect area = w->screen()->availableGeometry();
        // The frame is the window manager's, and unknown until the window is first shown.
        QVERIFY2(area.contains(QRect(w->pos(), w->size())),
                 qPrintable(QStringLiteral("%1x%2").arg(w->width()).arg(w->height())));
        // On a screen smaller than the minimum, the minimum is cut to the available area, as in
        // the placement rows.
        const QSize minimum = minimumRestoredSize().boundedTo(area.size());
        QVERIFY(w->width() >= minimum.width() && w->height() >= minimum.height());
        // The store keeps what was written until the window writes its own size on close.
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupHeight), stored);
        const int height = w->height();
        f.main->Unload();
        // Unloading writes the pixel height back as twips at 15 per pixel, replacing the value the
        // test stored.
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupHeight), QString::number(height * 15));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
