// Plays a monitor for tests that run the browser itself: adds modes to the first output of
// an X server and keeps them there until its standard input closes (a mode added through
// RandR lasts only while the client that added it stays connected).
//
//   usage: offer_modes DISPLAY WIDTHxHEIGHT@RATE ...
//   prints "ready OUTPUT" once the modes are there.
#include "XTestServer.h"

#include <QRegularExpression>
#include <cstdio>

using namespace orvana::test;

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: offer_modes DISPLAY WIDTHxHEIGHT@RATE ...\n");
        return 2;
    }
    const QRegularExpression pattern(QStringLiteral(R"(^(\d+)x(\d+)@(\d+)$)"));
    QList<OfferedMode> modes;
    for (int i = 2; i < argc; ++i) {
        const auto match = pattern.match(QString::fromLocal8Bit(argv[i]));
        if (!match.hasMatch()) {
            std::fprintf(stderr, "offer_modes: %s is no WIDTHxHEIGHT@RATE\n", argv[i]);
            return 2;
        }
        modes.append({QSize(match.captured(1).toInt(), match.captured(2).toInt()),
                      match.captured(3).toInt()});
    }
    MonitorModes monitor(argv[1], modes);
    if (!monitor.ok()) {
        std::fprintf(stderr, "offer_modes: could not add the modes on %s\n", argv[1]);
        return 1;
    }
    std::printf("ready %s\n", qPrintable(monitor.output()));
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
