/*
 * Describes the main window as an ordered list of placed pictures and uses that list twice.
 * placements() rebuilds the list on every call, from the bottom of the stack to the top. flatten()
 * paints the entries in that order onto a canvas with a margin. Before drawing each picture's
 * first canonical entry, it takes a copy of what lies beneath, and that copy becomes the opaque
 * picture. preview() paints the entries not hidden at start, with their captions, then draws the
 * address box, page and status bar on top.
 */
#include "FrameLayout.h"

#include <QFont>
#include <QPainter>

namespace orvana::skingen {

namespace {

constexpr int kMargin = 16; // room around the window for elements that stick out

// Leaves captionKind at 0, so preview() draws no text for the element.
Placement element(SkinPicture pic, int x, int y, int w, int h)
{
    Placement p;
    p.picture = pic;
    p.box = QRect(x, y, w, h);
    return p;
}

// captionRect is relative to the box; preview() moves it by the box's top-left corner.
Placement captioned(SkinPicture pic, QRect box, const QString &caption, QRect captionRect, int kind)
{
    Placement p;
    p.picture = pic;
    p.box = box;
    p.caption = caption;
    p.captionRect = captionRect;
    p.captionKind = kind;
    return p;
}

QFont captionFont(int kind)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // Kind 1 (menu buttons) uses 12 pixels; links and tabs use 11.
    f.setPixelSize(kind == 1 ? 12 : 11);
    return f;
}

QColor captionColour(int kind)
{
    // Page tabs (kind 3) get yellow text; menu buttons and links get orange-red.
    return kind == 3 ? QColor(192, 192, 0) : QColor(192, 64, 0);
}

} // namespace

QList<Placement> FrameLayout::placements()
{
    using P = SkinPicture;
    QList<Placement> list;
    // Bottom of the stack first.
    list << element(P::PgrItemB, 72, 240, 41, 33);
    Placement tab1 =
        captioned(P::PgrItem, {8, 240, 105, 33}, QStringLiteral("Page 1"), {0, 8, 105, 25}, 3);
    // preview() skips this tab, so the element beneath it in the same row shows instead. flatten()
    // ignores the flag and still paints it.
    tab1.hiddenAtStart = true;
    list << tab1;
    // x −8 sticks out past the window's left edge; flatten()'s 16-pixel margin keeps it on the
    // canvas.
    Placement menu = element(P::Menu, -8, 48, 80, 175);
    menu.canonical = true;
    list << menu;
    // Six stubs, at y 280, 320, … 480. Only the first is canonical, so PgrItemB's corners come
    // from the row at 280.
    for (int top = 280; top <= 480; top += 40) {
        Placement stub = element(P::PgrItemB, 72, top, 41, 33);
        stub.canonical = top == 280;
        list << stub;
    }
    // Tabs 2 to 6 land at y 280 to 440, over the stubs. Tab 2 is the canonical PgrItem, so its
    // backing includes the stub beneath it.
    for (int n = 2; n <= 6; ++n) {
        Placement tab = captioned(P::PgrItem, {8, 200 + 40 * n, 105, 33},
                                  QStringLiteral("Page %1").arg(n), {0, 8, 105, 25}, 3);
        tab.canonical = n == 2;
        list << tab;
    }
    list << captioned(P::PgrItem, {0, 480, 105, 33}, QStringLiteral("Bookmarks"), {0, 8, 105, 25},
                      3);
    // Listed after all the tabs, so the pager covers their right-hand parts.
    Placement pager = element(P::Pager, 88, 224, 25, 305);
    pager.canonical = true;
    list << pager;
    Placement add = element(P::Add, 536, 8, 49, 49);
    add.canonical = true;
    list << add;
    Placement bar = element(P::AdrBar, 184, 32, 353, 9);
    bar.canonical = true;
    list << bar;
    Placement dot2 = element(P::AdrDot2, 500, 32, 17, 17);
    dot2.canonical = true;
    Placement dot1 = element(P::AdrDot1, 200, 32, 17, 17);
    dot1.canonical = true;
    list << dot2 << dot1;
    Placement control = element(P::Control, 0, 0, 169, 25);
    control.canonical = true;
    list << control;
    // Buttons are drawn right to left, 32 pixels apart, over the Control strip placed just before
    // them.
    const P buttons[] = {P::Home, P::Ref, P::Fram, P::Stop, P::Bak};
    const int lefts[] = {136, 104, 72, 40, 8};
    for (int i = 0; i < 5; ++i) {
        Placement b = element(buttons[i], lefts[i], 8, 25, 25);
        b.canonical = true;
        list << b;
    }
    list << captioned(P::MenuItem, {8, 176, 81, 33}, QStringLiteral("Quit"), {8, 8, 65, 17}, 1);
    list << captioned(P::MenuItem, {8, 96, 81, 33}, QStringLiteral("About"), {8, 8, 65, 17}, 1);
    // The canonical MenuItem: flatten() fills MenuItem's corners from the menu area at y 56.
    Placement settings =
        captioned(P::MenuItem, {8, 56, 80, 32}, QStringLiteral("Settings"), {8, 8, 65, 25}, 1);
    settings.canonical = true;
    list << settings;
    const QString links[] = {QStringLiteral("Wikipedia"), QStringLiteral("News"),
                             QStringLiteral("Weather"), QStringLiteral("Mail")};
    for (int i = 0; i < 4; ++i) {
        // Links sit at x 120, 240, 360 and 480 on the row y 48; only Wikipedia's instance is
        // canonical.
        Placement l = captioned(P::Link, {120 + 120 * i, 48, 105, 25}, links[i], {8, 8, 89, 17}, 2);
        l.canonical = i == 0;
        list << l;
    }
    // Last in the list, so this entry lies above everything else.
    list << captioned(P::MenuItem, {8, 136, 81, 33}, QStringLiteral("Postrel"), {8, 8, 65, 17}, 1);
    return list;
}

SkinImages FrameLayout::flatten(const SkinImages &drawn, const QColor &background)
{
    const QSize win = windowSize();
    // The canvas is enlarged by the margin on every side, so boxes with negative or overhanging
    // coordinates can still be copied from it.
    QImage canvas(win + QSize(2 * kMargin, 2 * kMargin), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(background);
    QPainter frame(&canvas);
    frame.translate(kMargin, kMargin);

    SkinImages flat;
    for (const Placement &pl : placements()) {
        const QImage &picture = drawn.value(pl.picture);
        // The copy is taken before this instance is drawn, so it holds only the background and
        // earlier entries. flat.contains() makes the first canonical instance of a picture win.
        if (pl.canonical && !flat.contains(pl.picture)) {
            // The copy is the picture's full size, not just the box, so the whole picture gets a
            // backing even where the box would clip it.
            QImage under =
                canvas.copy(QRect(pl.box.topLeft() + QPoint(kMargin, kMargin), picture.size()));
            QPainter p(&under);
            p.drawImage(0, 0, picture);
            p.end();
            flat.insert(pl.picture, under.convertToFormat(QImage::Format_RGB32));
        }
        frame.save();
        // Clipped to the box, so later pictures' copies see only the part of this picture that the
        // window shows.
        frame.setClipRect(pl.box);
        frame.drawImage(pl.box.topLeft(), picture);
        frame.restore();
    }
    return flat;
}

QImage FrameLayout::preview(const SkinImages &pictures, const QColor &background,
                            const QString &title)
{
    const QSize win = windowSize();
    const int titleHeight = 24;
    // The image is taller than the window by the title strip, which is drawn above the window
    // area.
    QImage image(win + QSize(0, titleHeight), QImage::Format_RGB32);
    image.fill(QColor(0x50, 0x50, 0x50));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRect(0, 0, win.width(), titleHeight), QColor(0xe8, 0xe8, 0xe8));
    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setPixelSize(12);
    p.setFont(titleFont);
    p.setPen(Qt::black);
    p.drawText(QRect(8, 0, win.width() - 16, titleHeight), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral(" < - - O r v a n a - - >   (%1)").arg(title));
    p.translate(0, titleHeight);
    // This clip keeps the background fill off the title strip. The loop below replaces it, which
    // is why each box is intersected with the window again there.
    p.setClipRect(QRect(QPoint(0, 0), win));
    p.fillRect(QRect(QPoint(0, 0), win), background);

    // The page spans y 72 to 530, ending 6 pixels above the status bar at y 536; its width is 706
    // − 112 = 594.
    const QRect page(104, 72, win.width() - 112, 536 - 72 - 6);
    const QRect statusBar(0, 536, win.width(), 17);

    for (const Placement &pl : placements()) {
        if (pl.hiddenAtStart)
            continue;
        p.save();
        p.setClipRect(pl.box.intersected(QRect(QPoint(0, 0), win)));
        p.drawImage(pl.box.topLeft(), pictures.value(pl.picture));
        if (pl.captionKind) {
            p.setFont(captionFont(pl.captionKind));
            p.setPen(captionColour(pl.captionKind));
            p.drawText(pl.captionRect.translated(pl.box.topLeft()), Qt::AlignCenter, pl.caption);
        }
        p.restore();
    }

    // The address box and the page, which lie above most of the pictures.
    const QRect combo(184, 8, 349, 21);
    p.setPen(QColor(0x7a, 0x7a, 0x7a));
    p.setBrush(Qt::white);
    p.drawRect(combo.adjusted(0, 0, -1, -1));
    p.setFont(titleFont);
    p.setPen(Qt::black);
    // The text stops 20 pixels short of the right edge, leaving room for the arrow drawn in the
    // last 16 pixels.
    p.drawText(combo.adjusted(4, 0, -20, 0), Qt::AlignVCenter,
               QStringLiteral("https://example.org/"));
    p.drawText(QRect(combo.right() - 16, combo.top(), 16, combo.height()), Qt::AlignCenter,
               QStringLiteral("▾"));

    // The page fill comes after the pictures, so it covers any of them that reach into the page
    // area.
    p.fillRect(page, Qt::white);
    p.fillRect(QRect(page.left(), page.top(), page.width(), 36), QColor(0x33, 0x66, 0x99));
    p.setPen(Qt::white);
    QFont head(QStringLiteral("DejaVu Sans"));
    head.setPixelSize(16);
    head.setBold(true);
    p.setFont(head);
    p.drawText(page.adjusted(12, 0, 0, 0).topLeft() + QPoint(0, 24),
               QStringLiteral("Example Domain"));
    p.setPen(QColor(0x44, 0x44, 0x44));
    p.setFont(titleFont);
    // Eight grey placeholder lines, 18 pixels apart. Every third one (i = 2 and 5) is half length.
    for (int i = 0; i < 8; ++i)
        p.fillRect(QRect(page.left() + 12, page.top() + 56 + i * 18, (i % 3 == 2) ? 260 : 520, 8),
                   QColor(0xdd, 0xdd, 0xdd));

    // The status bar runs from y 536 for 17 pixels, ending exactly at the window's height of 553.
    p.fillRect(statusBar, QColor(0xee, 0xee, 0xee));
    p.setPen(QColor(0x99, 0x99, 0x99));
    p.drawLine(statusBar.topLeft(), statusBar.topRight());
    p.setPen(Qt::black);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(10);
    p.setFont(small);
    p.drawText(statusBar.adjusted(4, 0, 0, 0), Qt::AlignVCenter,
               QStringLiteral("Done        https://example.org/                              "
                              "You have ran Orvana 42 time."));
    return image;
}

} // namespace orvana::skingen
