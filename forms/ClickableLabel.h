#pragma once

#include <QLabel>

class QMimeData;

namespace orvana {

/// A label that acts as a button: the skinned menu buttons, quick links and page tabs, the
/// language picks. A click is a press and a release of any mouse button inside the label.
/// To assistive technology it is a button named by its caption, with a Press action that
/// emits clicked() (see installAccessibility()).
///
/// A caption that does not fit the label at its font is drawn smaller, down to 6 points,
/// and broken over lines at that size when one line is still too long: it is never cut.
class ClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget *parent = nullptr);
    explicit ClickableLabel(const QString &text, QWidget *parent = nullptr);

    /// The point size the caption is drawn at: the font's own, or less where it does not fit.
    qreal shownPointSize() const;

signals:
    void clicked();
    /// Any button pressed, in widget coordinates; emitted before a click.
    void mousePressed(Qt::MouseButton button, const QPoint &pos);
    /// Something was dropped on the label (only while acceptDrops() is set).
    void dropped(const QMimeData *data);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    /// The font the caption fits at, and whether it needs more than one line.
    QFont fittedFont(bool *wrap) const;

    bool m_pressed = false;
};

} // namespace orvana
