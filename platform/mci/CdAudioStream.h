#pragma once

#include <QIODevice>
#include <vector>

namespace orvana::mci {

class CdDisc;
struct CdToc;

/// A stretch of a disc's audio as a WAV file that is read from the disc as it is played:
/// a 44-byte header, then the sectors [from, to) as 16-bit stereo at 44.1 kHz.
///
/// Random access, so the player can seek. Sectors of data tracks and sectors the drive fails
/// to read come out as silence, so a scratch or a data track never stops the music. Reads
/// happen on the thread that reads the device. The disc must outlive the stream.
class CdAudioStream : public QIODevice
{
    Q_OBJECT
public:
    CdAudioStream(CdDisc &disc, const CdToc &toc, int from, int to, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool atEnd() const override { return pos() >= size(); }

    int firstSector() const { return m_from; }
    int endSector() const { return m_to; }
    /// Bytes of a WAV header that start the stream.
    static constexpr int kHeaderBytes = 44;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool fill(int sector);

    CdDisc &m_disc;
    std::vector<bool> m_audio; // per sector of the stretch: audio or data
    int m_from;
    int m_to;
    char m_header[kHeaderBytes];
    std::vector<std::uint8_t> m_cache;
    int m_cacheFirst = -1;
    int m_cacheCount = 0;
};

} // namespace orvana::mci
