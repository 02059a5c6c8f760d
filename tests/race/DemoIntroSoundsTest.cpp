// The end of the demo race's intro heard: as its cinematic ends the game
// plays the cinematic's exit sound (an NIS_EXIT module, a 1.2 kHz swish),
// which the mix, written to a WAV file as the race runs, carries in its band.
// A suite of its own: a second race start in one process would assert.
#include <gtest/gtest.h>

#include "host/ax/AXHost.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PlayerCarSound.h"

namespace demo_intro_sounds {

constexpr long kStartFrames = 3000;
constexpr unsigned kSamplesPerSoundFrame = 96;

// The mix sample at which the exit sound first sounded, noted every frame up to GO.
size_t sExitAt = 0;

bool RacingNotingTheIntro()
{
    const size_t at = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;
    if (sExitAt == 0 && ClassSounding(Trel::NIS_EXITId)) sExitAt = at;
    return DemoRaceRacing();
}

class DemoIntroSounds : public HeadlessDemoRaceMixTest {
protected:
    DemoIntroSounds() : HeadlessDemoRaceMixTest("demo_intro_sounds") {}
};

TEST_F(DemoIntroSounds, TheExitSoundEndsTheIntro)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, RacingNotingTheIntro, kStartFrames, &stats))
        << stats.frames << " frames";
    HostRunFrames(MainRunFrame, [] { return false; }, 40, &stats);
    ASSERT_GT(sExitAt, 0u) << "no NIS_EXIT module sounds as the intro ends";

    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    constexpr size_t kWindow = 3200;  // 100 ms
    ASSERT_GE(sExitAt, kWindow);
    ASSERT_GE(wav.Frames(), sExitAt + kWindow);
    EXPECT_GT(Rise(wav, 1200.0, sExitAt, kWindow), 6.0) << "the exit sound at 1.2 kHz at sample " << sExitAt;
}

}  // namespace demo_intro_sounds
