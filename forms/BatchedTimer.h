#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace orvana {

/// A timer for fast ticks that only move pictures: it keeps the interval it is given, and
/// timeout() comes once for every interval that has passed, but the ticks are delivered in
/// batches at most ten times a second. A 10 ms tick thus costs ten wake-ups and repaints a
/// second instead of a hundred, and the screen sees each batch's end result once, while over
/// time exactly as many ticks happen as with a plain timer.
///
/// Each wake-up costs about the same, however little moved, and on a virtual machine far more
/// than the drawing: the thread's sleep and wake-up, the event loop, a request to the X
/// server. Ten a second is what an ornament that never stops can afford while the browser
/// idles; the pictures hop rather than glide, as an activity indicator's frames do.
class BatchedTimer : public QObject
{
    Q_OBJECT
public:
    explicit BatchedTimer(QObject *parent = nullptr);

    /// The tick interval in milliseconds (at least 1).
    void setInterval(int milliseconds);
    int interval() const { return m_interval; }
    bool isActive() const { return m_frame.isActive(); }
    void start();
    void stop();
    /// True while the ticks of a batch are being delivered: a handler may leave work that
    /// only needs the batch's end result (moving a picture on screen) to batchDelivered().
    bool isDelivering() const { return m_delivering; }

    /// The shortest time between two batches, by default.
    static constexpr int kFrameMs = 100;
    /// The shortest time between two batches: longer when nothing on the screen waits for the
    /// ticks (something else shows their effect as they fall due).
    void setFrameInterval(int milliseconds);
    int frameInterval() const { return m_frameMs; }

    /// When the next tick falls due, in milliseconds of the monotonic clock
    /// (QElapsedTimer::msecsSinceReference()).
    qint64 nextTickDue() const { return m_clock.msecsSinceReference() + m_due; }

    /// Delivers the ticks that are due now, as a batch would.
    void deliverDue();

signals:
    void timeout();
    /// After the last tick of a batch.
    void batchDelivered();
    /// After start() and stop(): when the ticks fall due has changed.
    void scheduleChanged();

private:
    void deliver();
    void setFrame();

    QTimer m_frame;
    QElapsedTimer m_clock;
    qint64 m_due = 0; // when the next tick is due, on m_clock
    int m_interval = 10;
    int m_frameMs = kFrameMs;
    bool m_delivering = false;
};

} // namespace orvana
