#pragma once

#include "DotMotion.h"
#include "PictureBox.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QVarLengthArray>
#include <QWidget>

#include <memory>

namespace orvana {

class DotPainter;

/// The stretch of the address bar that the two activity dots sweep over, painted as one
/// opaque piece: the frame's background, the bar's picture and the dots on top.
///
/// The dots stay picture boxes of the frame (with their names, pictures and positions in the
/// frame's coordinates) but hidden: the track paints them where they are.
///
/// Without X11, moving a dot has Qt repaint the spots it left and reached. On X11 the track
/// moves the dots on its own while the window shows: a thread of its own steps their motion
/// as the dots' timer would and puts each frame straight onto the window, past Qt's paint
/// pipeline. The GUI thread, whose every wake-up costs far more in a browser than drawing two
/// small pictures, then sleeps between the timer's rare batches, which only keep the dots'
/// boxes up to date. The track has Qt repaint it from what the screen shows whenever the
/// window is exposed, so Qt never shows old dots.
class DotTrack : public QWidget
{
    Q_OBJECT
public:
    /// Covers `geometry` of the frame (the dots' parent, which becomes the track's), where the
    /// dots can be, and is stacked where the dots were.
    DotTrack(const QRect &geometry, PictureBox *bar, PictureBox *dot1, PictureBox *dot2);
    ~DotTrack() override;

    /// Moves the dots' boxes to these x positions in the frame (pixels). Unless the track
    /// moves the dots on its own, it shows them there.
    void moveDots(int dot1X, int dot2X);

    /// The dots' motion as the timer has stepped it, when the timer's next tick falls due (on
    /// the monotonic clock, in milliseconds) and its interval. While `running`, the track may
    /// move the dots on the screen on its own from there, tick by tick as the timer would.
    void setMotion(const DotMotion &motion, qint64 nextTickDue, int interval, bool running);

    /// Whether the track now moves the dots on the screen on its own.
    bool movesOnItsOwn() const;
    /// The motion the screen shows, while the track moves the dots on its own: ahead of what
    /// the timer last stepped.
    DotMotion shownMotion() const;

    /// Whether the window now shows the dots' boxes as they move (see boxesShownChanged()).
    bool boxesShown() const { return m_boxesShown; }

    /// How many frames of moved dots went straight to the window, for the checks.
    int directFrames() const;

signals:
    /// Whether the dots' boxes show on the screen as they move: the window shows the track
    /// and the track does not move the dots on its own. Otherwise the ticks that move the
    /// boxes need not come often.
    void boxesShownChanged(bool shown);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintTrack(QPainter &painter, const QRect &area, bool withDots = true) const;
    void watch(QObject *object);
    void watchWindow();
    // Starts, refreshes or stops the painter from the track's state now.
    void reconsider();
    void stopPainter();
    // Brings the strip and the covering elements up to date.
    void refreshScene();
    void findCovers();
    QRect dotRect(const PictureBox *dot) const;

    QPointer<PictureBox> m_bar;
    QPointer<PictureBox> m_dots[2];
    QPointer<QWindow> m_watched;
    std::unique_ptr<DotPainter> m_painter;
    bool m_running = false;
    bool m_reconsidering = false;
    bool m_boxesShown = true;
    DotMotion m_motion;
    qint64 m_nextTickDue = 0;
    int m_interval = 10;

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
