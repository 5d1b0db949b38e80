// libFuzzer entry for AviReader: any input must either be refused or decode every frame, in
// order and out of order, without touching memory it does not own.
#include "AviReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Smaller limits than the program's keep each input quick; the code paths are the same.
    orvana::AviReader::Limits limits;
    limits.maxWidth = 256;
    limits.maxHeight = 256;
    limits.maxFrames = 512;
    orvana::AviReader reader(limits);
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
    return int(sum & 0); // keep the pixel reads
}
