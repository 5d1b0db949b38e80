// libFuzzer entry for AviReader: any input must either be refused or decode every frame, in
// order and out of order, without touching memory it does not own.
#include "AviReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The program's own limits: what is fuzzed is what the program accepts.
    orvana::AviReader reader;
    if (!reader.load(std::span(data, size))) {
        if (reader.error() == orvana::AviError::None || reader.frameCount() != 0 ||
            !reader.pixels().empty())
            std::abort();
        return 0;
    }
    const int count = reader.frameCount();
    if (count <= 0 || reader.width() <= 0 || reader.height() <= 0 ||
        reader.pixels().size() != std::size_t(reader.width()) * std::size_t(reader.height()))
        std::abort();
    std::uint32_t sum = 0;
    for (int f = 0; f < count; ++f) {
        if (!reader.decodeFrame(f))
            std::abort(); // load() promised every frame decodes
        for (std::uint32_t p : reader.pixels()) {
            if ((p >> 24) != 0xFF)
                std::abort();
            sum += p;
        }
    }
    if (!reader.decodeFrame(count / 2) || !reader.decodeFrame(0) || reader.decodeFrame(count))
        std::abort();

    // Decoding a part of the picture draws exactly that part of the same frame.
    const int last = count - 1;
    if (!reader.decodeFrame(last))
        std::abort();
    const std::vector<std::uint32_t> full(reader.pixels().begin(), reader.pixels().end());
    const orvana::AviReader::Area area{reader.width() / 3, reader.height() / 4,
                                       reader.width() / 2 + 1, reader.height() / 2 + 1};
    reader.setDecodeArea(area);
    const orvana::AviReader::Area kept = reader.decodeArea();
    if (!reader.decodeFrame(last))
        std::abort();
    for (int y = kept.y; y < kept.y + kept.height; ++y)
        for (int x = kept.x; x < kept.x + kept.width; ++x)
            if (reader.pixel(x, y) != full[std::size_t(y) * std::size_t(reader.width()) + x])
                std::abort();
    return int(sum & 0); // keep the pixel reads
}
