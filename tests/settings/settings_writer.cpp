// Helper process for the concurrency test: one running copy of the program writing the store as
// fast as it can. It writes "ready", waits for a line on stdin so that two copies start
// together, then for each round i of COUNT writes
//   Race/Shared = NAME-i, Race/NAME = i, and every tenth round Bulk/k0..k79 = NAME-i in one
//   transaction,
// reading its own key back after every write. Exit 0 when every write and read-back worked,
// 1 with the reason on stderr otherwise.

#include "SettingsStore.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: settings_writer STORE NAME COUNT\n");
        return 2;
    }
    const QString path = QString::fromUtf8(argv[1]);
    const QString name = QString::fromUtf8(argv[2]);
    const int count = std::atoi(argv[3]);
    const QString app = QString::fromLatin1(orvana::kApplication);

    orvana::SettingsStore store(path);
    bool failed = false;
    store.setProblemReporter([&failed](const QString &message) {
        failed = true;
        std::fprintf(stderr, "problem: %s\n", qUtf8Printable(message));
    });

    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 1;

    for (int i = 0; i < count && !failed; ++i) {
        const QString tagged = name + QLatin1Char('-') + QString::number(i);
        store.SaveSetting(app, QStringLiteral("Race"), QStringLiteral("Shared"), tagged);
        store.SaveSetting(app, QStringLiteral("Race"), name, QString::number(i));
        if (store.GetSetting(app, QStringLiteral("Race"), name) != QString::number(i)) {
            std::fprintf(stderr, "read-back of round %d failed\n", i);
            return 1;
        }
        if (i % 10 == 0) {
            const bool committed = store.runTransaction([&] {
                for (int k = 0; k < 80; ++k)
                    store.SaveSetting(app, QStringLiteral("Bulk"), QStringLiteral("k%1").arg(k),
                                      tagged);
            });
            if (!committed) {
                std::fprintf(stderr, "transaction of round %d failed\n", i);
                return 1;
            }
        }
    }
    return failed ? 1 : 0;
}
