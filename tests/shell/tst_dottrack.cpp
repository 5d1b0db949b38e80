// The activity dots on a real X server: while the window shows, the track moves them on its
// own thread, straight onto the window. What the window shows must be what the track would
// paint from the dots' shown places, whether the painter put it there, Qt showed its backing
// store after the window was uncovered, or the dots stopped.
#include "ShellFixture.h"

#include "BatchedTimer.h"
#include "DotTrack.h"
#include "Twips.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace orvana;
using namespace orvana::test;

namespace {

// A normal start's main window on the screen, and the track its dots run on.
DotTrack *shownTrack(ShellFixture &f)
{
    f.normalStart();
    f.loadMain();
    QWidget *window = f.main->window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    return f.main->client()->findChild<DotTrack *>(QStringLiteral("adressbar_track"));
}

// The track's rows that no other element of the frame covers (the quick links overlap its
// last row), as the X server shows them and as the track paints them now.
QImage onScreen(QWidget *widget, int rows)
{
    const QPoint at = widget->mapToGlobal(QPoint());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), rows)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage painted(DotTrack *track, int rows)
{
    return track->grab(QRect(0, 0, track->width(), rows))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Holds the dots still where the painter shows them: the timer's batches stay away and the
// next tick lies an hour ahead. Returns the motion shown.
DotMotion holdDots(ShellFixture &f, DotTrack *track, double left1, double left2)
{
    f.main->Timer1()->setFrameInterval(3600 * 1000);
    DotMotion held;
    held.left[0] = left1;
    held.left[1] = left2;
    held.moving = true;
    QElapsedTimer clock;
    clock.start();
    track->setMotion(held, clock.msecsSinceReference() + 3600 * 1000, 10, true);
    return held;
}

// Waits until the painter has put this many more frames on the window; ten come a second.
bool waitFrames(DotTrack *track, int frames)
{
    const int before = track->directFrames();
    return QTest::qWaitFor([&] { return track->directFrames() >= before + frames; }, 15000);
}

// A dot picture that lets what lies under it show through.
QPixmap translucentDot()
{
    QImage image(17, 17, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 30, 30, 140));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(1, 1, 15, 15));
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

class DotTrackTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
    }

    // The painter moves the dots on the screen while the GUI thread only hears of them in
    // rare batches, and what it shows is what the track paints, with opaque and with
    // translucent dot pictures.
    void screenShowsTheDotsWhereTheyAre_data()
    {
        QTest::addColumn<bool>("translucent");
        QTest::newRow("skin's dots") << false;
        QTest::newRow("translucent dots") << true;
    }
    void screenShowsTheDotsWhereTheyAre()
    {
        QFETCH(bool, translucent);
        ShellFixture f;
        DotTrack *track = shownTrack(f);
        QVERIFY(track);
        if (translucent)
            for (PictureBox *dot : {f.main->adressbar_prick1(), f.main->adressbar_prick2()})
                dot->setPicture(translucentDot());
        const int rows = track->height() - 1;
        QTRY_VERIFY_WITH_TIMEOUT(track->movesOnItsOwn(), 10000);
        int batches = 0;
        connect(f.main->Timer1(), &BatchedTimer::batchDelivered, this, [&] { ++batches; });
        QVERIFY(waitFrames(track, 15));
        QVERIFY2(batches <= 2, qPrintable(QString::number(batches)));
        const DotMotion shown = track->shownMotion();
        QVERIFY(shown.left[0] != 3000 || shown.left[1] != 7500);

        // Held still across each other, so that the second dot lies over the first.
        holdDots(f, track, 4000, 4100);
        QTRY_COMPARE(track->shownMotion().left[0], 4000.0);
        QTest::qWait(150);
        const QImage screen = onScreen(track, rows);
        QCOMPARE(screen, painted(track, rows));
        // The track paints the dots where the painter shows them.
        const QImage dot = f.main->adressbar_prick2()->picture().toImage().convertToFormat(
            QImage::Format_RGB32);
        const QPoint at(twipsToPx(4100) - track->x() + 8, f.main->adressbar_prick2()->y() -
                                                              track->y() + 8);
        if (!translucent)
            QCOMPARE(screen.pixel(at), dot.pixel(8, 8));
        else
            QVERIFY(screen.pixel(at) != painted(track, rows).pixel(at - QPoint(60, 0)));
    }

    // Uncovering the window makes Qt show its backing store, which still has the dots where Qt
    // last painted them: the track has them repainted where they are first.
    void uncoveredWindowShowsTheDotsWhereTheyAre()
    {
        ShellFixture f;
        DotTrack *track = shownTrack(f);
        QVERIFY(track);
        const int rows = track->height() - 1;
        QTRY_VERIFY_WITH_TIMEOUT(track->movesOnItsOwn(), 10000);

        QWidget cover;
        cover.setWindowFlag(Qt::FramelessWindowHint);
        cover.setWindowFlag(Qt::X11BypassWindowManagerHint);
        cover.setStyleSheet(QStringLiteral("background: #ff00ff"));
        cover.setGeometry(QRect(track->mapToGlobal(QPoint(-10, -10)), track->size() + QSize(20, 20)));
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QVERIFY(waitFrames(track, 5));
        holdDots(f, track, 5000, 6000);
        cover.hide();
        QTest::qWait(200);
        const QImage screen = onScreen(track, rows);
        QCOMPARE(screen, painted(track, rows));
    }

    // An element shown over the track while the dots move keeps its pixels: the painter
    // leaves out what it covers from the next frame on.
    void elementShownOverTheTrackIsNotDrawnOver()
    {
        ShellFixture f;
        DotTrack *track = shownTrack(f);
        QVERIFY(track);
        QTRY_VERIFY_WITH_TIMEOUT(track->movesOnItsOwn(), 10000);
        auto *box = new PictureBox(track->parentWidget());
        box->setGeometry(QRect(track->pos() + QPoint(40, 0), QSize(track->width() - 80, 10)));
        QPixmap green(box->size());
        green.fill(QColor(0, 200, 0));
        box->setPicture(green);
        box->show();
        box->raise();
        QVERIFY(waitFrames(track, 15));
        QImage expected(box->size(), QImage::Format_RGB32);
        expected.fill(QColor(0, 200, 0));
        QCOMPARE(onScreen(box, box->height()), expected);
    }

    // A window that is not shown gets no frames, and the ticks behind them come seldom; shown
    // again, the dots move on where the time has taken them.
    void hiddenWindowGetsNoFrames()
    {
        ShellFixture f;
        DotTrack *track = shownTrack(f);
        QVERIFY(track);
        QTRY_VERIFY_WITH_TIMEOUT(track->movesOnItsOwn(), 10000);
        f.main->window()->hide();
        QVERIFY(!track->movesOnItsOwn());
        int batches = 0;
        connect(f.main->Timer1(), &BatchedTimer::batchDelivered, this, [&] { ++batches; });
        const int frames = track->directFrames();
        QTest::qWait(1000);
        QCOMPARE(track->directFrames(), frames);
        QVERIFY2(batches <= 1, qPrintable(QString::number(batches)));
        f.main->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main->window()));
        QTRY_VERIFY_WITH_TIMEOUT(track->movesOnItsOwn(), 10000);
        QVERIFY(waitFrames(track, 3));
    }

    // When the dots stop, they stay where the screen showed them, and Qt shows them there.
    void stoppedDotsStayWhereTheyWereSeen()
    {
        ShellFixture f;
        DotTrack *track = shownTrack(f);
        QVERIFY(track);
        const int rows = track->height() - 1;
        QTRY_VERIFY_WITH_TIMEOUT(track->movesOnItsOwn(), 10000);
        QVERIFY(waitFrames(track, 5));
        f.main->Timer1()->stop();
        QVERIFY(!track->movesOnItsOwn());
        const DotMotion shown = track->shownMotion();
        QCOMPARE(f.main->dotLeft(1), shown.left[0]);
        QCOMPARE(f.main->dotLeft(2), shown.left[1]);
        QCOMPARE(f.main->adressbar_prick1()->x(), twipsToPx(shown.left[0]));
        QTest::qWait(200);
        QCOMPARE(onScreen(track, rows), painted(track, rows));
        // And they move on from there.
        f.main->Timer1()->start();
        QTRY_VERIFY_WITH_TIMEOUT(track->movesOnItsOwn(), 10000);
    }
};

QTEST_MAIN(DotTrackTest)
#include "tst_dottrack.moc"
