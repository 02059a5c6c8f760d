// The demo race heard: the game program races the demo disc on the virtual
// clock with its whole sound system and writes the mix to a WAV file, which
// is checked as a listener would hear it. The demo sounds keep to bands of
// their own (data/demo/README.md): the engines below about 1 kHz, the music
// between 2 and 4 kHz, the impacts' noise bursts up to 16 kHz, so simple
// filters pull each apart (support/WavBands.h). Each script runs once, its runs side by side, and
// every check reads the same files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "lib/DemoDisc.h"
#include "support/Sha256.h"
#include "support/WavBands.h"
#include "support/WavFile.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

namespace {

constexpr double kRate = kWavBandRate;
constexpr double kFrameSamples = kRate / 60.0;  // a game frame of sound
constexpr size_t kLevelWindow = 16000;          // 0.5 s
constexpr size_t kPitchWindow = 3200;           // 0.1 s
constexpr size_t kBurstWindow = 640;            // 20 ms

// The audible idle, the demo engine sound's lowest RPM (its
// `GranularRpmMin`, 1000), fires 8 times in two turns.
constexpr double kIdleHz = 8.0 * 1000.0 / 120.0;

// The mix of the demo race with the demo input; update it whenever the demo
// sounds change.
constexpr const char* kDemoRaceWavSha256 = "39368c27837c4bf1b3e930663f6f8e9e4c24ba7b350d634a6fd1b561504a1147";

struct HeardRun {
    ZylRun zyl;
    std::string result;  // from the "race:" line through the digest
    long frames = 0;     // the frames run
    double raceSeconds = 0.0;  // the race clock at its end: the last racer's time
    double playerSeconds = 0.0;  // the player's time
    unsigned long long soundFrames = 0;
    double gameSeconds = 0.0;
    std::string wavBytes;
    WavFile wav;
    std::vector<float> mono;
    size_t raceStart = 0;  // the sample of the race's start

    // The file's end is the last frame's; the race started raceSeconds of
    // frames before it.
    void Read(const fs::path& wavPath)
    {
        const size_t from = zyl.out.find("race: ");
        if (from != std::string::npos) result = zyl.out.substr(from);
        std::sscanf(result.c_str(), "race: %*d simulation ticks in %ld frames", &frames);
        for (size_t at = result.find(" s "); at != std::string::npos; at = result.find(" s ", at + 1)) {
            const size_t begin = result.rfind(' ', at - 1) + 1;
            const double seconds = std::stod(result.substr(begin, at - begin));
            raceSeconds = std::max(raceSeconds, seconds);
            if (result.rfind(" human ", at) > result.rfind('\n', at)) playerSeconds = seconds;
        }
        const size_t sound = zyl.out.find("frames of sound written to");
        if (sound != std::string::npos) {
            const size_t line = zyl.out.rfind("zyl: ", sound);
            std::sscanf(zyl.out.c_str() + line, "zyl: %llu", &soundFrames);
            std::sscanf(zyl.out.c_str() + zyl.out.find(", ", sound) + 2, "%lf", &gameSeconds);
        }
        if (wavPath.empty()) return;
        wavBytes = ReadWavFileBytes(wavPath);
        wav = ReadWavBytes(wavBytes);
        mono.resize(wav.Frames());
        for (size_t i = 0; i < mono.size(); ++i) mono[i] = wav.Mono(i);
        const long startFrame = frames - std::lround(raceSeconds * 60.0);
        const double fromEnd = double(frames - startFrame) * kFrameSamples;
        raceStart = fromEnd < double(mono.size()) ? size_t(double(mono.size()) - fromEnd) : 0;
    }
};

// The frequency of each window from its zero crossings: half periods between
// the first crossing and the last, each placed between its two samples.
std::vector<double> ZeroCrossingHz(const std::vector<float>& x, size_t from, size_t to, size_t window)
{
    std::vector<double> out;
    for (size_t at = from; at + window <= std::min(to, x.size()); at += window) {
        double first = -1.0, last = -1.0;
        int crossings = 0;
        for (size_t i = at + 1; i < at + window; ++i) {
            const float a = x[i - 1], b = x[i];
            if ((a < 0.0f) == (b < 0.0f)) continue;
            const double t = double(i - 1) + a / double(a - b);
            if (first < 0.0) first = t;
            last = t;
            ++crossings;
        }
        out.push_back(crossings >= 3 ? (crossings - 1) / 2.0 / ((last - first) / kRate) : 0.0);
    }
    return out;
}

std::string Figures(const std::vector<double>& v)
{
    std::string s;
    char n[32];
    for (double d : v) std::snprintf(n, sizeof n, " %.0f", d), s += n;
    return s;
}

// --- the runs -----------------------------------------------------------------

enum RunId { kRaceA, kRaceB, kRaceSilent, kIdle, kIdleSilent, kBump, kBumpSilent, kNoMixMap, kLateStart, kRuns };

class DemoRaceAudio : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("demo_race_audio_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string()));
        // The same disc without the mix map.
        fs::copy(sRoot / "disc", sRoot / "no-map-disc", fs::copy_options::recursive);
        ASSERT_TRUE(fs::remove(sRoot / "no-map-disc" / "SOUND" / "MixMaps" / "MAPOUTPUTCIRCUIT.mxb"));
        const std::string input = std::string(ZYL_DEMO_DATA_DIR) + "/input/";
        struct Plan {
            const char* script;
            const char* disc;
            bool sound;
        };
        const Plan plans[kRuns] = {{"demo-race.txt", "disc", true},     {"demo-race.txt", "disc", true},
                                   {"demo-race.txt", "disc", false},    {"no-throttle.txt", "disc", true},
                                   {"no-throttle.txt", "disc", false},  {"demo-bump.txt", "disc", true},
                                   {"demo-bump.txt", "disc", false},    {"demo-race.txt", "no-map-disc", true},
                                   {"late-start.txt", "disc", true}};
        std::vector<std::thread> runs;
        for (int i = 0; i < kRuns; ++i)
            runs.emplace_back([&, i] {
                const fs::path wav = plans[i].sound ? sRoot / ("mix" + std::to_string(i) + ".wav") : fs::path();
                const std::string arguments = "--disc " + (sRoot / plans[i].disc).string() + " --out " +
                                              (sRoot / ("out" + std::to_string(i))).string() +
                                              " --skip-fe --virtual-clock --no-draw --input " + input +
                                              plans[i].script + (wav.empty() ? "" : " --audio-out " + wav.string());
                sRuns[i].zyl = RunZyl(arguments, sRoot / ("stdout" + std::to_string(i) + ".txt"));
                sRuns[i].Read(wav);
            });
        for (std::thread& t : runs) t.join();
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }

    static fs::path sRoot;
    static HeardRun sRuns[kRuns];
};

fs::path DemoRaceAudio::sRoot;
HeardRun DemoRaceAudio::sRuns[kRuns];

// --- the run and its file -------------------------------------------------------

TEST_F(DemoRaceAudio, WritingTheMixChangesNothingInTheGame)
{
    for (auto [heard, silent] :
         {std::pair{kRaceA, kRaceSilent}, std::pair{kIdle, kIdleSilent}, std::pair{kBump, kBumpSilent}}) {
        EXPECT_EQ(sRuns[heard].zyl.status, 0) << sRuns[heard].zyl.out;
        EXPECT_EQ(sRuns[silent].zyl.status, 0) << sRuns[silent].zyl.out;
        ASSERT_NE(sRuns[heard].result, "") << sRuns[heard].zyl.out;
        EXPECT_EQ(sRuns[heard].result, sRuns[silent].result);
    }
}

// The file holds the game time the run covers: the start-up (its warning
// screen included) before the first frame, then the frames run.
TEST_F(DemoRaceAudio, TheFileIsSixteenBitStereoAt32000HzForTheWholeGameTime)
{
    for (RunId id : {kRaceA, kIdle, kBump}) {
        const HeardRun& r = sRuns[id];
        ASSERT_TRUE(r.wav.ok) << r.wav.error;
        EXPECT_EQ(r.wav.format, 1);
        EXPECT_EQ(r.wav.bitsPerSample, 16);
        EXPECT_EQ(r.wav.channels, 2);
        EXPECT_EQ(r.wav.sampleRate, 32000u);
        EXPECT_EQ(r.wav.Frames(), r.soundFrames * 96) << "the host mixes frames of 96 samples";
        EXPECT_NEAR(double(r.wav.Frames()), r.gameSeconds * kRate, 256.0);
        EXPECT_GE(double(r.wav.Frames()), double(r.frames) * kFrameSamples);
    }
}

TEST_F(DemoRaceAudio, TwoRunsWriteTheSameFile)
{
    ASSERT_FALSE(sRuns[kRaceA].wavBytes.empty());
    EXPECT_TRUE(sRuns[kRaceA].wavBytes == sRuns[kRaceB].wavBytes);
    EXPECT_EQ(Sha256Hex(sRuns[kRaceA].wavBytes), kDemoRaceWavSha256);
}

// --- heard while it drives -------------------------------------------------------

// Measured: the quietest half second of the race is at -28 dBFS, as the
// player's music ends after the finish (-23 to -24 there otherwise).
TEST_F(DemoRaceAudio, EveryHalfSecondOfTheRaceIsHeard)
{
    const HeardRun& r = sRuns[kRaceA];
    const std::vector<double> levels = Levels(r.mono, r.raceStart, r.mono.size(), kLevelWindow);
    ASSERT_GT(levels.size(), 45u);  // some 25 s from GO to the last car home
    EXPECT_GT(*std::min_element(levels.begin(), levels.end()), -31.0) << Figures(levels);
}

// A clean mix: no sample at full scale in any run, from the start-up to the
// last car home (measured: the loudest at 0.77 of full scale, the intro's
// idling engines under its music), and the panners' stereo image on both
// channels, within 3 dB of each other over the race (measured: 0.05 dB
// apart driving, 0.06 standing).
TEST_F(DemoRaceAudio, TheMixNeverClipsAndBothChannelsCarryTheRace)
{
    for (RunId id : {kRaceA, kIdle, kBump}) {
        const HeardRun& r = sRuns[id];
        ASSERT_TRUE(r.wav.ok) << r.wav.error;
        EXPECT_EQ(r.wav.ClippedSamples(), 0u) << "run " << id;
        const double left = r.wav.ChannelDb(0, r.raceStart, r.wav.Frames());
        const double right = r.wav.ChannelDb(1, r.raceStart, r.wav.Frames());
        EXPECT_NEAR(left, right, 3.0) << "run " << id;
    }
}

// No tone that no sound accounts for: standing on the grid with the racers
// gone, nothing slips, so the tyre squeal's 6 kHz, narrow, stands no higher
// than the noise a third of an octave below and above it (measured: -65
// dBFS, beside it -65 and -66). A tone of 0.003 of full scale there, far
// under a squeal voice left playing, stands out by 12 dB.
TEST_F(DemoRaceAudio, StandingStillNoNarrowToneSoundsAtTheSquealsPitch)
{
    const HeardRun& r = sRuns[kIdle];
    const size_t from = r.raceStart + size_t(20.0 * kRate);
    ASSERT_LT(from + kLevelWindow, r.mono.size());
    auto level = [&](double hz) {
        const std::vector<double> l = Levels(BandPass(r.mono, hz, 0.05, 2), from, r.mono.size(), r.mono.size() - from);
        return l.empty() ? -200.0 : l[0];
    };
    const double squeal = level(6000.0), below = level(6000.0 / 1.26), above = level(6000.0 * 1.26);
    EXPECT_LT(squeal, std::max(below, above) + 6.0) << squeal << " dBFS, beside it " << below << " and " << above;
}

// The power of each frequency bin of `x` from `from` on, averaged over
// Hann-windowed blocks of kSpectrumBins * 2 samples.
constexpr size_t kSpectrumBins = 2048;  // 7.8 Hz each
std::vector<double> AveragePowerSpectrum(const std::vector<float>& x, size_t from)
{
    constexpr size_t n = kSpectrumBins * 2;
    std::vector<double> power(kSpectrumBins, 0.0);
    std::vector<std::complex<double>> f(n);
    int blocks = 0;
    for (size_t at = from; at + n <= x.size(); at += n, ++blocks) {
        for (size_t i = 0; i < n; ++i)
            f[i] = double(x[at + i]) * (0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n)));
        for (size_t i = 1, j = 0; i < n; ++i) {  // bit-reversed order, then the butterflies
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(f[i], f[j]);
        }
        for (size_t len = 2; len <= n; len <<= 1) {
            const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / double(len));
            for (size_t i = 0; i < n; i += len) {
                std::complex<double> t = 1.0;
                for (size_t k = 0; k < len / 2; ++k, t *= w) {
                    const std::complex<double> u = f[i + k], v = f[i + k + len / 2] * t;
                    f[i + k] = u + v;
                    f[i + k + len / 2] = u - v;
                }
            }
        }
        for (size_t k = 0; k < kSpectrumBins; ++k) power[k] += std::norm(f[k]);
    }
    for (double& p : power) p /= std::max(blocks, 1);
    return power;
}

// Nor anywhere else: standing on the grid with the racers gone, nothing
// slips, shifts or whines, so outside the music's notes (1.9 to 4.7 kHz)
// no bin of the mix's spectrum from 1 to 15 kHz stands 12 dB over the
// median of the bins a sixth of an octave about it, as a tone does over
// noise (measured: at most 6 dB). A tone of 0.003 of full scale, far under
// a squeal voice left playing, stands 18 dB over it at 1.2 kHz and 22 at
// 6 kHz; one of 0.001 at 12 kHz 24.
TEST_F(DemoRaceAudio, StandingStillNoNarrowToneSoundsOutsideTheMusic)
{
    const HeardRun& r = sRuns[kIdle];
    const size_t from = r.raceStart + size_t(20.0 * kRate);
    ASSERT_LT(from + 100 * kSpectrumBins, r.mono.size());
    const std::vector<double> power = AveragePowerSpectrum(r.mono, from);
    const double binHz = kRate / 2.0 / double(kSpectrumBins);
    std::string tones;
    for (size_t k = size_t(1000.0 / binHz); k < size_t(15000.0 / binHz); ++k) {
        const double hz = double(k) * binHz;
        if (hz > 1900.0 && hz < 4700.0) continue;
        const size_t lo = size_t(double(k) / std::pow(2.0, 1.0 / 12.0)), hi = size_t(double(k) * std::pow(2.0, 1.0 / 12.0));
        std::vector<double> around(power.begin() + long(lo), power.begin() + long(hi) + 1);
        std::nth_element(around.begin(), around.begin() + long(around.size() / 2), around.end());
        const double over = 10.0 * std::log10((power[k] + 1e-30) / (around[around.size() / 2] + 1e-30));
        if (over > 12.0) tones += " " + std::to_string(int(hz)) + " Hz";
    }
    EXPECT_EQ(tones, "") << "tones standing still";
}

// The rivals heard: left standing on the grid (no-throttle.txt), the player
// idles throughout, firing at 67 Hz, so the octave about 400 Hz, over his
// idle's harmonics, rises over the first two seconds after GO, as the three
// AI racers rev away from around the car, against twenty seconds on, when
// they are out of earshot (measured: -31 against -51 dBFS; -42 with the
// racers' engines given no volume, their other sounds still heard).
TEST_F(DemoRaceAudio, TheRivalsEnginesAreHeardLeavingTheGrid)
{
    const HeardRun& r = sRuns[kIdle];
    const std::vector<float> band = BandPass(r.mono, 400.0, 1.0, 2);
    const size_t window = size_t(2.0 * kRate), later = r.raceStart + size_t(20.0 * kRate);
    const double leaving = Levels(band, r.raceStart, r.raceStart + window, window).at(0);
    const double alone = Levels(band, later, later + window, window).at(0);
    EXPECT_GT(leaving, alone + 14.0) << leaving << " dBFS leaving the grid, " << alone << " alone";
}

// --- pitch follows the revs -------------------------------------------------------

// Twenty seconds into the race the AI racers are a few hundred metres up the
// road and the player's idle is all the engine band holds: the audible idle
// is the demo engine sound's lowest RPM, 1000 (measured: 66 to 68 Hz, within
// 2.3 %; within 1.2 % while the music voice still mixed in a copy of what the
// voice before it left in the buffers).
TEST_F(DemoRaceAudio, StandingStillTheEngineBandHoldsTheIdlesFiringFrequency)
{
    const HeardRun& r = sRuns[kIdle];
    const std::vector<float> engine = EngineBand(r.mono);
    const std::vector<double> hz =
        ZeroCrossingHz(engine, r.raceStart + size_t(20.0 * kRate), r.mono.size(), kPitchWindow);
    ASSERT_GT(hz.size(), 300u);
    double worst = 0.0;
    for (double f : hz) worst = std::max(worst, std::fabs(f - kIdleHz) / kIdleHz);
    EXPECT_LT(worst, 0.03) << Figures(hz);
}

// The up-shifts heard in a run of 0.1 s pitch windows: each a fall of 12 %
// or more after a climb of 10 % or more. The revs drop through the shift's
// clutch time and the pitch follows them down over half a second, so the
// fall is measured between windows 0.4 s apart. `foot` is where the last
// climb began.
int UpShifts(const std::vector<double>& hz, double* foot)
{
    constexpr size_t kShiftSpan = 4;
    int shifts = 0;
    double low = hz.empty() ? 0.0 : hz[0];
    for (size_t i = kShiftSpan; i < hz.size();) {
        if (hz[i] <= 0.88 * hz[i - kShiftSpan] && hz[i - kShiftSpan] >= 1.1 * low) {
            ++shifts;
            // The next climb starts from the fall's foot; no window of the fall counts again.
            const size_t end = std::min(hz.size(), i + kShiftSpan + 1);
            low = *std::min_element(hz.begin() + long(i), hz.begin() + long(end));
            i = end;
        } else {
            low = std::min(low, hz[i++]);
        }
    }
    *foot = low;
    return shifts;
}

// The windows of `hz` (pitch windows of `x` from `from`) in which no noise
// burst is heard: a whoosh's or an impact's noise drowns the engine band for
// its tenths of a second, while the impact band, silent otherwise, stands
// 12 dB or more over its median.
std::vector<double> PastTheBursts(const std::vector<double>& hz, const std::vector<float>& x, size_t from)
{
    std::vector<double> noise = Levels(ImpactBand(x), from, from + hz.size() * kPitchWindow, kPitchWindow);
    if (noise.size() != hz.size()) return {};
    std::vector<double> sorted = noise;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    std::vector<double> out;
    for (size_t i = 0; i < hz.size(); ++i)
        if (noise[i] < sorted[sorted.size() / 2] + 12.0) out.push_back(hz[i]);
    return out;
}

// The demo race's racers fade with their distance from the camera (full
// within 5 m, 8 dB down at 40 m, silent from 150 m, out of earshot), but
// with the demo input they race close by the player's car, and the zero
// crossings of the engine band read a blend of their pitch and the
// player's that moves with which is the louder; up-shifts are lost in them
// (measured, the demo input's run from its first second: two of the four
// read). So the car is heard alone:
// late-start.txt waits on the grid until the racers are out of earshot and
// then holds the throttle to the finish, 37.7 s into the race. The pitch
// climbs through each gear and falls at each of its four up-shifts
// (measured: the band 1.42 times the firing frequency of the revs; up to
// 635 Hz and down to 458 at the shift into second, 632 and 488 into third,
// 607 and 503 into fourth, 640 and 547 into fifth, 629 at the finish). The
// whoosh trigger's noise, 150 m into the road, drowns the band for two
// tenths of a second twice as the car shifts into fourth; the windows in
// which it is heard are passed over. Standing still, the band holds none.
TEST_F(DemoRaceAudio, DrivingTheEngineBandClimbsThroughTheGearsAndFallsAtEachShift)
{
    const HeardRun& r = sRuns[kLateStart];
    const size_t from = r.raceStart + size_t(20.0 * kRate);
    const std::vector<double> hz = PastTheBursts(
        ZeroCrossingHz(EngineBand(r.mono), from, r.raceStart + size_t(r.playerSeconds * kRate), kPitchWindow), r.mono,
        from);
    ASSERT_GT(hz.size(), 150u);
    double foot = 0.0;
    EXPECT_EQ(UpShifts(hz, &foot), 4) << Figures(hz);
    EXPECT_GE(hz.back(), 1.12 * foot) << "the climb after the last up-shift" << Figures(hz);
    EXPECT_GE(hz.back(), 7.0 * kIdleHz) << "at the finish";

    const HeardRun& idle = sRuns[kIdle];
    const size_t still = idle.raceStart + size_t(20.0 * kRate);
    const std::vector<double> standing =
        PastTheBursts(ZeroCrossingHz(EngineBand(idle.mono), still, idle.mono.size(), kPitchWindow), idle.mono, still);
    ASSERT_GT(standing.size(), 100u);
    EXPECT_EQ(UpShifts(standing, &foot), 0) << Figures(standing);
}

// --- music -------------------------------------------------------------------------

// The music band's floor: the engines' and the drive-bys' leak into it
// (measured without the music: -51 to -64 dBFS, at most -39 for a
// drive-by's half second; with it, never under -42 from the race's start to
// the player's finish).
constexpr double kMusicFloorDb = -46.0;

// The solo race's music follows the player's race: at the finish it plays
// on to the end of the phrase it has queued, plays its ending once and goes
// on into the results phrase, which the results screen plays on (measured:
// the player home at 18.65 s, the ending from 20.56 s to 21.56, the results
// phrase from there at -39 to -38 dBFS to the last racer home at 24.72 s,
// two seconds of it in the windows looked at; without it -57 to -60 there).
TEST_F(DemoRaceAudio, TheMusicPlaysFromTheRacesStartThroughItsResultsAndNotBefore)
{
    const HeardRun& r = sRuns[kRaceA];
    const std::vector<float> music = MusicBand(r.mono);
    const std::vector<double> race =
        Levels(music, r.raceStart, r.raceStart + size_t(r.playerSeconds * kRate), kLevelWindow);
    ASSERT_GT(race.size(), 35u);
    EXPECT_GT(*std::min_element(race.begin(), race.end()), kMusicFloorDb) << Figures(race);
    // From four seconds after the finish: two phrases' wait and the ending, then the results phrase.
    const std::vector<double> after =
        Levels(music, r.raceStart + size_t((r.playerSeconds + 4.0) * kRate), r.mono.size(), kLevelWindow);
    ASSERT_GE(after.size(), 4u);
    EXPECT_GT(*std::min_element(after.begin(), after.end()), kMusicFloorDb) << "after the player's finish"
                                                                            << Figures(after);
    // The warning screen's time.
    const std::vector<double> warning = Levels(music, 0, size_t(15.0 * kRate), kLevelWindow);
    for (double db : warning) EXPECT_LT(db, kMusicFloorDb) << Figures(warning);
}

// --- a collision -------------------------------------------------------------------

// The loudest 20 ms of the impact band in the `seconds` from `frame`, over
// the band's median through the race.
double BurstDb(const HeardRun& r, long frame, double seconds = 1.0)
{
    const std::vector<float> impacts = ImpactBand(r.mono);
    const size_t firstFrame = r.mono.size() - size_t(double(r.frames) * kFrameSamples);
    const size_t from = firstFrame + size_t(double(frame) * kFrameSamples);
    const std::vector<double> heard = Levels(impacts, from, from + size_t(seconds * kRate), kBurstWindow);
    std::vector<double> race = Levels(impacts, r.raceStart, r.mono.size(), kBurstWindow);
    if (heard.empty() || race.empty()) return 0.0;
    std::nth_element(race.begin(), race.begin() + race.size() / 2, race.end());
    return *std::max_element(heard.begin(), heard.end()) - race[race.size() / 2];
}

// demo-bump.txt turns the car out from behind racer2 as the demo input does,
// then back to the right onto racer3's tail: the cars touch at frame 704,
// 5.4 s into the race. Heard over the half second from just before the
// touch (measured: a burst 37 dB over the floor, the demo input's file 2 dB
// there; in an earlier race, with the impact sounds cut, the bump run's was
// 2 dB and the demo input's 1 dB with the tyres silent, measured through
// the band's earlier four stages, so the burst is the impact's). A second
// would take in the music's note onsets, which leak 13 dB into the band
// from frame 745 on, and the demo input's whoosh as it passes racer2.
TEST_F(DemoRaceAudio, TheBumpIsHeardAsANoiseBurst)
{
    constexpr long kJustBeforeTheTouch = 696;
    EXPECT_GE(BurstDb(sRuns[kBump], kJustBeforeTheTouch, 0.5), 26.0);
    EXPECT_LT(BurstDb(sRuns[kRaceA], kJustBeforeTheTouch, 0.5), 12.0) << "no touch there with the demo input";
}

// Held on the grid until GO, the car revving under the demo input's
// throttle, held from the start, no more rolls into racer2 on the grid place
// ahead than the car without throttle (measured: 2 dB and 3 dB, where a
// touch was 35 dB through the band's earlier four stages).
TEST_F(DemoRaceAudio, HeldOnTheGridTheRevvingCarTouchesNoCarAhead)
{
    constexpr long kRollUpFrame = 215;
    EXPECT_LT(BurstDb(sRuns[kRaceA], kRollUpFrame), 10.0);
    EXPECT_LT(BurstDb(sRuns[kIdle], kRollUpFrame), 10.0);
}

// --- faults that stay mended -----------------------------------------------------------

TEST_F(DemoRaceAudio, WithoutItsMixMapTheRaceRunsTheSame)
{
    const HeardRun& r = sRuns[kNoMixMap];
    EXPECT_EQ(r.zyl.status, 0) << r.zyl.out;
    EXPECT_EQ(r.result, sRuns[kRaceSilent].result);
    ASSERT_TRUE(r.wav.ok) << r.wav.error;
    EXPECT_EQ(r.wav.Frames(), sRuns[kRaceA].wav.Frames());
}

}  // namespace
