// The skin editor offscreen: its tools on the canvases through the handlers (positions in
// twips) and through pointer events on the canvases, the colour choices, the folder panel,
// saving and loading skin pictures.
#include "DirListBox.h"
#include "DriveListBox.h"
#include "EditorFixture.h"
#include "PictureBox.h"
#include "SkinFolder.h"
#include "StatusBar.h"
#include "Values.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QtEndian>

using namespace orvana;
using namespace orvana::test;

namespace {

// The colours `swatchClick(6)` and `swatchClick(11)` are expected to set, compared against pixels
// read from canvases.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Twips of the pixel (x, y), at its top-left corner.
QPointF px(int x, int y)
{
    // 15 twips make a pixel, so pixel (10, 20) is (150, 300) twips, the values the status bar
    // shows in `pointerOnTheCanvases`.
    return QPointF(x * 15.0, y * 15.0);
}

void press(frmRita &r, int n, QPointF at)
{
    // Each handler takes the canvas number, the button and the position in twips.
    r.Picture_MouseDown(n, Qt::LeftButton, at.x(), at.y());
}
void move(frmRita &r, int n, QPointF at)
{
    r.Picture_MouseMove(n, Qt::LeftButton, at.x(), at.y());
}
void release(frmRita &r, int n, QPointF at)
{
    r.Picture_MouseUp(n, Qt::LeftButton, at.x(), at.y());
}

// A drag on canvas n through the given points: press at the first, move to each of the
// others, release at the last.
void drag(frmRita &r, int n, const QList<QPointF> &points)
{
    // With one point the drag is a press and a release at the same spot with no move; the fill
    // test relies on that.
    press(r, n, points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        move(r, n, points.at(i));
    release(r, n, points.last());
}

QColor blank()
{
    // The colour a canvas is expected to start filled with, read through `colourFromStored` and
    // unwrapped with `value()`.
    return colourFromStored(0x80000005).value();
}

int bitsPerPixel(const QString &path)
{
    QFile file(path);
    // -1 stands for any file that cannot be opened, is shorter than the header, or lacks the "BM"
    // signature.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(30);
    if (head.size() < 30 || !head.startsWith("BM"))
        return -1;
    // The bitmap file header takes 14 bytes and the bit count sits 14 bytes into the info header.
    // That places it at offset 28, as a little-endian 16-bit value.
    return qFromLittleEndian<quint16>(head.constData() + 28);
}

QImage readBack(const QString &folder, SkinPicture which)
{
    // Loading failure gives a null image, which compares unequal to any canvas picture. Otherwise
    // the image is brought to one fixed format before comparison.
    QImage image;
    if (!loadSkinImage(folder, which, image))
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestSkinEditor : public QObject
{
    Q_OBJECT

private slots:
    // The expected state on first show is no tool, no stroke, a black pen, a blank bar, a hidden
    // save panel and the folder list at the fixture's folder.
    void opensFresh()
    {
        EditorFixture f;
        frmRita &r = f.open();
        QCOMPARE(r.window()->windowTitle(), QStringLiteral("OrvaSkinEditor!"));
        QVERIFY(r.Frame2()->isHidden());
        QCOMPARE(r.tool(), QString());
        QVERIFY(!r.pressed());
        QCOMPARE(r.penColour(), QColor(Qt::black));
        QCOMPARE(r.barColour(), blank());
        QCOMPARE(r.StatusBar1()->panelCount(), 5);
        QCOMPARE(r.StatusBar1()->panelText(1), QStringLiteral("No tool selected"));
        QCOMPARE(r.Slider1()->minimum(), 10);
        QCOMPARE(r.Slider1()->maximum(), 200);
        QCOMPARE(r.Slider1()->value(), 10);
        QCOMPARE(r.Label8()->text(), QStringLiteral("Stop"));
        QCOMPARE(r.Label17()->text(), QStringLiteral("Pen size:"));
        QCOMPARE(r.Text1()->text(), QStringLiteral("New path here..."));
        // The folder list opens on the current directory, which the fixture set to its own
        // temporary folder.
        QCOMPARE(r.Dir1()->path(), f.workPath());
        QCOMPARE(r.Frame1()->title(), QStringLiteral("Orva ToolBox!"));
        QCOMPARE(r.Frame2()->title(), QStringLiteral("Save Skin"));
        QCOMPARE(r.Picture9()->size(), QSize(121, 9));
        // Every canvas at its size, blank, captioned and named by its caption.
        for (const frmRita::CanvasInfo &info : frmRita::canvases()) {
            SkinCanvas *c = r.canvas(info.number);
            QVERIFY2(c, info.caption);
            // The table gives sizes in twips, and dividing by 15 gives pixels. For example, 375 by
            // 4575 twips would give canvas 17's 25 by 305.
            QCOMPARE(c->pictureSize(), QSize(info.widthTwips / 15, info.heightTwips / 15));
            QCOMPARE(c->size(), c->pictureSize());
            QCOMPARE(paintedOn(c, blank()).count, 0);
            QCOMPARE(r.captionOf(info.number)->text(), QString::fromLatin1(info.caption));
            QCOMPARE(c->accessibleName(), QString::fromLatin1(info.caption));
            QCOMPARE(c->cursor().shape(), Qt::UpArrowCursor);
        }
        QCOMPARE(r.captionOf(25)->text().size(), 12);
        QCOMPARE(r.canvas(17)->pictureSize(), QSize(25, 305));
        // Canvas 20's caption is the `Label8` widget itself, which is why the brush read-out
        // replaces its "Stop" text.
        QCOMPARE(r.captionOf(20), r.Label8());
    }

    void accessibleNames()
    {
        EditorFixture f;
        frmRita &r = f.open();
        const QStringList colours = {"black", "white", "red",  "orange",  "yellow",
                                     "green", "cyan",  "blue", "magenta", "grey"};
        QStringList named;
        for (const frmRita::SwatchInfo &info : frmRita::swatches())
            named << r.swatch(info.number)->accessibleName();
        // The names must follow the order of `frmRita::swatches()`.
        QCOMPARE(named, colours);
        QStringList buttons;
        // The buttons are found inside `Frame1` by caption, and only their presence is checked,
        // not their order.
        for (QPushButton *b : r.Frame1()->findChildren<QPushButton *>())
            buttons << b->text();
        for (const char *caption : {"Paint", "Erase", "Clear", "Line", "Circle", "Fill", "Exit",
                                    "SAVE", "LOAD", "More Colors..."})
            QVERIFY2(buttons.contains(QString::fromLatin1(caption)), caption);
        QCOMPARE(r.Text1()->accessibleName(), QStringLiteral("New folder"));
        QCOMPARE(r.Command(10)->text(), QStringLiteral("Create path"));
        QCOMPARE(r.Command(9)->text(), QStringLiteral("Save"));
        // The brush read-out changes the Stop caption, not the canvas's name.
        r.cmdritalite_Click();
        // A paint drag on canvas 1 is what writes the read-out into `Label8`.
        drag(r, 1, {px(10, 10), px(20, 20)});
        QVERIFY(r.Label8()->text() != QStringLiteral("Stop"));
        QCOMPARE(r.canvas(20)->accessibleName(), QStringLiteral("Stop"));
    }

    void toolButtons_data()
    {
        // Each row pairs a button's object name with the tool it sets and the text expected in
        // status panel 1.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("status");
        QTest::newRow("Paint") << "cmdritalite"
                               << "paint"
                               << "Free Hand";
        QTest::newRow("Erase") << "cmdsuddalite"
                               << "erase"
                               << "Erase";
        QTest::newRow("Clear") << "Command8"
                               << "clear"
                               << "Clear Draw";
        QTest::newRow("Line") << "Command5"
                              << "line"
                              << "Draw Line";
        QTest::newRow("Circle") << "Command6"
                                << "circle"
                                << "Draw Circle";
        QTest::newRow("Fill") << "Command1"
                              << "fill"
                              << "Fill Tool";
    }

    void toolButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, tool);
        QFETCH(QString, status);
        EditorFixture f;
        frmRita &r = f.open();
        // Mid-stroke, so the pressed flag and the last point are seen to stay.
        press(r, 14, px(3, 4));
        auto *b = r.window()->findChild<QPushButton *>(button);
        QVERIFY(b);
        // The click goes through the real button, found on the window by its object name.
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(r.tool(), tool);
        QCOMPARE(r.StatusBar1()->panelText(1), status);
        // A tool change leaves the pressed flag and the last point as they were.
        QVERIFY(r.pressed());
        QCOMPARE(r.lastPoint(), px(3, 4));
    }

    // Every canvas is dragged from its corner through its middle to its far corner with no tool
    // chosen. None may be touched, and each release must clear the pressed flag.
    void nothingDrawnWithoutATool()
    {
        EditorFixture f;
        frmRita &r = f.open();
        for (const frmRita::CanvasInfo &info : frmRita::canvases()) {
            const QSize size = r.canvas(info.number)->pictureSize();
            drag(r, info.number,
                 {px(0, 0), px(size.width() / 2, size.height() / 2),
                  px(size.width() - 1, size.height() - 1)});
            QVERIFY2(!r.canvas(info.number)->isTouched(), info.caption);
            QVERIFY(!r.pressed());
        }
    }

    void stamp_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<double>("y");
        QTest::addColumn<QRect>("rectangle"); // pixels, from X = 300 twips
        QTest::addColumn<QString>("label");
        // Rows i = -v up to the last i below v / 2 + 1; y is chosen so that the last row
        // just reaches (or just misses) a pixel row.
        QTest::newRow("v 10 reaches row 10")
            << 10 << 145.0 << QRect(QPoint(19, 9), QPoint(20, 10)) << "6 : 10";
        // In the first two rows, v 10 gives rows from y − 10 to y + 5, since 5 is the last i below
        // 6. At y 145 that is 135 to 150 twips, pixels 9 to 10. At y 144 it is 134 to 149, pixels
        // 8 to 9.
        QTest::newRow("v 10 stops in row 9")
            << 10 << 144.0 << QRect(QPoint(19, 8), QPoint(20, 9)) << "6 : 10";
        // With v 11 the last i below 6.5 is 6. So y 144 spans 133 to 150 twips, pixels 8 to 10,
        // while y 143 ends at 149, in row 9.
        QTest::newRow("v 11 reaches row 10")
            << 11 << 144.0 << QRect(QPoint(19, 8), QPoint(20, 10)) << "7 : 11";
        QTest::newRow("v 11 stops in row 9")
            << 11 << 143.0 << QRect(QPoint(19, 8), QPoint(20, 9)) << "7 : 11";
        // With v 200 the rows span 1000 to 1300 twips, pixels 66 to 86.
        QTest::newRow("v 200") << 200 << 1200.0 << QRect(QPoint(6, 66), QPoint(33, 86))
                               << "101 : 200";
    }

    void stamp()
    {
        QFETCH(int, v);
        QFETCH(double, y);
        QFETCH(QRect, rectangle);
        QFETCH(QString, label);
        EditorFixture f;
        frmRita &r = f.open();
        r.Slider1()->setValue(v);
        r.cmdritalite_Click();
        r.swatchClick(6); // red
        press(r, 1, QPointF(300, y));
        QCOMPARE(paintedOn(r.canvas(1), blank()).count, 0); // a press alone stamps nothing
        // A move to the very point of the press is enough for one stamp.
        move(r, 1, QPointF(300, y));
        const Painted painted = paintedOn(r.canvas(1), blank());
        QCOMPARE(painted.bounds, rectangle);
        // The count equals the area, so the stamp is a filled rectangle with no gaps.
        QCOMPARE(painted.count, rectangle.width() * rectangle.height());
        QCOMPARE(r.canvas(1)->pixel(rectangle.left(), rectangle.top()), kRed);
        QCOMPARE(r.Label8()->text(), label);
        QCOMPARE(r.lastPoint(), QPointF(300, y));
        release(r, 1, QPointF(300, y));
        QCOMPARE(r.Label8()->text(), label); // it keeps the last read-out
    }

    void menuStampsAreSeparateSmallLinesJoin()
    {
        EditorFixture f;
        frmRita &r = f.open();
        r.cmdritalite_Click();
        // Two stamps far apart on the Menu canvas: nothing between them.
        drag(r, 1, {px(10, 10), px(10, 20), px(10, 100)});
        SkinCanvas *menu = r.canvas(1);
        // The moves at rows 20 and 100 are stamped, and row 60 between them stays blank. So on the
        // Menu canvas, positions are not joined.
        QCOMPARE(menu->pixel(10, 20), QColor(Qt::black));
        QCOMPARE(menu->pixel(10, 100), QColor(Qt::black));
        QCOMPARE(menu->pixel(10, 60), blank());
        QCOMPARE(menu->pixel(10, 10), blank()); // the press point itself is not stamped

        // On a small canvas every position is joined to the last one.
        drag(r, 15, {px(2, 2), px(30, 2), px(30, 20)});
        SkinCanvas *tab = r.canvas(15);
        for (int x = 2; x <= 30; ++x)
            QCOMPARE(tab->pixel(x, 2), QColor(Qt::black));
        for (int y = 2; y <= 20; ++y)
            QCOMPARE(tab->pixel(30, y), QColor(Qt::black));
        // 29 pixels from x 2 to 30 on row 2, plus 18 from y 3 to 20 on column 30, with the corner
        // counted once.
        QCOMPARE(paintedOn(tab, blank()).count, 29 + 18);
        QCOMPARE(r.lastPoint(), px(30, 20));

        // The long navigation canvas paints like the small ones.
        drag(r, 18, {px(0, 12), px(168, 12)});
        // Columns 0 to 168 inclusive make 169 pixels.
        QCOMPARE(paintedOn(r.canvas(18), blank()).count, 169);
    }

    void fill_data()
    {
        // One row per kind of canvas: Menu, a small item, the long navigation bar and Dot2.
        QTest::addColumn<int>("canvas");
        QTest::newRow("Menu") << 1;
        QTest::newRow("Shortcut Item Normal") << 15;
        QTest::newRow("Navigate Menu, the bar") << 18;
        QTest::newRow("Dot2") << 28;
    }

    void fill()
    {
        QFETCH(int, canvas);
        EditorFixture f;
        frmRita &r = f.open();
        SkinCanvas *c = r.canvas(canvas);
        r.cmdritalite_Click();
        drag(r, canvas, {px(0, 0), px(3, 3), px(5, 5)});
        QVERIFY(paintedOn(c, blank()).count > 0);

        // Before any colour choice the bar shows the window colour, and Fill uses the bar,
        // not the black pen: the drawing goes.
        r.Command1_Click();
        drag(r, canvas, {px(1, 1)}); // no movement: nothing
        QVERIFY(paintedOn(c, blank()).count > 0);
        // With movement the fill covers the whole canvas in the bar colour. That colour is still
        // blank, so no pixel differs and the background turns blank.
        drag(r, canvas, {px(1, 1), px(2, 2)});
        QCOMPARE(paintedOn(c, blank()).count, 0);
        QCOMPARE(c->backgroundColour(), blank());

        r.swatchClick(11); // blue
        drag(r, canvas, {px(1, 1), px(2, 2)});
        // No pixel differs from blue afterwards, so the fill replaces the whole picture rather
        // than flooding one region.
        QCOMPARE(paintedOn(c, kBlue).count, 0);
        QCOMPARE(c->backgroundColour(), kBlue);
    }

    void eraseRestoresTheBackground()
    {
        EditorFixture f;
        frmRita &r = f.open();
        r.swatchClick(11);
        r.Command1_Click();
        drag(r, 14, {px(0, 0), px(1, 1)}); // the canvas is blue now
        r.swatchClick(6);
        r.cmdritalite_Click();
        drag(r, 14, {px(2, 10), px(70, 10)});
        // Canvas 14 joins positions, so columns 2 to 70 on row 10 make 69 red pixels on blue.
        QCOMPARE(paintedOn(r.canvas(14), kBlue).count, 69);
        r.cmdsuddalite_Click();
        drag(r, 14, {px(2, 10), px(70, 10)});
        // The eraser paints the canvas's blue background back, not the blank starting colour.
        QCOMPARE(paintedOn(r.canvas(14), kBlue).count, 0);

        r.cmdritalite_Click();
        r.Slider1()->setValue(60);
        // A press and a move at one point stamp a single block of size 60 around (40, 40).
        drag(r, 1, {px(40, 40), px(40, 40)});
        QVERIFY(r.canvas(1)->pixel(40, 40) == kRed);
        r.cmdsuddalite_Click();
        drag(r, 1, {px(0, 40), px(79, 40)});
        for (int x = 0; x < 80; ++x)
            QCOMPARE(r.canvas(1)->pixel(x, 40), blank());
        // The erase pass clears all 80 pixels of row 40 yet leaves row 39 of the red block, so it
        // is narrower than that stamp.
        QCOMPARE(r.canvas(1)->pixel(40, 39), kRed);
    }

    void lineAndCircle_data()
    {
        QTest::addColumn<int>("canvas");
        QTest::newRow("Menu") << 1;
        QTest::newRow("Fast Links") << 24;
    }

    void lineAndCircle()
    {
        QFETCH(int, canvas);
        EditorFixture f;
        frmRita &r = f.open();
        SkinCanvas *c = r.canvas(canvas);
        r.swatchClick(6);

        // Nothing shows while dragging; the line comes on the release.
        r.Command5_Click();
        press(r, canvas, px(5, 5));
        move(r, canvas, px(40, 15));
        QCOMPARE(paintedOn(c, blank()).count, 0);
        release(r, canvas, px(40, 15));
        const Painted line = paintedOn(c, blank());
        QVERIFY(line.count > 0);
        QCOMPARE(c->pixel(5, 5), kRed);
        QCOMPARE(c->pixel(40, 15), kRed);
        // On Menu the line comes out thick, taller than the 11 rows from 5 to 15. On Fast Links it
        // is one pixel wide, so its bounds are exactly the two end points.
        if (canvas == 1)
            QVERIFY(line.bounds.height() > 11); // thick
        else
            QCOMPARE(line.bounds, QRect(QPoint(5, 5), QPoint(40, 15)));

        // The circle: an outline inside the rectangle from the press to the release.
        c->clear();
        r.Command6_Click();
        // Only the press (2, 2) and the release (42, 22) set the box; the middle point plays no
        // part.
        drag(r, canvas, {px(2, 2), px(10, 10), px(42, 22)});
        const Painted ring = paintedOn(c, blank());
        QCOMPARE(ring.bounds, QRect(QPoint(2, 2), QPoint(42, 22)));
        QCOMPARE(c->pixel(2, 2), blank());   // corners stay free
        QCOMPARE(c->pixel(22, 12), blank()); // so does the middle
        QCOMPARE(c->pixel(22, 2), kRed);

        // Clear repaints the canvas on the press, in its own background colour.
        r.Command8_Click();
        press(r, canvas, px(1, 1));
        // Clear acts on the press alone, before any release.
        QCOMPARE(paintedOn(c, blank()).count, 0);
        release(r, canvas, px(1, 1));
    }

    void pointerOnTheCanvases()
    {
        EditorFixture f;
        frmRita &r = f.open();
        SkinCanvas *menu = r.canvas(1);
        // The Menu canvas reports where the pointer is, pressed or not, in twips.
        QTest::mouseMove(menu, QPoint(10, 20));
        // Pixel (10, 20) is 150 by 300 twips; panels 2 and 3 hold x and y.
        QCOMPARE(r.StatusBar1()->panelText(2), QStringLiteral("150"));
        QCOMPARE(r.StatusBar1()->panelText(3), QStringLiteral("300"));

        // Clicks on the real widgets reach the same slots as the direct calls used elsewhere.
        QTest::mouseClick(r.cmdritalite(), Qt::LeftButton);
        QTest::mouseClick(r.swatch(11), Qt::LeftButton);
        QCOMPARE(r.penColour(), kBlue);
        QCOMPARE(r.barColour(), kBlue);
        QVERIFY(!r.pressed()); // a swatch starts no stroke

        SkinCanvas *pager = r.canvas(17);
        // Real pointer events on canvas 17 are expected to reach the same handlers as `press`,
        // `move` and `release`.
        QTest::mousePress(pager, Qt::LeftButton, {}, QPoint(3, 10));
        QVERIFY(r.pressed());
        QTest::mouseMove(pager, QPoint(3, 200));
        QTest::mouseMove(pager, QPoint(20, 200));
        QTest::mouseRelease(pager, Qt::LeftButton, {}, QPoint(20, 200));
        QVERIFY(!r.pressed());
        // The moves down and then across are joined, so the painted bounds run from the press to
        // the release.
        QCOMPARE(paintedOn(pager, blank()).bounds, QRect(QPoint(3, 10), QPoint(20, 200)));
        QCOMPARE(pager->pixel(3, 100), kBlue);
        // What is drawn stays through a repaint.
        pager->repaint();
        // `grab` renders the widget afresh, so the drawing must be kept in the canvas picture
        // itself.
        QCOMPARE(pager->grab().toImage().pixelColor(3, 100), kBlue);
    }

    void colourDialog()
    {
        EditorFixture f;
        frmRita &r = f.open();
        r.swatchClick(6);
        QCOMPARE(r.penColour(), kRed);
        QCOMPARE(r.barColour(), kRed);

        // Cancelled on its first use, the dialog reports black, which is taken.
        QTest::mouseClick(r.Command(2), Qt::LeftButton);
        // Each dialog shown is recorded in `f.dialogs`. No answer is queued in `colourAnswers`
        // here, and the colour dialog's first use is expected to start at black.
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.at(0).kind, QStringLiteral("colour"));
        QCOMPARE(f.dialogs.shown.at(0).initialColour, QColor(Qt::black));
        QCOMPARE(r.penColour(), QColor(Qt::black));
        QCOMPARE(r.barColour(), QColor(Qt::black));

        const QColor teal(0, 128, 128);
        // The queued answer is used by the next colour dialog.
        f.dialogs.colourAnswers.push_back(teal);
        r.Command2_Click();
        QCOMPARE(r.penColour(), teal);
        QCOMPARE(r.barColour(), teal);

        // Later, Cancel brings back what the dialog last reported.
        r.swatchClick(3);
        r.Command2_Click();
        // The third dialog opens at teal, the colour last reported, not at the swatch just picked.
        QCOMPARE(f.dialogs.shown.at(2).initialColour, teal);
        QCOMPARE(r.penColour(), teal);
    }

    void createPath_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("made"); // relative to the folder holding Skins
        // The typed text is joined to the listed folder as it stands. "/" and "\" both make a
        // sub-folder, while a bare name lands beside Skins.
        QTest::newRow("separator: a sub-folder") << "/Blue"
                                                 << "Skins/Blue";
        QTest::newRow("backslash: a sub-folder") << "\\Blue"
                                                 << "Skins/Blue";
        QTest::newRow("no separator: beside it") << "Blue"
                                                 << "SkinsBlue";
    }

    void createPath()
    {
        QFETCH(QString, typed);
        QFETCH(QString, made);
        EditorFixture f;
        QDir(f.work.path()).mkdir(QStringLiteral("Skins"));
        frmRita &r = f.open();
        r.Command3_Click();
        QVERIFY(r.Frame2()->isVisible());
        const QString skins = f.workPath() + QStringLiteral("/Skins");
        QVERIFY(r.Dir1()->setPath(skins));
        r.Text1()->setText(typed);
        QTest::mouseClick(r.Command(10), Qt::LeftButton);
        QVERIFY(f.dialogs.messages().isEmpty());
        QVERIFY(QFileInfo(f.workPath() + QLatin1Char('/') + made).isDir());
        QCOMPARE(QDir(f.workPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
                 made.contains(QLatin1Char('/')) ? 1 : 2);
        QCOMPARE(r.Dir1()->path(), skins);
        // The text box is emptied only on success.
        QCOMPARE(r.Text1()->text(), QString());
        if (made.startsWith(QLatin1String("Skins/"))) {
            QVERIFY(r.Dir1()->entries().contains(QStringLiteral("Blue")));
            // A new sub-folder is listed and made the current entry.
            QCOMPARE(r.Dir1()->list()->currentItem()->text(), QStringLiteral("Blue"));
        }
    }

    void createPathFailures()
    {
        EditorFixture f;
        QDir(f.work.path()).mkpath(QStringLiteral("Skins/Blue"));
        frmRita &r = f.open();
        r.Command3_Click();
        QVERIFY(r.Dir1()->setPath(f.workPath() + QStringLiteral("/Skins")));

        // It exists already.
        r.Text1()->setText(QStringLiteral("/Blue"));
        // Return in the text box does what the Create path button does.
        QTest::keyClick(r.Text1(), Qt::Key_Return);
        const QString blue = f.workPath() + QStringLiteral("/Skins/Blue");
        // The message gives the full path followed by the system's error text.
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("<-- Orvana --> Was not possible to create the "
                                            "folder %1: File exists")
                                 .arg(blue)});
        QCOMPARE(f.dialogs.shown.last().icon, DialogService::Icon::Critical);
        QCOMPARE(f.dialogs.shown.last().title, QStringLiteral("ERROR!!!"));
        QCOMPARE(r.Text1()->text(), QStringLiteral("/Blue")); // kept, to be mended

        // Its parent does not exist.
        r.Text1()->setText(QStringLiteral("/No/Such"));
        r.Command10_Click();
        QVERIFY(f.dialogs.messages().last().endsWith(QStringLiteral("No/Such: No such file or "
                                                                    "directory")));
        // Missing parents are not made along the way.
        QVERIFY(!QFileInfo::exists(f.workPath() + QStringLiteral("/Skins/No")));

        // The editor goes on working.
        r.Text1()->setText(QStringLiteral("/Red"));
        r.Command10_Click();
        QVERIFY(QFileInfo(f.workPath() + QStringLiteral("/Skins/Red")).isDir());
        // Only the two failures left messages; the success added none.
        QCOMPARE(f.dialogs.messages().size(), 2);
    }

    void saveWritesWhatIsShown()
    {
        EditorFixture f;
        const QString folder = f.workPath() + QStringLiteral("/Skin");
        QDir().mkpath(folder);
        // A picture the folder already holds, whose canvas nobody touches.
        QImage bak(25, 25, QImage::Format_RGB32);
        bak.fill(Qt::green);
        QVERIFY(bak.save(folder + QStringLiteral("/bak.bmp"), "BMP"));
        QFile old(folder + QStringLiteral("/bak.bmp"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The file's bytes are kept to show later that saving leaves unrelated files untouched.
        const QByteArray oldBytes = old.readAll();
        old.close();

        frmRita &r = f.open();
        r.Slider1()->setValue(40);
        r.swatchClick(6);
        r.cmdritalite_Click();
        drag(r, 1, {px(5, 5), px(20, 30), px(60, 150)});
        r.swatchClick(2);
        drag(r, 15, {px(0, 0), px(104, 32)});
        drag(r, 23, {px(0, 12), px(24, 12)}); // Home
        r.swatchClick(4);
        r.Command1_Click();
        drag(r, 26, {px(0, 0), px(1, 0)}); // the address strip, filled green

        // `Command3_Click` shows the save panel, `Frame2`.
        r.Command3_Click();
        QVERIFY(r.Dir1()->setPath(folder));
        QTest::mouseClick(r.Command(9), Qt::LeftButton);
        QVERIFY(f.dialogs.messages().isEmpty());
        QVERIFY(r.Frame2()->isHidden());

        const QStringList expected = {"adrbar.bmp", "bak.bmp",   "home.bmp",
                                      "menu.bmp",   "pager.bmp", "pgritem.bmp"};
        // Five pictures are written besides bak.bmp, including pager.bmp for canvas 17, which was
        // never drawn on.
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
        const std::pair<int, SkinPicture> saved[] = {{1, SkinPicture::Menu},
                                                     {17, SkinPicture::Pager},
                                                     {15, SkinPicture::PgrItem},
                                                     {23, SkinPicture::Home},
                                                     {26, SkinPicture::AdrBar}};
        for (const auto &[n, which] : saved) {
            const QString path = folder + QLatin1Char('/') + skinFileName(which);
            // Each file must carry 24 bits per pixel in its header.
            QCOMPARE(bitsPerPixel(path), 24);
            QCOMPARE(readBack(folder, which), r.canvas(n)->picture());
        }
        // The untouched pager canvas is written in its background colour.
        QCOMPARE(paintedOn(r.canvas(17), blank()).count, 0);
        QCOMPARE(readBack(folder, SkinPicture::Pager).pixelColor(12, 300), blank());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), oldBytes);
        old.close();

        // Saving again replaces the files with the pictures as they are now.
        r.Command1_Click();
        // Swatch 4 is still chosen, so the fill turns the whole Menu picture green.
        drag(r, 1, {px(0, 0), px(1, 1)});
        r.Command3_Click();
        // The folder list still points at the skin folder, so no new `setPath` is needed.
        r.Command9_Click();
        QCOMPARE(readBack(folder, SkinPicture::Menu), r.canvas(1)->picture());
        QCOMPARE(readBack(folder, SkinPicture::Menu).pixelColor(40, 100), QColor(0, 255, 0));
    }

    void writeFailureIsReported()
    {
        EditorFixture f;
        const QString folder = f.workPath() + QStringLiteral("/Skin");
        QDir().mkpath(folder + QStringLiteral("/pager.bmp")); // a folder in the way
        frmRita &r = f.open();
        r.cmdritalite_Click();
        drag(r, 15, {px(0, 0), px(50, 20)});
        r.Command3_Click();
        QVERIFY(r.Dir1()->setPath(folder));
        r.Command9_Click();
        // Only the blocked file is named in the message.
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("<-- Orvana --> Was not possible to save\n%1/pager.bmp"
                                            ": a folder of that name is in the way")
                                 .arg(folder)});
        QCOMPARE(f.dialogs.shown.last().icon, DialogService::Icon::Critical);
        // The pictures around it are written and stay; the panel waits for another go.
        QCOMPARE(readBack(folder, SkinPicture::Menu), r.canvas(1)->picture());
        QCOMPARE(readBack(folder, SkinPicture::PgrItem), r.canvas(15)->picture());
        QVERIFY(QFileInfo(folder + QStringLiteral("/pager.bmp")).isDir());
        // After a failed save the panel stays open.
        QVERIFY(r.Frame2()->isVisible());

        // A folder that has gone since it was listed: every file fails, each is named.
        const QString gone = f.workPath() + QStringLiteral("/Gone");
        QDir().mkpath(gone);
        QVERIFY(r.Dir1()->setPath(gone));
        // The folder is removed after the list shows it, so every write must fail.
        QVERIFY(QDir(gone).removeRecursively());
        r.Command9_Click();
        const QString text = f.dialogs.messages().last();
        // The three pictures written by both saves must each be named with its path.
        for (const char *name : {"menu.bmp", "pager.bmp", "pgritem.bmp"})
            QVERIFY2(
                text.contains(gone + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(": ")),
                qPrintable(text));
        // A failed save does not bring the folder back.
        QVERIFY(!QFileInfo::exists(gone));

        // Still usable: another folder takes the pictures.
        const QString other = f.workPath() + QStringLiteral("/Other");
        QDir().mkpath(other);
        QVERIFY(r.Dir1()->setPath(other));
        r.Command9_Click();
        // The successful save adds no message to the two before it.
        QCOMPARE(f.dialogs.messages().size(), 2);
        QVERIFY(r.Frame2()->isHidden());
        QCOMPARE(readBack(other, SkinPicture::PgrItem), r.canvas(15)->picture());
    }

    void loadAnExistingSkin()
    {
        EditorFixture f;
        const QString folder = f.workPath() + QStringLiteral("/Old");
        QDir().mkpath(folder);
        QImage menu(80, 175, QImage::Format_RGB32);
        menu.fill(QColor(10, 20, 30));
        QVERIFY(menu.save(folder + QStringLiteral("/menu.bmp"), "BMP"));
        QImage add(45, 45, QImage::Format_RGB32); // smaller than its canvas
        add.fill(QColor(200, 100, 0));
        QVERIFY(add.save(folder + QStringLiteral("/ADD.BMP"), "BMP"));
        QImage stop(25, 25, QImage::Format_RGB32);
        stop.fill(QColor(1, 2, 3));
        QVERIFY(stop.save(folder + QStringLiteral("/stop.bmp"), "BMP"));

        frmRita &r = f.open();
        // Nothing found where the chosen picture lies: said so, nothing changes.
        f.dialogs.fileAnswers.push_back(f.workPath() + QStringLiteral("/unrelated.bmp"));
        QTest::mouseClick(r.Command(4), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.at(0).kind, QStringLiteral("file"));
        // The file dialog opens at the folder list's current place.
        QCOMPARE(f.dialogs.shown.at(0).text, f.workPath()); // opens at the folder list's place
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("<-- Orvana --> Was not possible to find a skin "
                                            "picture in %1")
                                 .arg(f.workPath())});
        QVERIFY(!r.canvas(1)->isTouched());

        f.dialogs.fileAnswers.push_back(folder + QStringLiteral("/menu.bmp"));
        // Folder listings are counted before and after the load to show how many the load takes.
        const int listings = skinFolderListings();
        r.Command4_Click();
        // Thirteen of the names are missing or in another case: one listing finds them all.
        QCOMPARE(skinFolderListings() - listings, 1);
        QCOMPARE(f.dialogs.messages().size(), 1);
        QCOMPARE(r.canvas(1)->picture(), menu);
        QCOMPARE(r.canvas(25)->pixel(44, 44), QColor(200, 100, 0));
        // The 45-pixel picture fills only part of canvas 25, and pixels beyond it keep the blank
        // colour.
        QCOMPARE(r.canvas(25)->pixel(46, 46), blank());
        QCOMPARE(r.canvas(20)->pixel(0, 0), QColor(1, 2, 3));
        QVERIFY(!r.canvas(17)->isTouched());
        // After loading, the folder list moves to the loaded picture's folder.
        QCOMPARE(r.Dir1()->path(), folder);

        // Saved back, it keeps its other files and writes what was loaded, under the skin's
        // own lower-case names, which the reader takes before any other spelling.
        r.Command3_Click();
        r.Command9_Click();
        QVERIFY(f.dialogs.messages().size() == 1);
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        // add.bmp is written beside the existing ADD.BMP.
        QCOMPARE(files, (QStringList{"ADD.BMP", "add.bmp", "menu.bmp", "pager.bmp", "pgritem.bmp",
                                     "stop.bmp"}));
        // The written add.bmp has the canvas's 49 by 49 size, not the 45 by 45 that was loaded.
        QCOMPARE(readBack(folder, SkinPicture::Add).size(), QSize(49, 49));
        QCOMPARE(readBack(folder, SkinPicture::Stop), r.canvas(20)->picture());
    }

    void driveListMovesTheFolderList()
    {
        EditorFixture f;
        frmRita &r = f.open();
        const QString skins = f.workPath() + QStringLiteral("/Stick");
        QDir().mkpath(skins);
        const QString gone = f.workPath() + QStringLiteral("/unplugged");
        r.Drive1()->setPlaces({{QStringLiteral("/"), QStringLiteral("/")},
                               {QStringLiteral("USB"), gone},
                               {QStringLiteral("Stick"), skins}});
        // Only the index is set here; `Drive1_Change` is then called directly as the change
        // handler.
        r.Drive1()->setCurrentIndex(2);
        r.Drive1_Change();
        QCOMPARE(r.Dir1()->path(), skins);
        r.Drive1()->setCurrentIndex(1);
        r.Drive1_Change();
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("<-- Orvana --> Was not possible to open ") + gone});
        QCOMPARE(r.Dir1()->path(), skins);
        QCOMPARE(r.Drive1()->currentIndex(), 2);
    }

    void exitStartsFresh()
    {
        EditorFixture f;
        frmRita &r = f.open();
        r.swatchClick(6);
        r.Slider1()->setValue(50);
        r.cmdritalite_Click();
        drag(r, 14, {px(0, 0), px(20, 20)});
        r.Command3_Click();
        // The `QPointer` turns null once the window is deleted.
        QPointer<QWidget> first = r.window();
        QTest::mouseClick(r.Command(7), Qt::LeftButton);
        QVERIFY(!r.isLoaded());
        // `QTRY_VERIFY` processes events while it retries, so a deletion done in the event loop
        // can land.
        QTRY_VERIFY(first.isNull());

        // Shown again, the editor must be back at every opening default, with the canvas blank.
        r.Show();
        QCOMPARE(r.tool(), QString());
        QCOMPARE(r.penColour(), QColor(Qt::black));
        QCOMPARE(r.barColour(), blank());
        QCOMPARE(r.Slider1()->value(), 10);
        QVERIFY(r.Frame2()->isHidden());
        QCOMPARE(paintedOn(r.canvas(14), blank()).count, 0);

        // The close box destroys it as well.
        r.window()->close();
        // Closing the window unloads the editor, as Exit does.
        QVERIFY(!r.isLoaded());
    }
};

QTEST_MAIN(TestSkinEditor)
#include "tst_skineditor.moc"
