/*
 * Tests the startup splash: how its rounded window region scales from twips to pixels, which
 * points its mask cuts away, and how its timer-driven countdown hands over to the main window.
 * Each countdown test builds a ShellFixture, calls normalStart when a finished first start is
 * wanted, then calls Load on the main form. Most of them stop Timer1 and call Timer1_Timer
 * themselves, so every tick is counted. The later tests check the Startup geometry saved in twips:
 * it is written on Unload, applied when the splash ends or by applySavedGeometry, and pulled back
 * onto a screen.
 */
#include "BatchedTimer.h"
#include "ShellFixture.h"
#include "SplashRegion.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

using namespace orvana;
using namespace orvana::test;

// Each private slot is one test; a slot with a _data partner runs once per row that partner adds,
// reading its columns with QFETCH.
class TestSplash : public QObject
{
    Q_OBJECT

private slots:
    void regionRounding_data()
    {
        QTest::addColumn<double>("twipsPerPixel");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QSize>("corner");
        // The rows fit one region of 4050 by 2400 twips with a 2700 by 1200 twip corner ellipse:
        // at 15 twips per pixel that gives 270 by 160 and 180 by 80.
        QTest::newRow("96 dpi") << 15.0 << QRect(0, 0, 270, 160) << QSize(180, 80);
        // At 12 twips per pixel the width is 4050 / 12 = 337.5 and the corner 2700 / 12 = 225; the
        // half becomes 338, its even neighbour.
        QTest::newRow("120 dpi, halves round to even")
            << 12.0 << QRect(0, 0, 338, 200) << QSize(225, 100);
        QTest::newRow("144 dpi") << 10.0 << QRect(0, 0, 405, 240) << QSize(270, 120);
        // 4050 / 16 = 253.125 becomes 253 and 2700 / 16 = 168.75 becomes 169, so fractions other
        // than halves go to the nearer pixel.
        QTest::newRow("twips per pixel 16") << 16.0 << QRect(0, 0, 253, 150) << QSize(169, 75);
    }
    void regionRounding()
    {
        QFETCH(double, twipsPerPixel);
        QFETCH(QRect, rect);
        QFETCH(QSize, corner);
        // Scales of 1 and offsets of 0 leave only the twips-to-pixels conversion under test.
        const SplashRegion region = MakeSplashRegion(1, 1, 0, 0, twipsPerPixel, twipsPerPixel);
        QCOMPARE(region.rect, rect);
        QCOMPARE(region.cornerEllipse, corner);
    }

    void regionScaleAndOffset()
    {
        // With the default conversion the region is the 270 by 160 one. Halving x gives 135 wide
        // with a 90 wide corner, doubling y gives 320 high with a 160 high corner, and the offsets
        // move only the rectangle's origin.
        const SplashRegion region = MakeSplashRegion(0.5f, 2.0f, 10, -4);
        QCOMPARE(region.rect, QRect(10, -4, 135, 320));
        QCOMPARE(region.cornerEllipse, QSize(90, 160));
    }

    void maskCutsTheCorners()
    {
        // The mask is the 270 by 160 rectangle with its corners rounded by the 180 by 80 ellipse,
        // so each corner's curve spans 90 pixels across and 40 down.
        const QRegion mask = splashMask(MakeSplashRegion(1, 1, 0, 0));
        QVERIFY(mask.contains(QPoint(135, 80))); // centre
        QVERIFY(mask.contains(QPoint(135, 0)));  // top edge middle
        QVERIFY(mask.contains(QPoint(0, 80)));   // left edge middle
        QVERIFY(mask.contains(QPoint(269, 80)));
        QVERIFY(!mask.contains(QPoint(0, 0))); // corners cut away
        QVERIFY(!mask.contains(QPoint(269, 159)));
        // (20, 5) lies inside the 90 by 40 corner box but outside the curve, while (90, 5) is
        // where the box ends and the curve meets the top edge.
        QVERIFY(!mask.contains(QPoint(20, 5)));
        QVERIFY(mask.contains(QPoint(90, 5)));    // beyond the ellipse's quarter: inside
        QVERIFY(!mask.contains(QPoint(270, 80))); // right edge exclusive
        QCOMPARE(mask.boundingRect(), QRect(0, 0, 270, 160));
    }

    void countdown()
    {
        ShellFixture f;
        f.normalStart();
        // Height and width are in twips; at 15 twips per pixel, 8985 and 10590 are 599 and 706
        // pixels.
        f.set(keys::SectionStartup, keys::StartupHeight, QStringLiteral("8985"));
        f.set(keys::SectionStartup, keys::StartupWidth, QStringLiteral("10590"));
        f.main->Load();
        QVERIFY(f.splash->isLoaded());
        QVERIFY(f.splash->window()->isVisible());
        QVERIFY(!f.main->window()->isVisible());
        QCOMPARE(f.main->startat, QStringLiteral("ja"));
        // With the timer stopped nothing ticks behind the test's back, so each Timer1_Timer call
        // below is exactly one step.
        f.splash->Timer1()->stop(); // the test drives the ticks

        // Before any tick the status line holds its initial text and the bar stands at 1.
        QCOMPARE(f.splash->Label3()->text(), QStringLiteral("Label1"));
        QCOMPARE(f.splash->ProgressBar1()->value(), 1);
        const QStringList expected = {"Language",
                                      "Language",
                                      "Language",
                                      "Skin",
                                      "Skin",
                                      "Skin",
                                      "Skin",
                                      "Orvana Settings",
                                      "Orvana Settings",
                                      "Orvana Settings",
                                      "Postrel Settings",
                                      "Postrel Settings",
                                      "Orvana Tools",
                                      "Orvana Tools",
                                      "Orvana Tools",
                                      "Address Bar",
                                      "Screen Settings",
                                      "Screen Settings"};
        // Tick n shows the nth label and puts the bar at n + 1, so after 18 ticks the bar reaches
        // 19, which must then be its maximum.
        for (int tick = 1; tick <= 18; ++tick) {
            f.splash->Timer1_Timer();
            QCOMPARE(f.splash->Label3()->text(), expected.at(tick - 1));
            QCOMPARE(f.splash->ProgressBar1()->value(), tick + 1);
        }
        QCOMPARE(f.splash->ProgressBar1()->value(), f.splash->ProgressBar1()->maximum());
        QVERIFY(!f.main->window()->isVisible());

        f.splash->Timer1_Timer(); // the 19th closes the splash and shows the main window
        QVERIFY(!f.splash->isLoaded());
        QVERIFY(f.main->window()->isVisible());
        // The saved twips come back unchanged once the main window is shown.
        QCOMPARE(f.main->heightTwips(), 8985.0);
        QCOMPARE(f.main->widthTwips(), 10590.0);
    }

    void anyButtonDragsTheSplash_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void anyButtonDragsTheSplash()
    {
        QFETCH(Qt::MouseButton, button);
        ShellFixture f;
        f.normalStart();
        f.main->Load();
        f.splash->Timer1()->stop();
        QWidget *w = f.splash->window();
        w->move(100, 100);
        // Pressed on the status line, a child: the whole splash is the handle.
        QTest::mousePress(f.splash->Label3(), button, {}, QPoint(5, 5));
        QTest::mouseMove(f.splash->Label3(), QPoint(45, 25));
        QTest::mouseRelease(f.splash->Label3(), button, {}, QPoint(45, 25));
        // The drag from (5, 5) to (45, 25) is 40 right and 20 down, so the window goes from (100,
        // 100) to (140, 120).
        QCOMPARE(w->pos(), QPoint(140, 120));
    }

    void firstStartKeepsSplashHidden_data()
    {
        QTest::addColumn<QString>("startad");
        // None of these rows, not even the lower-case "ja", counts as a finished first start, so
        // the splash loads but stays hidden.
        QTest::newRow("missing") << QString();
        QTest::newRow("lower case") << QStringLiteral("ja");
        QTest::newRow("Nej") << QStringLiteral("Nej");
    }
    void firstStartKeepsSplashHidden()
    {
        QFETCH(QString, startad);
        ShellFixture f;
        // A null string leaves the entry unset instead of writing an empty value.
        if (!startad.isNull())
            f.set(keys::SectionFirstStart, keys::FirstStartStartad, startad);
        f.main->Load();
        QVERIFY(f.splash->isLoaded());
        QVERIFY(!f.splash->window()->isVisible());
        QVERIFY(f.splash->Timer1()->isActive()); // counting unseen
        QVERIFY(!f.main->window()->isVisible());
        // No initialisation on a first start: nothing navigates, nothing is counted.
        QVERIFY(f.pages.page(1)->navigated.isEmpty());
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupAntaluppstart), QString());
        QCOMPARE(f.main->startat, QString());
    }

    void languageChosenWhileHiddenSplashCounts()
    {
        ShellFixture f;
        f.main->Load(); // first start: the splash counts unseen
        QVERIFY(f.splash->isLoaded());
        f.splash->Timer1()->stop();
        // One tick while hidden; the count it reaches, 2, must survive the re-creation below.
        f.splash->Timer1_Timer();
        f.normalStart(); // a language was chosen
        f.main->Unload();
        f.main->Load(); // the skin chooser re-creates the main window early
        QVERIFY(f.splash->isLoaded());
        QVERIFY(!f.splash->window()->isVisible()); // no second, visible splash
        QCOMPARE(f.splash->counter(), 2);
        // 1 + 18 = 19 ticks in all, the same number that ends the splash in the countdown test.
        for (int i = 0; i < 18; ++i)
            f.splash->Timer1_Timer();
        QVERIFY(!f.splash->isLoaded());
        QVERIFY(f.main->window()->isVisible());
        QCOMPARE(f.main->startat, QStringLiteral("ja"));
    }

    void splashEndingLeavesAShownMainWindowWhereItIs()
    {
        // A quick first start: language and skin chosen while the unseen splash still counts,
        // then a tool window opened to work in. The splash's end must not pull the main window
        // over that window and take its keyboard.
        ShellFixture f;
        f.main->Load();
        f.normalStart();
        f.main->Unload();
        f.main->Load();
        f.main->Show();
        // Waiting for exposure ensures the main window is really shown before the tool window
        // takes activation from it.
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        QWidget tool;
        tool.setWindowTitle(QStringLiteral("a tool window"));
        auto *box = new QLineEdit(&tool);
        tool.show();
        tool.activateWindow();
        box->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&tool));
        QVERIFY(f.splash->isLoaded());
        QTRY_VERIFY_WITH_TIMEOUT(!f.splash->isLoaded(), 5000); // its own 80 ms timer
        QCOMPARE(f.main->startat, QStringLiteral("ja"));
        QVERIFY(f.main->window()->isVisible());
        // The splash's end must leave activation and focus with the tool window and its box.
        QCOMPARE(QApplication::activeWindow(), &tool);
        QCOMPARE(QApplication::focusWidget(), box);
    }

    void recreationShowsNoSplashAndKeepsGeometry()
    {
        ShellFixture f;
        f.normalStart();
        f.main->Load();
        f.splash->Timer1()->stop();
        // Nineteen ticks end the splash, so what follows works on the plain main window.
        for (int i = 0; i < 19; ++i)
            f.splash->Timer1_Timer();
        f.main->window()->move(100, 80);
        f.main->window()->resize(640, 560);
        f.main->Unload();
        // Unload writes pixels times 15: 640 and 560 become 9600 and 8400, and the position 100,
        // 80 becomes 1500, 1200.
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupWidth), QStringLiteral("9600"));
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupHeight), QStringLiteral("8400"));
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupLeft), QStringLiteral("1500"));
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupTop), QStringLiteral("1200"));
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupAktivWeb), QStringLiteral("1"));

        // With the splash already ended, a new Load shows none and leaves the window where it was.
        f.main->Load(); // as the settings dialog does
        QVERIFY(!f.splash->isLoaded());
        QCOMPARE(f.main->window()->pos(), QPoint(100, 80));
        QCOMPARE(f.main->window()->size(), QSize(640, 560));
        f.main->Unload();
        // A second Unload writes the same width, so the round trip loses nothing.
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupWidth), QStringLiteral("9600"));
    }

    void geometryValuesOnTheirOwn_data()
    {
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QRect>("expected");
        // The window starts at 0,0 with its built-in 706 wide client area.
        QTest::newRow("size only, position kept")
            << "8985"
            << "10590" << QString() << QString() << QRect(0, 0, 706, 599);
        // "wide" is no number, so the width is skipped and stays built in, which the -1 marks.
        // Height 8250 / 15 = 550, left 150 / 15 = 10, top 300 / 15 = 20.
        QTest::newRow("non-numeric width skipped") << "8250"
                                                   << "wide"
                                                   << "150"
                                                   << "300" << QRect(10, 20, -1, 550);
        // 8257.5 / 15 = 550.5 ends as 550; 9600, 15 and 15 give 640, 1 and 1.
        QTest::newRow("fractional twips") << "8257.5"
                                          << "9600"
                                          << "15"
                                          << "15" << QRect(1, 1, 640, 550);
    }
    void geometryValuesOnTheirOwn()
    {
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QRect, expected);
        ShellFixture f;
        f.normalStart();
        f.set(keys::SectionStartup, keys::StartupHeight, height);
        f.set(keys::SectionStartup, keys::StartupWidth, width);
        if (!left.isNull())
            f.set(keys::SectionStartup, keys::StartupLeft, left);
        if (!top.isNull())
            f.set(keys::SectionStartup, keys::StartupTop, top);
        f.main->Load();
        // A known start at 0, 0 lets rows without left or top check that the position is kept.
        f.main->window()->move(0, 0);
        // Read before the saved values apply, so a skipped width can be checked against it.
        const int builtInWidth = f.main->window()->width();
        f.main->applySavedGeometry();
        const QRect got(f.main->window()->pos(), f.main->window()->size());
        QCOMPARE(got.topLeft(), expected.topLeft());
        // A negative expected width means the width must be unchanged.
        QCOMPARE(got.width(), expected.width() < 0 ? builtInWidth : expected.width());
        QCOMPARE(got.height(), expected.height());
    }

    void positionOffEveryScreenIsBroughtBack()
    {
        ShellFixture f;
        f.normalStart();
        // -48000 twips is -3200 pixels at 15 twips per pixel, far off any screen.
        f.set(keys::SectionStartup, keys::StartupLeft, QStringLiteral("-48000"));
        f.set(keys::SectionStartup, keys::StartupTop, QStringLiteral("-48000"));
        f.main->Load();
        f.main->applySavedGeometry();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Only overlap with the primary screen's available area is required, not a fixed position.
        QVERIFY(screen.intersects(f.main->window()->frameGeometry()));
        // Bringing the window back moves it only; the stored value stays as written.
        QCOMPARE(f.get(keys::SectionStartup, keys::StartupLeft), QStringLiteral("-48000"));
    }
};

// QTEST_MAIN supplies main, creating the application object and running every slot; the moc
// include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
