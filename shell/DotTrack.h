#pragma once

#include "PictureBox.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QVarLengthArray>
#include <QWidget>

namespace orvana {

/// The stretch of the address bar that the two activity dots sweep over, painted as one
/// opaque piece: the frame's background, the bar's picture and the dots on top.
///
/// The dots stay picture boxes of the frame (with their names, pictures and positions in the
/// frame's coordinates) but hidden: the track paints them where they are. Moving a dot then
/// repaints only the spots it left and reached, with no work for the frame around it. On X11
/// those spots go straight to the window, past Qt's paint pipeline, which would otherwise run
/// whole twenty times a second for two small pictures; the track has Qt repaint it from the
/// dots' current places whenever the window is exposed, so Qt never shows old dots.
class DotTrack : public QWidget
{
    Q_OBJECT
public:
    /// Covers `geometry` of the frame (the dots' parent, which becomes the track's), where the
    /// dots can be, and is stacked where the dots were.
    DotTrack(const QRect &geometry, PictureBox *bar, PictureBox *dot1, PictureBox *dot2);

    /// Moves the dots' boxes to these x positions in the frame (pixels) and shows them there.
    void moveDots(int dot1X, int dot2X);

    /// How many times the moved dots went straight to the window, for the checks.
    int directFrames() const { return m_directFrames; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintTrack(QPainter &painter, const QRect &area, bool withDots = true) const;
    const QImage &composed(const QRect &area);
    void findCovers();
    QRect dotRect(const PictureBox *dot) const;
    void showArea(const QRect &area);
    bool putOnWindow(const QRect &area);

    QPointer<PictureBox> m_bar;
    QPointer<PictureBox> m_dots[2];
    QPointer<QWindow> m_watched;
    int m_directFrames = 0;

    // The track without its dots, and what it was made from.
    struct Key
    {
        QSize size;
        qint64 palette = 0;
        qint64 bar = 0;
        QPoint barAt;
        bool operator==(const Key &) const = default;
    };
    Key m_stripKey;
    QImage m_strip;
    qint64 m_dotKeys[2] = {0, 0};
    QImage m_dotImages[2];
    QImage m_frame;

    // The elements stacked above the track where they overlap it, and what that leaves.
    struct Cover
    {
        QWidget *widget = nullptr;
        QRect rect; // in the track
        bool opaque = false;
        bool operator==(const Cover &) const = default;
    };
    QVarLengthArray<Cover, 8> m_covers;
    QRect m_coversFor;
    QRegion m_clip;    // where the track shows
    QRegion m_layered; // under elements that may let it show through

};

} // namespace orvana
