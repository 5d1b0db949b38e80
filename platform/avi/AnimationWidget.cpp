#include "AnimationWidget.h"

#include "RegularFile.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace orvana {

namespace {

// Faster than any clip plays for real, slow enough that a bogus rate cannot busy the UI thread.
constexpr int MinimumIntervalMs = 10;
constexpr int DefaultIntervalMs = 100;
constexpr int MaximumIntervalMs = 60000;

} // namespace

AnimationWidget::AnimationWidget(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("frameTimer"));
    m_timer->setTimerType(Qt::CoarseTimer);
    connect(m_timer, &QTimer::timeout, this, &AnimationWidget::advance);
}

AnimationWidget::~AnimationWidget() = default;

bool AnimationWidget::open(const QString &path)
{
    close();
    // Never a pipe or a device: opening one could block the program for good.
    QFile file;
    if (!openRegularFile(file, path))
        return false;
    const qint64 size = file.size();
    if (size < 0 || quint64(size) > m_reader.limits().maxFileBytes)
        return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (file.read(reinterpret_cast<char *>(bytes.data()), size) != size)
        return false;
    if (!m_reader.load(std::move(bytes)))
        return false;
    showFrame(0);
    if (m_autoPlay)
        play();
    return true;
}

void AnimationWidget::close()
{
    const bool wasOpen = isOpen();
    const QRect dirty = frameRect();
    stop();
    m_frame = QImage();
    m_reader.clear();
    if (wasOpen)
        update(dirty);
}

void AnimationWidget::play()
{
    if (!isOpen())
        return;
    m_playing = true;
    showFrame(0);
    if (frameCount() > 1)
        m_timer->start(frameInterval());
}

void AnimationWidget::stop()
{
    m_playing = false;
    m_timer->stop();
}

void AnimationWidget::setCentered(bool centered)
{
    if (centered == m_centered)
        return;
    m_centered = centered;
    update();
}

int AnimationWidget::frameInterval() const
{
    if (!isOpen())
        return 0;
    const std::uint32_t us = m_reader.microsecondsPerFrame();
    if (us == 0)
        return DefaultIntervalMs;
    const std::uint32_t ms = (us + 500) / 1000;
    return int(std::clamp<std::uint32_t>(ms, MinimumIntervalMs, MaximumIntervalMs));
}

QSize AnimationWidget::clipSize() const
{
    return isOpen() ? QSize(m_reader.width(), m_reader.height()) : QSize();
}

QImage AnimationWidget::currentImage() const
{
    return m_frame.copy();
}

QSize AnimationWidget::sizeHint() const
{
    return isOpen() ? clipSize() : QWidget::sizeHint();
}

QRect AnimationWidget::frameRect() const
{
    if (!isOpen())
        return {};
    const QSize size = clipSize();
    if (!m_centered)
        return QRect(QPoint(0, 0), size);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void AnimationWidget::showFrame(int frame)
{
    if (!m_reader.decodeFrame(frame)) {
        stop();
        return;
    }
    // A fresh wrapper each time, so nothing downstream can hold on to a stale cached copy.
    const std::span<const std::uint32_t> pixels = m_reader.pixels();
    m_frame = QImage(reinterpret_cast<const uchar *>(pixels.data()), m_reader.width(),
                     m_reader.height(), m_reader.width() * 4, QImage::Format_RGB32);
    update(frameRect());
    emit frameChanged(frame);
}

void AnimationWidget::advance()
{
    if (!m_playing || !isOpen()) {
        stop();
        return;
    }
    showFrame((currentFrame() + 1) % frameCount());
}

void AnimationWidget::paintEvent(QPaintEvent *event)
{
    if (m_frame.isNull())
        return;
    const QRect target = frameRect();
    if (!event->rect().intersects(target))
        return;
    QPainter painter(this);
    painter.drawImage(target.topLeft(), m_frame);
}

} // namespace orvana
