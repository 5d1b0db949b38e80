/*
 * Builds little-endian RIFF AVI bytes in memory for tests. The chained frame and paletteChange
 * calls queue chunks in movi. build then nests its output from the inside out: the stream header
 * and format go into 'strl', that list and the main header into 'hdrl', the queued chunks into
 * 'movi', and both lists under one 'RIFF' header. The damage knobs are read only by build, so they
 * can be set before or after frames are added.
 */
#include "AviBuilder.h"

#include <algorithm>

namespace orvana::test {

void append(Bytes &to, const Bytes &from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Writes the low 16 bits only, low byte first: 0x1234 gives 0x34 then 0x12, and any higher bits
// are dropped.
void put16(Bytes &to, std::uint32_t value)
{
    to.push_back(std::uint8_t(value));
    to.push_back(std::uint8_t(value >> 8));
}

// Writes two halves, low half first, so 0x12345678 comes out as 78 56 34 12.
void put32(Bytes &to, std::uint32_t value)
{
    put16(to, value & 0xFFFF);
    put16(to, value >> 16);
}

// Always writes exactly four bytes. Shorter codes are padded with spaces, so "DIB" becomes "DIB ",
// and anything past the fourth character is dropped.
static void putFourcc(Bytes &to, const std::string &fourcc)
{
    for (int i = 0; i < 4; ++i)
        to.push_back(std::uint8_t(i < int(fourcc.size()) ? fourcc[std::size_t(i)] : ' '));
}

// Matches anywhere in the bytes, chunk payloads included, not only at chunk boundaries.
std::ptrdiff_t find(const Bytes &data, const std::string &fourcc)
{
    const auto it = std::search(data.begin(), data.end(), fourcc.begin(), fourcc.end());
    return it == data.end() ? -1 : it - data.begin();
}

// The size field holds the unpadded length, but an odd payload is followed by one zero byte so the
// next chunk starts on an even offset: 3 bytes of data give 12 bytes out with a size of 3.
Bytes AviBuilder::chunk(const std::string &fourcc, const Bytes &data)
{
    Bytes out;
    putFourcc(out, fourcc);
    put32(out, std::uint32_t(data.size()));
    append(out, data);
    if (data.size() % 2)
        out.push_back(0);
    return out;
}

// The size counts the four-byte list type plus the body. No pad is added, since the body is a run
// of chunks that are already padded.
Bytes AviBuilder::list(const std::string &type, const Bytes &body)
{
    Bytes data;
    putFourcc(data, type);
    append(data, body);
    Bytes out;
    putFourcc(out, "LIST");
    put32(out, std::uint32_t(data.size()));
    append(out, data);
    return out;
}

AviBuilder &AviBuilder::frame(Bytes data, const std::string &fourcc)
{
    movi.emplace_back(fourcc, std::move(data));
    return *this;
}

// Entries are written R, G, B, 0, unlike the palette in build, which writes B, G, R, 0. The count
// is cut to one byte, so 256 colours would be written as 0.
AviBuilder &AviBuilder::paletteChange(int first, const std::vector<std::uint32_t> &colours)
{
    Bytes data{std::uint8_t(first), std::uint8_t(colours.size()), 0, 0};
    for (std::uint32_t c : colours) {
        data.push_back(std::uint8_t(c >> 16));
        data.push_back(std::uint8_t(c >> 8));
        data.push_back(std::uint8_t(c));
        data.push_back(0);
    }
    movi.emplace_back("00pc", std::move(data));
    return *this;
}

Bytes AviBuilder::build() const
{
    Bytes mainHeader;
    // Fourteen 32-bit fields make the usual 56 bytes. The frame count covers every movi entry,
    // palette changes and chunks of other streams included.
    const std::uint32_t mainFields[14] = {microsecondsPerFrame,
                                          0,
                                          0,
                                          0x10,
                                          std::uint32_t(movi.size()),
                                          0,
                                          1,
                                          0,
                                          std::uint32_t(width),
                                          std::uint32_t(height),
                                          0,
                                          0,
                                          0,
                                          0};
    for (std::uint32_t field : mainFields)
        put32(mainHeader, field);
    // Truncates, for example to 36 bytes, or zero-pads to the size the knob asks for.
    mainHeader.resize(mainHeaderSize, 0);

    Bytes streamHeader;
    putFourcc(streamHeader, streamType);
    putFourcc(streamHeader, "DIB ");
    // Together with the two four-character codes this makes 56 bytes; scale and rate sit in the
    // fourth and fifth fields.
    for (std::uint32_t field :
         {0u, 0u, 0u, scale, rate, 0u, std::uint32_t(movi.size()), 0u, 0u, 0u, 0u, 0u})
        put32(streamHeader, field);

    // A 40-byte header laid out as BITMAPINFOHEADER, whatever biSize claims.
    Bytes format;
    put32(format, formatHeaderSize);
    put32(format, std::uint32_t(width));
    put32(format, std::uint32_t(height));
    put16(format, 1);
    put16(format, bitCount);
    put32(format, compression);
    for (int i = 0; i < 3; ++i)
        put32(format, 0);
    put32(format, colorsUsed ? colorsUsed : std::uint32_t(palette.size()));
    put32(format, 0);
    // A biSize below 40, such as 12, leaves the 40 bytes as they are. A larger one pads with
    // zeros, so masks and palette start right after the claimed size.
    format.resize(std::max<std::size_t>(format.size(), formatHeaderSize), 0);
    for (std::uint32_t mask : masks)
        put32(format, mask);
    for (std::uint32_t c : palette) {
        format.push_back(std::uint8_t(c));
        format.push_back(std::uint8_t(c >> 8));
        format.push_back(std::uint8_t(c >> 16));
        format.push_back(0);
    }
    // Cuts formatBytesCut bytes from the end, and never shrinks the format below empty.
    format.resize(
        std::size_t(std::max<std::ptrdiff_t>(0, std::ptrdiff_t(format.size()) - formatBytesCut)));

    Bytes streamList = chunk("strh", streamHeader);
    if (writeStreamFormat)
        append(streamList, chunk("strf", format));

    Bytes headerBody;
    if (writeMainHeader)
        append(headerBody, chunk("avih", mainHeader));
    append(headerBody, list("strl", streamList));

    Bytes moviBody;
    for (const auto &[fourcc, data] : movi)
        append(moviBody, chunk(fourcc, data));

    Bytes content;
    putFourcc(content, formType);
    if (writeHeaderList)
        append(content, list("hdrl", headerBody));
    if (writeMovi)
        append(content, list("movi", moviBody));

    Bytes out;
    putFourcc(out, "RIFF");
    // The RIFF size covers the form type and both lists, but not the eight-byte RIFF header
    // itself.
    put32(out, std::uint32_t(content.size()));
    append(out, content);
    return out;
}

} // namespace orvana::test
