#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

namespace orvana {

/**
 * One drawing canvas of the skin editor: a picture of a fixed size in pixels that the editor
 * draws into, shown from the canvas's top-left corner.
 *
 * Everything drawn goes into the canvas's own picture, so it survives repaints, the window
 * being covered or resized, and what is shown is exactly what picture() returns for saving.
 * Drawing calls take twips (15 to the pixel), the unit the editor's handlers work in; a twip
 * position falls in the pixel floor(twips / 15), so a pointer position converted to twips
 * and back lands on the pixel it came from. Whatever falls outside the picture is clipped.
 *
 * The pointer is reported in twips by mouseDown(), mouseMoved() (also without a button
 * pressed) and mouseUp(); the window system delivers the moves and the release to the canvas
 * that got the press, so a stroke starts and ends on one canvas.
 */
class SkinCanvas : public QWidget
{
    Q_OBJECT
public:
    /// A canvas of @p pixels, filled with @p background.
    SkinCanvas(const QSize &pixels, const QColor &background, QWidget *parent = nullptr);

    QImage picture() const { return m_picture; }
    QSize pictureSize() const { return m_picture.size(); }
    QColor pixel(int x, int y) const { return m_picture.pixelColor(x, y); }

    QColor backgroundColour() const { return m_background; }
    /// A new background colour repaints the whole canvas in it: the drawing is discarded.
    void setBackgroundColour(const QColor &colour);
    /// Repaints the whole canvas in its background colour.
    void clear();

    /// A line one pixel wide from @p from to @p to (twips), both ends included.
    void drawLine(QPointF from, QPointF to, const QColor &colour);
    /// An ellipse outline inside the rectangle with corners @p a and @p b (twips).
    void drawEllipse(QPointF a, QPointF b, const QColor &colour);
    /// Shows @p image from the top-left corner over the background, clipped to the canvas.
    void loadPicture(const QImage &image);

    /// Whether anything was drawn, cleared, filled or loaded since the canvas was made.
    bool isTouched() const { return m_touched; }

    /// The pixel that the twip position @p twips falls in.
    static QPoint pixelOf(QPointF twips);

    QSize sizeHint() const override { return m_picture.size(); }

signals:
    void mouseDown(Qt::MouseButton button, QPointF twips);
    void mouseMoved(Qt::MouseButtons buttons, QPointF twips);
    void mouseUp(Qt::MouseButton button, QPointF twips);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void plot(int x, int y, QRgb colour);

    QImage m_picture;
    QColor m_background;
    bool m_touched = false;
};

} // namespace orvana
