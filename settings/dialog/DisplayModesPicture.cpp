/*
 * Renders a display layout as a small diagram image and reports where one output's current size
 * landed in it. Both public functions go through the same helpers (panelOf, sizesOf, scaleOf,
 * drawn), so currentModeRect returns exactly the rectangle drawDisplayModes filled when it is
 * given the same layout, size and font. Each output gets an equal-width column below a one-line
 * screen heading. Its sizes are deduplicated and ordered by area, largest first, then scaled by
 * one shared factor so that the widest width and the tallest height both fit. Every outline is
 * anchored at its room's top-left corner, and labels go into lower-right corners only where they
 * clear the label placed before them.
 */
#include "DisplayModesPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace orvana {
namespace {

constexpr int kMargin = 8;

QString sizeText(QSize size)
{
    // Gives, for example, "1920 × 1080", with a multiplication sign between the two numbers.
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

QString rateText(double refresh)
{
    // A refresh of zero or less gives an empty string, so the title shows the size alone. Below
    // 100 Hz the rate keeps one decimal (59.94 gives ", 59.9 Hz"); from 100 Hz up it is rounded to
    // a whole number (143.9 gives ", 144 Hz").
    return refresh > 0 ? QStringLiteral(", %1 Hz").arg(refresh, 0, 'f', refresh < 100 ? 1 : 0)
                       : QString();
}

/// The sizes an output offers, largest first, each once, the current one among them.
QList<QSize> sizesOf(const DisplayOutput &output)
{
    QList<QSize> sizes;
    // Invalid sizes are skipped, and so are repeats, so modes that differ only in refresh rate
    // share one outline.
    auto add = [&sizes](QSize s) {
        if (s.isValid() && !sizes.contains(s))
            sizes.append(s);
    };
    // The current size goes in first. Under the stable sort it therefore stays ahead of any mode
    // whose area is equal.
    add(output.current.size);
    for (const DisplayMode &mode : output.modes)
        add(mode.size);
    std::stable_sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
        // The products are widened to 64 bits so that large sizes cannot overflow an int.
        return qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
    });
    return sizes;
}

/// The panel of output @p index: its heading line and, below it, the room for its sizes.
struct Panel
{
    QRect heading;
    QRect room;
};

Panel panelOf(const DisplayLayout &layout, QSize size, const QFont &font, int index)
{
    const QFontMetrics metrics(font);
    const int line = metrics.height();
    // Clamped to at least 1 so that the division below stays defined when a layout has no outputs.
    const int count = std::max<int>(1, int(layout.outputs.size()));
    // The columns start below the screen heading, which takes a margin, one text line and another
    // margin.
    const int top = kMargin + line + kMargin;
    // For example, a width of 808 with two outputs gives (808 - 8) / 2 = 400: column 0 starts at x
    // = 8 and column 1 at x = 408, each 392 wide, leaving a margin between them.
    const int width = (size.width() - kMargin) / count;
    const QRect column(kMargin + index * width, top, width - kMargin,
                       size.height() - top - kMargin);
    // The heading is the column's first text line. The room for outlines starts half a margin
    // below it.
    return {QRect(column.left(), column.top(), column.width(), line),
            column.adjusted(0, line + kMargin / 2, 0, 0)};
}

/// Scale from the output's largest size to its room.
double scaleOf(const QList<QSize> &sizes, const QRect &room)
{
    // Starting at 1 keeps both divisors non-zero when the list is empty.
    int widest = 1, tallest = 1;
    for (QSize s : sizes) {
        widest = std::max(widest, s.width());
        tallest = std::max(tallest, s.height());
    }
    // The minus one matches the outline being drawn one pixel inside its box. For example, a room
    // of 391 × 300 with 1920 × 1080 as the largest size gives min(390/1920, 299/1080) ≈ 0.203.
    return std::min(double(room.width() - 1) / widest, double(room.height() - 1) / tallest);
}

QRect drawn(QSize s, const QRect &room, double scale)
{
    // The scaled sides are truncated but kept at least one pixel, so even a tiny mode leaves a
    // visible mark.
    return QRect(room.topLeft(),
                 QSize(std::max(1, int(s.width() * scale)), std::max(1, int(s.height() * scale))));
}

} // namespace

QRect currentModeRect(const DisplayLayout &layout, QSize size, const QFont &font, int index)
{
    // An index outside the outputs gives a null rectangle.
    if (index < 0 || index >= layout.outputs.size())
        return {};
    const DisplayOutput &output = layout.outputs.at(index);
    const QRect room = panelOf(layout, size, font, index).room;
    return drawn(output.current.size, room, scaleOf(sizesOf(output), room));
}

QImage drawDisplayModes(const DisplayLayout &layout, QSize size, const QPalette &palette,
                        const QFont &font)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Base));
    QPainter painter(&image);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QColor ink = palette.color(QPalette::Text);
    QColor fill = palette.color(QPalette::Highlight);
    // The partial alpha blends the highlight colour with the base background behind it, so the
    // filled area stays lighter than a solid highlight.
    fill.setAlpha(110);

    QString heading = QStringLiteral("Screen %1").arg(sizeText(layout.screenSize));
    // The "at most" part appears only when a valid largest size differs from the current screen
    // size.
    if (layout.largestScreen.isValid() && layout.largestScreen != layout.screenSize)
        heading += QStringLiteral(" (at most %1)").arg(sizeText(layout.largestScreen));
    painter.setPen(ink);
    painter.drawText(QRect(kMargin, kMargin, size.width() - 2 * kMargin, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(heading, Qt::ElideRight, size.width() - 2 * kMargin));
    // With no outputs, the heading is still drawn, and the message is centred over the whole
    // image.
    if (layout.outputs.isEmpty()) {
        painter.drawText(QRect(QPoint(), size), Qt::AlignCenter,
                         QStringLiteral("The modes of this display cannot be read."));
        return image;
    }

    for (int i = 0; i < layout.outputs.size(); ++i) {
        const DisplayOutput &output = layout.outputs.at(i);
        const Panel panel = panelOf(layout, size, font, i);
        const QList<QSize> sizes = sizesOf(output);
        const double scale = scaleOf(sizes, panel.room);

        painter.setPen(ink);
        const QString title =
            QStringLiteral("%1: %2%3")
                .arg(output.name, sizeText(output.current.size), rateText(output.current.refresh));
        painter.drawText(panel.heading, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(title, Qt::ElideRight, panel.heading.width()));

        // The fill is painted before the outlines, so the outlines stay visible on top of it.
        painter.fillRect(drawn(output.current.size, panel.room, scale), fill);
        // Outlines from the largest in; a size's name sits in its lower right corner where
        // the next smaller one leaves room for it.
        int lastLabelTop = panel.room.bottom() + metrics.height();
        for (QSize s : sizes) {
            const QRect box = drawn(s, panel.room, scale);
            painter.setPen(ink);
            // With a one-pixel pen, drawRect covers one pixel past its width and height. Shrinking
            // the box by one keeps the outline inside it.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            const QString name = sizeText(s);
            QFont labelFont = font;
            // The current size's label is set in bold.
            labelFont.setBold(s == output.current.size);
            const QFontMetrics labelMetrics(labelFont);
            const int labelWidth = labelMetrics.horizontalAdvance(name);
            // The label sits 3 pixels in from the box's right edge and 1 pixel up from its bottom
            // edge.
            const QRect label(box.right() - labelWidth - 3,
                              box.bottom() - labelMetrics.height() - 1, labelWidth,
                              labelMetrics.height());
            // The label must lie inside the box and above the previous label. Since the boxes
            // shrink from a shared top-left corner, each label sits up and to the left of the one
            // before it, and any label that would overlap its predecessor is skipped.
            if (label.left() > box.left() && label.top() > box.top() &&
                label.bottom() < lastLabelTop) {
                painter.setFont(labelFont);
                painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, name);
                // Restores the base font so that the next output's title is not drawn in bold.
                painter.setFont(font);
                lastLabelTop = label.top();
            }
        }
    }
    return image;
}

} // namespace orvana
