/*
 * Tests AnimationWidget against AVI clips on disk, either fixtures or files written from
 * AviBuilder output. It covers opening and refusing files, the frame and timer state left by open,
 * play, stop and close, what the widget paints inside a parent, and how a fast, large clip is
 * paced. Timing tests wait with QTRY and long timeouts, and they check order and bounds rather
 * than exact frames, since timers may fire late. Several tests reach the widget's internal QTimer
 * by its object name.
 */
#include "AnimationWidget.h"
#include "AviBuilder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace orvana;

namespace {

// AVI_FIXTURES is a folder path given at build time; the file name is appended after a slash.
QString fixture(const char *name)
{
    return QStringLiteral(AVI_FIXTURES "/") + QLatin1String(name);
}

// Relies on the widget naming its timer "frameTimer". The tests dereference the result, so a timer
// under another name would crash them.
QTimer *frameTimer(AnimationWidget &widget)
{
    return widget.findChild<QTimer *>(QStringLiteral("frameTimer"));
}

// Returns the frame number of each frameChanged emission, oldest first.
QList<int> frames(const QSignalSpy &spy)
{
    QList<int> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toInt();
    return out;
}

// Opaque 0xAARRGGBB values, the form in which QImage::pixel returns these pixels.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Yellow = 0xFFFFFF00;

// A red parent with the animation at (10, 10), 20 x 20, and a sibling beside it.
class Scene : public QWidget
{
public:
    // grab renders the parent together with its children into an image. at() therefore reads
    // composed pixels in parent coordinates without the window being shown.
    Scene()
    {
        resize(60, 40);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(Red));
        setPalette(p);
        animation = new AnimationWidget(this);
        animation->setGeometry(10, 10, 20, 20);
        sibling = new Sibling(this);
        sibling->setGeometry(35, 10, 20, 20);
    }
    QRgb at(int x, int y) { return grab().toImage().pixel(x, y); }

    // Counts its paint events, so a test can tell whether the animation's updates spill over onto
    // its neighbours.
    class Sibling : public QWidget
    {
    public:
        using QWidget::QWidget;
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent *) override { ++paints; }
    };

    AnimationWidget *animation;
    Sibling *sibling;
};

} // namespace

class TestAnimationWidget : public QObject
{
    Q_OBJECT

private slots:
    void openMissingFileLeavesItClosed();
    void failedOpenClosesThePreviousClip();
    void openShowsTheFirstFrame();
    void playLoopsAtTheClipsRate();
    void stopKeepsTheCurrentFrame();
    void playRestartsFromTheFirstFrame();
    void singleFrameClipRunsNoTimer();
    void autoPlayStartsOnOpen();
    void closedWidgetPaintsNothing();
    void centredFrame();
    void tickRepaintsOnlyTheFrame();
    void fastLargeClipKeepsToTheScreensPace();
};

void TestAnimationWidget::openMissingFileLeavesItClosed()
{
    AnimationWidget widget;
    QSignalSpy spy(&widget, &AnimationWidget::frameChanged);
    QVERIFY(!widget.open(QStringLiteral("/nonexistent/folder/logo.avi")));
    // An empty path is refused the same way as a missing file.
    QVERIFY(!widget.open(QString()));
    QVERIFY(!widget.isOpen());
    QCOMPARE(widget.frameCount(), 0);
    QCOMPARE(widget.currentFrame(), -1);
    QCOMPARE(widget.frameInterval(), 0);
    QVERIFY(widget.clipSize().isEmpty());
    QVERIFY(widget.currentImage().isNull());
    // Play on a closed widget must neither start the timer nor emit frameChanged.
    widget.play();
    QVERIFY(!widget.isPlaying());
    QVERIFY(!frameTimer(widget)->isActive());
    QCOMPARE(spy.count(), 0);
}

void TestAnimationWidget::failedOpenClosesThePreviousClip()
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("logo.avi"));
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is given because the data holds zero bytes. It is a 'RIFF' header whose size, 16,
    // covers "AVI " and an empty 'hdrl' list, so the file is well formed but holds no headers.
    file.write("RIFF\x10\0\0\0AVI LIST\x04\0\0\0hdrl", 24);
    file.close();

    AnimationWidget widget;
    QVERIFY(widget.open(fixture("handmade_rle8.avi")));
    widget.play();
    QVERIFY(!widget.open(garbage));
    QVERIFY(!widget.isOpen());
    QVERIFY(!widget.isPlaying());
    QVERIFY(!frameTimer(widget)->isActive());
    QVERIFY(!widget.open(dir.path())); // a folder is not a clip
    QVERIFY(!widget.isOpen());

    // Nor is a named pipe, or a link to one: opening either to read would wait for a writer
    // for good, so a fault here hangs the test rather than failing it.
    const QString pipe = dir.filePath(QStringLiteral("pipe.avi"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const QString link = dir.filePath(QStringLiteral("link.avi"));
    QVERIFY(QFile::link(pipe, link));
    // A good clip is opened again first, so each refusal below must also close it.
    QVERIFY(widget.open(fixture("handmade_rle8.avi")));
    QVERIFY(!widget.open(pipe));
    QVERIFY(!widget.isOpen());
    QVERIFY(!widget.open(link));
    QVERIFY(!widget.isOpen());
}

void TestAnimationWidget::openShowsTheFirstFrame()
{
    AnimationWidget widget;
    QSignalSpy spy(&widget, &AnimationWidget::frameChanged);
    // Opening alone shows frame 0 and emits frameChanged(0) exactly once, without starting the
    // timer.
    QVERIFY(widget.open(fixture("handmade_rle8.avi")));
    QVERIFY(widget.isOpen());
    QVERIFY(!widget.isPlaying());
    QVERIFY(!frameTimer(widget)->isActive());
    QCOMPARE(widget.frameCount(), 5);
    QCOMPARE(widget.currentFrame(), 0);
    QCOMPARE(frames(spy), QList<int>{0});
    // 100000 microseconds a frame is 100 ms.
    QCOMPARE(widget.frameInterval(), 100);
    QCOMPARE(widget.clipSize(), QSize(8, 6));
    QCOMPARE(widget.sizeHint(), QSize(8, 6));
    const QImage image = widget.currentImage();
    QCOMPARE(image.size(), QSize(8, 6));
    // Frame 0 has an all-blue top row, and its second row ends in three yellow pixels starting at
    // x = 5.
    QCOMPARE(image.pixel(0, 0), Blue);
    QCOMPARE(image.pixel(5, 1), Yellow);
}

void TestAnimationWidget::playLoopsAtTheClipsRate()
{
    AnimationWidget widget;
    QVERIFY(widget.open(fixture("handmade_audio_rec.avi"))); // three frames, 40 ms each
    // The spy is made after open, so the frame 0 emitted by open is not counted and the first
    // entry comes from play.
    QSignalSpy spy(&widget, &AnimationWidget::frameChanged);
    widget.play();
    QVERIFY(widget.isPlaying());
    QVERIFY(frameTimer(widget)->isActive());
    QCOMPARE(frameTimer(widget)->interval(), 40);
    // Seven emissions of a three-frame clip take in at least two wraps.
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 7, 10000);
    // From the first frame, in order, and round again. A timer that fires late (a busy
    // machine) goes to the frame that is due by then, so a frame may be passed over; none is
    // ever shown twice in a row or out of order within a round.
    const QList<int> shown = frames(spy);
    QCOMPARE(shown.first(), 0);
    int rounds = 0;
    for (qsizetype i = 1; i < shown.size(); ++i) {
        QVERIFY2(shown[i] >= 0 && shown[i] < 3, qPrintable(QString::number(shown[i])));
        QVERIFY2(shown[i] != shown[i - 1], qPrintable(QString::number(i)));
        // A lower frame after a higher one can only be a wrap back to the start, such as 2
        // followed by 0.
        if (shown[i] < shown[i - 1])
            ++rounds;
    }
    QVERIFY2(rounds >= 2, qPrintable(QString::number(rounds)));
    widget.stop();
}

void TestAnimationWidget::stopKeepsTheCurrentFrame()
{
    AnimationWidget widget;
    QVERIFY(widget.open(fixture("handmade_rle8.avi")));
    // The slot stops playback from inside the emission for frame 2, so this also checks that
    // stopping there leaves frame 2 on show.
    connect(&widget, &AnimationWidget::frameChanged, &widget, [&widget](int frame) {
        if (frame == 2)
            widget.stop();
    });
    widget.play();
    QTRY_VERIFY_WITH_TIMEOUT(!widget.isPlaying(), 10000);
    QVERIFY(!frameTimer(widget)->isActive());
    QCOMPARE(widget.currentFrame(), 2);
    QVERIFY(widget.isOpen());

    // A separate reader decodes frame 2 to give the reference pixels for the 8 x 6 picture.
    AviReader reader;
    QVERIFY(reader.loadFile(fixture("handmade_rle8.avi").toStdString()));
    QVERIFY(reader.decodeFrame(2));
    const QImage image = widget.currentImage();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x)
            QCOMPARE(image.pixel(x, y), QRgb(reader.pixel(x, y)));
    }
    widget.stop(); // stopping twice is harmless
    QCOMPARE(widget.currentFrame(), 2);
}

void TestAnimationWidget::playRestartsFromTheFirstFrame()
{
    AnimationWidget widget;
    QVERIFY(widget.open(fixture("handmade_rle8.avi")));
    widget.play();
    QTRY_VERIFY_WITH_TIMEOUT(widget.currentFrame() >= 1, 10000);
    // A second play while already playing rewinds to frame 0 at once, before any tick, and
    // playback goes on.
    widget.play();
    QCOMPARE(widget.currentFrame(), 0);
    QVERIFY(widget.isPlaying());
    widget.stop();
    QCOMPARE(widget.currentFrame(), 0);
}

void TestAnimationWidget::singleFrameClipRunsNoTimer()
{
    test::AviBuilder clip;
    // Two rows of two 24-bit pixels stored B, G, R as 00 00 FF, which is red, each row padded from
    // 6 to 8 bytes.
    clip.frame({0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0});
    const test::Bytes bytes = clip.build();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.avi"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    file.close();

    AnimationWidget widget;
    QVERIFY(widget.open(path));
    QCOMPARE(widget.frameCount(), 1);
    widget.play();
    QVERIFY(widget.isPlaying());
    // The widget reports that it is playing, yet with one frame no timer runs.
    QVERIFY(!frameTimer(widget)->isActive()); // nothing would ever change
    QCOMPARE(widget.currentImage().pixel(1, 1), Red);
    widget.stop();
    QVERIFY(!widget.isPlaying());
}

void TestAnimationWidget::autoPlayStartsOnOpen()
{
    AnimationWidget widget;
    // Auto-play is off by default.
    QVERIFY(!widget.autoPlay());
    widget.setAutoPlay(true);
    // A refused open does not start playing, even with auto-play on.
    QVERIFY(!widget.open(fixture("missing.avi")));
    QVERIFY(!widget.isPlaying());
    QVERIFY(widget.open(fixture("handmade_rle8.avi")));
    QVERIFY(widget.isPlaying());
    QVERIFY(frameTimer(widget)->isActive());
    // close stops playback and the timer as well as unloading the clip.
    widget.close();
    QVERIFY(!widget.isOpen());
    QVERIFY(!widget.isPlaying());
    QVERIFY(!frameTimer(widget)->isActive());
}

void TestAnimationWidget::closedWidgetPaintsNothing()
{
    Scene scene;
    // Before any clip is open the animation's area shows the parent's red, so the widget paints no
    // background of its own.
    QCOMPARE(scene.at(10, 10), Red);

    QVERIFY(!scene.animation->open(fixture("missing.avi")));
    QCOMPARE(scene.at(10, 10), Red);

    QVERIFY(scene.animation->open(fixture("handmade_rle8.avi")));
    QCOMPARE(scene.at(10, 10), Blue); // the frame sits at the top-left
    QCOMPARE(scene.at(15, 11), Yellow);
    // The 8 x 6 frame is drawn unscaled, so the first column to its right and the first row below
    // it still show the parent.
    QCOMPARE(scene.at(10 + 8, 10), Red); // right of the frame
    QCOMPARE(scene.at(10, 10 + 6), Red); // below it
    QCOMPARE(scene.at(29, 29), Red);

    scene.animation->close();
    QCOMPARE(scene.at(10, 10), Red);
    QCOMPARE(scene.at(15, 11), Red);
}

void TestAnimationWidget::centredFrame()
{
    Scene scene;
    QVERIFY(scene.animation->open(fixture("handmade_rle8.avi")));
    // Calling setCentered after open takes effect without reopening the clip.
    scene.animation->setCentered(true);
    QVERIFY(scene.animation->isCentered());
    // 20 x 20 around 8 x 6: the frame starts at (6, 7).
    QCOMPARE(scene.at(10, 10), Red);
    QCOMPARE(scene.at(10 + 6, 10 + 7), Blue);
    QCOMPARE(scene.at(10 + 6 + 5, 10 + 7 + 1), Yellow);
    // x = 5 inside the widget is one column left of the centred frame, so the parent's red shows
    // there.
    QCOMPARE(scene.at(10 + 5, 10 + 7), Red);
}

void TestAnimationWidget::tickRepaintsOnlyTheFrame()
{
    Scene scene;
    scene.show();
    // The scene must be on screen for paint events to reach its widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&scene));
    QVERIFY(scene.animation->open(fixture("handmade_audio_rec.avi")));

    QRegion painted;
    int paints = 0;
    class Probe : public QObject
    {
    public:
        Probe(QRegion &painted, int &paints) : m_painted(painted), m_paints(paints) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                m_painted += static_cast<QPaintEvent *>(event)->region();
                ++m_paints;
            }
            return false;
        }
        QRegion &m_painted;
        int &m_paints;
    } probe(painted, paints);
    // Waits for the sibling's first paint after exposure, then resets its count so that only
    // paints during playback are counted.
    QTRY_VERIFY(scene.sibling->paints > 0);
    // The filter returns false, so it only records paint regions and the widget still paints
    // normally.
    scene.animation->installEventFilter(&probe);
    scene.sibling->paints = 0;

    QSignalSpy spy(scene.animation, &AnimationWidget::frameChanged);
    scene.animation->play();
    // Four frame changes and three paints of the animation make sure playback really repainted it
    // before the sibling's count is checked.
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 4 && paints >= 3, 10000);
    scene.animation->stop();
    QCOMPARE(scene.sibling->paints, 0);
    // Every repaint stays inside the 3 x 2 frame at the widget's top-left rather than covering the
    // whole 20 x 20 widget.
    QVERIFY(QRect(0, 0, 3, 2).contains(painted.boundingRect()));
}

void TestAnimationWidget::fastLargeClipKeepsToTheScreensPace()
{
    // The largest clip the program plays, 1 ms a frame: far faster than any screen shows, and
    // far larger than the control. Each frame draws a run of a different length along the
    // top row (the pen moved up from the bottom row the picture starts at).
    test::AviBuilder clip;
    // 256 x 256 loads, while the reader tests refuse 257 in either direction.
    clip.width = 256;
    clip.height = 256;
    clip.bitCount = 8;
    clip.compression = 1; // run-length encoded
    clip.palette = {0x000000, 0xFF0000};
    clip.microsecondsPerFrame = 1000;
    clip.rate = 1000;
    // Each frame is a delta (0, 2) of 0 right and 255 up to the top row, then a run of i % 255 + 1
    // pixels of index 1 (red), then end of bitmap (0, 1). The runs go from 1 to 255 pixels, so
    // each fits in the 256-pixel row.
    for (int i = 0; i < 512; ++i)
        clip.frame({0, 2, 0, 255, std::uint8_t(i % 255 + 1), 1, 0, 1});
    const test::Bytes bytes = clip.build();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.avi"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    file.close();

    AnimationWidget widget;
    widget.resize(89, 49); // the main window's animation control
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(widget.open(path));
    const AviReader::Area shown{0, 0, 89, 49};
    // The decoded area is cut to the widget's size, not the whole 256 x 256 clip.
    QVERIFY(widget.decodeArea() == shown);
    // tickInterval is at least 10 ms, so with 1 ms frames each tick has to pass over frames.
    QVERIFY(widget.tickInterval() >= 10);

    QSignalSpy spy(&widget, &AnimationWidget::frameChanged);
    QElapsedTimer clock;
    clock.start();
    widget.play();
    QTest::qWait(500);
    widget.stop();
    const qint64 elapsed = clock.elapsed();

    const QList<int> seen = frames(spy);
    QVERIFY(seen.size() > 2);
    int moved = 0;
    for (qsizetype i = 1; i < seen.size(); ++i)
        moved += (seen[i] - seen[i - 1] + 512) % 512;
    const qint64 ticks = seen.size() - 1;
    const QString counts = QStringLiteral("%1 frames shown, %2 moved in %3 ms, ticks of %4 ms")
                               .arg(ticks)
                               .arg(moved)
                               .arg(elapsed)
                               .arg(widget.tickInterval());
    // No more frames decoded than ticks of the screen's pace fit in the time...
    QVERIFY2(ticks <= elapsed / widget.tickInterval() + 2, qPrintable(counts));
    // ...and the clip keeps its own time by skipping the frames in between.
    QVERIFY2(moved >= 2 * ticks, qPrintable(counts));
    // At 1 ms a frame, the clip cannot move on by more frames than milliseconds have passed, plus
    // a little slack.
    QVERIFY2(moved <= elapsed + 2, qPrintable(counts));

    // A smaller widget decodes less; the frame on show is redrawn for it.
    widget.resize(20, 10);
    const AviReader::Area smaller{0, 0, 20, 10};
    // Resizing alone changes the decoded area, without reopening the clip.
    QVERIFY(widget.decodeArea() == smaller);
    // Every frame's run starts at x = 0 on the top row, so pixel (0, 0) is red whichever frame is
    // on show.
    QCOMPARE(widget.currentImage().pixel(0, 0), QRgb(0xFFFF0000));
}

QTEST_MAIN(TestAnimationWidget)
#include "tst_animationwidget.moc"
