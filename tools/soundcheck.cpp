// soundcheck: plays one short file of every codec from the disc's
// SOUND/CHECK through the audio core and the host's mixer, and a looped
// DSP-ADPCM sample on a hardware voice, and writes the mix as a WAV file.
// The frames are the host's deterministic ones: every run writes the same.
//   usage: soundcheck --disc DIR --out FILE.wav
#include <cstdio>
#include <cstring>
#include <string>

#include "host/os/OSReport.h"
#include "lib/SoundCheckRun.h"

namespace {
__attribute__((constructor(101))) void QuietReports() { OSHostSetReportMode(OS_HOST_REPORT_QUIET); }
}  // namespace

int main(int argc, char** argv)
{
    std::string disc, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--disc") == 0) disc = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
        else disc.clear(), out.clear(), i = argc;
    }
    if (argc != 5 || disc.empty() || out.empty()) {
        std::fprintf(stderr, "usage: soundcheck --disc DIR --out FILE.wav\n");
        return 2;
    }
    std::string error;
    SoundCheckStats stats;
    if (!RunSoundCheck(disc, out, &error, &stats)) {
        std::fprintf(stderr, "soundcheck: %s\n", error.c_str());
        return 1;
    }
    std::printf("soundcheck: %llu frames (%.2f s) written to %s\n", (unsigned long long)stats.frames,
                double(stats.frames) * 96.0 / 32000.0, out.c_str());
    return 0;
}
