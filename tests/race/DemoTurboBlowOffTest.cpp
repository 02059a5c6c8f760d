// The player's turbo heard in a race: driven as the demo race is but lifted
// off for a second in the middle of the straight (demo-lift.txt), the car's
// turbo object keeps its FX_TURBO_01 spool loop going and, on the lift (its
// engine's audio load gone), plays its blow-off (a noise burst about
// 7.5 kHz), which the mix, written to a WAV file as the race runs, carries
// in its band at that moment (data/demo/README.md). Back on the throttle,
// the shift object plays its accel sweetener (CAR_SWTN, a 5 kHz blip). A
// suite of its own: a second race start in one process would assert.
#include <gtest/gtest.h>

#include <vector>

#include "host/ax/AXHost.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/CARSFX_Shift.h"
#include "sound/carsfx/CARSFX_Turbo.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/gen/ControlInterfaces.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PlayerCarSound.h"

namespace demo_turbo_blow_off {

constexpr long kStartFrames = 3000;
constexpr long kRaceFrames = 1100;  // to the finish line
constexpr unsigned kSamplesPerSoundFrame = 96;
constexpr int kShiftClass = 1;
constexpr int kTurboClass = 2;

class DemoTurboBlowOff : public HeadlessDemoRaceMixTest {
protected:
    DemoTurboBlowOff() : HeadlessDemoRaceMixTest("demo_turbo_blow_off", "demo-lift.txt") {}
};

TEST_F(DemoTurboBlowOff, TheSpoolPlaysTheLiftBlowsOffAndThePressSweetensInTheirBands)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, DemoRaceRacing, kStartFrames, &stats)) << stats.frames << " frames";
    std::vector<size_t> lifts, presses;
    long spooling = 0;
    bool blowingOff = false, sweetening = false;
    for (long frame = 0; frame < kRaceFrames; ++frame) {
        HostRunFrames(MainRunFrame, [] { return false; }, 1, &stats);
        auto* turbo = PlayerCarObject<CARSFX_Turbo>(kTurboClass);
        ASSERT_NE(turbo, nullptr);
        const Zub_CarState& car = *carsfx::CarOf(*turbo);
        if (Sounding(turbo->m_pTurboSplControl)) ++spooling;
        // A new class may take the address of the one released before it: a sound begins as its module does.
        const bool blowOff = Sounding(turbo->m_pTurboBlowoffControl);
        if (blowOff && !blowingOff && car.mEngine.mThrottle < 0.1f)
            lifts.push_back(size_t(AXHostFramesRun()) * kSamplesPerSoundFrame);
        blowingOff = blowOff;
        auto* shift = PlayerCarObject<CARSFX_Shift>(kShiftClass);
        ASSERT_NE(shift, nullptr);
        const bool sweet = Sounding(shift->m_AccelSnd);
        if (sweet && !sweetening) presses.push_back(size_t(AXHostFramesRun()) * kSamplesPerSoundFrame);
        sweetening = sweet;
    }
    HostRunFrames(MainRunFrame, [] { return false; }, 40, &stats);

    EXPECT_GT(spooling, kRaceFrames / 2) << "the spool loop sounds through the race";
    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    // Off the throttle the blow-off plays out (back on, it is cut short).
    ASSERT_FALSE(lifts.empty()) << "no FX_TURBO_01 blow-off sounds on the lift";
    constexpr size_t kBurst = 4800;  // 150 ms
    for (const size_t at : lifts) {
        ASSERT_GE(wav.Frames(), at + kBurst);
        EXPECT_GT(Rise(wav, 7500.0, at, kBurst), 6.0) << "the blow-off in 7.2 to 7.9 kHz at sample " << at;
    }
    // Back on the throttle at speed, the accel sweetener; only there.
    ASSERT_EQ(presses.size(), 1u) << "CAR_SWTN accel sweeteners in the race";
    constexpr size_t kBlip = 3200;  // 100 ms
    ASSERT_GE(wav.Frames(), presses[0] + kBlip);
    EXPECT_GT(Rise(wav, 5000.0, presses[0], kBlip), 6.0) << "the sweetener at 5 kHz at sample " << presses[0];
}

}  // namespace demo_turbo_blow_off
