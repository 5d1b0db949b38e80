/*
 * Draws a label's caption at a smaller point size, or wrapped, when it does not fit, and turns
 * press and release pairs and drops into signals. fittedFont searches for the size, and both
 * paintEvent and shownPointSize call it, so what is drawn and what is reported agree. m_pressed
 * links a release to the press before it.
 */
#include "ClickableLabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orvana {

ClickableLabel::ClickableLabel(QWidget *parent) : QLabel(parent) {}

ClickableLabel::ClickableLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

namespace {

constexpr qreal kSmallestPointSize = 6;

// The half-pixel allowance lets a caption that needs at most half a pixel more than the area still
// count as fitting. With wrap, the text is laid out word-wrapped in the area and both sides of the
// result are checked.
bool fits(const QFont &font, const QString &text, const QRect &area, bool wrap)
{
    const QFontMetricsF metrics(font);
    if (!wrap)
        return metrics.horizontalAdvance(text) <= area.width() + 0.5 &&
               metrics.height() <= area.height() + 0.5;
    const QRectF needed =
        metrics.boundingRect(QRectF(area), Qt::TextWordWrap | Qt::AlignCenter, text);
    return needed.width() <= area.width() + 0.5 && needed.height() <= area.height() + 0.5;
}

} // namespace

QFont ClickableLabel::fittedFont(bool *wrap) const
{
    *wrap = false;
    QFont font = this->font();
    const QRect area = contentsRect();
    const QString caption = text();
    if (caption.isEmpty() || fits(font, caption, area, false))
        return font;
    // A font sized in pixels has no point size (pointSizeF is -1), so the search then starts from
    // 9. Sizes step down by 0.25: from 9, one line is tried at 8.75, 8.5 and so on down to 6, then
    // wrapped from 9 down to 6.25, with 6 wrapped as the last resort.
    const qreal nominal = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    for (qreal size = nominal - 0.25; size >= kSmallestPointSize; size -= 0.25) {
        font.setPointSizeF(size);
        if (fits(font, caption, area, false))
            return font;
    }
    // Still too long on one line: as large as it fits over several, at the least 6 points.
    *wrap = true;
    for (qreal size = nominal; size > kSmallestPointSize; size -= 0.25) {
        font.setPointSizeF(size);
        if (fits(font, caption, area, true))
            return font;
    }
    font.setPointSizeF(kSmallestPointSize);
    return font;
}

qreal ClickableLabel::shownPointSize() const
{
    bool wrap = false;
    return fittedFont(&wrap).pointSizeF();
}

void ClickableLabel::paintEvent(QPaintEvent *event)
{
    bool wrap = false;
    const QFont font = fittedFont(&wrap);
    // An unchanged font on one line is what QLabel draws by itself, so its own painting is kept.
    if (font == this->font() && !wrap) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(font);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | (wrap ? Qt::TextWordWrap : 0), text());
}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    emit mousePressed(event->button(), event->position().toPoint());
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    // A click needs a press on this label followed by a release inside its rectangle.
    if (wasPressed && inside)
        emit clicked();
}

} // namespace orvana

namespace orvana {

void ClickableLabel::dragEnterEvent(QDragEnterEvent *event)
{
    // Any data is welcome: what it holds is decided when it is dropped.
    event->acceptProposedAction();
}

void ClickableLabel::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void ClickableLabel::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    emit dropped(event->mimeData());
}

} // namespace orvana
