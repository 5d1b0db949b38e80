/*
 * Tests AviReader on fixture clips and on files built with AviBuilder. Known-good clips are
 * checked by size, sample pixels and a hash over every decoded frame, while built clips exercise
 * each uncompressed format and each reason for refusal. The fixtures are then truncated, truncated
 * with a matching RIFF size and randomly corrupted, and any clip that still loads must decode
 * every frame. Further tests cover the limits, partial decoding through setDecodeArea, and the
 * state left after failed loads and out-of-range decodes, with random access checked against
 * frames decoded in order.
 */
#include "AviBuilder.h"
#include "AviReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <random>

using namespace orvana;
using orvana::test::AviBuilder;
using orvana::test::Bytes;

// Registers these types with Qt's meta-type system so that QTest data columns can carry them.
Q_DECLARE_METATYPE(orvana::AviError)
Q_DECLARE_METATYPE(orvana::test::Bytes)
Q_DECLARE_METATYPE(std::vector<std::uint32_t>)

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(AVI_FIXTURES "/") + QLatin1String(name);
}

// qFatal ends the whole test run, since no row can pass without its fixture.
Bytes readFixture(const char *name)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// The eight clips that the area, truncation and corruption tests all run over.
const char *const AllFixtures[] = {
    "testsrc_bgr24.avi", "testsrc_bgra.avi",  "testsrc_pal8.avi",  "testsrc_rgb555.avi",
    "testsrc_rle8.avi",  "handmade_rle8.avi", "handmade_rle4.avi", "handmade_audio_rec.avi",
};

// FNV-1a over the R, G, B bytes of every frame in order: the same sum the fixture script
// takes over ffmpeg's own decoding of each clip to rgb24.
std::uint64_t clipHash(AviReader &reader)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int f = 0; f < reader.frameCount(); ++f) {
        // A frame that fails to decode makes the hash 0, which matches none of the expected
        // values.
        if (!reader.decodeFrame(f))
            return 0;
        for (std::uint32_t p : reader.pixels()) {
            // The shifts 16, 8 and 0 pick R, G and B out of 0xAARRGGBB; alpha stays out of the
            // hash.
            for (int shift : {16, 8, 0}) {
                hash ^= (p >> shift) & 0xFF;
                hash *= 0x100000001b3ull;
            }
        }
    }
    return hash;
}

std::vector<std::vector<std::uint32_t>> allFrames(AviReader &reader)
{
    std::vector<std::vector<std::uint32_t>> frames;
    for (int f = 0; f < reader.frameCount(); ++f) {
        // Any failure gives an empty result, so a comparison with the expected frames fails rather
        // than comparing a partial list.
        if (!reader.decodeFrame(f))
            return {};
        frames.emplace_back(reader.pixels().begin(), reader.pixels().end());
    }
    return frames;
}

// A loaded clip must decode every frame, forwards and backwards.
bool decodesEverywhere(AviReader &reader)
{
    for (int f = 0; f < reader.frameCount(); ++f) {
        if (!reader.decodeFrame(f))
            return false;
    }
    // Goes backwards in steps of three from the last frame (4 then 1 for five frames), so each
    // call asks for an earlier frame than the one last decoded.
    for (int f = reader.frameCount() - 1; f >= 0; f -= 3) {
        if (!reader.decodeFrame(f))
            return false;
    }
    return true;
}

// Pictures written as letters, one string per row from the top.
const std::map<char, std::uint32_t> Letters = {
    {'K', 0xFF000000}, {'R', 0xFFFF0000}, {'G', 0xFF00FF00}, {'B', 0xFF0000FF},
    {'W', 0xFFFFFFFF}, {'Y', 0xFFFFFF00}, {'M', 0xFFFF00FF}, {'N', 0xFF000080},
};

std::vector<std::uint32_t> picture(const QStringList &rows)
{
    std::vector<std::uint32_t> out;
    for (const QString &row : rows) {
        for (QChar c : row)
            out.push_back(Letters.at(c.toLatin1()));
    }
    return out;
}

// Joins rows with '/', and writes colours that are not in the table as '?'; width must be
// positive.
QString letters(std::span<const std::uint32_t> pixels, int width)
{
    QString out;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i && i % std::size_t(width) == 0)
            out += QLatin1Char('/');
        QChar c = QLatin1Char('?');
        for (const auto &[letter, colour] : Letters) {
            if (colour == pixels[i])
                c = QLatin1Char(letter);
        }
        out += c;
    }
    return out;
}

// A frame of a 24-bit picture built from rows of 0xRRGGBB pixels, bottom-up, rows padded.
Bytes rgb24Frame(const std::vector<std::vector<std::uint32_t>> &topDownRows)
{
    Bytes out;
    // AVI rows are stored bottom-up, so the last row given is written first, and each pixel goes
    // out as B, G, R.
    for (auto row = topDownRows.rbegin(); row != topDownRows.rend(); ++row) {
        for (std::uint32_t p : *row) {
            out.push_back(std::uint8_t(p));
            out.push_back(std::uint8_t(p >> 8));
            out.push_back(std::uint8_t(p >> 16));
        }
        // Pads to a four-byte row stride. Each row starts aligned, so the total size tells how
        // much padding the row needs: two pixels take 6 bytes and get 2 zero bytes.
        while (out.size() % 4)
            out.push_back(0);
    }
    return out;
}

// A 4 x 2 RLE8 clip holding the one given frame, with palette entry 0 black and entry 1 red.
AviBuilder rle8Clip(Bytes frame)
{
    AviBuilder b;
    b.width = 4;
    b.height = 2;
    b.bitCount = 8;
    b.compression = 1;
    b.palette = {0x000000, 0xFF0000};
    b.frame(std::move(frame));
    return b;
}

} // namespace

class TestAviReader : public QObject
{
    Q_OBJECT

private slots:
    void testsrcClips_data();
    void testsrcClips();
    void palettisedClipsAgree();
    void handmadeRle8();
    void handmadeRle8RandomAccess();
    void handmadeRle4();
    void audioStreamAndRecLists();
    void uncompressedFormats_data();
    void uncompressedFormats();
    void emptyChunkRepeatsAndPaletteChangeRecolours();
    void refused_data();
    void refused();
    void limits();
    void decodeArea_data();
    void decodeArea();
    void everyTruncationRefused();
    void truncationWithMatchingRiffSize();
    void corruptedBytesNeverBreakDecoding();
    void loadFile();
    void decodeFrameOutOfRange();
};

void TestAviReader::testsrcClips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<int>("compression");
    QTest::addColumn<quint64>("ffmpegHash");
    QTest::addColumn<quint32>("yellowBar");

    // Hashes and the bar colour are from ffmpeg's decoding of the same files.
    QTest::newRow("24-bit top-down")
        << "testsrc_bgr24.avi" << 24 << 0 << quint64(0xe2f60295e32c128d) << 0xFFFFFF00u;
    QTest::newRow("32-bit top-down")
        << "testsrc_bgra.avi" << 32 << 0 << quint64(0xe2f60295e32c128d) << 0xFFFFFF00u;
    QTest::newRow("16-bit 5-5-5") << "testsrc_rgb555.avi" << 16 << 0 << quint64(0x8935e6f91f75cb81)
                                  << 0xFFFFFF00u;
    QTest::newRow("8-bit palette")
        << "testsrc_pal8.avi" << 8 << 0 << quint64(0x7e6942a1d325fb8f) << 0xFFFCFC00u;
    QTest::newRow("RLE8 deltas") << "testsrc_rle8.avi" << 8 << 1 << quint64(0x7e6942a1d325fb8f)
                                 << 0xFFFCFC00u;
}

void TestAviReader::testsrcClips()
{
    QFETCH(QString, name);
    QFETCH(int, bitCount);
    QFETCH(int, compression);
    QFETCH(quint64, ffmpegHash);
    QFETCH(quint32, yellowBar);

    AviReader reader;
    QVERIFY(reader.loadFile(fixture(name.toLatin1().constData()).toStdString()));
    QCOMPARE(reader.error(), AviError::None);
    QCOMPARE(reader.width(), 32);
    QCOMPARE(reader.height(), 24);
    QCOMPARE(reader.frameCount(), 6);
    QCOMPARE(reader.microsecondsPerFrame(), 100000u);
    QCOMPARE(reader.bitCount(), bitCount);
    QCOMPARE(reader.compression(), quint32(compression));
    // load decodes nothing, so decodedFrame stays -1 until decodeFrame succeeds.
    QCOMPARE(reader.decodedFrame(), -1);

    QVERIFY(reader.decodeFrame(0));
    QCOMPARE(reader.decodedFrame(), 0);
    QCOMPARE(reader.pixel(0, 0), 0xFF000000u);  // black corner
    QCOMPARE(reader.pixel(0, 23), 0xFF000000u); // rows are not upside down
    // The middle of the picture lies in the yellow bar; the two 8-bit rows expect 0xFFFCFC00 there
    // rather than pure yellow.
    QCOMPARE(reader.pixel(16, 12), yellowBar);
    // clipHash walks every frame from 0, so this also checks that all six frames decode.
    QCOMPARE(clipHash(reader), ffmpegHash);
}

void TestAviReader::palettisedClipsAgree()
{
    // Both come from the same palettised pictures: one stored whole, one as RLE8 deltas.
    AviReader raw, rle;
    QVERIFY(raw.loadFile(fixture("testsrc_pal8.avi").toStdString()));
    QVERIFY(rle.loadFile(fixture("testsrc_rle8.avi").toStdString()));
    const auto rawFrames = allFrames(raw);
    QCOMPARE(rawFrames.size(), std::size_t(6));
    QVERIFY(allFrames(rle) == rawFrames);
    QVERIFY(rawFrames[0] != rawFrames[5]); // the pattern moves

    AviReader bgr, bgra;
    QVERIFY(bgr.loadFile(fixture("testsrc_bgr24.avi").toStdString()));
    QVERIFY(bgra.loadFile(fixture("testsrc_bgra.avi").toStdString()));
    QVERIFY(allFrames(bgr) == allFrames(bgra));
}

void TestAviReader::handmadeRle8()
{
    AviReader reader;
    QVERIFY(reader.loadFile(fixture("handmade_rle8.avi").toStdString()));
    QCOMPARE(reader.width(), 8);
    QCOMPARE(reader.height(), 6);
    QCOMPARE(reader.frameCount(), 5);
    QCOMPARE(reader.microsecondsPerFrame(), 100000u);
    QCOMPARE(reader.compression(), 1u);

    const QStringList expected[] = {
        // runs, odd absolute run with pad, even absolute run, early end of line, delta, end
        {"BBBBBBBB", "KKKKKYYY", "WWKKKKKK", "RGBWKKKK", "GGGBWYMM", "RRRRRRRR"},
        // deltas over frame 0, an end of line skipping a row
        {"BBBBGBBB", "KKKKKYYY", "MMMKKKKK", "RGBWKKKK", "GGRRWYMM", "RRRRRRRR"},
        // empty chunk: the same picture
        {"BBBBGBBB", "KKKKKYYY", "MMMKKKKK", "RGBWKKKK", "GGRRWYMM", "RRRRRRRR"},
        // palette change: entry 1 (red) becomes navy, also where nothing is drawn
        {"BBBBGBBB", "KKKKKYYY", "MMMKKKKK", "NGBWKKKK", "GGNNWYMM", "NNNNNNNN"},
        // delta to the last pixel, no end-of-bitmap code
        {"BBBBGBBW", "KKKKKYYY", "MMMKKKKK", "NGBWKKKK", "GGNNWYMM", "NNNNNNNN"},
    };
    for (int f = 0; f < 5; ++f) {
        QVERIFY(reader.decodeFrame(f));
        // letters joins rows with '/', the same separator used to join the expected strings.
        QCOMPARE(letters(reader.pixels(), 8), expected[f].join(QLatin1Char('/')));
    }
}

void TestAviReader::handmadeRle8RandomAccess()
{
    AviReader reader;
    QVERIFY(reader.loadFile(fixture("handmade_rle8.avi").toStdString()));
    const auto inOrder = allFrames(reader);
    QCOMPARE(inOrder.size(), std::size_t(5));

    // Going backwards replays from the start, so deltas land on the right picture.
    for (int f : {4, 1, 3, 0, 4, 2, 2}) {
        QVERIFY(reader.decodeFrame(f));
        QCOMPARE(reader.decodedFrame(), f);
        QVERIFY(std::equal(reader.pixels().begin(), reader.pixels().end(),
                           inOrder[std::size_t(f)].begin()));
    }
    AviReader fresh;
    QVERIFY(fresh.loadFile(fixture("handmade_rle8.avi").toStdString()));
    // A fresh reader that decodes frame 3 first must reach the same picture as decoding in order.
    QVERIFY(fresh.decodeFrame(3));
    QVERIFY(std::equal(fresh.pixels().begin(), fresh.pixels().end(), inOrder[3].begin()));
}

void TestAviReader::handmadeRle4()
{
    AviReader reader;
    QVERIFY(reader.loadFile(fixture("handmade_rle4.avi").toStdString()));
    QCOMPARE(reader.width(), 6);
    QCOMPARE(reader.height(), 2);
    QCOMPARE(reader.frameCount(), 2);
    QCOMPARE(reader.microsecondsPerFrame(), 200000u);
    // Palette index i is expected as red 17i, green 255 - 17i and blue 3i, so colour(15) is
    // 0xFFFF002D.
    auto colour = [](int i) {
        return 0xFF000000u | std::uint32_t(17 * i) << 16 | std::uint32_t(255 - 17 * i) << 8 |
               std::uint32_t(3 * i);
    };
    auto expect = [&](std::vector<int> indices) {
        std::vector<std::uint32_t> out;
        for (int i : indices)
            out.push_back(colour(i));
        return out;
    };
    QVERIFY(reader.decodeFrame(0));
    QVERIFY(std::ranges::equal(reader.pixels(), expect({3, 4, 5, 6, 7, 8, 1, 2, 1, 2, 1, 2})));
    QVERIFY(reader.decodeFrame(1));
    // Frame 1 changes only the third and fourth pixels of the top row, to indices 15 and 0.
    QVERIFY(std::ranges::equal(reader.pixels(), expect({3, 4, 15, 0, 7, 8, 1, 2, 1, 2, 1, 2})));
}

void TestAviReader::audioStreamAndRecLists()
{
    AviReader reader;
    QVERIFY(reader.loadFile(fixture("handmade_audio_rec.avi").toStdString()));
    QCOMPARE(reader.width(), 3);
    QCOMPARE(reader.height(), 2);
    QCOMPARE(reader.frameCount(), 3);
    QCOMPARE(reader.microsecondsPerFrame(), 40000u); // from the stream's rate
    for (int f = 0; f < 3; ++f) {
        QVERIFY(reader.decodeFrame(f));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Red grows with x and the frame number, green with the row, and blue falls as the
                // frame number rises: pixel (2, 1) of frame 1 is 0xFF5169C7.
                const std::uint32_t want = 0xFF000000u | std::uint32_t(40 * x + f) << 16 |
                                           std::uint32_t(100 * y + 5) << 8 | std::uint32_t(200 - f);
                QCOMPARE(reader.pixel(x, y), want);
            }
        }
    }
}

void TestAviReader::uncompressedFormats_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<std::vector<std::uint32_t>>("expected");

    // Each clip is 3 x 2 unless said otherwise, one frame, rows stored bottom-up.
    const std::uint32_t r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF, k = 0xFF000000,
                        w = 0xFFFFFFFF;
    {
        AviBuilder c;
        c.width = 3;
        // Each 1-bit row is one byte padded to four, with the high bit as the leftmost pixel. The
        // bottom row 0b010 gives k, w, k and the top row 0b101 gives w, k, w, and pixels() lists
        // the top row first.
        c.bitCount = 1;
        c.palette = {0x000000, 0xFFFFFF};
        c.frame({0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0});
        QTest::newRow("1-bit") << c.build() << std::vector<std::uint32_t>{w, k, w, k, w, k};
    }
    {
        AviBuilder c;
        c.width = 3;
        c.bitCount = 4;
        c.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        // Two pixels a byte, high nibble first: the bottom row 0x12, 0x30 gives indices 1, 2, 3
        // (r, g, b), and the trailing nibble is padding.
        c.frame({0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0});
        QTest::newRow("4-bit") << c.build() << std::vector<std::uint32_t>{b, g, r, r, g, b};
    }
    {
        AviBuilder c;
        c.width = 3;
        c.bitCount = 8;
        c.colorsUsed = 4; // index 7 lies past the palette: black
        c.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        // The 0xEE bytes are row padding and are never read as pixels.
        c.frame({3, 7, 1, 0xEE, 2, 1, 3, 0xEE});
        QTest::newRow("8-bit, padded rows")
            << c.build() << std::vector<std::uint32_t>{g, r, b, b, k, r};
    }
    {
        AviBuilder c;
        c.width = 3;
        // A negative height stores rows top-down, so the first stored row, 3 0 1, is the top one:
        // b, k, r.
        c.height = -2;
        c.bitCount = 8;
        c.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        c.frame({3, 0, 1, 0, 2, 1, 3, 0});
        QTest::newRow("8-bit top-down")
            << c.build() << std::vector<std::uint32_t>{b, k, r, g, r, b};
    }
    {
        AviBuilder c;
        c.width = 3;
        c.bitCount = 16;
        // x1555: the top bit is unused; 0x3DEF is 15/31 grey
        c.frame({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x00, 0x00, //
                 0x00, 0x00, 0xFF, 0xFF, 0xEF, 0x3D, 0x00, 0x00});
        // 0x7C00, 0x03E0 and 0x001F are full red, green and blue. 0xFFFF is white because the
        // unused top bit is ignored, and grey 15 of 31 becomes 0x7B.
        QTest::newRow("16-bit 5-5-5")
            << c.build() << std::vector<std::uint32_t>{k, w, 0xFF7B7B7B, r, g, b};
    }
    {
        AviBuilder c;
        c.width = 3;
        c.bitCount = 16;
        c.compression = 3;
        c.masks = {0xF800, 0x07E0, 0x001F};
        // 0x0020 sets only the lowest green bit, 1 of 63, which comes out as 0x04.
        c.frame({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x00, 0x00, //
                 0x00, 0x00, 0xFF, 0xFF, 0x20, 0x00, 0x00, 0x00});
        QTest::newRow("16-bit bit fields 5-6-5")
            << c.build() << std::vector<std::uint32_t>{k, w, 0xFF000400, r, g, b};
    }
    {
        AviBuilder c;
        c.width = 3;
        // rgb24Frame takes rows top-down and writes them bottom-up.
        c.frame(rgb24Frame({{0x102030, 0x405060, 0x708090}, {0xA0B0C0, 0xD0E0F0, 0x010203}}));
        QTest::newRow("24-bit") << c.build()
                                << std::vector<std::uint32_t>{0xFF102030, 0xFF405060, 0xFF708090,
                                                              0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};
    }
    {
        AviBuilder c;
        c.width = 1;
        c.compression = 0x20424944; // 'DIB ' means uncompressed as well
        // One 3-byte pixel a row, padded to 4 bytes: the bottom row 30 20 10 is 0x102030, and the
        // top row 0x405060 comes first in pixels().
        c.frame({0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 0});
        QTest::newRow("24-bit, one column, 'DIB '")
            << c.build() << std::vector<std::uint32_t>{0xFF405060, 0xFF102030};
    }
    {
        AviBuilder c;
        c.width = 3;
        c.bitCount = 32;
        // The fourth byte is ignored, 0 or not: frames are opaque.
        c.frame({0x30, 0x20, 0x10, 0x00, 0, 0, 0xFF, 0x80, 0, 0xFF, 0, 0xFF,
                 0xFF, 0,    0,    0x12, 1, 2, 3,    4,    0, 0,    0, 0});
        QTest::newRow("32-bit") << c.build()
                                << std::vector<std::uint32_t>{b, 0xFF030201, k, 0xFF102030, r, g};
    }
    {
        AviBuilder c;
        c.width = 1;
        c.bitCount = 32;
        c.compression = 3;
        c.masks = {0x3FF00000, 0x000FFC00, 0x000003FF}; // 10 bits a channel
        // Read little-endian, the bottom row's 0x000003FF fills the blue mask and the top row's
        // 0x3FF00000 fills the red one.
        c.frame({0xFF, 0x03, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F});
        QTest::newRow("32-bit bit fields 10-10-10")
            << c.build() << std::vector<std::uint32_t>{r, b};
    }
}

void TestAviReader::uncompressedFormats()
{
    QFETCH(Bytes, file);
    QFETCH(std::vector<std::uint32_t>, expected);
    AviReader reader;
    // The error's text becomes the failure message.
    QVERIFY2(reader.load(file), AviReader::errorText(reader.error()));
    QCOMPARE(reader.frameCount(), 1);
    // Ties the expected list to the picture's size before any pixel is compared.
    QCOMPARE(std::size_t(reader.width()) * std::size_t(reader.height()), expected.size());
    QVERIFY(reader.decodeFrame(0));
    const std::vector<std::uint32_t> got(reader.pixels().begin(), reader.pixels().end());
    // On a mismatch every pixel is logged in hex, so the wrong ones can be found.
    if (got != expected) {
        for (std::size_t i = 0; i < got.size(); ++i)
            qWarning("pixel %zu: got %08x want %08x", i, got[i], expected[i]);
    }
    QVERIFY(got == expected);
}

void TestAviReader::emptyChunkRepeatsAndPaletteChangeRecolours()
{
    AviBuilder c;
    c.width = 2;
    c.height = 1;
    c.bitCount = 8;
    c.palette = {0x000000, 0xFF0000};
    // Indices 1 and 0 give red and black; the two zero bytes pad the row to four.
    c.frame({1, 0, 0, 0});
    c.frame({});                    // repeat
    c.paletteChange(0, {0x0000FF}); // black becomes blue
    c.frame({}, "00db");            // repeat, recoloured
    c.frame({0, 1, 0, 0}, "00db");
    // Neither '01dc' nor '00wb' counts as a frame of stream 0, and neither does the palette
    // change, so four frames remain.
    c.frame({0, 0, 0, 0}, "01dc"); // another stream
    c.frame({0, 0, 0, 0}, "00wb"); // audio of this stream number: not video
    AviReader reader;
    QVERIFY(reader.load(c.build()));
    QCOMPARE(reader.frameCount(), 4);
    const std::vector<std::vector<std::uint32_t>> expected = {
        {0xFFFF0000, 0xFF000000},
        {0xFFFF0000, 0xFF000000},
        {0xFFFF0000, 0xFF0000FF},
        {0xFF0000FF, 0xFFFF0000},
    };
    // Frame 2 repeats frame 1's indices 1, 0 with entry 0 now blue, and frame 3 swaps the two
    // indices.
    QVERIFY(allFrames(reader) == expected);
}

void TestAviReader::refused_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<AviError>("error");

    // A valid 2 x 2 24-bit clip with one frame; each row below changes one thing about it.
    auto good = [] {
        AviBuilder c;
        c.frame(rgb24Frame({{1, 2}, {3, 4}}));
        return c;
    };
    // row changes the builder before building, while bytes patches the built file for damage that
    // the builder has no knob for.
    auto row = [&](const char *name, const std::function<void(AviBuilder &)> &change,
                   AviError error) {
        AviBuilder c = good();
        change(c);
        QTest::newRow(name) << c.build() << error;
    };
    auto bytes = [&](const char *name, const std::function<void(Bytes &)> &change, AviError error) {
        Bytes data = good().build();
        change(data);
        QTest::newRow(name) << data << error;
    };
    // Overwrites four bytes at the offset with v, low byte first.
    auto patch32 = [](Bytes &d, std::ptrdiff_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d[std::size_t(at + i)] = std::uint8_t(v >> (8 * i));
    };

    QTest::newRow("empty file") << Bytes{} << AviError::NotAvi;
    QTest::newRow("RIFF only") << Bytes{'R', 'I', 'F', 'F'} << AviError::NotAvi;
    QTest::newRow("text") << Bytes(64, 'x') << AviError::NotAvi;
    row(
        "a WAVE file", [](AviBuilder &c) { c.formType = "WAVE"; }, AviError::NotAvi);
    bytes(
        "RIFX", [](Bytes &d) { d[3] = 'X'; }, AviError::NotAvi);
    // A RIFF size of 3 cannot even hold the four-byte form type.
    bytes(
        "RIFF size too small", [&](Bytes &d) { patch32(d, 4, 3); }, AviError::NotAvi);
    // The size field counts the bytes after the 8-byte header, so setting it to the whole file
    // length claims 8 bytes more than the file has.
    bytes(
        "RIFF size past the end", [&](Bytes &d) { patch32(d, 4, std::uint32_t(d.size())); },
        AviError::Truncated);
    bytes(
        "chunk size past its list",
        [&](Bytes &d) { patch32(d, test::find(d, "avih") + 4, 0x7FFFFFF0); }, AviError::Truncated);
    bytes(
        "frame size past the movi list",
        [&](Bytes &d) { patch32(d, test::find(d, "00dc") + 4, 100); }, AviError::Truncated);
    row(
        "no header list", [](AviBuilder &c) { c.writeHeaderList = false; },
        AviError::MissingHeader);
    row(
        "no main header", [](AviBuilder &c) { c.writeMainHeader = false; },
        AviError::MissingHeader);
    // 36 bytes is less than the 56 written by default.
    row(
        "main header too short", [](AviBuilder &c) { c.mainHeaderSize = 36; },
        AviError::MissingHeader);
    row(
        "audio stream only", [](AviBuilder &c) { c.streamType = "auds"; }, AviError::NoVideoStream);
    row(
        "no stream format", [](AviBuilder &c) { c.writeStreamFormat = false; },
        AviError::BadFormat);
    row(
        "format shorter than its header", [](AviBuilder &c) { c.formatBytesCut = 4; },
        AviError::BadFormat);
    row(
        "format header size 12", [](AviBuilder &c) { c.formatHeaderSize = 12; },
        AviError::BadFormat);
    row(
        "palette missing",
        [](AviBuilder &c) {
            c.bitCount = 8;
            // Two palette entries are written while colorsUsed claims three.
            c.palette = {0, 0};
            c.colorsUsed = 3;
        },
        AviError::BadFormat);
    row(
        "bit fields without masks",
        [](AviBuilder &c) {
            c.bitCount = 16;
            c.compression = 3;
        },
        AviError::BadFormat);
    row(
        "bit field mask with a hole",
        [](AviBuilder &c) {
            c.bitCount = 16;
            c.compression = 3;
            // 0x0660 is not one unbroken run of bits.
            c.masks = {0xF800, 0x0660, 0x001F};
        },
        AviError::BadFormat);
    row(
        "bit field mask wider than the pixel",
        [](AviBuilder &c) {
            c.bitCount = 16;
            c.compression = 3;
            // 0x1F800 reaches bit 16, past the end of a 16-bit pixel.
            c.masks = {0x1F800, 0x07E0, 0x001F};
        },
        AviError::BadFormat);
    row(
        "zero width", [](AviBuilder &c) { c.width = 0; }, AviError::BadDimensions);
    row(
        "negative width", [](AviBuilder &c) { c.width = -2; }, AviError::BadDimensions);
    row(
        "zero height", [](AviBuilder &c) { c.height = 0; }, AviError::BadDimensions);
    // INT32_MIN has no positive counterpart in 32 bits.
    row(
        "smallest height", [](AviBuilder &c) { c.height = INT32_MIN; }, AviError::BadDimensions);
    // One past 256, the largest size that the widget tests load.
    row(
        "too wide", [](AviBuilder &c) { c.width = 257; }, AviError::BadDimensions);
    row(
        "too tall top-down", [](AviBuilder &c) { c.height = -257; }, AviError::BadDimensions);
    row(
        "4096 x 4096 run-length frames",
        [](AviBuilder &c) {
            c.width = 4096;
            c.height = 4096;
            c.bitCount = 8;
            c.compression = 1;
            c.palette = {0x000000, 0xFF0000};
            // A two-byte frame is enough, since the size alone is refused.
            c.movi = {{"00dc", {0, 1}}};
        },
        AviError::BadDimensions);
    row(
        "12-bit", [](AviBuilder &c) { c.bitCount = 12; }, AviError::UnsupportedFormat);
    row(
        "JPEG", [](AviBuilder &c) { c.compression = 4; }, AviError::UnsupportedFormat);
    row(
        "a codec", [](AviBuilder &c) { c.compression = 0x44495658; }, AviError::UnsupportedFormat);
    // Run-length compression 1 with the default 24 bits a pixel.
    row(
        "RLE8 at 24 bits", [](AviBuilder &c) { c.compression = 1; }, AviError::UnsupportedFormat);
    row(
        "no movi list", [](AviBuilder &c) { c.writeMovi = false; }, AviError::NoFrames);
    row(
        "empty movi list", [](AviBuilder &c) { c.movi.clear(); }, AviError::NoFrames);
    row(
        "frames of another stream only", [](AviBuilder &c) { c.movi[0].first = "01dc"; },
        AviError::NoFrames);
    // Two rows of 6 pixel bytes, each padded to 8, need 16 bytes; one byte fewer is refused.
    row(
        "frame too short", [](AviBuilder &c) { c.movi[0].second.pop_back(); }, AviError::BadFrame);
    row(
        "palette change out of range",
        [](AviBuilder &c) {
            c.bitCount = 8;
            c.palette = {0, 0};
            c.movi = {{"00dc", {0, 0, 0, 0, 0, 0, 0, 0}}};
            // Entries 255 and 256 would be changed, and 256 lies past the last of the 256 entries.
            c.paletteChange(255, {1, 2});
        },
        AviError::BadFrame);
    row(
        "palette change too short",
        [](AviBuilder &c) {
            c.bitCount = 8;
            c.palette = {0, 0};
            // The palette change claims two entries (8 bytes) after its 4-byte header but carries
            // only one.
            c.movi = {{"00dc", {0, 0, 0, 0, 0, 0, 0, 0}}, {"00pc", {0, 2, 0, 0, 1, 2, 3, 0}}};
        },
        AviError::BadFrame);

    // RLE8 on a 4 x 2 picture: codes that draw outside it, or stop in mid-code.
    auto rle = [](const char *name, Bytes frame) {
        QTest::newRow(name) << rle8Clip(std::move(frame)).build() << AviError::BadFrame;
    };
    // A run of 5 on a 4-pixel row.
    rle("RLE run past the row end", {5, 1, 0, 1});
    // The run of 4 fills the row, leaving the next run to start at x = 4.
    rle("RLE run after a full row", {4, 1, 1, 1, 0, 1});
    // Two pixels by run, then three by absolute copy, make five on a 4-pixel row.
    rle("RLE absolute run past the row end", {2, 1, 0, 3, 1, 1, 1, 0});
    // Four absolute pixels are announced, but only two bytes are left.
    rle("RLE absolute run cut short", {0, 4, 1, 1});
    // The delta code needs two more bytes, but only one follows.
    rle("RLE delta cut short", {0, 2, 1});
    // Right by 5 from x = 0 on a row 4 pixels wide.
    rle("RLE delta past the right edge", {0, 2, 5, 0});
    // Two end-of-line codes move from row 0 to row 2, above the picture's two rows, before the run
    // draws.
    rle("RLE run above the top row", {0, 0, 0, 0, 1, 1});
    // Up 2 from the bottom row lands above the top row.
    rle("RLE delta to the top then a run", {0, 2, 0, 2, 1, 1});
    // A delta up 9, then an absolute run of three with its pad byte.
    rle("RLE absolute above the top row", {0, 2, 0, 9, 0, 3, 1, 1, 1, 0});
}

void TestAviReader::refused()
{
    QFETCH(Bytes, file);
    QFETCH(AviError, error);
    AviReader reader;
    QVERIFY(!reader.load(file));
    QCOMPARE(reader.error(), error);
    QVERIFY(!reader.isValid());
    QCOMPARE(reader.frameCount(), 0);
    QCOMPARE(reader.width(), 0);
    QVERIFY(reader.pixels().empty());
    // A refused reader also refuses to decode, even frame 0.
    QVERIFY(!reader.decodeFrame(0));
}

void TestAviReader::limits()
{
    AviBuilder c;
    for (int i = 0; i < 3; ++i)
        c.frame(rgb24Frame({{1, 2}, {3, 4}}));
    const Bytes file = c.build();

    AviReader::Limits limits;
    // Three frames against a limit of two, then against exactly three, which is allowed.
    limits.maxFrames = 2;
    AviReader fewFrames(limits);
    QVERIFY(!fewFrames.load(file));
    QCOMPARE(fewFrames.error(), AviError::TooManyFrames);
    limits.maxFrames = 3;
    AviReader enough(limits);
    QVERIFY(enough.load(file));

    // limits still holds maxFrames 3, so only the width of 2 against a maximum of 1 fails.
    limits.maxWidth = 1;
    AviReader narrow(limits);
    QVERIFY(!narrow.load(file));
    QCOMPARE(narrow.error(), AviError::BadDimensions);

    // Back to the defaults before setting a byte limit one under the file's size, which is checked
    // for both load and loadFile.
    limits = {};
    limits.maxFileBytes = file.size() - 1;
    AviReader small(limits);
    QVERIFY(!small.load(file));
    QCOMPARE(small.error(), AviError::FileTooLarge);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.avi"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char *>(file.data()), qint64(file.size()));
    out.close();
    QVERIFY(!small.loadFile(path.toStdString()));
    QCOMPARE(small.error(), AviError::FileTooLarge);

    // A failed load forgets the clip that was there before.
    AviReader reader;
    QVERIFY(reader.load(file));
    QVERIFY(reader.decodeFrame(2));
    // Cutting one byte is refused, and the earlier clip and its decoded frame are dropped along
    // with it.
    QVERIFY(!reader.load(Bytes(file.begin(), file.end() - 1)));
    QCOMPARE(reader.frameCount(), 0);
    QCOMPARE(reader.decodedFrame(), -1);
}

void TestAviReader::decodeArea_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QRect>("area"); // asked for; the reader keeps its part on the picture
    for (const char *name : AllFixtures) {
        const QByteArray n(name);
        QTest::newRow(n + ": inner part") << name << QRect(1, 1, 4, 3);
        QTest::newRow(n + ": one column, taller than the clip") << name << QRect(2, 0, 1, 100);
        QTest::newRow(n + ": hanging over the corner") << name << QRect(-3, -2, 5, 4);
        // Wholly off the picture, so nothing is kept.
        QTest::newRow(n + ": outside the picture") << name << QRect(500, 500, 10, 10);
    }
}

void TestAviReader::decodeArea()
{
    QFETCH(QString, clip);
    QFETCH(QRect, area);
    AviReader whole;
    QVERIFY(whole.loadFile(fixture(qPrintable(clip)).toStdString()));
    const auto frames = allFrames(whole);
    QVERIFY(!frames.empty());
    // The asked-for area clipped to the picture, which is empty for the off-picture rows.
    const QRect kept = area.intersected(QRect(0, 0, whole.width(), whole.height()));

    AviReader part;
    QVERIFY(part.loadFile(fixture(qPrintable(clip)).toStdString()));
    const AviReader::Area all{0, 0, part.width(), part.height()};
    QVERIFY(part.decodeArea() == all);
    part.setDecodeArea({area.x(), area.y(), area.width(), area.height()});
    const AviReader::Area got = part.decodeArea();
    // Areas are compared by pixel count first, so an empty area passes however the reader stores
    // it; only a non-empty one must match exactly.
    QCOMPARE(got.width * got.height, kept.width() * kept.height());
    if (!kept.isEmpty())
        QCOMPARE(QRect(got.x, got.y, got.width, got.height), kept);
    // Forwards, then backwards, which replays from the first frame.
    QList<int> order;
    for (int f = 0; f < part.frameCount(); ++f)
        order << f;
    // Then backwards in steps of two from the last frame.
    for (int f = part.frameCount() - 1; f >= 0; f -= 2)
        order << f;
    for (int f : order) {
        QVERIFY(part.decodeFrame(f));
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                // Pixels outside the kept area stay opaque black on every frame.
                const std::uint32_t expected =
                    kept.contains(x, y) ? frames[std::size_t(f)][std::size_t(y) * part.width() + x]
                                        : 0xFF000000u; // never drawn
                if (part.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("frame %1, pixel %2,%3").arg(f).arg(x).arg(y)));
            }
        }
    }
    // Back to the whole picture: every pixel is the frame's again.
    part.setDecodeArea(all);
    QVERIFY(part.decodeFrame(part.frameCount() - 1));
    QVERIFY(std::equal(part.pixels().begin(), part.pixels().end(), frames.back().begin()));
}

void TestAviReader::everyTruncationRefused()
{
    for (const char *name : AllFixtures) {
        const Bytes full = readFixture(name);
        // Every cut of the small clips, every few bytes of the larger ones and all near the end.
        const std::size_t step = full.size() > 4096 ? 13 : 1;
        // Within 64 bytes of the end the step drops to 1: a 5000-byte file is cut at 0, 13, 26 and
        // so on, then at every length from 4940 up.
        for (std::size_t cut = 0; cut < full.size(); cut += (full.size() - cut <= 64 ? 1 : step)) {
            AviReader reader;
            if (reader.load(std::span(full.data(), cut)))
                QFAIL(qPrintable(QStringLiteral("%1 cut at %2 loads").arg(name).arg(cut)));
            // A cut file must be refused as truncated or as not an AVI, never with any other
            // error.
            QVERIFY(reader.error() == AviError::Truncated || reader.error() == AviError::NotAvi);
        }
    }
}

void TestAviReader::truncationWithMatchingRiffSize()
{
    // A file cut short whose RIFF size was then fixed up: the inner chunks are checked too.
    for (const char *name : AllFixtures) {
        const Bytes full = readFixture(name);
        AviReader whole;
        QVERIFY(whole.load(full));
        const std::size_t step = full.size() > 4096 ? 7 : 1;
        // Starts at 12, past the RIFF header and form type. The size written is the cut length
        // less the 8-byte RIFF header.
        for (std::size_t cut = 12; cut < full.size(); cut += step) {
            Bytes data(full.begin(), full.begin() + std::ptrdiff_t(cut));
            const std::uint32_t size = std::uint32_t(cut - 8);
            for (int i = 0; i < 4; ++i)
                data[std::size_t(4 + i)] = std::uint8_t(size >> (8 * i));
            AviReader reader;
            // Loading may succeed with only the frames that fit. Such a clip must have no more
            // frames than the whole file and decode all of them.
            if (reader.load(data)) {
                QVERIFY(reader.frameCount() <= whole.frameCount());
                QVERIFY2(decodesEverywhere(reader), name);
            } else {
                QVERIFY(reader.error() != AviError::None);
            }
        }
    }
}

void TestAviReader::corruptedBytesNeverBreakDecoding()
{
    // A fixed seed makes every run change the same bytes, so a failure repeats.
    std::mt19937 random(20240607);
    for (const char *name : AllFixtures) {
        const Bytes original = readFixture(name);
        const int rounds = original.size() > 4096 ? 150 : 600;
        for (int round = 0; round < rounds; ++round) {
            Bytes data = original;
            // One to four bytes a round, each set to a random value or with its top bit flipped.
            const int changes = 1 + int(random() % 4);
            for (int i = 0; i < changes; ++i) {
                const std::size_t at = random() % data.size();
                data[at] = (random() % 2) ? std::uint8_t(random()) : std::uint8_t(data[at] ^ 0x80);
            }
            AviReader reader;
            if (reader.load(data))
                QVERIFY2(decodesEverywhere(reader), name);
            else
                QVERIFY(reader.error() != AviError::None);
        }
    }
}

void TestAviReader::loadFile()
{
    QTemporaryDir dir;
    AviReader reader;
    QVERIFY(!reader.loadFile(dir.filePath(QStringLiteral("missing.avi")).toStdString()));
    QCOMPARE(reader.error(), AviError::FileUnreadable);
    // A folder gives the same error as a missing file.
    QVERIFY(!reader.loadFile(dir.path().toStdString()));
    QCOMPARE(reader.error(), AviError::FileUnreadable);
    QVERIFY(reader.loadFile(fixture("handmade_rle8.avi").toStdString()));
    QVERIFY(reader.isValid());
    // clear drops the clip, as a failed load does.
    reader.clear();
    QVERIFY(!reader.isValid());
    QCOMPARE(reader.frameCount(), 0);
}

void TestAviReader::decodeFrameOutOfRange()
{
    AviReader reader;
    // With nothing loaded, even frame 0 fails.
    QVERIFY(!reader.decodeFrame(0));
    QVERIFY(reader.loadFile(fixture("handmade_rle8.avi").toStdString()));
    QVERIFY(reader.decodeFrame(1));
    const std::vector<std::uint32_t> before(reader.pixels().begin(), reader.pixels().end());
    // -1 and frameCount are both refused, and both leave frame 1 and its pixels in place.
    QVERIFY(!reader.decodeFrame(-1));
    QVERIFY(!reader.decodeFrame(5));
    QCOMPARE(reader.decodedFrame(), 1);
    QVERIFY(std::ranges::equal(reader.pixels(), before));
}

QTEST_APPLESS_MAIN(TestAviReader)
#include "tst_avireader.moc"
