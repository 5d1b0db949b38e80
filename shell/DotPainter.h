#pragma once

#include "BatchedTimer.h"
#include "DirectPaint.h"
#include "DotMotion.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace orvana {

/// What the dots are drawn over and with, made on the GUI thread and only read by the painter.
struct DotScene
{
    directPaint::Target target;
    QPoint origin;   // the track's corner in the window
    QPoint trackPos; // the track's corner in the frame, whose coordinates the dots' boxes use
    QImage strip;    // the track without its dots, RGB32
    QImage dots[2];  // RGB32, or premultiplied ARGB32 with alpha; null: no picture
    QRect boxes[2];  // the dots' boxes in the frame, at x 0: the motion moves them across
    QRegion clip;    // where the track shows, in the track
    QRegion layered; // under elements that may let the track show through, in the track

    bool operator==(const DotScene &other) const;
};

/// When the dots' timer ticks next and how often: the painter steps the motion from there.
struct DotSchedule
{
    DotMotion motion; // as of the last tick delivered
    qint64 due = 0;   // the next tick, on the monotonic clock in milliseconds
    int interval = 10;
};

/// The thread that moves the dots on the screen while the GUI thread sleeps: at each frame it
/// steps the motion by the ticks that have fallen due since the schedule was given and puts
/// the spots the dots left and reached straight onto the window.
///
/// A frame comes every timer interval, but at most as often as the timer's batches would. Where an element above the track may let it show through, the track is asked to
/// have Qt repaint that part.
class DotPainter
{
public:
    /// The track is asked to repaint parts through Qt; it must outlive the thread.
    explicit DotPainter(QWidget *track) : m_track(track) {}
    ~DotPainter() { stop(); }
    DotPainter(const DotPainter &) = delete;
    DotPainter &operator=(const DotPainter &) = delete;

    bool running() const { return m_thread.joinable(); }
    /// Starts the thread; the first frame repaints the whole track.
    void start(const DotScene &scene, const DotSchedule &schedule);
    /// Ends the thread once it has finished the frame it may be drawing.
    void stop();

    /// The thread draws the new scene in full at once. No frame of the old one follows: one
    /// being drawn is sent to the X server before this returns.
    void setScene(const DotScene &scene);
    void setSchedule(const DotSchedule &schedule);
    /// The next frame repaints this part of the track (Qt has shown older dots there).
    void repaint(const QRegion &area);

    /// The motion the screen shows, and where it puts the dots (x in the frame).
    DotMotion shownMotion() const;
    void shownX(int x[2]) const;
    int frames() const { return m_frames.load(std::memory_order_relaxed); }

    /// Frames come at most this often.
    static constexpr int kFrameMs = BatchedTimer::kFrameMs;

private:
    void run();
    void draw(directPaint::Canvas &canvas, const int x[2]);
    QRect dotRect(int dot, int x) const;
    const std::uint32_t *composed(const QRect &area, const int x[2]);

    QWidget *m_track;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    // Shared with the thread, under m_mutex.
    bool m_stop = false;
    bool m_woken = false;
    QRegion m_dirty; // to repaint whatever moved, in the track
    DotScene m_scene;
    DotSchedule m_schedule;
    DotMotion m_shown;
    int m_shownX[2] = {0, 0};
    std::atomic<int> m_frames{0};
    // The thread's own: the frame being laid out, rows of its width one after the other.
    std::vector<std::uint32_t> m_frame;
};

} // namespace orvana
