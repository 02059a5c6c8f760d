// The demo race headless with its sound written to a WAV file, as zyl
// --skip-fe --virtual-clock --headless --audio-out runs it, in this process
// with the mixer's and the sound update's costs counted frame by frame:
// - mixing: the audio host's frames mixed in a game frame (on the virtual
//   clock, 5 or 6 of 96 samples at each retrace, with the audio thread that
//   their callbacks wake and wait for), wall time and processor time;
// - the sound update: the game thread's ZubSound::Update, wall and processor;
// each a mean and the worst of the frames, as a share of a 1/60 s frame,
// over the race's frames (the game flow racing: intro, countdown and race)
// and over every frame after start-up (the loads among them; the warning
// screen passes inside start-up), with the voices playing (the audio host's
// voices mixed, the game's hardware and software voices) and the machine's
// load average, which the wall times follow.
// Then zyl itself runs the same race as a child, without the counts: its
// result lines and its WAV file must be those of the counted run, byte for
// byte. Native or emulated as build/run32 starts programs (make bench starts
// this one so too).
// Usage: bench_audio_race [DEMO_SOURCES] (default data/demo, as `make bench` runs it).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "DemoRaceRuns.h"
#include "host/ax/AXHost.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "main/RaceResult.h"
#include "main/Startup.h"
#include "sound/ZubSound.h"
#include "sound/voice/VoiceStatistics.h"

namespace fs = std::filesystem;

namespace {

// As in zyl: the game's reports wait for the options, which drop them.
__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

constexpr double kFrameNanos = 1e9 / 60.0;
constexpr long kMaxFrames = 20000;

double Nanos(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

double ThreadProcessorNanos()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
}

// One cost over frames: its sum and its worst frame.
struct Cost {
    double total = 0, worst = 0;
    void Add(double nanos)
    {
        total += nanos;
        worst = std::max(worst, nanos);
    }
};

// The figures of a stretch of frames.
struct Window {
    long frames = 0;
    u64 audioFrames = 0;
    Cost mixWall, mixProcessor, mixWoken, soundWall, soundProcessor;
    double axVoices = 0, hwVoices = 0, swVoices = 0;  // summed over the frames
    u32 mostAxVoices = 0;
    int mostHwVoices = 0, mostSwVoices = 0;
};
Window sRace, sRun;
HostRunStats sStats;

// The sound update's costs in the frame running.
double sSoundWall = 0, sSoundProcessor = 0;
std::chrono::steady_clock::time_point sSoundStart;
double sSoundProcessorStart = 0;

void SoundUpdateProbe(bool entering)
{
    if (entering) {
        sSoundStart = std::chrono::steady_clock::now();
        sSoundProcessorStart = ThreadProcessorNanos();
        return;
    }
    sSoundWall += Nanos(std::chrono::steady_clock::now() - sSoundStart);
    sSoundProcessor += ThreadProcessorNanos() - sSoundProcessorStart;
}

void Count(Window& w, const AXHostMixCost& before, const AXHostMixCost& after, int hw, int sw)
{
    ++w.frames;
    w.audioFrames += after.frames - before.frames;
    w.mixWall.Add(static_cast<double>(after.wallNanos - before.wallNanos));
    w.mixProcessor.Add(static_cast<double>(after.processorNanos - before.processorNanos));
    w.mixWoken.Add(static_cast<double>(after.wokenNanos - before.wokenNanos));
    w.soundWall.Add(sSoundWall);
    w.soundProcessor.Add(sSoundProcessor);
    w.axVoices += after.voices, w.hwVoices += hw, w.swVoices += sw;
    w.mostAxVoices = std::max(w.mostAxVoices, after.voices);
    w.mostHwVoices = std::max(w.mostHwVoices, hw);
    w.mostSwVoices = std::max(w.mostSwVoices, sw);
}

void CountedFrame()
{
    const AXHostMixCost before = AXHostGetMixCost();
    sSoundWall = sSoundProcessor = 0;
    MainRunFrame();
    const AXHostMixCost after = AXHostGetMixCost();
    int hw = 0, sw = 0;
    if (g_pZubSound != nullptr && g_pZubSound->mpVoiceLoopback != nullptr) {
        zyl::Audio::VoiceStatistics& stats = g_pZubSound->mpVoiceLoopback->mVoiceStats;
        hw = stats.GetStatsForType(zyl::Audio::eVoiceType_Hw).currentVoiceCount;
        sw = stats.GetStatsForType(zyl::Audio::eVoiceType_Sw).currentVoiceCount;
    }
    Count(sRun, before, after, hw, sw);
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING) Count(sRace, before, after, hw, sw);
}

bool RaceOver() { return RaceResultPostRaceFlowEntered(); }

// The counted race in this process; its result lines (as zyl prints them) in `result`.
bool CountedRace(const fs::path& root, const std::string& sources, std::string* result)
{
    const std::string disc = (root / "disc").string(), out = (root / "counted_out").string();
    const std::string input = sources + "/input/demo-race.txt", wav = (root / "counted.wav").string();
    const char* args[] = {"zyl",      "--disc",   disc.c_str(), "--out",       out.c_str(),
                          "--skip-fe", "--virtual-clock", "--headless", "--input", input.c_str(),
                          "--audio-out", wav.c_str()};
    HostOptions options;
    std::string error;
    if (!HostParseOptions(12, const_cast<char**>(args), "", &options, &error) || !HostApplyOptions(options, &error)) {
        std::fprintf(stderr, "bench_audio_race: %s\n", error.c_str());
        return false;
    }
    AXHostCountMixCost(true);
    ZubSound::sUpdateProbe = SoundUpdateProbe;
    SkipFE = 1;
    MainStartup(0, nullptr);
    RaceResultListen();
    HostRunFrames(CountedFrame, RaceOver, kMaxFrames, &sStats);
    // The file ends where zyl's would: with the last frame run.
    AXHostCloseSink();
    if (!RaceOver()) {
        std::fprintf(stderr, "bench_audio_race: the race did not end in %ld frames\n", sStats.frames);
        return false;
    }
    std::FILE* text = std::tmpfile();
    if (text == nullptr) return false;
    PrintRaceResult(text, sStats.frames);
    std::fflush(text);
    std::rewind(text);
    char line[512];
    while (std::fgets(line, sizeof(line), text)) *result += line;
    std::fclose(text);
    return true;
}

// From "race:" to the end of the digest's line.
std::string ResultLines(const std::string& output)
{
    const size_t at = output.find("race: ");
    const size_t digest = output.find("digest ", at == std::string::npos ? 0 : at);
    if (at == std::string::npos || digest == std::string::npos) return "";
    return output.substr(at, output.find('\n', digest) + 1 - at);
}

double Share(double nanos) { return 100.0 * nanos / kFrameNanos; }

void Print(const std::string& mode, const char* name, const Window& w)
{
    const double n = w.frames ? static_cast<double>(w.frames) : 1.0;
    std::printf("audio_race (%s; %s: %ld frames, %llu audio frames):\n", mode.c_str(), name, w.frames,
                static_cast<unsigned long long>(w.audioFrames));
    const struct {
        const char* what;
        const Cost& wall;
        const Cost& processor;
    } rows[] = {{"mixing (audio host and audio thread)", w.mixWall, w.mixProcessor},
                {"sound update (game thread)", w.soundWall, w.soundProcessor}};
    for (const auto& row : rows)
        std::printf("  %-37s wall mean %.3f ms (%.1f %% of 1/60 s), worst %.3f ms (%.1f %%); processor mean %.3f ms "
                    "(%.1f %%), worst %.3f ms (%.1f %%)\n",
                    row.what, row.wall.total / n / 1e6, Share(row.wall.total / n), row.wall.worst / 1e6,
                    Share(row.wall.worst), row.processor.total / n / 1e6, Share(row.processor.total / n),
                    row.processor.worst / 1e6, Share(row.processor.worst));
    std::printf("  of the mixing's processor time, the audio thread's: mean %.3f ms, worst %.3f ms\n",
                w.mixWoken.total / n / 1e6, w.mixWoken.worst / 1e6);
    std::printf("  voices playing: audio host %.1f a frame (most %u), the game's hardware %.1f (most %d) and "
                "software %.1f (most %d)\n",
                w.axVoices / n, w.mostAxVoices, w.hwVoices / n, w.mostHwVoices, w.swVoices / n, w.mostSwVoices);
}
}  // namespace

int main(int argc, char** argv)
{
    OSHostSetReportMode(OS_HOST_REPORT_QUIET);
    const fs::path build = BenchBuildDir();
    std::string sources;
    fs::path root;
    if (!BenchStartDemo("bench_audio_race", argc, argv, &sources, &root)) return 1;
    std::string counted;
    bench::ZylRace plain;
    const bool ran = CountedRace(root, sources, &counted) &&
                     bench::RunZylRace(build, root, sources,
                                       "--headless --audio-out " + (root / "plain.wav").string(), "bench_audio_race",
                                       &plain);
    std::string load = BenchReadText("/proc/loadavg");
    load = load.substr(0, load.find(' '));
    const std::string mode = std::string(BenchRunKind()) + ", load average " + load;
    if (ran) {
        Print(mode, "the race", sRace);
        Print(mode, "every frame after start-up", sRun);
    }
    const std::string countedWav = BenchReadText(root / "counted.wav"), plainWav = BenchReadText(root / "plain.wav");
    const bool alike = ran && counted == ResultLines(plain.output) && countedWav == plainWav && !plainWav.empty();
    if (ran && alike)
        std::printf("audio_race: zyl without the counts ended alike: the same result lines and the same %zu-byte "
                    "WAV file\n",
                    plainWav.size());
    else if (ran)
        std::fprintf(stderr, "bench_audio_race: zyl without the counts ended otherwise\n  counted:\n%s  zyl:\n%s",
                     counted.c_str(), ResultLines(plain.output).c_str());
    std::fflush(stdout);
    fs::remove_all(root);
    // As zyl leaves: the game's threads are still at work.
    std::_Exit(alike ? 0 : 1);
}
