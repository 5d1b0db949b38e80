/*
 * Produces the program's icon and splash picture. The icon exists once, as SVG text. iconImage()
 * renders that text into a transparent square, and splash() paints such a rendering beside the
 * program name, so a change to the SVG changes both pictures. splash() paints in layers: backdrop
 * gradient, glow, faint orbit, logo and text, divider rule, then the rim. Each layer covers the
 * ones before it, so the order of the steps decides what is visible.
 */
#include "BrandPainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>

namespace orvana::skingen {

// Everything is drawn in a 256-unit viewBox, so it scales to any render size. Both orbit halves
// use the same ellipse and the same -22° rotation about the centre. The first arc (sweep flag 1)
// is drawn before the globe, which covers part of it. The second arc (sweep flag 0) and the dot
// follow the globe and its meridian lines, so they cross over it.
QByteArray BrandPainter::iconSvg()
{
    // The orbit is drawn twice: its far half behind the globe, its near half in front.
    return QByteArray(R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" version="1.1"
     width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#3d5a80"/>
      <stop offset="1" stop-color="#17212d"/>
    </linearGradient>
    <radialGradient id="globe" cx="0.36" cy="0.32" r="0.75">
      <stop offset="0" stop-color="#b3e0ff"/>
      <stop offset="0.45" stop-color="#4fa3ef"/>
      <stop offset="1" stop-color="#1d5797"/>
    </radialGradient>
    <radialGradient id="dot" cx="0.35" cy="0.35" r="0.7">
      <stop offset="0" stop-color="#ffe2a8"/>
      <stop offset="0.5" stop-color="#ffb84d"/>
      <stop offset="1" stop-color="#d9821a"/>
    </radialGradient>
  </defs>
  <rect x="12" y="12" width="232" height="232" rx="54" ry="54" fill="url(#tile)"/>
  <rect x="13.5" y="13.5" width="229" height="229" rx="52.5" ry="52.5"
        fill="none" stroke="#6c8db5" stroke-opacity="0.6" stroke-width="3"/>
  <g transform="rotate(-22 128 128)">
    <path d="M 30 128 A 98 36 0 0 1 226 128" fill="none"
          stroke="#e9f1fa" stroke-opacity="0.55" stroke-width="11" stroke-linecap="round"/>
  </g>
  <circle cx="128" cy="128" r="60" fill="url(#globe)"/>
  <path d="M 128 68 C 102 90 102 166 128 188 M 128 68 C 154 90 154 166 128 188
           M 70 112 L 186 112 M 70 146 L 186 146"
        fill="none" stroke="#e9f6ff" stroke-opacity="0.35" stroke-width="4"/>
  <g transform="rotate(-22 128 128)">
    <path d="M 30 128 A 98 36 0 0 0 226 128" fill="none"
          stroke="#f4f8fc" stroke-width="11" stroke-linecap="round"/>
    <circle cx="200" cy="151" r="17" fill="url(#dot)" stroke="#17212d" stroke-width="4"/>
  </g>
</svg>
)svg");
}

QImage BrandPainter::iconImage(int size)
{
    // A fresh QImage holds undefined pixels, so the fill to transparent is needed to leave the
    // corners outside the tile see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(iconSvg());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The renderer stretches the 256-unit viewBox over the target rectangle, so a size of 56
    // scales every coordinate by 56/256.
    renderer.render(&p, QRectF(0, 0, size, size));
    return image;
}

QImage BrandPainter::splash()
{
    const QSize size(270, 160);
    // The image has no alpha channel. The backdrop fill below covers every pixel, so nothing
    // undefined remains.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Backdrop: night-blue, lighter behind the logo, darkest at the bottom where the
    // progress bar and the yellow status line go.
    QLinearGradient back(0, 0, 0, size.height());
    back.setColorAt(0, QColor(0x2f, 0x47, 0x66));
    back.setColorAt(0.55, QColor(0x1c, 0x2a, 0x3b));
    back.setColorAt(1, QColor(0x10, 0x18, 0x22));
    p.fillRect(image.rect(), back);
    // Centred on the horizontal middle (270 / 2), its alpha falls from 70 to 0 at radius 150,
    // which lightens the upper part only.
    QRadialGradient glow(QPointF(135, 40), 150);
    glow.setColorAt(0, QColor(0x6c, 0xb6, 0xff, 70));
    glow.setColorAt(1, QColor(0x6c, 0xb6, 0xff, 0));
    p.fillRect(image.rect(), glow);

    // A wide, faint orbit sweeping across, echoing the icon.
    p.save();
    // save/restore confines the translate and rotate to the orbit, so later drawing uses plain
    // image coordinates.
    p.translate(135, 62);
    p.rotate(-8);
    p.setPen(QPen(QColor(255, 255, 255, 28), 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 150, 34);
    p.restore();

    // Logo: the icon and the name.
    const int iconSize = 56;
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setBold(true);
    name.setPixelSize(34);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    QFont tagline(QStringLiteral("DejaVu Sans"));
    tagline.setPixelSize(10);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    const QString title = QStringLiteral("Orvana");
    const int nameWidth = QFontMetrics(name).horizontalAdvance(title);
    // Icon, 10-pixel gap and name are centred as one block. If the name measured 130 pixels, total
    // would be 196 and left (270 − 196) / 2 = 37.
    const int total = iconSize + 10 + nameWidth;
    const int left = (size.width() - total) / 2;
    const int top = 22;
    // The icon is rendered at 112 pixels and scaled down into the 56-pixel box.
    p.drawImage(QRect(left, top, iconSize, iconSize), iconImage(iconSize * 2));

    const int textLeft = left + iconSize + 10;
    p.setFont(name);
    p.setPen(QColor(0, 0, 0, 90));
    // The shadow is drawn first, offset by (1, 1.5), so the gradient text drawn next lies over it;
    // the baseline is at y 60.
    p.drawText(QPointF(textLeft + 1, top + 38 + 1.5), title);
    QLinearGradient nameFill(0, top + 8, 0, top + 40);
    nameFill.setColorAt(0, Qt::white);
    nameFill.setColorAt(1, QColor(0xc9, 0xdd, 0xf2));
    // Text is painted with the pen, so the gradient has to go into a pen. Its span, y 30 to 62,
    // covers the glyphs around the baseline.
    p.setPen(QPen(QBrush(nameFill), 1));
    p.drawText(QPointF(textLeft, top + 38), title);
    p.setFont(tagline);
    p.setPen(QColor(0x9f, 0xc4, 0xea));
    p.drawText(QPointF(textLeft + 2, top + 53), QStringLiteral("WEB BROWSER"));

    // A thin rule above the area the progress bar is drawn on.
    QLinearGradient rule(24, 0, 246, 0);
    rule.setColorAt(0, QColor(0x6c, 0xb6, 0xff, 0));
    rule.setColorAt(0.5, QColor(0x6c, 0xb6, 0xff, 150));
    rule.setColorAt(1, QColor(0x6c, 0xb6, 0xff, 0));
    // The rule sits at y 88, just above the progress bar at y 96, and spans nearly the same width
    // as the bar.
    p.fillRect(QRectF(24, 88, 222, 1), rule);

    // Rim just inside the rounded outline the window is cut to.
    QPainterPath outline;
    // The 1.5-pixel inset keeps the 2-pixel pen inside the 270×160 image. The radii are the mask's
    // 90 × 40 corner radii (half of 180 × 80) minus that inset.
    outline.addRoundedRect(QRectF(1.5, 1.5, 267, 157), 88.5, 38.5, Qt::AbsoluteSize);
    p.setBrush(Qt::NoBrush);
    QLinearGradient rim(0, 0, 0, size.height());
    rim.setColorAt(0, QColor(0x9f, 0xc4, 0xea, 200));
    rim.setColorAt(1, QColor(0x3d, 0x5a, 0x80, 200));
    p.setPen(QPen(QBrush(rim), 2));
    p.drawPath(outline);
    return image;
}

} // namespace orvana::skingen
