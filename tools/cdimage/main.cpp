// orvana-cdimage: writes a small audio-CD image (BIN/CUE) of steady tones, one pitch per
// track, for trying the CD player on a machine without a drive and for the tests.
//
//   orvana-cdimage OUT.cue LENGTH [LENGTH ...]
//
// Each LENGTH is a track's length in seconds (decimals allowed); "data:LENGTH" makes a data
// track. The image goes to OUT.cue and OUT.bin.
#include "CdImageWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    using namespace orvana::cdimage;
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s OUT.cue LENGTH [LENGTH ...]\n"
                     "  LENGTH: seconds of one track; data:LENGTH for a data track\n",
                     argv[0]);
        return 2;
    }
    std::vector<TrackSpec> tracks;
    for (int i = 2; i < argc; ++i) {
        std::string text = argv[i];
        TrackSpec track;
        if (text.rfind("data:", 0) == 0) {
            track.audio = false;
            text.erase(0, 5);
        }
        char *end = nullptr;
        const double seconds = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !(seconds > 0) || seconds > 80 * 60) {
            std::fprintf(stderr, "%s: not a track length in seconds: %s\n", argv[0], argv[i]);
            return 2;
        }
        track.frames = int(seconds * kFramesPerSecond + 0.5);
        if (track.frames == 0)
            track.frames = 1;
        tracks.push_back(track);
    }
    std::string error;
    if (!writeImage(argv[1], tracks, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
