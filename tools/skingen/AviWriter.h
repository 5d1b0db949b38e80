#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace orvana::skingen {

/**
 * Writes a silent, uncompressed AVI clip: one video stream of 24-bit bottom-up frames,
 * each frame a key frame, with an index. That is the simplest form every AVI player
 * (and the skin's animation control) understands, which is why the skin clips use it.
 *
 * Frames are collected with addFrame() and written in one go by save(); every frame is
 * scaled to the clip size if it has another.
 */
class AviWriter
{
public:
    AviWriter(int width, int height, int framesPerSecond);

    void addFrame(const QImage &frame);
    int frameCount() const { return m_frames.size(); }

    /** Writes the clip to @p path; false when the file cannot be written or has no frame. */
    bool save(const QString &path) const;

    /** The whole file as bytes (what save() writes). */
    QByteArray toBytes() const;

private:
    int m_width;
    int m_height;
    int m_fps;
    QList<QImage> m_frames;
};

} // namespace orvana::skingen
