#include "BatchedTimer.h"

#include <QPointer>

#include <algorithm>

namespace orvana {
namespace {
// After a long stall (a suspended machine, a blocked event loop) the ticks that were missed
// are not all made up: at most this many come in one batch.
constexpr int kMaxTicksPerBatch = 64;
} // namespace

BatchedTimer::BatchedTimer(QObject *parent) : QObject(parent)
{
    m_frame.setInterval(std::max(m_interval, kFrameMs));
    connect(&m_frame, &QTimer::timeout, this, &BatchedTimer::deliver);
}

void BatchedTimer::setInterval(int milliseconds)
{
    m_interval = std::max(1, milliseconds);
    m_frame.setInterval(std::max(m_interval, kFrameMs));
    if (isActive())
        start();
}

void BatchedTimer::start()
{
    m_clock.start();
    m_due = m_interval;
    m_frame.start();
}

void BatchedTimer::stop()
{
    m_frame.stop();
}

void BatchedTimer::deliver()
{
    const qint64 now = m_clock.elapsed();
    int ticks = 0;
    const QPointer<BatchedTimer> alive(this);
    m_delivering = true;
    while (m_due <= now && ticks < kMaxTicksPerBatch && isActive()) {
        m_due += m_interval;
        ++ticks;
        emit timeout();
        if (!alive)
            return;
    }
    m_delivering = false;
    if (m_due <= now)
        m_due = now + m_interval;
    if (ticks > 0)
        emit batchDelivered();
}

} // namespace orvana
