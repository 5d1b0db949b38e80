/*
 * Serves the disc sectors [from, to) as a WAV file through QIODevice. The constructor records
 * which sectors are audio and builds the 44-byte header. readData() copies header bytes, then
 * sector bytes from a cache that fill() reloads with up to kCacheSectors sectors starting at the
 * sector asked for. Data sectors and unreadable sectors come out as zeros.
 */
#include "CdAudioStream.h"

#include "CdDisc.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace orvana::mci {

namespace {

// About a third of a second per read: few calls into the drive, little held in memory.
constexpr int kCacheSectors = 25;

} // namespace

// m_to is raised to at least from, so a reversed range gives an empty stream.
CdAudioStream::CdAudioStream(CdDisc &disc, const CdToc &toc, int from, int to, QObject *parent)
    : QIODevice(parent), m_disc(disc), m_from(from), m_to(std::max(from, to))
{
    m_audio.reserve(std::size_t(m_to - m_from));
    for (int s = m_from; s < m_to; ++s) {
        const CdTrack *track = toc.trackAt(s);
        m_audio.push_back(track && track->audio);
    }

    // Example: 10 sectors give data = 10 * kSectorBytes, and the RIFF size is 36 more than that
    // (the header minus its first 8 bytes).
    const auto data = quint32(qint64(m_to - m_from) * kSectorBytes);
    auto *h = reinterpret_cast<uchar *>(m_header);
    std::memcpy(h, "RIFF", 4);
    qToLittleEndian<quint32>(data + kHeaderBytes - 8, h + 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);     // format chunk size
    qToLittleEndian<quint16>(1, h + 20);      // PCM
    qToLittleEndian<quint16>(2, h + 22);      // stereo
    qToLittleEndian<quint32>(44100, h + 24);  // samples per second
    // 44100 samples times 2 channels times 2 bytes.
    qToLittleEndian<quint32>(176400, h + 28); // bytes per second
    qToLittleEndian<quint16>(4, h + 32);      // bytes per sample frame
    qToLittleEndian<quint16>(16, h + 34);     // bits per sample
    std::memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(data, h + 40);
}

qint64 CdAudioStream::size() const
{
    return kHeaderBytes + qint64(m_to - m_from) * kSectorBytes;
}

bool CdAudioStream::fill(int sector)
{
    if (sector >= m_cacheFirst && sector < m_cacheFirst + m_cacheCount)
        return true;
    // Capped at the end of the stretch. At or past m_to, count is not positive and the failure
    // stops readData().
    const int count = std::min(kCacheSectors, m_to - sector);
    if (count <= 0)
        return false;
    // Zero-filled first, so skipped data sectors and failed reads stay silent.
    m_cache.assign(std::size_t(count) * kSectorBytes, 0);
    // Read the audio runs only; data sectors stay silent.
    int run = 0;
    // Each pass either skips a data sector or reads one whole run of audio sectors in a single
    // call. Example: audio, audio, data, audio reads [0, 2) and then [3, 4).
    while (run < count) {
        if (!m_audio[std::size_t(sector - m_from + run)]) {
            ++run;
            continue;
        }
        int end = run;
        while (end < count && m_audio[std::size_t(sector - m_from + end)])
            ++end;
        std::uint8_t *out = m_cache.data() + std::size_t(run) * kSectorBytes;
        if (!m_disc.readAudio(sector + run, end - run, out)) {
            // Sector by sector, so one bad sector costs 1/75 s of silence, not the whole run.
            for (int s = run; s < end; ++s) {
                std::uint8_t *one = m_cache.data() + std::size_t(s) * kSectorBytes;
                if (!m_disc.readAudio(sector + s, 1, one))
                    std::memset(one, 0, kSectorBytes);
            }
        }
        run = end;
    }
    // The window starts at the sector asked for, not at an aligned boundary.
    m_cacheFirst = sector;
    m_cacheCount = count;
    return true;
}

qint64 CdAudioStream::readData(char *data, qint64 maxSize)
{
    // QIODevice advances pos() by the count returned, so the next call carries on from here.
    qint64 at = pos();
    qint64 done = 0;
    const qint64 total = size();
    while (done < maxSize && at < total) {
        if (at < kHeaderBytes) {
            const qint64 n = std::min(maxSize - done, kHeaderBytes - at);
            std::memcpy(data + done, m_header + at, std::size_t(n));
            done += n;
            at += n;
            continue;
        }
        const qint64 offset = at - kHeaderBytes;
        const int sector = m_from + int(offset / kSectorBytes);
        if (!fill(sector))
            break;
        // Offset into the cache; n stops at the end of the cache, so the next pass reloads the
        // following window.
        const qint64 inCache = offset - qint64(m_cacheFirst - m_from) * kSectorBytes;
        const qint64 n = std::min(maxSize - done, qint64(m_cache.size()) - inCache);
        std::memcpy(data + done, m_cache.data() + inCache, std::size_t(n));
        done += n;
        at += n;
    }
    return done;
}

} // namespace orvana::mci
