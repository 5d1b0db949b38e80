#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvana::cdimage {

/// One track of a generated disc: its length in CD frames (75 to the second) and whether it
/// holds audio or data.
struct TrackSpec
{
    int frames = 0;
    bool audio = true;
};

inline constexpr int kFramesPerSecond = 75;
inline constexpr int kSectorBytes = 2352;
inline constexpr int kSamplesPerSector = kSectorBytes / 4; // 16-bit stereo

/// The sample of @p channel (0 left, 1 right) at @p sample (counted from the track's start) of
/// audio track @p track (1-based). Each track is a steady tone of its own pitch, the right
/// channel a fifth above the left, so a listener hears which track plays and a test can
/// compute every byte the disc holds.
std::int16_t sampleValue(int track, std::int64_t sample, int channel);

/// The 2352 bytes of sector @p sectorInTrack of @p track as written to the image: audio as
/// 16-bit little-endian stereo samples, data as a raw mode-1 sector (sync, header, zeros).
/// @p absoluteSector is the sector's place on the disc, used for a data sector's header.
std::vector<std::uint8_t> sectorBytes(int track, const TrackSpec &layout, int sectorInTrack,
                                      int absoluteSector);

/// Writes an audio CD image: @p cuePath and, beside it, the same name with ".bin". Tracks
/// follow each other without gaps, the first starting at 00:00:00. Returns false with a
/// reason in @p error when a file cannot be written or the tracks make no disc.
bool writeImage(const std::string &cuePath, const std::vector<TrackSpec> &tracks,
                std::string *error = nullptr);

/// Track lengths in whole seconds as frames.
std::vector<TrackSpec> audioTracks(const std::vector<double> &seconds);

} // namespace orvana::cdimage
