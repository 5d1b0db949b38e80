// orvana-settings: read, write and list Orvana's settings from a shell, on the same store code
// as the browser, so scripts and tests see exactly what the program sees.

#include "SettingsStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

constexpr char kUsage[] = "usage: orvana-settings get SECTION KEY | set SECTION KEY VALUE | "
                          "list [SECTION] | --help";

constexpr char kHelp[] =
    "Reads and writes the Orvana settings store (application \"Brivani\").\n"
    "\n"
    "  orvana-settings get SECTION KEY        print the value and a newline;\n"
    "                                         exit 1, printing nothing, if the key does not exist\n"
    "  orvana-settings set SECTION KEY VALUE  store VALUE (exit 1 if it could not be saved)\n"
    "  orvana-settings list [SECTION]         print every entry, or those of SECTION, one per\n"
    "                                         line as: [Section] Key=Value\n"
    "  orvana-settings --help                 show this text\n"
    "\n"
    "Section and key names ignore letter case (Unicode case folding); list shows them as first\n"
    "written, sorted by section then key. Values are printed as stored, in UTF-8; a value that\n"
    "holds a line break goes on over several lines.\n"
    "\n"
    "The store is $XDG_CONFIG_HOME/Brivani/settings.db (~/.config/Brivani/settings.db when\n"
    "XDG_CONFIG_HOME is not set).\n"
    "\n"
    "Exit status: 0 done, 1 key not found or value not saved, 2 wrong arguments.\n";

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

} // namespace

int main(int argc, char *argv[])
{
    // Arguments and output are UTF-8 whatever the locale says, like the store itself.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromUtf8(argv[i]));

    if (args.size() == 1 &&
        (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    const QString command = args.value(0);
    const bool valid = (command == QLatin1String("get") && args.size() == 3) ||
                       (command == QLatin1String("set") && args.size() == 4) ||
                       (command == QLatin1String("list") && args.size() <= 2);
    if (!valid)
        return usageError();

    orvana::SettingsStore store;
    store.setProblemReporter([](const QString &message) {
        write(stderr, QStringLiteral("orvana-settings: %1\n").arg(message));
    });
    const QString application = QString::fromLatin1(orvana::kApplication);

    if (command == QLatin1String("get")) {
        if (!store.hasSetting(application, args[1], args[2]))
            return 1;
        write(stdout, store.GetSetting(application, args[1], args[2]) + QLatin1Char('\n'));
        return 0;
    }
    if (command == QLatin1String("set")) {
        // A transaction reports whether the value really reached the file.
        const bool saved = store.runTransaction(
            [&] { store.SaveSetting(application, args[1], args[2], args[3]); });
        return saved ? 0 : 1;
    }
    for (const orvana::SettingsStore::Entry &entry : store.entries(application, args.value(1)))
        write(stdout, QStringLiteral("[%1] %2=%3\n").arg(entry.section, entry.key, entry.value));
    return 0;
}
