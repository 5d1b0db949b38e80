// orvana-settings: read, write and list Orvana's settings from a shell, on the same store code
// as the browser, so scripts and tests see exactly what the program sees.

#include "SettingsStore.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

constexpr char kUsage[] = "usage: orvana-settings get SECTION KEY | set SECTION KEY VALUE|- | "
                          "list [SECTION] | --help";

constexpr char kHelp[] =
    "Reads and writes the Orvana settings store (application \"Brivani\").\n"
    "\n"
    "  orvana-settings get SECTION KEY        print the value and a newline;\n"
    "                                         exit 1, printing nothing, if the key does not exist\n"
    "  orvana-settings set SECTION KEY VALUE  store VALUE (exit 1 if it could not be saved)\n"
    "  orvana-settings set SECTION KEY -      store what standard input holds, of any length,\n"
    "                                         less one final newline (so what get prints can be\n"
    "                                         set again as it is)\n"
    "  orvana-settings list [SECTION]         print every entry, or those of SECTION, one per\n"
    "                                         line as: [Section] Key=Value\n"
    "  orvana-settings --help                 show this text\n"
    "\n"
    "Section and key names ignore letter case (Unicode case folding); list shows them as first\n"
    "written, sorted by section then key. Values are printed as stored, in UTF-8; a value that\n"
    "holds a line break goes on over several lines. Names and values must be UTF-8 text\n"
    "without NUL bytes; anything else is refused, never changed.\n"
    "\n"
    "The store is $XDG_CONFIG_HOME/Brivani/settings.db (~/.config/Brivani/settings.db when\n"
    "XDG_CONFIG_HOME is not set). A file there that cannot be read as a store is reported and\n"
    "left as it is; the browser sets it aside when it next starts.\n"
    "\n"
    "Exit status: 0 done, 1 key not found or value not saved, 2 wrong arguments or a value\n"
    "that is not UTF-8 text, 3 the store cannot be read.\n";

// Writes the text's UTF-8 bytes with no terminator or newline, whatever the locale; callers add
// any newline themselves.
void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int usageError()
{
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

// Exit status 2 is shared with usage errors, following the help text's rule that a value that is
// not UTF-8 text counts as wrong arguments.
int refuse(const char *what, const char *why)
{
    std::fprintf(stderr, "orvana-settings: the %s %s; nothing was stored\n", what, why);
    return 2;
}

// The bytes as text when they are valid UTF-8 without NUL bytes; the store would cut a value
// at a NUL or replace what is not UTF-8, so neither is taken.
std::optional<QString> text(const QByteArray &bytes, const char **why)
{
    // NUL is checked separately because it is valid UTF-8 and the decoder would accept it.
    if (bytes.contains('\0')) {
        *why = "holds a NUL byte";
        return std::nullopt;
    }
    // Stateless makes an incomplete sequence at the end of the bytes an error instead of state
    // kept for a later call, so a value cut mid-character is refused.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        *why = "is not valid UTF-8";
        return std::nullopt;
    }
    return decoded;
}

std::optional<QByteArray> readStandardInput()
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        // Reads until end of input in 64 KiB pieces, so a value of any length is taken. A read
        // interrupted by a signal is retried, and any other read error yields no value.
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        bytes.append(buffer, got);
    }
    // Only one final newline is dropped, so input ending in two newlines keeps one. A value
    // printed by get, with its added newline, can therefore be set again unchanged.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString command = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
    // count excludes the program name, so "get SECTION KEY" has count 3 and "list" alone has count
    // 1.
    const int count = argc - 1;
    if (count == 1 && (command == QLatin1String("--help") || command == QLatin1String("-h"))) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    const bool valid = (command == QLatin1String("get") && count == 3) ||
                       (command == QLatin1String("set") && count == 4) ||
                       (command == QLatin1String("list") && count <= 2);
    if (!valid)
        return usageError();

    // Arguments and output are UTF-8 whatever the locale says, like the store itself.
    QStringList args{command};
    // argv[4] is read only when the command is set, where count 4 guarantees it exists; the &&
    // skips the read for other commands.
    const bool valueFromInput = command == QLatin1String("set") && QByteArray(argv[4]) == "-";
    for (int i = 2; i < argc; ++i) {
        const char *why = nullptr;
        // Argument 2 is the section, 3 the key and 4 the value; this name goes into the refusal
        // message.
        const char *what = i == 2 ? "section name" : i == 3 ? "key name" : "value";
        if (i == 4 && valueFromInput) {
            const std::optional<QByteArray> input = readStandardInput();
            if (!input) {
                std::fprintf(stderr, "orvana-settings: standard input cannot be read\n");
                return 2;
            }
            const std::optional<QString> value = text(*input, &why);
            if (!value)
                return refuse("value on standard input", why);
            args << *value;
            continue;
        }
        const std::optional<QString> arg = text(QByteArray(argv[i]), &why);
        if (!arg)
            return refuse(what, why);
        args << *arg;
    }

    // Only the browser sets a damaged file aside; reading must not start the user over.
    orvana::SettingsStore::OpenOptions options;
    options.setDamagedAside = false;
    // create is requested only by set, the one command that writes.
    options.create = command == QLatin1String("set");
    orvana::SettingsStore store(QString(), options);
    store.setProblemReporter([](const QString &message) {
        write(stderr, QStringLiteral("orvana-settings: %1\n").arg(message));
    });
    // A non-empty damage reason means the store could not be read, which is exit status 3 in the
    // help text.
    if (!store.damagedFileReason().isEmpty())
        return 3;
    const QString application = QString::fromLatin1(orvana::kApplication);

    if (command == QLatin1String("get")) {
        // Checking existence first tells a missing key (exit 1, nothing printed) apart from a key
        // holding an empty string, which prints just a newline.
        if (!store.hasSetting(application, args[1], args[2]))
            return 1;
        write(stdout, store.GetSetting(application, args[1], args[2]) + QLatin1Char('\n'));
        return 0;
    }
    if (command == QLatin1String("set")) {
        // A transaction reports whether the value really reached the file.
        const bool saved = store.runTransaction(
            [&] { store.SaveSetting(application, args[1], args[2], args[3]); });
        // A false result from the transaction means the value did not reach the file, so the exit
        // status is 1.
        return saved ? 0 : 1;
    }
    // args.value(1) is an empty string when list was given no section.
    for (const orvana::SettingsStore::Entry &entry : store.entries(application, args.value(1)))
        write(stdout, QStringLiteral("[%1] %2=%3\n").arg(entry.section, entry.key, entry.value));
    return 0;
}
