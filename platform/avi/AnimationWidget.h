#pragma once

#include "AviReader.h"

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QWidget>

class QTimer;

namespace orvana {

/// Plays a silent AVI clip in a widget, the way the Windows Animation control does: open a
/// file, play it in a loop, stop it on the frame it shows, close it.
///
/// The frame is painted at its own size, at the top-left corner by default or centred when
/// setCentered(true) is set; it is never scaled, and a larger clip is clipped by the widget.
/// A closed widget paints nothing, so the parent's background shows through; so does the part
/// of an open widget outside the frame. The widget never resizes itself.
///
/// The frame timer runs only while a clip with more than one frame plays, no faster than the
/// clip's rate or the screen's refresh, whichever is slower, and each tick repaints only the
/// frame's rectangle of this widget. A clip faster than that, or a tick that comes late,
/// skips to the frame that is due rather than falling behind. Only the part of the frame
/// that lies inside the widget is decoded. The widget owns its clip; open()
/// replaces it. Errors are silent: a file that cannot be read or played leaves the widget
/// closed and open() returns false.
class AnimationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AnimationWidget(QWidget *parent = nullptr);
    ~AnimationWidget() override;

    /// Closes the current clip and opens the clip at `path`. On success the first frame shows
    /// and, with autoPlay(), the clip starts playing. Returns false, leaving the widget closed,
    /// when the file is missing, not a regular file, unreadable or not a clip this reader
    /// plays.
    bool open(const QString &path);
    /// Stops and forgets the clip; the widget paints nothing afterwards.
    void close();
    bool isOpen() const { return m_reader.isValid(); }

    /// Plays from the first frame, looping, at the clip's own frame rate (see above). Calling it
    /// while playing restarts from the first frame. Does nothing when closed.
    void play();
    /// Stops playing; the current frame stays on show.
    void stop();
    bool isPlaying() const { return m_playing; }

    /// When set, every successful open() starts playing at once.
    void setAutoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
    bool autoPlay() const { return m_autoPlay; }
    /// Centres the frame in the widget instead of placing it at the top-left corner.
    void setCentered(bool centered);
    bool isCentered() const { return m_centered; }

    /// Frames in the open clip, 0 when closed.
    int frameCount() const { return m_reader.frameCount(); }
    /// The frame on show, -1 when closed.
    int currentFrame() const { return m_reader.isValid() ? m_reader.decodedFrame() : -1; }
    /// Milliseconds between frames while playing (the clip's rate, at least 10 ms; 100 ms for
    /// a clip that states no rate), 0 when closed.
    int frameInterval() const;
    /// The clip's frame size, empty when closed.
    QSize clipSize() const;
    /// The frame on show as an image (a copy), null when closed. Outside the part the widget
    /// shows it holds no picture.
    QImage currentImage() const;
    /// Milliseconds between the frame timer's ticks while playing: frameInterval(), or the
    /// screen's refresh period when that is longer. 0 when closed.
    int tickInterval() const;
    /// The part of the frame that is decoded, in the frame's pixels.
    AviReader::Area decodeArea() const { return m_reader.decodeArea(); }

    QSize sizeHint() const override;

signals:
    /// A new frame is on show: after open(), play() and every tick.
    void frameChanged(int frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFrame(int frame);
    void advance();
    void updateDecodeArea();
    qint64 framePeriodUs() const;
    QRect frameRect() const;

    AviReader m_reader;
    QImage m_frame;              // wraps m_reader's pixels, no copy
    QTimer *m_timer;             // child "frameTimer", active only while playing
    QElapsedTimer m_clock;       // since play()
    qint64 m_shownSincePlay = 0; // frames moved on since play(), skipped ones included
    bool m_playing = false;
    bool m_autoPlay = false;
    bool m_centered = false;
};

} // namespace orvana
