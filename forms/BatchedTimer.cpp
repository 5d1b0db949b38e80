#include "BatchedTimer.h"

#include <QPointer>

#include <algorithm>

namespace orvana {
namespace {
// After a long stall (a suspended machine, a blocked event loop) the ticks that were missed
// are not all made up: at most this many batches' worth come in one batch.
constexpr int kMaxBatchesMadeUp = 4;
} // namespace

BatchedTimer::BatchedTimer(QObject *parent) : QObject(parent)
{
    setFrame();
    connect(&m_frame, &QTimer::timeout, this, &BatchedTimer::deliver);
}

void BatchedTimer::setFrame()
{
    const int frame = std::max(m_interval, m_frameMs);
    if (m_frame.interval() != frame)
        m_frame.setInterval(frame);
}

void BatchedTimer::setInterval(int milliseconds)
{
    m_interval = std::max(1, milliseconds);
    setFrame();
    if (isActive())
        start();
}

void BatchedTimer::setFrameInterval(int milliseconds)
{
    m_frameMs = std::max(1, milliseconds);
    setFrame();
}

void BatchedTimer::start()
{
    m_clock.start();
    m_due = m_interval;
    m_frame.start();
    emit scheduleChanged();
}

void BatchedTimer::stop()
{
    m_frame.stop();
    emit scheduleChanged();
}

void BatchedTimer::deliverDue()
{
    if (isActive() && !m_delivering)
        deliver();
}

void BatchedTimer::deliver()
{
    const qint64 now = m_clock.elapsed();
    const int maxTicks =
        std::max(64, kMaxBatchesMadeUp * std::max(m_interval, m_frameMs) / m_interval);
    int ticks = 0;
    const QPointer<BatchedTimer> alive(this);
    m_delivering = true;
    while (m_due <= now && ticks < maxTicks && isActive()) {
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
