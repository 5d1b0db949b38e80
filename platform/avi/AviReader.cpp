/*
 * Parses a RIFF AVI clip held in memory and decodes its video frames into 32-bit opaque pixels,
 * one frame at a time. load() or loadFile() copies the bytes in, and parse() walks the RIFF
 * chunks, reads the header and format of the first video stream, and records every frame and
 * palette-change chunk of that stream. Every chunk is checked once at load, so decoding later only
 * draws. decodeFrame() replays chunks in order from the last decoded frame, and goes back to the
 * start when asked for an earlier one, because RLE frames only redraw what changed.
 * setDecodeArea() limits drawing to a rectangle and resets the replay.
 */
#include "AviReader.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace orvana {

namespace {

// Packs four characters in file byte order, so the result equals le32() of those bytes as stored:
// "RIFF" gives 'R' in the low byte and the last 'F' in the high byte.
constexpr std::uint32_t fourcc(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
           std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitfields = 3;
constexpr std::uint32_t Opaque = 0xFF000000u;

std::uint16_t le16(const std::uint8_t *p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t le32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

bool isDigit(std::uint32_t c)
{
    return c >= '0' && c <= '9';
}

// Done means the list was walked to its end, Truncated that a chunk ran past the end, Stopped that
// the visitor returned false.
enum class Walk { Done, Truncated, Stopped };

// Visits the chunks laid end to end in [begin, end) of `d`. A chunk whose size runs past the
// end is a truncated file; the pad byte after an odd-sized chunk may be missing at the very
// end, and fewer than eight stray bytes at the end of a list are ignored.
template <typename Visit>
Walk walkChunks(const std::vector<std::uint8_t> &d, std::size_t begin, std::size_t end,
                Visit &&visit)
{
    std::size_t pos = begin;
    // The subtraction cannot wrap because pos never passes end: the pad byte is only skipped while
    // pos < end.
    while (end - pos >= 8) {
        const std::uint32_t id = le32(&d[pos]);
        const std::uint32_t size = le32(&d[pos + 4]);
        const std::size_t data = pos + 8;
        // Compared as remaining bytes rather than data + size, so a size near 4 GiB cannot
        // overflow the sum.
        if (size > end - data)
            return Walk::Truncated;
        if (!visit(id, data, size))
            return Walk::Stopped;
        pos = data + size;
        // Example: a 3-byte chunk at data 100 ends at 103 and the next header starts at 104,
        // unless 103 is already the end.
        if ((size & 1) && pos < end)
            ++pos;
    }
    return Walk::Done;
}

// Rows of a DIB are padded to whole 32-bit words: 5 pixels at 4 bits are 20 bits, rounded up to 4
// bytes; 3 pixels at 24 bits are 72 bits, rounded up to 12 bytes.
std::uint64_t rowStride(int width, int bitCount)
{
    return (std::uint64_t(width) * std::uint64_t(bitCount) + 31) / 32 * 4;
}

// Walks a BI_RLE8 or BI_RLE4 frame. With Write it draws into `plane` (top-down rows of
// palette indices), otherwise it only checks that every pixel the frame draws lies inside the
// picture. Codes (two bytes each): a non-zero count draws a run of one index (RLE4: two
// alternating indices); 0,0 ends the line; 0,1 ends the picture; 0,2,dx,dy moves the pen
// right and down (in bitmap rows, which run upwards in a bottom-up picture); 0,n (n >= 3)
// copies n literal indices, padded to a 16-bit boundary. Pixels the frame does not draw keep
// their previous value, which is how these clips encode changes from frame to frame. A frame
// that ends without the end-of-picture code is accepted.
// With Write, only the pixels inside `area` (of the picture, rows top-down) are drawn.
template <bool Write>
bool runRle(const std::uint8_t *src, std::size_t n, int width, int height, bool bottomUp, bool rle4,
            std::uint8_t *plane, const AviReader::Area &area = {})
{
    std::size_t i = 0;
    int x = 0;
    int y = 0;
    auto pictureRow = [&](int line) { return bottomUp ? height - 1 - line : line; };
    auto row = [&](int line) { return plane + std::size_t(pictureRow(line)) * std::size_t(width); };
    // The columns [from, to) of a run of `count` pixels at the pen that lie inside the area;
    // empty when its row lies outside.
    auto clip = [&](int count, int &from, int &to) {
        const int line = pictureRow(y);
        if (line < area.y || line >= area.y + area.height) {
            from = to = 0;
            return;
        }
        from = std::max(x, area.x);
        // The max keeps `to` from falling below `from` when the run ends left of the area, so
        // loops over [from, to) do nothing.
        to = std::max(from, std::min(x + count, area.x + area.width));
    };
    while (n - i >= 2) {
        const int first = src[i];
        const int second = src[i + 1];
        i += 2;
        if (first > 0) {
            // Runs may not wrap onto the next line, and nothing may be drawn once the pen has
            // passed the last line.
            if (y >= height || first > width - x)
                return false;
            if constexpr (Write) {
                int from, to;
                clip(first, from, to);
                std::uint8_t *out = row(y);
                if (rle4) {
                    const std::uint8_t pair[2] = {std::uint8_t(second >> 4),
                                                  std::uint8_t(second & 15)};
                    for (int k = from; k < to; ++k)
                        out[k] = pair[(k - x) & 1];
                } else if (to > from) {
                    std::memset(out + from, second, std::size_t(to - from));
                }
            }
            x += first;
        } else if (second == 0) {
            x = 0;
            // Clamped to height so that later draws fail the y >= height checks instead of moving
            // the pen without bound.
            y = std::min(y + 1, height);
        } else if (second == 1) {
            break;
        } else if (second == 2) {
            // The delta code needs two more bytes; a frame that ends in the middle of one is
            // rejected.
            if (n - i < 2)
                return false;
            const int dx = src[i];
            const int dy = src[i + 1];
            i += 2;
            if (dx > width - x)
                return false;
            x += dx;
            y = std::min(y + dy, height);
        } else {
            const int count = second;
            // RLE4 literals pack two indices a byte, so 5 indices take 3 bytes.
            const std::size_t bytes = rle4 ? std::size_t(count + 1) / 2 : std::size_t(count);
            if (n - i < bytes || y >= height || count > width - x)
                return false;
            if constexpr (Write) {
                int from, to;
                clip(count, from, to);
                std::uint8_t *out = row(y);
                if (rle4) {
                    for (int k = from; k < to; ++k) {
                        // Each index is read from its place relative to the pen, so clipping on
                        // the left skips literal bytes without reading them.
                        const std::uint8_t b = src[i + std::size_t((k - x) / 2)];
                        out[k] = ((k - x) & 1) ? (b & 15) : (b >> 4);
                    }
                } else if (to > from) {
                    std::memcpy(out + from, src + i + std::size_t(from - x),
                                std::size_t(to - from));
                }
            }
            x += count;
            // Literal data is padded to an even byte count (3 bytes become 4); the min stops at
            // the end of the frame when the pad byte is missing there.
            i += std::min(bytes + (bytes & 1), n - i);
        }
    }
    return true;
}

// One colour channel of a BI_BITFIELDS or 5-5-5 pixel, scaled to 0..255. Narrow channels
// repeat their bits downwards (5 bits abcde give abcdeabc), so full scale stays white.
std::uint32_t channel(std::uint32_t value, std::uint32_t mask)
{
    // The mask has already passed isContiguousMask, so its set bits form one run starting at bit
    // shift.
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t v = (value & mask) >> shift;
    if (bits >= 8)
        return v >> (bits - 8);
    const std::uint32_t top = v << (8 - bits);
    std::uint32_t out = top;
    // Example with mask 0x001F and value 31: v is 31, top is 248, and 248 >> 5 adds 7, giving 255.
    // Value 16 gives 128 | 4, which is 132.
    for (int s = bits; s < 8; s += bits)
        out |= top >> s;
    return out;
}

bool isContiguousMask(std::uint32_t mask, int bitCount)
{
    // A mask with bits above the pixel's width would read bits the pixel does not have.
    if (mask == 0 || (bitCount < 32 && mask >> bitCount))
        return false;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    // After shifting out the trailing zeros a single run looks like 0b0111, and adding one clears
    // every bit it shares: 0x03E0 passes, 0x0505 does not.
    return (shifted & (shifted + 1)) == 0;
}

} // namespace

AviReader::AviReader() = default;

AviReader::AviReader(const Limits &limits) : m_limits(limits) {}

// Returns a fixed English phrase for each error; a value outside the enumeration gets the fallback
// text.
const char *AviReader::errorText(AviError error)
{
    switch (error) {
    case AviError::None:
        return "no error";
    case AviError::FileUnreadable:
        return "the file cannot be read";
    case AviError::FileTooLarge:
        return "the file is too large";
    case AviError::NotAvi:
        return "not a RIFF AVI file";
    case AviError::Truncated:
        return "the file is truncated";
    case AviError::MissingHeader:
        return "the AVI main header is missing";
    case AviError::NoVideoStream:
        return "the file has no video stream";
    case AviError::BadFormat:
        return "the video format is damaged";
    case AviError::UnsupportedFormat:
        return "the video compression is not supported";
    case AviError::BadDimensions:
        return "the video size is out of range";
    case AviError::NoFrames:
        return "the file has no video frames";
    case AviError::TooManyFrames:
        return "the file has too many frames";
    case AviError::BadFrame:
        return "a video frame is damaged";
    }
    return "unknown error";
}

void AviReader::clear()
{
    m_error = AviError::None;
    m_data = {};
    m_width = 0;
    m_height = 0;
    // Bottom-up is the DIB default for a positive height; parseStreamFormat sets the real value.
    m_bottomUp = true;
    m_bitCount = 0;
    m_compression = 0;
    m_masks = {};
    m_microsecondsPerFrame = 0;
    m_videoStream = -1;
    // Every palette entry starts as opaque black, so indices beyond the entries a clip supplies
    // still give an opaque colour.
    m_initialPalette.fill(Opaque);
    m_palette.fill(Opaque);
    m_chunks = {};
    m_frames = {};
    m_decodedFrame = -1;
    m_nextChunk = 0;
    m_area = {};
    m_indices = {};
    m_pixels = {};
}

bool AviReader::fail(AviError error)
{
    m_error = error;
    return false;
}

bool AviReader::load(std::span<const std::uint8_t> data)
{
    // Checked before the copy, so an oversized buffer is never duplicated.
    if (data.size() > m_limits.maxFileBytes) {
        clear();
        return fail(AviError::FileTooLarge);
    }
    return load(std::vector<std::uint8_t>(data.begin(), data.end()));
}

bool AviReader::load(std::vector<std::uint8_t> &&data)
{
    clear();
    if (data.size() > m_limits.maxFileBytes)
        return fail(AviError::FileTooLarge);
    m_data = std::move(data);
    if (parse())
        return true;
    // The error is kept aside because clear() resets it to None, and then set again for the
    // caller.
    const AviError error = m_error;
    clear();
    return fail(error);
}

bool AviReader::loadFile(const std::filesystem::path &path)
{
    clear();
    std::error_code ec;
    // Only a regular file is read; a pipe or device could block or never end.
    if (!std::filesystem::is_regular_file(path, ec))
        return fail(AviError::FileUnreadable);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return fail(AviError::FileUnreadable);
    if (size > m_limits.maxFileBytes)
        return fail(AviError::FileTooLarge);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(AviError::FileUnreadable);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
    // A short read, such as a file shrinking after its size was taken, counts as unreadable rather
    // than leaving zero bytes in the clip.
    if (std::size_t(in.gcount()) != bytes.size())
        return fail(AviError::FileUnreadable);
    return load(std::move(bytes));
}

bool AviReader::parse()
{
    const std::vector<std::uint8_t> &d = m_data;
    if (d.size() < 12 || le32(&d[0]) != fourcc("RIFF") || le32(&d[8]) != fourcc("AVI "))
        return fail(AviError::NotAvi);
    // The RIFF size counts from the form type, so it must hold at least those four bytes; bytes
    // after 8 + riffSize are ignored.
    const std::uint32_t riffSize = le32(&d[4]);
    if (riffSize < 4)
        return fail(AviError::NotAvi);
    if (riffSize > d.size() - 8)
        return fail(AviError::Truncated);

    // Later RIFF forms (OpenDML 'AVIX' extensions) are beyond what an animation needs.
    std::size_t hdrl = 0, hdrlEnd = 0, movi = 0, moviEnd = 0;
    // Only the first 'hdrl' and first 'movi' lists are taken; offsets point past the list type,
    // and 0 means not found because no list data can start at offset 0.
    auto findLists = [&](std::uint32_t id, std::size_t data, std::uint32_t size) {
        if (id != fourcc("LIST") || size < 4)
            return true;
        const std::uint32_t type = le32(&d[data]);
        if (type == fourcc("hdrl") && hdrl == 0) {
            hdrl = data + 4;
            hdrlEnd = data + size;
        } else if (type == fourcc("movi") && movi == 0) {
            movi = data + 4;
            moviEnd = data + size;
        }
        return true;
    };
    // Only a truncated chunk ends the search early; findLists never stops the walk.
    const Walk walk = walkChunks(d, 12, 8 + std::size_t(riffSize), findLists);
    if (walk == Walk::Truncated)
        return fail(AviError::Truncated);
    if (hdrl == 0)
        return fail(AviError::MissingHeader);
    if (!parseHeaderList(hdrl, hdrlEnd))
        return false;
    if (movi == 0)
        return fail(AviError::NoFrames);
    if (!parseMovi(movi, moviEnd, 0))
        return false;
    if (m_frames.empty())
        return fail(AviError::NoFrames);
    // Every chunk is checked here, so decodeFrame() can later only fail if the data changes; one
    // bad chunk rejects the whole clip.
    for (const MoviChunk &chunk : m_chunks) {
        if (!checkFrame(chunk)) {
            m_frames.clear();
            return fail(AviError::BadFrame);
        }
    }

    // Width and height are bounded by the limits, and the product is taken in size_t so it does
    // not overflow int.
    const std::size_t pixelCount = std::size_t(m_width) * std::size_t(m_height);
    m_pixels.assign(pixelCount, Opaque);
    // Only palettised clips need the index plane, which convertIndices() turns into pixels after
    // each decode.
    if (m_bitCount <= 8)
        m_indices.assign(pixelCount, 0);
    m_palette = m_initialPalette;
    // The whole picture is decoded until setDecodeArea() narrows it.
    m_area = {0, 0, m_width, m_height};
    return true;
}

bool AviReader::parseHeaderList(std::size_t begin, std::size_t end)
{
    const std::vector<std::uint8_t> &d = m_data;
    bool haveMainHeader = false;
    int streamIndex = 0;
    std::uint32_t streamScale = 0, streamRate = 0;
    const Walk walk =
        walkChunks(d, begin, end, [&](std::uint32_t id, std::size_t data, std::uint32_t size) {
            // Only the first 'avih' is read, and only its first field, the microseconds per frame.
            if (id == fourcc("avih") && !haveMainHeader) {
                // Up to dwHeight; the fields after it are reserved.
                if (size < 40)
                    return fail(AviError::MissingHeader);
                haveMainHeader = true;
                m_microsecondsPerFrame = le32(&d[data]);
                return true;
            }
            if (id != fourcc("LIST") || size < 4 || le32(&d[data]) != fourcc("strl"))
                return true;
            // Every stream list is counted, video or not, because chunk names in 'movi' use this
            // position.
            const int thisStream = streamIndex++;
            // The first video stream wins; later streams are only counted.
            if (m_videoStream >= 0)
                return true;
            std::size_t header = 0, headerSize = 0, format = 0, formatSize = 0;
            auto findParts = [&](std::uint32_t partId, std::size_t partData,
                                 std::uint32_t partSize) {
                if (partId == fourcc("strh") && header == 0) {
                    header = partData;
                    headerSize = partSize;
                } else if (partId == fourcc("strf") && format == 0) {
                    format = partData;
                    formatSize = partSize;
                }
                return true;
            };
            const Walk inner = walkChunks(d, data + 4, data + size, findParts);
            if (inner == Walk::Truncated)
                return fail(AviError::Truncated);
            // A stream without a readable header or of a type other than 'vids' is skipped, not an
            // error.
            if (header == 0 || headerSize < 4 || le32(&d[header]) != fourcc("vids"))
                return true;
            if (format == 0)
                return fail(AviError::BadFormat);
            // Chunk names carry the stream number in two decimal digits.
            if (thisStream > 99)
                return fail(AviError::NoVideoStream);
            // Scale and rate sit at offsets 20 and 24 of the stream header and are only used when
            // the main header gives no frame time.
            if (headerSize >= 28) {
                streamScale = le32(&d[header + 20]);
                streamRate = le32(&d[header + 24]);
            }
            if (!parseStreamFormat(format, formatSize))
                return false;
            m_videoStream = thisStream;
            return true;
        });
    if (walk == Walk::Truncated)
        return fail(AviError::Truncated);
    if (walk == Walk::Stopped)
        return false;
    if (!haveMainHeader)
        return fail(AviError::MissingHeader);
    if (m_videoStream < 0)
        return fail(AviError::NoVideoStream);
    if (m_microsecondsPerFrame == 0 && streamRate != 0) {
        // Example: scale 1 and rate 15 give 66666 microseconds; the result is capped to fit the
        // 32-bit field.
        const std::uint64_t us = std::uint64_t(streamScale) * 1000000u / streamRate;
        m_microsecondsPerFrame = std::uint32_t(std::min<std::uint64_t>(us, UINT32_MAX));
    }
    return true;
}

bool AviReader::parseStreamFormat(std::size_t begin, std::size_t size)
{
    const std::uint8_t *f = m_data.data() + begin;
    if (size < 40)
        return fail(AviError::BadFormat);
    // The format's own size field must cover the 40 fixed bytes and fit inside the chunk, since
    // the palette is read right after it.
    const std::uint32_t headerSize = le32(f);
    if (headerSize < 40 || headerSize > size)
        return fail(AviError::BadFormat);
    const std::int32_t width = std::int32_t(le32(f + 4));
    const std::int32_t height = std::int32_t(le32(f + 8));
    const int bitCount = le16(f + 14);
    std::uint32_t compression = le32(f + 16);
    const std::uint32_t colorsUsed = le32(f + 32);

    // INT32_MIN is refused because std::abs cannot negate it; a negative height otherwise means a
    // top-down picture.
    if (width <= 0 || height == 0 || height == INT32_MIN || width > m_limits.maxWidth ||
        std::abs(height) > m_limits.maxHeight)
        return fail(AviError::BadDimensions);

    // A 'DIB ' code is treated as uncompressed.
    if (compression == fourcc("DIB "))
        compression = BiRgb;
    bool supported = false;
    switch (compression) {
    case BiRgb:
        supported = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                    bitCount == 24 || bitCount == 32;
        break;
    case BiRle8:
        supported = bitCount == 8;
        break;
    case BiRle4:
        supported = bitCount == 4;
        break;
    case BiBitfields:
        supported = bitCount == 16 || bitCount == 32;
        break;
    default:
        break;
    }
    if (!supported)
        return fail(AviError::UnsupportedFormat);

    if (compression == BiBitfields) {
        // The three masks follow a 40-byte header, or sit at the same place inside a larger one.
        if (size < 52)
            return fail(AviError::BadFormat);
        for (int c = 0; c < 3; ++c) {
            m_masks[std::size_t(c)] = le32(f + 40 + 4 * c);
            if (!isContiguousMask(m_masks[std::size_t(c)], bitCount))
                return fail(AviError::BadFormat);
        }
    } else if (bitCount == 16) {
        // Uncompressed 16-bit pixels use five bits for each of red, green and blue.
        m_masks = {0x7C00, 0x03E0, 0x001F};
    }

    m_initialPalette.fill(Opaque);
    if (bitCount <= 8) {
        const std::size_t entries =
            std::min<std::size_t>(colorsUsed != 0 ? colorsUsed : 1u << bitCount, 256);
        if (entries * 4 > size - headerSize)
            return fail(AviError::BadFormat);
        const std::uint8_t *quad = f + headerSize;
        for (std::size_t i = 0; i < entries; ++i, quad += 4)
            m_initialPalette[i] =
                Opaque | std::uint32_t(quad[2]) << 16 | std::uint32_t(quad[1]) << 8 | quad[0];
    }

    // Members are written only after every check passes, so a failure leaves the cleared values.
    m_width = width;
    m_height = std::abs(height);
    m_bottomUp = height > 0;
    m_bitCount = bitCount;
    m_compression = compression;
    return true;
}

bool AviReader::parseMovi(std::size_t begin, std::size_t end, int depth)
{
    const std::vector<std::uint8_t> &d = m_data;
    const bool palettised = m_bitCount <= 8;
    const Walk walk =
        walkChunks(d, begin, end, [&](std::uint32_t id, std::size_t data, std::uint32_t size) {
            if (id == fourcc("LIST")) {
                // 'rec ' groups; nothing nests deeper in a clip.
                if (depth == 0 && size >= 4)
                    return parseMovi(data + 4, data + size, depth + 1);
                return true;
            }
            const std::uint32_t c0 = id & 0xFF, c1 = id >> 8 & 0xFF;
            // The first two characters of the chunk name are the stream number in decimal; chunks
            // of other streams and oddly named chunks are ignored.
            if (!isDigit(c0) || !isDigit(c1) || int((c0 - '0') * 10 + (c1 - '0')) != m_videoStream)
                return true;
            const std::uint32_t type = id >> 16;
            ChunkKind kind;
            // Only the last two characters are compared, the high 16 bits of the code, so "00db"
            // and "00dc" stand for any stream number.
            if (type == (fourcc("00db") >> 16) || type == (fourcc("00dc") >> 16))
                kind = ChunkKind::Frame;
            else if (type == (fourcc("00pc") >> 16) && palettised)
                kind = ChunkKind::PaletteChange;
            else
                return true;
            if (kind == ChunkKind::Frame && m_frames.size() >= std::size_t(m_limits.maxFrames))
                return fail(AviError::TooManyFrames);
            // Palette changes count against a second cap of twice the frame limit, so a clip
            // cannot pile up unbounded chunks between frames.
            if (m_chunks.size() >= 2 * std::size_t(m_limits.maxFrames))
                return fail(AviError::TooManyFrames);
            // m_frames holds the position in m_chunks of each frame, so decodeFrame() knows how
            // many chunks to apply to reach it.
            if (kind == ChunkKind::Frame)
                m_frames.push_back(m_chunks.size());
            m_chunks.push_back({data, size, kind});
            return true;
        });
    if (walk == Walk::Truncated)
        return fail(AviError::Truncated);
    return walk == Walk::Done;
}

bool AviReader::checkFrame(const MoviChunk &chunk) const
{
    const std::uint8_t *src = m_data.data() + chunk.offset;
    if (chunk.kind == ChunkKind::PaletteChange) {
        // AVIPALCHANGE: first entry, entry count (0 means 256), flags, then the entries.
        if (chunk.size < 4)
            return false;
        const std::size_t first = src[0];
        // Example: first 250 with count 10 needs entries up to 260 and is rejected; a count of 0
        // needs 4 + 1024 bytes.
        const std::size_t count = src[1] == 0 ? 256 : src[1];
        return first + count <= 256 && chunk.size >= 4 + 4 * count;
    }
    if (chunk.size == 0)
        return true; // a dropped frame: the previous picture stays
    // RLE frames are walked without drawing, which proves every later draw stays inside the
    // picture.
    if (m_compression == BiRle8 || m_compression == BiRle4)
        return runRle<false>(src, chunk.size, m_width, m_height, m_bottomUp,
                             m_compression == BiRle4, nullptr);
    // Uncompressed frames must hold every padded row; extra bytes are ignored.
    return chunk.size >= rowStride(m_width, m_bitCount) * std::uint64_t(m_height);
}

bool AviReader::applyChunk(const MoviChunk &chunk)
{
    // Checked again here so that a chunk is never drawn unchecked, whichever path reaches this
    // method.
    if (!checkFrame(chunk))
        return false;
    const std::uint8_t *src = m_data.data() + chunk.offset;
    if (chunk.kind == ChunkKind::PaletteChange) {
        const std::size_t first = src[0];
        const std::size_t count = src[1] == 0 ? 256 : src[1];
        const std::uint8_t *entry = src + 4;
        for (std::size_t i = 0; i < count; ++i, entry += 4)
            m_palette[first + i] =
                Opaque | std::uint32_t(entry[0]) << 16 | std::uint32_t(entry[1]) << 8 | entry[2];
        return true;
    }
    if (chunk.size == 0)
        return true;
    if (m_compression == BiRle8 || m_compression == BiRle4)
        return runRle<true>(src, chunk.size, m_width, m_height, m_bottomUp, m_compression == BiRle4,
                            m_indices.data(), m_area);

    const std::size_t stride = std::size_t(rowStride(m_width, m_bitCount));
    const std::size_t width = std::size_t(m_width);
    // Only the columns and rows of the decode area.
    const std::size_t first = std::size_t(m_area.x);
    const std::size_t last = std::size_t(m_area.x + m_area.width);
    // y counts stored rows; in a bottom-up clip the first stored row is the last picture row.
    for (int y = 0; y < m_height; ++y) {
        const int pictureRow = m_bottomUp ? m_height - 1 - y : y;
        if (pictureRow < m_area.y || pictureRow >= m_area.y + m_area.height)
            continue;
        const std::uint8_t *row = src + std::size_t(y) * stride;
        const std::size_t line = std::size_t(pictureRow);
        // For 8 bits or fewer the index plane exists because parse() allocated it; deeper pixels
        // go straight to m_pixels.
        std::uint8_t *indices = m_indices.empty() ? nullptr : m_indices.data() + line * width;
        std::uint32_t *out = m_pixels.data() + line * width;
        switch (m_bitCount) {
        case 1:
            for (std::size_t x = first; x < last; ++x)
                indices[x] = row[x >> 3] >> (7 - (x & 7)) & 1;
            break;
        case 4:
            for (std::size_t x = first; x < last; ++x)
                indices[x] = (x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4);
            break;
        case 8:
            std::memcpy(indices + first, row + first, last - first);
            break;
        case 16:
            for (std::size_t x = first; x < last; ++x) {
                const std::uint32_t v = le16(row + 2 * x);
                out[x] = Opaque | channel(v, m_masks[0]) << 16 | channel(v, m_masks[1]) << 8 |
                         channel(v, m_masks[2]);
            }
            break;
        case 24:
            for (std::size_t x = first; x < last; ++x) {
                const std::uint8_t *p = row + 3 * x;
                out[x] = Opaque | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
            }
            break;
        case 32:
            for (std::size_t x = first; x < last; ++x) {
                const std::uint8_t *p = row + 4 * x;
                if (m_compression == BiBitfields) {
                    const std::uint32_t v = le32(p);
                    out[x] = Opaque | channel(v, m_masks[0]) << 16 | channel(v, m_masks[1]) << 8 |
                             channel(v, m_masks[2]);
                } else {
                    // The fourth byte is unused in a BI_RGB DIB, whatever it holds.
                    out[x] = Opaque | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
                }
            }
            break;
        default:
            return false;
        }
    }
    return true;
}

// Puts the picture back to its state before the first chunk, so chunks can be replayed from the
// start.
void AviReader::resetPicture()
{
    m_palette = m_initialPalette;
    std::fill(m_indices.begin(), m_indices.end(), std::uint8_t(0));
    std::fill(m_pixels.begin(), m_pixels.end(), Opaque);
    m_decodedFrame = -1;
    m_nextChunk = 0;
}

// Only the decode area is converted, using the palette as it stands after the last chunk applied.
void AviReader::convertIndices()
{
    for (int y = m_area.y; y < m_area.y + m_area.height; ++y) {
        const std::size_t begin = std::size_t(y) * std::size_t(m_width) + std::size_t(m_area.x);
        const std::size_t end = begin + std::size_t(m_area.width);
        for (std::size_t i = begin; i < end; ++i)
            m_pixels[i] = m_palette[m_indices[i]];
    }
}

void AviReader::setDecodeArea(const Area &area)
{
    // Example on a 16 by 8 clip: area {-5, 0, 20, 10} becomes {0, 0, 15, 8}; a negative width or
    // height becomes empty.
    const int x0 = std::clamp(area.x, 0, m_width);
    const int y0 = std::clamp(area.y, 0, m_height);
    // In 64 bits: a width near INT_MAX must not wrap around.
    const int x1 =
        int(std::clamp<std::int64_t>(std::int64_t(area.x) + std::max(area.width, 0), x0, m_width));
    const int y1 = int(
        std::clamp<std::int64_t>(std::int64_t(area.y) + std::max(area.height, 0), y0, m_height));
    const Area clipped{x0, y0, x1 - x0, y1 - y0};
    // An unchanged area keeps the decoded picture; any change resets it, because pixels outside
    // the old area were never drawn.
    if (clipped == m_area)
        return;
    m_area = clipped;
    resetPicture();
}

bool AviReader::decodeFrame(int index)
{
    if (index < 0 || index >= frameCount())
        return false;
    // Asking again for the frame on show does no work and does not convert again.
    if (index == m_decodedFrame)
        return true;
    // Frames build on the ones before them, so going back means replaying from the first chunk:
    // asking for frame 1 after frame 3 applies chunks 0 up to m_frames[1].
    if (index < m_decodedFrame)
        resetPicture();
    while (m_decodedFrame < index) {
        const std::size_t target = m_frames[std::size_t(m_decodedFrame + 1)];
        // Palette changes stored before a frame are applied along with it, since they sit earlier
        // in m_chunks.
        while (m_nextChunk <= target) {
            if (!applyChunk(m_chunks[m_nextChunk++])) {
                // Cannot happen for a clip that loaded; start over rather than show garbage.
                resetPicture();
                return false;
            }
        }
        // Only counted once the frame's own chunk is applied, so m_decodedFrame always names a
        // complete frame.
        ++m_decodedFrame;
    }
    if (!m_indices.empty())
        convertIndices();
    return true;
}

} // namespace orvana
