/*
 * Converts between sector numbers and the three text position formats of the CD audio device, and
 * finds tracks in a table of contents. parsePosition() turns command text into a sector, checking
 * it against the disc's tracks and lead-out; positionText() and lengthText() write sectors and
 * lengths back as replies. The helpers split colon-separated fields and print them as two-digit
 * groups. Milliseconds are rounded up on the way in and down on the way out, so a position read
 * back parses to the same sector.
 */
#include "CdToc.h"

#include "MciError.h"
#include "MciParser.h"

#include <array>
#include <cstdio>

namespace orvana::mci {

namespace {

// The two seconds before the first track that disc addresses count.
constexpr int kLeadIn = 2 * kFramesPerSecond;

// Joins the first count fields as zero-padded two-digit groups with colons, so {3, 1, 2, 3} with
// count 4 gives "03:01:02:03"; a value of 100 or more prints all its digits.
std::string twoDigits(const std::array<int, 4> &fields, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        char part[16];
        std::snprintf(part, sizeof part, i ? ":%02d" : "%02d", fields[std::size_t(i)]);
        text += part;
    }
    return text;
}

// Splits a frame count into minutes, seconds and frames: 4653 frames is 4653 / 4500 = 1 minute, 62
// % 60 = 2 seconds and 4653 % 75 = 3 frames, giving "01:02:03".
std::string msfText(int frames)
{
    if (frames < 0)
        frames = 0;
    return twoDigits({frames / (60 * kFramesPerSecond), frames / kFramesPerSecond % 60,
                      frames % kFramesPerSecond, 0},
                     3);
}

// Splits "a:b:c:d" into up to @p most fields of one to three digits each.
int splitFields(std::string_view text, int most, std::array<int, 4> &fields)
{
    // Returns the number of fields read, or -1 when there are more than most, a part is longer
    // than three characters or a part is rejected by parseCount; it never returns 0.
    int count = 0;
    while (true) {
        const std::size_t colon = text.find(':');
        const std::string_view part = text.substr(0, colon);
        int value = 0;
        if (count == most || part.size() > 3 || !parseCount(part, value))
            return -1;
        fields[std::size_t(count++)] = value;
        if (colon == std::string_view::npos)
            return count;
        text.remove_prefix(colon + 1);
    }
}

// Takes one optional sign before the number; a negative result is turned away by the caller as out
// of range.
bool parseMilliseconds(std::string_view text, long long &value)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int magnitude = 0;
    if (!parseCount(text, magnitude))
        return false;
    value = negative ? -(long long)magnitude : magnitude;
    return true;
}

} // namespace

const CdTrack *CdToc::track(int number) const
{
    for (const CdTrack &t : tracks)
        if (t.number == number)
            return &t;
    return nullptr;
}

// Keeps the last track that starts at or before sector, so a sector before the first track gives
// the first track and one past the lead-out gives the last.
const CdTrack *CdToc::trackAt(int sector) const
{
    const CdTrack *found = tracks.empty() ? nullptr : &tracks.front();
    for (const CdTrack &t : tracks)
        if (t.start <= sector)
            found = &t;
    return found;
}

unsigned parsePosition(const CdToc &toc, TimeFormat format, std::string_view text, int &sector)
{
    if (toc.empty())
        return ErrOutOfRange;
    std::array<int, 4> f{};
    switch (format) {
    // Omitted fields stay 0, so "3" is the start of track 3; "3:1:2:3" is an offset of (1 * 60 +
    // 2) * 75 + 3 = 4653 frames into track 3, allowed up to the track's full length.
    case TimeFormat::Tmsf: {
        const int n = splitFields(text, 4, f);
        if (n < 1)
            return ErrBadInteger;
        const CdTrack *track = toc.track(f[0]);
        if (!track)
            return ErrOutOfRange;
        if (f[2] >= 60 || f[3] >= kFramesPerSecond)
            return ErrOutOfRange;
        const long long offset = (f[1] * 60LL + f[2]) * kFramesPerSecond + f[3];
        if (offset > track->frames)
            return ErrOutOfRange;
        sector = track->start + int(offset);
        return NoError;
    }
    case TimeFormat::Milliseconds: {
        long long ms = 0;
        if (!parseMilliseconds(text, ms))
            return ErrBadInteger;
        // Rounded up, so that a position read back in milliseconds names the same sector.
        const long long frames = ms < 0 ? -1 : (ms * kFramesPerSecond + 999) / 1000;
        if (frames < 0 || frames > toc.totalFrames())
            return ErrOutOfRange;
        sector = toc.firstSector() + int(frames);
        return NoError;
    }
    case TimeFormat::Msf: {
        const int n = splitFields(text, 3, f);
        if (n < 1)
            return ErrBadInteger;
        if (f[1] >= 60 || f[2] >= kFramesPerSecond)
            return ErrOutOfRange;
        // The disc address counts the two-second lead-in, so "00:02:00" is (0 + 2) * 75 - 150 =
        // sector 0.
        const long long address = (f[0] * 60LL + f[1]) * kFramesPerSecond + f[2] - kLeadIn;
        if (address < toc.firstSector() || address > toc.leadout)
            return ErrOutOfRange;
        sector = int(address);
        return NoError;
    }
    }
    return ErrBadTimeFormat;
}

std::string positionText(const CdToc &toc, TimeFormat format, int sector)
{
    switch (format) {
    case TimeFormat::Tmsf: {
        // trackAt() already folds sectors outside the tracks into the first or last track, so only
        // an empty disc gives the zero position.
        const CdTrack *track = toc.trackAt(sector);
        if (!track)
            return "00:00:00:00";
        const int offset = sector - track->start;
        return twoDigits({track->number, offset / (60 * kFramesPerSecond),
                          offset / kFramesPerSecond % 60, offset % kFramesPerSecond},
                         4);
    }
    case TimeFormat::Milliseconds: {
        const long long frames = sector - toc.firstSector();
        // Rounded down, the counterpart of the rounding up in parsePosition().
        return std::to_string(frames < 0 ? 0 : frames * 1000 / kFramesPerSecond);
    }
    case TimeFormat::Msf:
        return msfText(sector + kLeadIn);
    }
    return {};
}

std::string lengthText(TimeFormat format, int frames)
{
    if (format == TimeFormat::Milliseconds)
        return std::to_string((long long)(frames < 0 ? 0 : frames) * 1000 / kFramesPerSecond);
    return msfText(frames);
}

const char *timeFormatName(TimeFormat format)
{
    switch (format) {
    case TimeFormat::Tmsf:
        return "tmsf";
    case TimeFormat::Milliseconds:
        return "milliseconds";
    case TimeFormat::Msf:
        return "msf";
    }
    return "";
}

} // namespace orvana::mci
