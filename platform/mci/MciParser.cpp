/*
 * Parses multimedia command strings into a Command and writes a Command back as text, with the
 * kFlags table driving both directions. tokenize splits the text into blank-separated or
 * double-quoted tokens. parseCommand then matches the first token against kVerbs and takes the
 * second as the device. After that it repeatedly picks the longest kFlags row of that verb that
 * matches at the current token, rejects repeated or conflicting flags, reads the row's argument,
 * checks what each verb requires, and sorts the flags by their row's place in the table.
 * formatCommand looks each flag up with specFor and prints its table words, so the table's order
 * is also the order the text is written in.
 */
#include "MciParser.h"

#include "MciError.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orvana::mci {

namespace {

// What follows a flag's words. Every kind but None consumes exactly one more token; Number is
// checked with parseCount and Constant against kTimeFormats, while Name and Position are stored as
// written.
enum class Arg {
    None,     // the words alone
    Name,     // any word, quoted if it holds blanks
    Position, // a position, read by the device in its time format
    Number,   // a whole number
    Constant, // one of a fixed set of words: the time formats
};

// Flags that exclude one another share a group; a group marked required must be present once.
enum Group : std::uint8_t { NoGroup, Item, SeekTarget, Door };

// One row of the command table: under verb, the words (separated by single spaces, matched token
// by token) that name flag, the kind of argument after them and the group whose members exclude
// one another. One flag can have rows under several verbs, such as To under Play and Seek, with
// different groups.
struct FlagSpec
{
    Verb verb;
    const char *words;
    Flag flag;
    Arg arg;
    Group group;
};

// The six characters that separate tokens, compared directly so the result does not depend on the
// locale.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Only ASCII letters are folded; every other byte, including those of UTF-8 text, is compared
// unchanged.
constexpr char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Equality that ignores the case of ASCII letters: "STATUS" matches "status", and words of
// different lengths fail before any character is compared.
bool sameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Wait and notify are accepted by every command; they are listed once per verb below so the
// table alone says what each command takes.
#define COMMON(v)                                                                                  \
    {v, "wait", Flag::Wait, Arg::None, NoGroup},                                                   \
    {                                                                                              \
        v, "notify", Flag::Notify, Arg::None, NoGroup                                              \
    }

// The order of rows is significant: parseCommand sorts flags by the address of their row, so this
// order is the canonical one that formatCommand writes. specFor finds a row by verb and flag
// alone.
constexpr FlagSpec kFlags[] = {
    COMMON(Verb::Open),
    {Verb::Open, "alias", Flag::Alias, Arg::Name, NoGroup},
    {Verb::Open, "type", Flag::Type, Arg::Name, NoGroup},
    {Verb::Open, "shareable", Flag::Shareable, Arg::None, NoGroup},
    COMMON(Verb::Close),
    COMMON(Verb::Play),
    {Verb::Play, "from", Flag::From, Arg::Position, NoGroup},
    {Verb::Play, "to", Flag::To, Arg::Position, NoGroup},
    COMMON(Verb::Pause),
    COMMON(Verb::Resume),
    COMMON(Verb::Stop),
    COMMON(Verb::Seek),
    {Verb::Seek, "to start", Flag::ToStart, Arg::None, SeekTarget},
    {Verb::Seek, "to end", Flag::ToEnd, Arg::None, SeekTarget},
    {Verb::Seek, "to", Flag::To, Arg::Position, SeekTarget},
    COMMON(Verb::Set),
    {Verb::Set, "time format", Flag::SetTimeFormat, Arg::Constant, NoGroup},
    {Verb::Set, "door open", Flag::DoorOpen, Arg::None, Door},
    {Verb::Set, "door closed", Flag::DoorClosed, Arg::None, Door},
    COMMON(Verb::Status),
    {Verb::Status, "track", Flag::Track, Arg::Number, NoGroup},
    {Verb::Status, "media present", Flag::MediaPresent, Arg::None, Item},
    {Verb::Status, "number of tracks", Flag::NumberOfTracks, Arg::None, Item},
    {Verb::Status, "length", Flag::Length, Arg::None, Item},
    {Verb::Status, "position", Flag::Position, Arg::None, Item},
    {Verb::Status, "mode", Flag::Mode, Arg::None, Item},
    {Verb::Status, "ready", Flag::Ready, Arg::None, Item},
    {Verb::Status, "current track", Flag::CurrentTrack, Arg::None, Item},
    {Verb::Status, "time format", Flag::TimeFormat, Arg::None, Item},
    {Verb::Status, "start position", Flag::StartPosition, Arg::None, Item},
    {Verb::Status, "type", Flag::TrackType, Arg::None, Item},
    COMMON(Verb::Info),
    {Verb::Info, "product", Flag::Product, Arg::None, Item},
    COMMON(Verb::Capability),
    {Verb::Capability, "can eject", Flag::CanEject, Arg::None, Item},
    {Verb::Capability, "can play", Flag::CanPlay, Arg::None, Item},
    {Verb::Capability, "can record", Flag::CanRecord, Arg::None, Item},
    {Verb::Capability, "has audio", Flag::HasAudio, Arg::None, Item},
    {Verb::Capability, "device type", Flag::DeviceType, Arg::None, Item},
};
#undef COMMON

// Matched against the first token by parseCommand and used by verbName to write the command word
// back.
constexpr std::pair<Verb, const char *> kVerbs[] = {
    {Verb::Open, "open"},
    {Verb::Close, "close"},
    {Verb::Play, "play"},
    {Verb::Pause, "pause"},
    {Verb::Resume, "resume"},
    {Verb::Stop, "stop"},
    {Verb::Seek, "seek"},
    {Verb::Set, "set"},
    {Verb::Status, "status"},
    {Verb::Info, "info"},
    {Verb::Capability, "capability"},
};

// The time formats, each with its canonical spelling first.
constexpr std::pair<const char *, const char *> kTimeFormats[] = {
    {"tmsf", "tmsf"}, {"milliseconds", "milliseconds"}, {"ms", "milliseconds"}, {"msf", "msf"}};

// quoted marks a token read from double quotes, with the quotes removed; matchWords never takes
// such a token as a keyword, so a device or alias written as "to" in quotes stays a name.
struct Token
{
    std::string text;
    bool quoted = false;
};

// Appends tokens in order and stops at the first error. A quote opens a quoted token only at the
// start of a word: ab"c is a single plain token. There is no escape, so a quoted token cannot hold
// a double quote, and "" gives an empty quoted token. Example: play "my disc" from 5 gives play,
// my disc (quoted), from, 5.
unsigned tokenize(std::string_view text, std::vector<Token> &tokens)
{
    // The text is a C string to its callers: it ends at the first NUL.
    text = text.substr(0, text.find('\0'));
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        Token token;
        if (text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos)
                return ErrNoClosingQuote;
            token.text = std::string(text.substr(i + 1, close - i - 1));
            token.quoted = true;
            // Step past the closing quote; for "a"b the next character is b, which is not a blank,
            // so the text is rejected.
            i = close + 1;
            // A closing quote must end the word.
            if (i < text.size() && !isBlank(text[i]))
                return ErrExtraCharacters;
        } else {
            const std::size_t start = i;
            while (i < text.size() && !isBlank(text[i]))
                ++i;
            token.text = std::string(text.substr(start, i - start));
        }
        tokens.push_back(std::move(token));
    }
    return NoError;
}

// Splits a table spelling at single spaces: "number of tracks" gives number, of, tracks. An empty
// spelling gives no words.
std::vector<std::string_view> splitWords(const char *words)
{
    std::vector<std::string_view> out;
    std::string_view rest(words);
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        out.push_back(rest.substr(0, space));
        if (space == std::string_view::npos)
            break;
        rest.remove_prefix(space + 1);
    }
    return out;
}

// How many tokens from @p at the flag's words take, or 0 when they do not match. Quoted
// tokens are names, never keywords.
std::size_t matchWords(const FlagSpec &rule, const std::vector<Token> &tokens, std::size_t at)
{
    const auto words = splitWords(rule.words);
    // A run that would go past the last token cannot match, for example "door open" when "door" is
    // the last token.
    if (at + words.size() > tokens.size())
        return 0;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const Token &token = tokens[at + w];
        if (token.quoted || !sameWord(token.text, words[w]))
            return 0;
    }
    // The match length lets parseCommand prefer longer spellings and know how many tokens to skip.
    return words.size();
}

// A name that is empty, starts with a quote or holds a blank is written in quotes. Without quotes,
// an empty name would vanish and a blank would split the name into two tokens.
bool needsQuotes(const std::string &name)
{
    return name.empty() || name.front() == '"' ||
           std::any_of(name.begin(), name.end(), [](char c) { return isBlank(c); });
}

std::string quoted(const std::string &name)
{
    return needsQuotes(name) ? '"' + name + '"' : name;
}

// Linear search for the row that lets verb carry flag; nullptr when the verb takes no such flag,
// which formatCommand uses to skip that flag.
const FlagSpec *specFor(Verb verb, Flag flag)
{
    for (const FlagSpec &rule : kFlags)
        if (rule.verb == verb && rule.flag == flag)
            return &rule;
    return nullptr;
}

} // namespace

bool Command::has(Flag flag) const
{
    return value(flag) != nullptr;
}

// Returns the first pair with this flag; parseCommand rejects repeated flags, so a parsed command
// holds at most one.
const std::string *Command::value(Flag flag) const
{
    for (const auto &[f, v] : flags)
        if (f == flag)
            return &v;
    return nullptr;
}

const char *verbName(Verb verb)
{
    for (const auto &[v, name] : kVerbs)
        if (v == verb)
            return name;
    // The empty string is returned for a verb that kVerbs does not list.
    return "";
}

bool parseCount(std::string_view text, int &value)
{
    // Ten digits at most, so n cannot overflow a long long before the range check; signs, blanks
    // and any other character are refused. Leading zeros are accepted: "007" reads as 7.
    if (text.empty() || text.size() > 10)
        return false;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n > 2147483647LL)
        return false;
    value = int(n);
    return true;
}

// out is reset only once tokenizing has succeeded, so a tokenizing error leaves it as the caller
// passed it. Each check returns at the first failure, so a string with several faults reports the
// earliest one.
unsigned parseCommand(std::string_view text, Command &out)
{
    std::vector<Token> tokens;
    if (const unsigned error = tokenize(text, tokens))
        return error;
    // Empty text, or text holding only blanks.
    if (tokens.empty())
        return ErrMissingCommandString;

    out = Command();
    bool known = false;
    for (const auto &[verb, name] : kVerbs) {
        // A quoted first token never counts as a command word.
        if (!tokens[0].quoted && sameWord(tokens[0].text, name)) {
            out.verb = verb;
            known = true;
            break;
        }
    }
    if (!known)
        return ErrUnrecognizedCommand;
    // The device is whatever the second token holds, even a keyword; only an empty token, such as
    // a quoted "", is refused.
    if (tokens.size() < 2 || tokens[1].text.empty())
        return ErrMissingDeviceName;
    out.device = tokens[1].text;

    // One slot per table row is enough: the duplicate check below stops any flag from being
    // accepted twice, and a verb has one row per flag.
    std::array<const FlagSpec *, std::size(kFlags)> seen{};
    std::size_t count = 0;
    std::size_t at = 2;
    while (at < tokens.size()) {
        // The longest run of words wins: "to start" before "to".
        const FlagSpec *best = nullptr;
        std::size_t taken = 0;
        for (const FlagSpec &rule : kFlags) {
            if (rule.verb != out.verb)
                continue;
            const std::size_t n = matchWords(rule, tokens, at);
            // The comparison is strictly greater, so for equal lengths the earlier row keeps the
            // match. In seek cd to start, "to start" takes 2 tokens and beats "to", which takes 1.
            if (n > taken) {
                best = &rule;
                taken = n;
            }
        }
        // No row of this verb matches here. This covers a quoted token, an unknown word, and a
        // value left over such as a second number.
        if (!best)
            return ErrUnrecognizedKeyword;
        // Each new flag is compared with every flag already accepted. status cd length mode fails
        // because both are Item rows, and seek cd to 5 to end fails because To and ToEnd share
        // SeekTarget.
        for (std::size_t i = 0; i < count; ++i) {
            if (seen[i]->flag == best->flag)
                return ErrDuplicateFlags;
            if (best->group != NoGroup && seen[i]->group == best->group)
                return ErrFlagsNotCompatible;
        }
        at += taken;

        std::string value;
        if (best->arg != Arg::None) {
            // The argument is missing at the end of the text: a Name gives the missing-string
            // error and every other kind gives missing-parameter.
            if (at >= tokens.size())
                return best->arg == Arg::Name ? ErrMissingStringArgument : ErrMissingParameter;
            const Token &token = tokens[at++];
            // An empty quoted token counts as a missing argument as well.
            if (token.text.empty())
                return best->arg == Arg::Name ? ErrMissingStringArgument : ErrMissingParameter;
            switch (best->arg) {
            case Arg::Number: {
                int n = 0;
                if (!parseCount(token.text, n))
                    return ErrBadInteger;
                // The number is stored in normalised form, so "03" becomes "3".
                value = std::to_string(n);
                break;
            }
            case Arg::Constant: {
                const char *found = nullptr;
                // The spellings differ from one another, so at most one matches; "MS" gives the
                // canonical "milliseconds".
                for (const auto &[spelling, canonical] : kTimeFormats)
                    if (sameWord(token.text, spelling))
                        found = canonical;
                if (!found)
                    return ErrBadTimeFormat;
                value = found;
                break;
            }
            default:
                // Name and Position keep the token's text and case, with any quotes already
                // stripped by tokenize.
                value = token.text;
                break;
            }
        }
        seen[count++] = best;
        out.flags.emplace_back(best->flag, std::move(value));
    }

    // What each command needs besides its device.
    const auto items = std::count_if(seen.begin(), seen.begin() + long(count),
                                     [](const FlagSpec *s) { return s->group == Item; });
    // Status, Info and Capability must carry an Item flag; the group check has already allowed at
    // most one, so exactly one remains. Seek needs a target and Set needs something to set, while
    // the other verbs need nothing beyond the device.
    switch (out.verb) {
    case Verb::Status:
    case Verb::Info:
    case Verb::Capability:
        if (items == 0)
            return ErrMissingParameter;
        break;
    case Verb::Seek:
        if (!out.has(Flag::To) && !out.has(Flag::ToStart) && !out.has(Flag::ToEnd))
            return ErrMissingParameter;
        break;
    case Verb::Set:
        if (!out.has(Flag::SetTimeFormat) && !out.has(Flag::DoorOpen) && !out.has(Flag::DoorClosed))
            return ErrMissingParameter;
        break;
    default:
        break;
    }
    // track goes only with length, position or type, and type needs track. status cd track 3 alone
    // is incompatible, status cd track 3 length is accepted, and status cd type is missing a
    // parameter.
    if (out.verb == Verb::Status) {
        const bool trackItem =
            out.has(Flag::Length) || out.has(Flag::Position) || out.has(Flag::TrackType);
        if (out.has(Flag::Track) && !trackItem)
            return ErrFlagsNotCompatible;
        if (out.has(Flag::TrackType) && !out.has(Flag::Track))
            return ErrMissingParameter;
    }

    // Table order, so that equal commands compare equal however their flags were ordered.
    std::stable_sort(out.flags.begin(), out.flags.end(), [&out](const auto &a, const auto &b) {
        // Comparing row addresses within kFlags orders the flags by table position. Every parsed
        // flag has a row for the verb, so neither pointer is null here.
        return specFor(out.verb, a.first) < specFor(out.verb, b.first);
    });
    return NoError;
}

// Writes the verb, the device and then the flags in the order the command holds them. Flags the
// verb has no row for are dropped, and values are written as stored, quoted where needsQuotes asks
// for it. Example: Seek on cd with To "5" gives seek cd to 5.
std::string formatCommand(const Command &command)
{
    std::string text = verbName(command.verb);
    text += ' ';
    text += quoted(command.device);
    for (const auto &[flag, value] : command.flags) {
        const FlagSpec *rule = specFor(command.verb, flag);
        if (!rule)
            continue;
        text += ' ';
        // The table spelling is written, not the user's: "TIME FORMAT" comes back as time format.
        text += rule->words;
        if (rule->arg != Arg::None) {
            text += ' ';
            text += quoted(value);
        }
    }
    return text;
}

} // namespace orvana::mci
