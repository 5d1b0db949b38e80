#include "SkinPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace orvana::skingen {

namespace {

QImage blank(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QLinearGradient vertical(qreal top, qreal bottom, const QColor &a, const QColor &b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

QLinearGradient horizontal(qreal left, qreal right, const QColor &a, const QColor &b)
{
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// A light pill with a soft top shine: the face of menu buttons and quick links. Captions
// are drawn over its middle, so the middle stays a plain, calm gradient.
void paintPill(QPainter &p, const QRectF &r, qreal radius, const SkinTheme &t)
{
    QPainterPath body;
    body.addRoundedRect(r, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(r.top(), r.bottom(), t.pillLight, t.pillDark));
    p.drawPath(body);

    // Shine along the upper edge, inside the outline.
    QPainterPath shine;
    const QRectF inner = r.adjusted(1, 1, -1, -1);
    shine.addRoundedRect(inner, qMax<qreal>(0, radius - 1), qMax<qreal>(0, radius - 1));
    p.setBrush(Qt::NoBrush);
    p.setPen(
        QPen(vertical(inner.top(), inner.top() + 4, t.pillShine, withAlpha(t.pillShine, 0)), 1));
    p.drawPath(shine);

    p.setPen(QPen(t.pillBorder, 1));
    p.drawPath(body);
}

QPen iconPen(const SkinTheme &t, qreal width)
{
    QPen pen(t.iconColor, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

SkinPainter::SkinPainter(const SkinTheme &theme) : m_theme(theme) {}

QImage SkinPainter::draw(SkinPicture which) const
{
    switch (which) {
    case SkinPicture::Menu:
        return menuPanel();
    case SkinPicture::MenuItem:
        return menuItem();
    case SkinPicture::Pager:
        return pager();
    case SkinPicture::PgrItem:
        return tab();
    case SkinPicture::PgrItemB:
        return tabStub();
    case SkinPicture::Link:
        return link();
    case SkinPicture::Add:
        return addButton();
    case SkinPicture::Control:
        return controlBar();
    case SkinPicture::Bak:
    case SkinPicture::Fram:
    case SkinPicture::Stop:
    case SkinPicture::Ref:
    case SkinPicture::Home:
        return navButton(which);
    case SkinPicture::AdrBar:
        return addressGroove();
    case SkinPicture::AdrDot1:
        return addressDot(m_theme.dot1);
    case SkinPicture::AdrDot2:
        return addressDot(m_theme.dot2);
    }
    return {};
}

// The menu panel's left edge lies outside the window, so the plate runs off the left side
// and only its right corners are rounded. The menu buttons stand over it and stick out on
// the right; a thin accent rail runs down the visible left part.
QImage SkinPainter::menuPanel() const
{
    const SkinTheme &t = m_theme;
    QImage image = blank(standardSkinSize(SkinPicture::Menu));
    QPainter p(&image);
    prepare(p);
    const QRectF plate(-24, 0.5, 103.5, 174);
    QPainterPath path;
    path.addRoundedRect(plate, 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(plate.top(), plate.bottom(), t.plateLight, t.plateDark));
    p.drawPath(path);
    p.setPen(QPen(t.plateEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    QPen rail(horizontal(0, 0, t.plateAccent, t.plateAccent), 2);
    rail.setCapStyle(Qt::RoundCap);
    QLinearGradient railFade =
        vertical(10, 165, withAlpha(t.plateAccent, 40), withAlpha(t.plateAccent, 40));
    railFade.setColorAt(0.5, withAlpha(t.plateAccent, 170));
    rail.setBrush(railFade);
    p.setPen(rail);
    p.drawLine(QPointF(12, 12), QPointF(12, 163));

    // Three small studs below the last button, where the panel shows.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(t.plateEdge, 200));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(36 + i * 10, 167), 1.6, 1.6);
    return image;
}

QImage SkinPainter::menuItem() const
{
    QImage image = blank(standardSkinSize(SkinPicture::MenuItem));
    QPainter p(&image);
    prepare(p);
    paintPill(p, QRectF(0.5, 2.5, 79, 27), m_theme.pillRadius, m_theme);
    return image;
}

QImage SkinPainter::link() const
{
    // The main window shows only the top 24 rows of the 28 (the page covers the rest), and
    // the caption is drawn low in the box, so the chip sits in the lower part of those rows.
    QImage image = blank(standardSkinSize(SkinPicture::Link));
    QPainter p(&image);
    prepare(p);
    paintPill(p, QRectF(0.5, 5.5, 104, 17), qMin<qreal>(m_theme.pillRadius, 8.5), m_theme);
    return image;
}

// A page tab: rounded on the left, its right end runs under the strip beside the tabs.
// The caption sits right of the middle, over a plain gradient; a short accent bar marks
// the left end.
QImage SkinPainter::tab() const
{
    const SkinTheme &t = m_theme;
    QImage image = blank(standardSkinSize(SkinPicture::PgrItem));
    QPainter p(&image);
    prepare(p);
    const QRectF r(0.5, 4.5, 140, 27);
    QPainterPath body;
    body.addRoundedRect(r, t.tabRadius, t.tabRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(r.top(), r.bottom(), t.tabLight, t.tabDark));
    p.drawPath(body);

    // Top highlight.
    QPainterPath inner;
    inner.addRoundedRect(r.adjusted(1, 1, -1, -1), qMax<qreal>(0, t.tabRadius - 1),
                         qMax<qreal>(0, t.tabRadius - 1));
    p.setBrush(Qt::NoBrush);
    p.setPen(
        QPen(vertical(r.top(), r.top() + 5, withAlpha(Qt::white, 70), withAlpha(Qt::white, 0)), 1));
    p.drawPath(inner);
    p.setPen(QPen(t.tabBorder, 1));
    p.drawPath(body);

    QPen accent(t.tabAccent, 3);
    accent.setCapStyle(Qt::RoundCap);
    p.setPen(accent);
    p.drawLine(QPointF(6.5, 12.5), QPointF(6.5, 24.5));
    return image;
}

// The narrow box beside a tab shows while the tab itself is hidden, which is how the
// selected tab looks. Only its left end shows, right beside the strip, so it is drawn in the
// strip's colours as a bump of the strip reaching towards the selected row.
QImage SkinPainter::tabStub() const
{
    const SkinTheme &t = m_theme;
    QImage image = blank(standardSkinSize(SkinPicture::PgrItemB));
    QPainter p(&image);
    prepare(p);
    const QRectF r(2.5, 5.5, 140, 25);
    QPainterPath body;
    body.addRoundedRect(r, 12.5, 12.5);
    p.setPen(Qt::NoPen);
    p.setBrush(horizontal(2, 24, t.stubLight, t.stubDark));
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(
        vertical(r.top(), r.top() + 8, withAlpha(Qt::white, 120), withAlpha(Qt::white, 0)), 1));
    QPainterPath inner;
    inner.addRoundedRect(r.adjusted(1, 1, -1, -1), 11.5, 11.5);
    p.drawPath(inner);
    p.setPen(QPen(t.stubDark.darker(140), 1));
    p.drawPath(body);
    // A chevron pointing at the page.
    QPen chevron(withAlpha(Qt::white, 210), 1.6);
    chevron.setCapStyle(Qt::RoundCap);
    chevron.setJoinStyle(Qt::RoundJoin);
    p.setPen(chevron);
    QPolygonF mark;
    mark << QPointF(9, 13.5) << QPointF(12.5, 18) << QPointF(9, 22.5);
    p.drawPolyline(mark);
    return image;
}

// The strip beside the tabs: rounded at both ends on the left, its right part runs under
// the page.
QImage SkinPainter::pager() const
{
    const SkinTheme &t = m_theme;
    QImage image = blank(standardSkinSize(SkinPicture::Pager));
    QPainter p(&image);
    prepare(p);
    const QRectF r(0.5, 0.5, 40, 302);
    QPainterPath body;
    body.addRoundedRect(r, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(horizontal(0, 25, t.pagerLight, t.pagerDark));
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(horizontal(1, 6, withAlpha(Qt::white, 90), withAlpha(Qt::white, 0)), 1));
    QPainterPath inner;
    inner.addRoundedRect(r.adjusted(1, 1, -1, -1), 7, 7);
    p.drawPath(inner);
    p.setPen(QPen(t.pagerDark.darker(140), 1));
    p.drawPath(body);
    return image;
}

// The navigation bar: a plate in the window's top-left corner whose lower edge runs
// through the middle of the round buttons standing on it.
QImage SkinPainter::controlBar() const
{
    const SkinTheme &t = m_theme;
    QImage image = blank(standardSkinSize(SkinPicture::Control));
    QPainter p(&image);
    prepare(p);
    const QRectF plate(-20, -20, 188.5, 40.5);
    QPainterPath path;
    path.addRoundedRect(plate, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(0, 20, t.plateLight, t.plateDark));
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t.plateEdge, 1));
    p.drawPath(path);
    QPen accent(t.plateAccent, 1);
    p.setPen(
        QPen(horizontal(0, 168, withAlpha(t.plateAccent, 0), withAlpha(t.plateAccent, 150)), 1));
    p.drawLine(QPointF(0, 1.5), QPointF(158, 1.5));
    return image;
}

QImage SkinPainter::navButton(SkinPicture which) const
{
    const SkinTheme &t = m_theme;
    QImage image = blank(standardSkinSize(which));
    QPainter p(&image);
    prepare(p);
    const QRectF face(1, 1, 23, 23);
    QPainterPath shape;
    if (t.buttonRadius >= 11.5)
        shape.addEllipse(face);
    else
        shape.addRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), t.buttonRadius, t.buttonRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(face.top(), face.bottom(), t.buttonLight, t.buttonDark));
    p.drawPath(shape);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(
        vertical(face.top(), face.top() + 6, withAlpha(Qt::white, 120), withAlpha(Qt::white, 0)),
        1));
    QPainterPath inner;
    if (t.buttonRadius >= 11.5)
        inner.addEllipse(face.adjusted(1, 1, -1, -1));
    else
        inner.addRoundedRect(face.adjusted(1.5, 1.5, -1.5, -1.5), t.buttonRadius - 1,
                             t.buttonRadius - 1);
    p.drawPath(inner);
    p.setPen(QPen(t.buttonBorder, 1));
    p.drawPath(shape);

    const QPointF c(12.5, 12.5);
    const qreal w = t.iconStroke;
    p.setPen(iconPen(t, w));
    p.setBrush(Qt::NoBrush);
    switch (which) {
    case SkinPicture::Bak:
    case SkinPicture::Fram: {
        const qreal dir = which == SkinPicture::Bak ? -1 : 1;
        p.drawLine(c + QPointF(-5.5 * dir, 0), c + QPointF(5.5 * dir, 0));
        QPolygonF head;
        head << c + QPointF(1 * dir, -4.5) << c + QPointF(5.5 * dir, 0)
             << c + QPointF(1 * dir, 4.5);
        p.drawPolyline(head);
        break;
    }
    case SkinPicture::Stop:
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
        break;
    case SkinPicture::Ref: {
        const QRectF arc(c.x() - 5, c.y() - 5, 10, 10);
        // Qt angles: 0 at three o'clock, counter-clockwise, in 1/16 degree.
        p.drawArc(arc, 70 * 16, 290 * 16);
        // Arrow head at the open end of the arc (the end at 70°), pointing clockwise.
        const qreal a = qDegreesToRadians(70.0);
        const QPointF tip(c.x() + 5 * qCos(a), c.y() - 5 * qSin(a));
        QPolygonF head;
        head << tip + QPointF(-3.6, -2.6) << tip << tip + QPointF(-1.0, 3.9);
        p.drawPolyline(head);
        break;
    }
    case SkinPicture::Home: {
        QPolygonF roof;
        roof << c + QPointF(-6, 0.5) << c + QPointF(0, -5.5) << c + QPointF(6, 0.5);
        p.drawPolyline(roof);
        QPolygonF walls;
        walls << c + QPointF(-4, -1) << c + QPointF(-4, 5.5) << c + QPointF(4, 5.5)
              << c + QPointF(4, -1);
        p.drawPolyline(walls);
        p.setPen(iconPen(t, w * 0.9));
        p.drawLine(c + QPointF(0, 5.5), c + QPointF(0, 2.5));
        break;
    }
    default:
        break;
    }
    return image;
}

QImage SkinPainter::addButton() const
{
    const SkinTheme &t = m_theme;
    QImage image = blank(standardSkinSize(SkinPicture::Add));
    QPainter p(&image);
    prepare(p);
    // The fourth quick link covers the bottom rows of the add button, so the face keeps to
    // the upper 40 rows.
    const QRectF face(4, 1.5, 37, 37);
    QPainterPath shape;
    if (t.buttonRadius >= 11.5)
        shape.addEllipse(face);
    else
        shape.addRoundedRect(face, t.buttonRadius * 1.6, t.buttonRadius * 1.6);
    // Soft shadow below.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 50));
    p.drawPath(shape.translated(0, 1.5));
    p.setBrush(vertical(face.top(), face.bottom(), t.buttonLight, t.buttonDark));
    p.drawPath(shape);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(
        vertical(face.top(), face.top() + 10, withAlpha(Qt::white, 140), withAlpha(Qt::white, 0)),
        1.2));
    QPainterPath inner;
    if (t.buttonRadius >= 11.5)
        inner.addEllipse(face.adjusted(1.2, 1.2, -1.2, -1.2));
    else
        inner.addRoundedRect(face.adjusted(1.2, 1.2, -1.2, -1.2), t.buttonRadius * 1.6 - 1,
                             t.buttonRadius * 1.6 - 1);
    p.drawPath(inner);
    p.setPen(QPen(t.buttonBorder, 1));
    p.drawPath(shape);

    // Accent ring and plus.
    const QPointF c = face.center();
    p.setPen(QPen(withAlpha(t.addAccent, 110), 1.5));
    p.drawEllipse(c, 12.5, 12.5);
    QPen plus(t.addAccent, 3.2);
    plus.setCapStyle(Qt::RoundCap);
    p.setPen(plus);
    p.drawLine(c + QPointF(-6.5, 0), c + QPointF(6.5, 0));
    p.drawLine(c + QPointF(0, -6.5), c + QPointF(0, 6.5));
    return image;
}

// The groove the two dots run along: a recessed line with a highlight under it.
QImage SkinPainter::addressGroove() const
{
    const SkinTheme &t = m_theme;
    QImage image = blank(standardSkinSize(SkinPicture::AdrBar));
    QPainter p(&image);
    prepare(p);
    const QRectF r(1.5, 1.5, 348, 5.5);
    QPainterPath groove;
    groove.addRoundedRect(r, 2.75, 2.75);
    // Highlight below the groove: where light catches the lower lip.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(t.grooveLight, 160));
    p.drawPath(groove.translated(0, 1));
    p.setBrush(vertical(r.top(), r.bottom(), t.grooveDark, t.grooveDark.lighter(150)));
    p.drawPath(groove);
    // Tick marks every 40 pixels, faint.
    p.setPen(QPen(withAlpha(t.grooveLight, 70), 1));
    for (qreal x = 16.5; x < 340; x += 40)
        p.drawLine(QPointF(x, 3), QPointF(x, 5.5));
    return image;
}

// A bead sitting in the groove (the top nine rows of the picture overlap the groove), with
// a soft glow of its own colour.
QImage SkinPainter::addressDot(const QColor &colour) const
{
    QImage image = blank(standardSkinSize(SkinPicture::AdrDot1));
    QPainter p(&image);
    prepare(p);
    const QPointF c(8.5, 4.5);
    QRadialGradient glow(c, 8);
    glow.setColorAt(0, withAlpha(colour, 150));
    glow.setColorAt(0.55, withAlpha(colour, 50));
    glow.setColorAt(1, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, 8, 8);

    QRadialGradient bead(c + QPointF(-1.3, -1.3), 5.5);
    bead.setColorAt(0, colour.lighter(170));
    bead.setColorAt(0.45, colour);
    bead.setColorAt(1, colour.darker(160));
    p.setBrush(bead);
    p.setPen(QPen(colour.darker(200), 0.8));
    p.drawEllipse(c, 4.3, 4.3);
    return image;
}

QImage SkinPainter::animationFrame(int index, int count, const QSize &size) const
{
    const SkinTheme &t = m_theme;
    QImage image(size, QImage::Format_RGB32);
    image.fill(t.background);
    QPainter p(&image);
    prepare(p);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const qreal scale = qMin(size.width(), size.height()) / 32.0;
    p.translate(c);
    p.scale(scale, scale);

    if (t.animation == SkinTheme::Animation::Spinner) {
        // Twelve spokes; the bright one steps round once per loop and leaves a fading tail.
        const int spokes = 12;
        for (int k = 0; k < spokes; ++k) {
            const int age = ((index * spokes / count) - k + spokes) % spokes;
            const qreal strength = qMax(0.0, 1.0 - age / 7.0);
            QColor col = t.animB;
            col = QColor::fromRgbF(col.redF() + (t.animA.redF() - col.redF()) * strength,
                                   col.greenF() + (t.animA.greenF() - col.greenF()) * strength,
                                   col.blueF() + (t.animA.blueF() - col.blueF()) * strength);
            QPen pen(col, 2.6);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            const qreal a = 2 * M_PI * k / spokes - M_PI / 2;
            p.drawLine(QPointF(6.5 * qCos(a), 6.5 * qSin(a)),
                       QPointF(12.5 * qCos(a), 12.5 * qSin(a)));
        }
    } else if (t.animation == SkinTheme::Animation::Sun) {
        // Eight rays turning by one ray spacing per loop, so the loop is seamless, and a
        // gentle pulse of the ray length.
        const qreal turn = 45.0 * index / count;
        const qreal pulse = 1.0 + 0.12 * qSin(2 * M_PI * index / count);
        p.save();
        p.rotate(turn);
        p.setPen(Qt::NoPen);
        p.setBrush(t.animB);
        for (int k = 0; k < 8; ++k) {
            QPolygonF ray;
            ray << QPointF(-2.6, -8.5) << QPointF(0, -13.5 * pulse) << QPointF(2.6, -8.5);
            p.drawPolygon(ray);
            p.rotate(45);
        }
        p.restore();
        QRadialGradient disc(QPointF(-2, -2), 9);
        disc.setColorAt(0, t.animA.lighter(130));
        disc.setColorAt(0.6, t.animA);
        disc.setColorAt(1, t.animB);
        p.setBrush(disc);
        p.setPen(QPen(t.animB.darker(120), 0.8));
        p.drawEllipse(QPointF(0, 0), 7.2, 7.2);
    }
    return image;
}

} // namespace orvana::skingen
