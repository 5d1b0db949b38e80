// libFuzzer entry for the command-string parser and the position reader: any text must be
// refused with a known code or parse into a command that writes back to text parsing into the
// same command; a position read in any time format must read back as the same sector.
#include "CdToc.h"
#include "MciError.h"
#include "MciParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace orvana::mci;

namespace {

const CdToc &disc()
{
    static const CdToc toc = [] {
        CdToc t;
        t.tracks = {{1, 0, 900, true}, {2, 900, 300, false}, {3, 1200, 488, true}};
        t.leadout = 1688;
        return t;
    }();
    return toc;
}

void checkPosition(const std::string &text)
{
    for (TimeFormat format : {TimeFormat::Tmsf, TimeFormat::Milliseconds, TimeFormat::Msf}) {
        int sector = -1;
        const unsigned error = parsePosition(disc(), format, text, sector);
        if (error != NoError) {
            if (error != ErrBadInteger && error != ErrOutOfRange)
                std::abort();
            continue;
        }
        if (sector < disc().firstSector() || sector > disc().leadout)
            std::abort();
        int back = -1;
        if (parsePosition(disc(), format, positionText(disc(), format, sector), back) != NoError)
            std::abort();
        // tmsf names the end of one track and the start of the next alike.
        if (back != sector)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    Command command;
    const unsigned error = parseCommand(text, command);
    if (error != NoError) {
        if (errorText(error).rfind("Unknown", 0) == 0)
            std::abort(); // every refusal has its own text
        return 0;
    }
    if (command.device.empty())
        std::abort();
    const std::string written = formatCommand(command);
    Command again;
    if (parseCommand(written, again) != NoError || !(again == command))
        std::abort();
    if (formatCommand(again) != written)
        std::abort();
    for (Flag flag : {Flag::From, Flag::To})
        if (const std::string *value = command.value(flag))
            checkPosition(*value);
    return 0;
}
