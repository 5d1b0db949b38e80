#include "AnimationWidget.h"

#include "RegularFile.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orvana {

namespace {

// Faster than any clip plays for real, slow enough that a bogus rate cannot busy the UI thread.
constexpr int MinimumIntervalMs = 10;
constexpr int DefaultIntervalMs = 100;
constexpr int MaximumIntervalMs = 60000;
// A screen that states no refresh rate is taken to refresh sixty times a second.
constexpr qreal DefaultRefreshHz = 60;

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
    updateDecodeArea();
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
    m_clock.start();
    m_shownSincePlay = 0;
    showFrame(0);
    if (frameCount() > 1)
        m_timer->start(tickInterval());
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
    updateDecodeArea();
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

int AnimationWidget::tickInterval() const
{
    if (!isOpen())
        return 0;
    const QScreen *where = screen();
    const qreal hz = where && where->refreshRate() > 1 ? where->refreshRate() : DefaultRefreshHz;
    const int refreshMs = int(std::ceil(1000.0 / hz));
    return std::max(frameInterval(), std::clamp(refreshMs, MinimumIntervalMs, MaximumIntervalMs));
}

qint64 AnimationWidget::framePeriodUs() const
{
    const std::uint32_t us = m_reader.microsecondsPerFrame();
    return us == 0 ? qint64(DefaultIntervalMs) * 1000
                   : std::min<qint64>(us, qint64(MaximumIntervalMs) * 1000);
}

void AnimationWidget::advance()
{
    if (!m_playing || !isOpen()) {
        stop();
        return;
    }
    // One frame a tick while the clock keeps up; when it falls a whole frame behind (a clip
    // faster than the screen, a busy moment), straight to the frame that is due, so that
    // frames are decoded at most at the pace they can be seen.
    const qint64 due = m_clock.nsecsElapsed() / 1000 / framePeriodUs();
    m_shownSincePlay = std::max(m_shownSincePlay + 1, due);
    showFrame(int(m_shownSincePlay % frameCount()));
}

void AnimationWidget::updateDecodeArea()
{
    if (!isOpen())
        return;
    // Only what the widget shows of the frame is decoded.
    const QRect visible =
        rect().translated(-frameRect().topLeft()) & QRect(QPoint(0, 0), clipSize());
    const AviReader::Area area{visible.x(), visible.y(), visible.width(), visible.height()};
    if (area == m_reader.decodeArea())
        return;
    const int frame = currentFrame();
    m_reader.setDecodeArea(area);
    if (frame >= 0)
        showFrame(frame);
}

void AnimationWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateDecodeArea();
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
