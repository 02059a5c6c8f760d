// The laps of the second demo circuit heard: each time a lap starts for the
// player (at GO, then each time the car crosses the line), the racer's
// record plays the "race_lap_complete" pick-up one-shot, whose sound object
// fires an FXP_single module of the in-game bank (a short 1320 or 1760 Hz
// tone, data/demo/README.md); the mix, written to a WAV file as the race
// runs, carries it in its band at that moment (measured: 31 dB up at GO,
// 13 at the second lap; under 1 dB with the pick-up state's channels left
// out of the mix map, which gave the one-shots no volume). A suite of its
// own: a second race start in one process would assert.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/ax/AXHost.h"
#include "sound/gen/ControlInterfaces.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PlayerCarSound.h"

namespace demo_circuit_lap_sound {

constexpr long kStartFrames = 3000;
constexpr long kLapFrames = 9000;
constexpr unsigned kSamplesPerSoundFrame = 96;
// A lap's one-shot sounds within this many frames of the lap's start.
constexpr long kWithinFrames = 6;

const GRacerInfo* PlayerRacer()
{
    GRaceStatus* race = GRaceStatus::fObj;
    for (int i = 0; race != nullptr && i < race->GetNumRacers(); ++i)
        if (const GRacerInfo* r = race->GetRacerInfo(i); r != nullptr && r->GetIsHuman()) return r;
    return nullptr;
}

// What the race heard: the frames each lap started on, and the frames and
// mix samples at which a pick-up one-shot began to sound.
struct Heard {
    std::vector<long> lapFrames;
    std::vector<long> shotFrames;
    std::vector<size_t> shotSamples;
    int laps = -1;
    bool sounding = false;
    long frame = 0;
} gHeard;

void LapFrame()
{
    MainRunFrame();
    ++gHeard.frame;
    if (const GRacerInfo* r = PlayerRacer(); r != nullptr && DemoRaceRacing() && r->mLapsCompleted != gHeard.laps) {
        gHeard.laps = r->mLapsCompleted;
        gHeard.lapFrames.push_back(gHeard.frame);
    }
    const bool sounding = ClassSounding(Trel::FXP_singleId);
    if (sounding && !gHeard.sounding) {
        gHeard.shotFrames.push_back(gHeard.frame);
        gHeard.shotSamples.push_back(size_t(AXHostFramesRun()) * kSamplesPerSoundFrame);
    }
    gHeard.sounding = sounding;
}

class DemoCircuitLapSound : public HeadlessDemoRaceMixTest {
protected:
    DemoCircuitLapSound() : HeadlessDemoRaceMixTest("demo_circuit_lap_sound") {}
    AIDrivenPlayerCar mAiDriven;  // round the loop on the race's lanes
};

TEST_F(DemoCircuitLapSound, EachLapsStartIsHeardAsAPickUpOneShot)
{
    SkipFERaceID = "demo03";
    HostRunStats stats;
    gHeard = Heard{};
    ASSERT_TRUE(StartDemoRaceUntil(LapFrame, DemoRaceRacing, kStartFrames, &stats)) << stats.frames << " frames";
    HostRunFrames(LapFrame, [] { return gHeard.lapFrames.size() >= 2; }, kLapFrames, &stats);
    ASSERT_GE(gHeard.lapFrames.size(), 2u) << "the player finished no lap in " << stats.frames << " frames";
    HostRunFrames(LapFrame, [] { return false; }, 30, &stats);

    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    constexpr size_t kWindow = 3200;  // 100 ms
    const char* lapNames[] = {"the first lap, at GO", "the second lap"};
    for (size_t lap = 0; lap < 2; ++lap) {
        SCOPED_TRACE(lapNames[lap]);
        const long start = gHeard.lapFrames[lap];
        size_t shot = 0;
        while (shot < gHeard.shotFrames.size() && gHeard.shotFrames[shot] < start) ++shot;
        ASSERT_LT(shot, gHeard.shotFrames.size()) << "no FXP_single sounds after frame " << start;
        EXPECT_LE(gHeard.shotFrames[shot] - start, kWithinFrames) << "the one-shot at frame " << gHeard.shotFrames[shot];
        const size_t at = gHeard.shotSamples[shot];
        ASSERT_GE(wav.Frames(), at + kWindow);
        const double rise = std::max(Rise(wav, 1320.0, at, kWindow), Rise(wav, 1760.0, at, kWindow));
        EXPECT_GT(rise, 6.0) << "at sample " << at;
    }
}

}  // namespace demo_circuit_lap_sound
