#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvana::test {

using Bytes = std::vector<std::uint8_t>;

/// Writes small RIFF AVI clips in memory for tests: one video stream with a
/// BITMAPINFOHEADER format, optional palette and bit masks, and the 'movi' chunks given.
/// The knobs below break one thing at a time for the tests of refused files.
struct AviBuilder
{
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette; ///< 0x00RRGGBB, written as RGBQUADs
    std::uint32_t colorsUsed = 0;       ///< biClrUsed; 0 writes palette.size()
    std::vector<std::uint32_t> masks;   ///< written right after the 40-byte header
    std::uint32_t microsecondsPerFrame = 100000;
    std::uint32_t scale = 1;
    std::uint32_t rate = 10;
    std::vector<std::pair<std::string, Bytes>> movi; ///< fourcc and data, in order

    // Knobs for damaged files.
    std::string formType = "AVI ";
    std::string streamType = "vids";
    bool writeHeaderList = true;
    bool writeMainHeader = true;
    std::uint32_t mainHeaderSize = 56;
    bool writeStreamFormat = true;
    std::uint32_t formatHeaderSize = 40; ///< biSize
    std::int32_t formatBytesCut = 0;     ///< bytes cut from the end of 'strf'
    bool writeMovi = true;

    AviBuilder &frame(Bytes data, const std::string &fourcc = "00dc");
    /// An AVIPALCHANGE chunk for entries [first, first + colours.size()).
    AviBuilder &paletteChange(int first, const std::vector<std::uint32_t> &colours);

    Bytes build() const;

    static Bytes chunk(const std::string &fourcc, const Bytes &data);
    static Bytes list(const std::string &type, const Bytes &body);
};

void append(Bytes &to, const Bytes &from);
void put16(Bytes &to, std::uint32_t value);
void put32(Bytes &to, std::uint32_t value);
/// Offset of the first occurrence of `fourcc` in `data`, or -1.
std::ptrdiff_t find(const Bytes &data, const std::string &fourcc);

} // namespace orvana::test
