#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvana::mci {

/// The commands the layer knows.
enum class Verb { Open, Close, Play, Pause, Resume, Stop, Seek, Set, Status, Info, Capability };

/// Every word (or run of words) a command may carry after its device. Words that mean one
/// thing in one command and another elsewhere ("time format", "type") have one flag each.
enum class Flag {
    Wait,
    Notify,
    // open
    Alias,
    Type,
    Shareable,
    // play, seek
    From,
    To,
    ToStart,
    ToEnd,
    // set
    SetTimeFormat,
    DoorOpen,
    DoorClosed,
    // status: one item, "track" with length, position and type
    Track,
    MediaPresent,
    NumberOfTracks,
    Length,
    Position,
    Mode,
    Ready,
    CurrentTrack,
    TimeFormat,
    StartPosition,
    TrackType,
    // info
    Product,
    // capability
    CanEject,
    CanPlay,
    CanRecord,
    HasAudio,
    DeviceType,
};

/// A parsed command string: the command, the device (a device type, an element such as a
/// disc image, an alias, or "all"), and the flags in the order the command table lists them,
/// each with its value where it takes one. Values keep the case they were written in;
/// positions stay text, since only the device knows its time format.
struct Command
{
    Verb verb = Verb::Open;
    std::string device;
    std::vector<std::pair<Flag, std::string>> flags;

    bool has(Flag flag) const;
    /// The value of @p flag, or nullptr when the command does not carry it.
    const std::string *value(Flag flag) const;
    bool operator==(const Command &other) const = default;
};

/// Parses @p text: a command word, the device name or alias, then the command's flags, all
/// separated by blanks and matched without regard to case. A name with blanks is written in
/// double quotes. The text ends at its first NUL character. Returns 0 and fills @p out, or
/// an error code of MciError.h and leaves @p out unspecified.
unsigned parseCommand(std::string_view text, Command &out);

/// The command written back as text in one canonical spelling: lower-case words in table
/// order, names quoted where they need it. Parsing the result gives @p command again.
std::string formatCommand(const Command &command);

/// The command word for @p verb ("open", "status", ...).
const char *verbName(Verb verb);

/// Reads a whole decimal number 0 to 2147483647 with nothing around it.
bool parseCount(std::string_view text, int &value);

} // namespace orvana::mci
