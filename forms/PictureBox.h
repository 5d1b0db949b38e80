#pragma once

#include <QPixmap>
#include <QWidget>

namespace orvana {

/// A picture element of a skinned window: shows its picture from the top-left corner,
/// clipped to its own size (a larger picture is cut, a smaller one leaves the background
/// showing), over its background colour or, when it has none, transparently over its parent.
///
/// A clickable picture box (the navigation buttons, the add button) is a button to
/// assistive technology, named by setAccessibleName() with what it does ("Back", "Home").
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

    /// An invalid colour (the default) paints no background.
    void setBackgroundColour(const QColor &colour);
    QColor backgroundColour() const { return m_background; }

    /// A clickable picture shows the pointing hand, lights up under the pointer and looks
    /// pressed while held.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }

    QSize sizeHint() const override;

signals:
    /// After setPicture().
    void pictureChanged();
    void clicked();
    void mousePressed(Qt::MouseButton button, const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_picture;
    QColor m_background;
    bool m_clickable = false;
    bool m_pressed = false;
    bool m_hovered = false;
};

} // namespace orvana
