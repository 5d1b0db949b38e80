// bench_cdaudio: what the CD audio device costs the CD player, on a disc image of 12 tracks
// and 45 minutes written for the run.
//
// Prints one "name value" line per figure:
//   open_ms          "open cdaudio alias cd wait shareable" with its table of contents (median)
//   parse_us         parsing one command string of the player's (median over the table)
//   status_us        one "status cd position" through mciSendString (median)
//   refresh_us       the queries of one display refresh: media present, position, mode
//   takeup_us        the first refresh of a disc: tracks, total and 12 track lengths, seek
//   read_x           audio read through the stream, in multiples of real time (a CD plays
//                    176400 bytes a second; more than 1 keeps up)
#include "CdAudioStream.h"
#include "CdDisc.h"
#include "CdImageWriter.h"
#include "Mci.h"
#include "MciParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orvana;

namespace {

double medianUs(int rounds, int batch, const std::function<void()> &work)
{
    std::vector<double> samples;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < batch; ++i)
            work();
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0 / batch);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString cue = dir.filePath(QStringLiteral("bench.cue"));
    std::vector<double> lengths(12, 225.0); // 12 tracks of 3:45
    std::string error;
    if (!cdimage::writeImage(cue.toStdString(), cdimage::audioTracks(lengths), &error)) {
        std::fprintf(stderr, "bench_cdaudio: %s\n", error.c_str());
        return 1;
    }

    Mci mci;
    mci.setCdAudioSource(cue);
    const double openUs = medianUs(9, 1, [&] {
        mci.mciSendString(QStringLiteral("open cdaudio alias cd wait shareable"));
        mci.mciSendString(QStringLiteral("close all"));
    });
    mci.mciSendString(QStringLiteral("open cdaudio alias cd wait shareable"));
    mci.mciSendString(QStringLiteral("set cd time format tmsf wait"));

    const char *const commands[] = {"open cdaudio alias cd wait shareable",
                                    "set cd time format tmsf wait",
                                    "status cd media present",
                                    "status cd number of tracks wait",
                                    "status cd length track 12",
                                    "status cd position",
                                    "status cd mode",
                                    "play cd from 3",
                                    "seek cd to 125000",
                                    "set cd door open"};
    const double parseUs = medianUs(31, 2000,
                                    [&] {
                                        for (const char *text : commands) {
                                            mci::Command command;
                                            mci::parseCommand(text, command);
                                        }
                                    }) /
                           std::size(commands);

    QString reply;
    const double statusUs = medianUs(
        31, 500, [&] { mci.mciSendString(QStringLiteral("status cd position"), &reply, 30); });
    const double refreshUs = medianUs(31, 200, [&] {
        mci.mciSendString(QStringLiteral("status cd media present"), &reply, 30);
        mci.mciSendString(QStringLiteral("status cd position"), &reply, 30);
        mci.mciSendString(QStringLiteral("status cd mode"), &reply, 30);
    });
    const double takeupUs = medianUs(31, 50, [&] {
        mci.mciSendString(QStringLiteral("status cd number of tracks wait"), &reply, 30);
        mci.mciSendString(QStringLiteral("status cd length wait"), &reply, 30);
        for (int n = 1; n <= 12; ++n)
            mci.mciSendString(QStringLiteral("status cd length track %1").arg(n), &reply, 30);
        mci.mciSendString(QStringLiteral("seek cd to 1"));
    });

    auto disc = mci::CdDisc::open(cue, nullptr);
    const int sectors = 75 * 60; // a minute of music
    mci::CdAudioStream stream(*disc, disc->toc(), 0, sectors);
    stream.open(QIODevice::ReadOnly);
    QByteArray chunk(16384, '\0');
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    while (!stream.atEnd())
        bytes += stream.read(chunk.data(), chunk.size());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double readX = (double(bytes) / 176400.0) / seconds;

    std::printf("open_ms %.2f\n", openUs / 1000.0);
    std::printf("parse_us %.2f\n", parseUs);
    std::printf("status_us %.2f\n", statusUs);
    std::printf("refresh_us %.2f\n", refreshUs);
    std::printf("takeup_us %.1f\n", takeupUs);
    std::printf("read_x %.0f\n", readX);
    return 0;
}
