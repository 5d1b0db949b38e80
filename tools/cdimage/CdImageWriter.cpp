#include "CdImageWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace orvana::cdimage {

namespace {

constexpr int kMaxTracks = 99;
// 80 minutes, the most a CD holds.
constexpr long kMaxFrames = 80L * 60 * kFramesPerSecond;

std::string msf(long frames)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", frames / (60 * kFramesPerSecond),
                  frames / kFramesPerSecond % 60, frames % kFramesPerSecond);
    return text;
}

void fail(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
}

std::uint8_t bcd(int value)
{
    return std::uint8_t((value / 10) << 4 | value % 10);
}

} // namespace

std::int16_t sampleValue(int track, std::int64_t sample, int channel)
{
    // Pitches a major third apart from 220 Hz; the right channel a fifth above.
    const double base = 220.0 * std::pow(2.0, (track - 1) * 4 / 12.0);
    const double frequency = channel == 0 ? base : base * 1.5;
    const double phase = double(sample % 44100) * frequency / 44100.0;
    return std::int16_t(std::lround(6000.0 * std::sin(2.0 * M_PI * phase)));
}

std::vector<std::uint8_t> sectorBytes(int track, const TrackSpec &layout, int sectorInTrack,
                                      int absoluteSector)
{
    std::vector<std::uint8_t> bytes(kSectorBytes, 0);
    if (layout.audio) {
        const std::int64_t first = std::int64_t(sectorInTrack) * kSamplesPerSector;
        for (int i = 0; i < kSamplesPerSector; ++i) {
            for (int channel = 0; channel < 2; ++channel) {
                const auto value = std::uint16_t(sampleValue(track, first + i, channel));
                bytes[std::size_t(i * 4 + channel * 2)] = std::uint8_t(value & 0xFF);
                bytes[std::size_t(i * 4 + channel * 2 + 1)] = std::uint8_t(value >> 8);
            }
        }
        return bytes;
    }
    // A mode-1 sector: sync pattern, address (with the two-second lead-in), mode.
    bytes[0] = 0x00;
    for (int i = 1; i < 11; ++i)
        bytes[std::size_t(i)] = 0xFF;
    const int address = absoluteSector + 2 * kFramesPerSecond;
    bytes[12] = bcd(address / (60 * kFramesPerSecond));
    bytes[13] = bcd(address / kFramesPerSecond % 60);
    bytes[14] = bcd(address % kFramesPerSecond);
    bytes[15] = 1;
    return bytes;
}

bool writeImage(const std::string &cuePath, const std::vector<TrackSpec> &tracks,
                std::string *error)
{
    if (tracks.empty() || tracks.size() > kMaxTracks) {
        fail(error, "a disc holds 1 to 99 tracks");
        return false;
    }
    long total = 0;
    for (const TrackSpec &track : tracks) {
        if (track.frames <= 0) {
            fail(error, "every track needs a length");
            return false;
        }
        total += track.frames;
    }
    if (total > kMaxFrames) {
        fail(error, "the tracks are longer than a CD holds");
        return false;
    }

    std::string binPath = cuePath;
    const std::size_t dot = binPath.rfind('.');
    const std::size_t slash = binPath.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        binPath.erase(dot);
    binPath += ".bin";
    const std::string binName = slash == std::string::npos ? binPath : binPath.substr(slash + 1);

    std::ofstream bin(binPath, std::ios::binary | std::ios::trunc);
    std::ofstream cue(cuePath, std::ios::trunc);
    if (!bin || !cue) {
        fail(error, "cannot write " + (bin ? cuePath : binPath));
        return false;
    }
    cue << "FILE \"" << binName << "\" BINARY\n";
    long start = 0;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const TrackSpec &track = tracks[t];
        char number[8];
        std::snprintf(number, sizeof number, "%02d", int(t + 1));
        cue << "  TRACK " << number << (track.audio ? " AUDIO\n" : " MODE1/2352\n");
        cue << "    INDEX 01 " << msf(start) << "\n";
        for (int s = 0; s < track.frames; ++s) {
            const auto bytes = sectorBytes(int(t + 1), track, s, int(start + s));
            bin.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        }
        start += track.frames;
    }
    bin.flush();
    cue.flush();
    if (!bin || !cue) {
        fail(error, "cannot write the image (disc full?)");
        return false;
    }
    return true;
}

std::vector<TrackSpec> audioTracks(const std::vector<double> &seconds)
{
    std::vector<TrackSpec> tracks;
    for (double s : seconds)
        tracks.push_back({int(std::lround(s * kFramesPerSecond)), true});
    return tracks;
}

} // namespace orvana::cdimage
