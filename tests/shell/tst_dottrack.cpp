// The activity dots on a real X server: what the window shows must be what the track would
// paint from the dots' current places, whether the dots went straight to the window or Qt
// showed its backing store after the window was uncovered.
#include "ShellFixture.h"

#include "DotTrack.h"
#include "Twips.h"

#include <QGuiApplication>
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
QImage onScreen(DotTrack *track, int rows)
{
    const QPoint at = track->mapToGlobal(QPoint());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), track->width(), rows)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage painted(DotTrack *track, int rows)
{
    return track->grab(QRect(0, 0, track->width(), rows))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Stops the dots and lets every queued repaint and request reach the server.
void settle(ShellFixture &f)
{
    f.main->Timer1()->stop();
    QTest::qWait(200);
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

    // The moving dots reach the window without Qt's paint pass, and nothing of their earlier
    // places stays behind.
    void screenShowsTheDotsWhereTheyAre()
    {
        ShellFixture f;
        DotTrack *track = shownTrack(f);
        QVERIFY(track);
        const int rows = track->height() - 1;
        QTRY_VERIFY(track->directFrames() >= 10);
        settle(f);
        const QImage shown = onScreen(track, rows);
        QCOMPARE(shown, painted(track, rows));
        // The dots have left their first places: the screen shows them elsewhere.
        QVERIFY(f.main->adressbar_prick1()->x() != twipsToPx(3000));
    }

    // Uncovering the window makes Qt show its backing store, which still has the dots where Qt
    // last painted them: the track has them repainted where they are first.
    void uncoveredWindowShowsTheDotsWhereTheyAre()
    {
        ShellFixture f;
        DotTrack *track = shownTrack(f);
        QVERIFY(track);
        const int rows = track->height() - 1;

        QWidget cover;
        cover.setWindowFlag(Qt::FramelessWindowHint);
        cover.setWindowFlag(Qt::X11BypassWindowManagerHint);
        cover.setStyleSheet(QStringLiteral("background: #ff00ff"));
        cover.setGeometry(QRect(track->mapToGlobal(QPoint(-10, -10)), track->size() + QSize(20, 20)));
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        const int before = track->directFrames();
        QTRY_VERIFY(track->directFrames() >= before + 10);
        cover.hide();
        QTest::qWait(100);
        settle(f);
        QCOMPARE(onScreen(track, rows), painted(track, rows));
    }
};

QTEST_MAIN(DotTrackTest)
#include "tst_dottrack.moc"
