#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace orvana {

/// Why an AVI clip was refused. `None` means the last load succeeded.
enum class AviError {
    None,
    FileUnreadable,    ///< the file could not be opened or read
    FileTooLarge,      ///< larger than Limits::maxFileBytes
    NotAvi,            ///< no RIFF 'AVI ' header
    Truncated,         ///< a chunk claims more bytes than its container holds
    MissingHeader,     ///< no 'hdrl' list or no usable 'avih' chunk
    NoVideoStream,     ///< no 'vids' stream with a 'strf' format
    BadFormat,         ///< the video format block is too short or inconsistent
    UnsupportedFormat, ///< a compression or bit depth this reader does not play
    BadDimensions,     ///< zero, negative or over-limit width or height
    NoFrames,          ///< no 'movi' list or no frame of the video stream in it
    TooManyFrames,     ///< more frames than Limits::maxFrames
    BadFrame,          ///< a frame or palette-change chunk does not decode
};

/// Reads a silent AVI clip of the kind the Windows Animation control plays and decodes its
/// frames to 32-bit pixels.
///
/// Played formats: uncompressed DIB frames (BI_RGB at 1, 4, 8, 16 (5-5-5), 24 and 32 bits,
/// BI_BITFIELDS at 16 and 32 bits) and run-length encoded palettised frames (BI_RLE8,
/// BI_RLE4), bottom-up (positive height) or top-down (negative height). Only the first video
/// stream is read; audio and other streams are skipped. Palette-change chunks ('##pc') are
/// honoured. An empty frame chunk repeats the previous frame. 'idx1' is not needed.
///
/// The reader owns a copy of the file's bytes. load() checks the whole structure and every
/// frame up front (linear in the file size, without decoding pixels), so a clip that loads
/// always decodes: decodeFrame() fails only for an index out of range. Frames are decoded
/// lazily into one frame buffer; run-length frames draw over the previous frame, so stepping
/// forward is cheap and going backwards replays from the first frame. Memory is the file plus
/// one frame (plus one byte per pixel for palettised clips), whatever the frame count.
///
/// Failure: load() returns false, error() says why, and the reader is empty (no frames).
/// Pure standard C++ with no Qt, so the fuzzer builds it on its own.
class AviReader
{
public:
    /// Upper bounds that keep a hostile file from making the reader allocate or spin without
    /// bound. The defaults are the program's own, and the fuzzer runs with them: several
    /// times the size of any control that shows a clip (the main window's is 89 x 49
    /// pixels), half a minute of frames at fifteen a second, and room for such a clip stored
    /// uncompressed.
    struct Limits
    {
        int maxWidth = 256;
        int maxHeight = 256;
        int maxFrames = 512;
        std::size_t maxFileBytes = std::size_t(32) << 20;
    };

    /// A rectangle of the picture, in pixels from its top-left corner.
    struct Area
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool contains(int px, int py) const
        {
            return px >= x && px < x + width && py >= y && py < y + height;
        }
        bool operator==(const Area &) const = default;
    };

    AviReader();
    explicit AviReader(const Limits &limits);

    /// Parses a clip held in memory; the bytes are copied. Returns false and leaves the reader
    /// empty when the clip is refused.
    bool load(std::span<const std::uint8_t> data);
    /// Same as load() but takes ownership of the bytes without copying.
    bool load(std::vector<std::uint8_t> &&data);
    /// Reads the file at `path` (refusing files over Limits::maxFileBytes) and parses it.
    bool loadFile(const std::filesystem::path &path);
    /// Forgets the clip.
    void clear();

    bool isValid() const { return !m_frames.empty(); }
    AviError error() const { return m_error; }
    static const char *errorText(AviError error);
    const Limits &limits() const { return m_limits; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int frameCount() const { return int(m_frames.size()); }
    /// The clip's frame period: the main header's value, or the stream's rate when that is
    /// zero. Zero when the clip states neither.
    std::uint32_t microsecondsPerFrame() const { return m_microsecondsPerFrame; }
    int bitCount() const { return m_bitCount; }
    /// BITMAPINFOHEADER biCompression: 0 BI_RGB, 1 BI_RLE8, 2 BI_RLE4, 3 BI_BITFIELDS.
    std::uint32_t compression() const { return m_compression; }

    /// Confines decoding to @p area of the picture (clipped to it): only the pixels there are
    /// drawn from then on, those outside keep whatever they held, so a clip larger than the
    /// control that shows it costs no more than the part on show. A new area starts the
    /// picture over: the next decodeFrame() replays from the first frame. load() sets the
    /// whole picture.
    void setDecodeArea(const Area &area);
    Area decodeArea() const { return m_area; }

    /// Makes frame `index` the current picture. Returns false only for an index out of range
    /// or an empty reader, in which case the current picture is unchanged.
    bool decodeFrame(int index);
    /// The frame pixels() holds, or -1 before the first decodeFrame().
    int decodedFrame() const { return m_decodedFrame; }
    /// The current picture: width() * height() pixels 0xFFRRGGBB, rows top to bottom, of which
    /// those inside decodeArea() are the frame's. The storage stays at the same address from
    /// load() until clear() or the next load().
    std::span<const std::uint32_t> pixels() const { return m_pixels; }
    std::uint32_t pixel(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }

private:
    enum class ChunkKind : std::uint8_t { Frame, PaletteChange };
    struct MoviChunk
    {
        std::size_t offset;
        std::uint32_t size;
        ChunkKind kind;
    };

    bool fail(AviError error);
    bool parse();
    bool parseHeaderList(std::size_t begin, std::size_t end);
    bool parseStreamFormat(std::size_t begin, std::size_t size);
    bool parseMovi(std::size_t begin, std::size_t end, int depth);
    bool checkFrame(const MoviChunk &chunk) const;
    bool applyChunk(const MoviChunk &chunk);
    void resetPicture();
    void convertIndices();

    Limits m_limits;
    AviError m_error = AviError::None;
    std::vector<std::uint8_t> m_data;

    int m_width = 0;
    int m_height = 0;
    bool m_bottomUp = true;
    int m_bitCount = 0;
    std::uint32_t m_compression = 0;
    std::array<std::uint32_t, 3> m_masks{};
    std::uint32_t m_microsecondsPerFrame = 0;
    int m_videoStream = -1;
    std::array<std::uint32_t, 256> m_initialPalette{};
    std::array<std::uint32_t, 256> m_palette{};

    std::vector<MoviChunk> m_chunks;
    std::vector<std::size_t> m_frames; // index into m_chunks of each frame
    int m_decodedFrame = -1;
    std::size_t m_nextChunk = 0;
    Area m_area;
    std::vector<std::uint8_t> m_indices; // palettised clips: the picture as palette indices
    std::vector<std::uint32_t> m_pixels;
};

} // namespace orvana
