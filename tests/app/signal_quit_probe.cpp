// A program with the browser's signal handling and a quit that never finishes, as when the
// way out is stuck: prints "ready" once the handling is in place and "quit" when a signal's
// quit starts, then runs on.
#include "SignalQuit.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    orvana::installSignalQuit(&app, [] {
        std::printf("quit %s\n", orvana::quitBySignal() ? "by signal" : "?");
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
