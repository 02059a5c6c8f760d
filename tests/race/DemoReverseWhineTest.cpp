// The player's gearbox heard in reverse: in the quick race's drag race,
// shifted down by hand from first into reverse on the line and backing away
// at GO (drag-reverse.txt), the car's shift object keeps a CAR_WHINE module
// going (an 1.8 kHz whine) for as long as the gear is in, which the mix,
// written to a WAV file as the race runs, carries in its band. A suite of
// its own: a second race start in one process would assert.
#include <gtest/gtest.h>

#include "host/ax/AXHost.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/CARSFX_Shift.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/gen/ControlInterfaces.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PlayerCarSound.h"

namespace demo_reverse_whine {

constexpr long kStartFrames = 3000;
constexpr long kReverseFrames = 300;
constexpr unsigned kSamplesPerSoundFrame = 96;
constexpr int kShiftClass = 1;

struct Moment {
    bool reverse = false, whine = false;
};

Moment Now()
{
    Moment m;
    auto* shift = PlayerCarObject<CARSFX_Shift>(kShiftClass);
    if (shift == nullptr) return m;
    m.reverse = carsfx::CarOf(*shift)->mDriveline.mGear == REVERSE;
    m.whine = Sounding(shift->m_Whine);
    return m;
}

// The mix sample at which the whine first sounded, noted through the countdown.
size_t sWhineFrom = 0;

bool RacingNotingTheWhine()
{
    if (sWhineFrom == 0 && Now().whine) sWhineFrom = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;
    return DemoRaceRacing();
}

class DemoReverseWhine : public HeadlessDemoRaceMixTest {
protected:
    DemoReverseWhine() : HeadlessDemoRaceMixTest("demo_reverse_whine", "drag-reverse.txt") {}
    void SetUp() override
    {
        HeadlessDemoRaceMixTest::SetUp();
        SkipFERaceID = "qr_drag";
    }
};

TEST_F(DemoReverseWhine, TheWhineSoundsWhileInReverse)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, RacingNotingTheWhine, kStartFrames, &stats))
        << stats.frames << " frames";
    long reversing = 0, whining = 0, outOfStep = 0;
    for (long frame = 0; frame < kReverseFrames; ++frame) {
        HostRunFrames(MainRunFrame, [] { return false; }, 1, &stats);
        const Moment m = Now();
        reversing += m.reverse;
        whining += m.whine;
        if (m.reverse != m.whine) ++outOfStep;
    }
    HostRunFrames(MainRunFrame, [] { return false; }, 40, &stats);

    ASSERT_EQ(reversing, kReverseFrames) << "the car backs away in reverse";
    EXPECT_EQ(outOfStep, 0) << "the whine sounds while in reverse";
    ASSERT_GT(sWhineFrom, 0u) << "no CAR_WHINE module sounds as the car goes into reverse";
    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    constexpr size_t kWindow = 8000;  // 250 ms
    ASSERT_GE(sWhineFrom, kWindow);
    ASSERT_GE(wav.Frames(), sWhineFrom + kWindow);
    EXPECT_GT(Rise(wav, 1800.0, sWhineFrom, kWindow), 6.0) << "the whine at 1.8 kHz from sample " << sWhineFrom;
}

}  // namespace demo_reverse_whine
