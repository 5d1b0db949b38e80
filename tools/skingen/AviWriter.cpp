/*
 * Builds an uncompressed AVI clip in memory and saves it. addFrame() stores frames already scaled
 * to the clip size. toBytes() builds the RIFF tree from the inside out: the header chunks first,
 * wrapped into the 'strl' and 'hdrl' lists, then the 'movi' frame chunks and their 'idx1' entries
 * in one pass, and finally everything wrapped in a RIFF chunk with its size. Pixel rows, the
 * bitmap header and the little-endian helpers come from DibWriter, so the stream format and the
 * frame data share one row layout.
 */
#include "AviWriter.h"

#include "DibWriter.h"

#include <QSaveFile>

namespace orvana::skingen {

namespace {

// Chunks are padded to an even size; list sizes count the list type and the children.
void putChunk(QByteArray &out, const char *fourcc, const QByteArray &payload)
{
    // The size field counts only the payload, not the pad byte. A 5-byte payload is written with
    // size 5 and takes 6 bytes after the 8-byte header.
    out.append(fourcc, 4);
    putLe32(out, quint32(payload.size()));
    out.append(payload);
    if (payload.size() % 2)
        out.append('\0');
}

// Adds no padding, because the children come from putChunk and are already even. For example,
// 'strl' holds strh (56 bytes) and strf (40 bytes) as chunks, 112 bytes in all, so its size field
// is 116.
void putList(QByteArray &out, const char *type, const QByteArray &children)
{
    out.append("LIST", 4);
    putLe32(out, quint32(4 + children.size()));
    out.append(type, 4);
    out.append(children);
}

// AVIF_HASINDEX goes into the main header because an 'idx1' chunk is always written.
// AVIIF_KEYFRAME marks each index entry, since every frame stands alone.
constexpr quint32 kAvifHasIndex = 0x10;
constexpr quint32 kAviifKeyframe = 0x10;

} // namespace

AviWriter::AviWriter(int width, int height, int framesPerSecond)
    : m_width(width), m_height(height), m_fps(framesPerSecond)
{}

void AviWriter::addFrame(const QImage &frame)
{
    // Aspect ratio is ignored on purpose: every stored frame must be exactly the clip size,
    // because frameBytes and both headers assume it.
    if (frame.size() == QSize(m_width, m_height))
        m_frames.append(frame);
    else
        m_frames.append(
            frame.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QByteArray AviWriter::toBytes() const
{
    // Each row is 3 bytes per pixel, padded to a multiple of 4. For width 25: 75 bytes become 76,
    // so a 25×25 frame takes 1900 bytes.
    const quint32 frameBytes = quint32(((m_width * 3 + 3) & ~3) * m_height);
    const quint32 frames = quint32(m_frames.size());

    QByteArray avih;
    // Integer division, so 15 fps gives 66666 microseconds per frame.
    putLe32(avih, quint32(1000000 / m_fps));    // dwMicroSecPerFrame
    putLe32(avih, frameBytes * quint32(m_fps)); // dwMaxBytesPerSec
    putLe32(avih, 0);                           // dwPaddingGranularity
    putLe32(avih, kAvifHasIndex);               // dwFlags
    putLe32(avih, frames);                      // dwTotalFrames
    putLe32(avih, 0);                           // dwInitialFrames
    putLe32(avih, 1);                           // dwStreams
    putLe32(avih, frameBytes);                  // dwSuggestedBufferSize
    putLe32(avih, quint32(m_width));
    putLe32(avih, quint32(m_height));
    for (int i = 0; i < 4; ++i)
        putLe32(avih, 0); // dwReserved

    QByteArray strh;
    strh.append("vids", 4);        // fccType
    strh.append("DIB ", 4);        // fccHandler: uncompressed
    putLe32(strh, 0);              // dwFlags
    putLe16(strh, 0);              // wPriority
    putLe16(strh, 0);              // wLanguage
    putLe32(strh, 0);              // dwInitialFrames
    putLe32(strh, 1);              // dwScale
    putLe32(strh, quint32(m_fps)); // dwRate: frames per second = rate / scale
    putLe32(strh, 0);              // dwStart
    putLe32(strh, frames);         // dwLength
    putLe32(strh, frameBytes);     // dwSuggestedBufferSize
    putLe32(strh, 0xffffffffu);    // dwQuality: default
    putLe32(strh, frameBytes);     // dwSampleSize
    putLe16(strh, 0);              // rcFrame
    putLe16(strh, 0);
    putLe16(strh, quint16(m_width));
    putLe16(strh, quint16(m_height));

    QByteArray strf;
    putBitmapInfoHeader24(strf, m_width, m_height);

    QByteArray strl;
    putChunk(strl, "strh", strh);
    putChunk(strl, "strf", strf);

    QByteArray hdrl;
    putChunk(hdrl, "avih", avih);
    putList(hdrl, "strl", strl);

    // idx1 offsets count from the 'movi' list type, the usual convention.
    QByteArray movi;
    QByteArray idx1;
    for (const QImage &frame : m_frames) {
        // Taken before the chunk is appended, so it points at the chunk's header. The +4 counts
        // the 'movi' type field, which precedes the list content; the first frame's offset is
        // therefore 4.
        const quint32 offset = quint32(4 + movi.size());
        const QByteArray pixels = dibPixels24(frame);
        putChunk(movi, "00db", pixels);
        idx1.append("00db", 4);
        putLe32(idx1, kAviifKeyframe);
        putLe32(idx1, offset);
        putLe32(idx1, quint32(pixels.size()));
    }

    QByteArray body;
    body.append("AVI ", 4);
    putList(body, "hdrl", hdrl);
    putList(body, "movi", movi);
    putChunk(body, "idx1", idx1);

    // The RIFF size counts the "AVI " type and everything after it, but not the 8-byte RIFF header
    // itself.
    QByteArray file;
    file.append("RIFF", 4);
    putLe32(file, quint32(body.size()));
    file.append(body);
    return file;
}

bool AviWriter::save(const QString &path) const
{
    // These checks run before toBytes(), which divides by m_fps.
    if (m_frames.isEmpty() || m_fps <= 0)
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(toBytes());
    // The file at the path is replaced only when commit succeeds; a failed open or write leaves it
    // untouched.
    return out.commit();
}

} // namespace orvana::skingen
