#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvana::mci {

/// The time formats of the CD audio device. Positions inside the device are sector numbers
/// (75 to the second, 0 where the first track's program area begins); these formats are how
/// commands write them and replies give them.
///  - tmsf: track, minute, second, frame within that track: "tt:mm:ss:ff" in replies;
///    commands may stop after any field ("3" is the start of track 3).
///  - milliseconds: from the start of the first track, a whole number.
///  - msf: minute, second, frame of the disc address, which counts the two seconds before
///    the first track: "mm:ss:ff".
/// Lengths are "mm:ss:ff" in tmsf and msf, whole milliseconds in milliseconds.
enum class TimeFormat { Tmsf, Milliseconds, Msf };

inline constexpr int kFramesPerSecond = 75;
inline constexpr int kSectorBytes = 2352;

struct CdTrack
{
    int number = 0; // as the disc numbers it, usually 1 to the track count
    int start = 0;  // first sector
    int frames = 0; // sectors up to the next track or the lead-out
    bool audio = true;
};

/// A disc's table of contents. Plain C++, shared with the parser's fuzz target.
struct CdToc
{
    std::vector<CdTrack> tracks;
    int leadout = 0; // the sector after the last track

    bool empty() const { return tracks.empty(); }
    int firstSector() const { return tracks.empty() ? 0 : tracks.front().start; }
    int totalFrames() const { return leadout - firstSector(); }
    /// The track numbered @p number, or nullptr.
    const CdTrack *track(int number) const;
    /// The track that holds @p sector; the lead-out belongs to the last track. nullptr when
    /// the disc has no tracks.
    const CdTrack *trackAt(int sector) const;
};

/// Reads a position written in @p format into @p sector. Returns 0 or an error code:
/// ErrBadInteger for text that is no position in that format, ErrOutOfRange for a position
/// outside the disc (the lead-out itself, the end of the disc, is inside).
unsigned parsePosition(const CdToc &toc, TimeFormat format, std::string_view text, int &sector);

/// @p sector as a reply in @p format.
std::string positionText(const CdToc &toc, TimeFormat format, int sector);

/// A length of @p frames sectors as a reply in @p format.
std::string lengthText(TimeFormat format, int frames);

/// "tmsf", "milliseconds" or "msf".
const char *timeFormatName(TimeFormat format);

} // namespace orvana::mci
