// A place in the world heard as the player drives by it: the demo race's
// gameplay data puts an audio-object marker beside the road 350 m down it
// (demo_fountain), its race script hands it to the race's audio objects,
// and once the player's car is within 70 m the environment's state manager
// gives it a world object whose ENV_STATIC module (a noise loop about
// 12 kHz) the mix, written to a WAV file as the race runs, carries louder
// the nearer the car is. A suite of its own: a second race start in one
// process would assert.
#include <gtest/gtest.h>

#include "host/ax/AXHost.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/world/SFXObj_WorldObject.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PlayerCarSound.h"

namespace demo_world_emitter {

constexpr long kStartFrames = 3000;
constexpr long kRaceFrames = 1100;  // to the finish line
constexpr unsigned kSamplesPerSoundFrame = 96;
constexpr size_t kWindow = 16000;  // 0.5 s of the mix

// Whether a world object's fixed-emitter module sounds.
bool EmitterSounding()
{
    CSTATEMGR_Base* world = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_ENVIRONMENT] : nullptr;
    for (CSTATE_Base* s = world != nullptr ? world->m_pHeadStateObj : nullptr; s != nullptr; s = s->m_pNextState) {
        auto* object = s->bIsAttached ? static_cast<SFXObj_WorldObject*>(s->GetSFXObject(0)) : nullptr;
        if (object != nullptr && Sounding(object->m_ptrelSFX)) return true;
    }
    return false;
}

class DemoWorldEmitter : public HeadlessDemoRaceMixTest {
protected:
    DemoWorldEmitter() : HeadlessDemoRaceMixTest("demo_world_emitter") {}
};

TEST_F(DemoWorldEmitter, TheMarkedPlaceIsHeardAsTheCarPassesIt)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, DemoRaceRacing, kStartFrames, &stats)) << stats.frames << " frames";
    EXPECT_FALSE(EmitterSounding()) << "heard from the grid, 350 m away";
    long sounding = 0;
    size_t from = 0, to = 0;
    for (long frame = 0; frame < kRaceFrames; ++frame) {
        HostRunFrames(MainRunFrame, [] { return false; }, 1, &stats);
        if (!EmitterSounding()) continue;
        const size_t at = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;
        if (sounding++ == 0) from = at;
        to = at;
    }
    HostRunFrames(MainRunFrame, [] { return false; }, 40, &stats);
    ASSERT_GT(sounding, 0) << "no ENV_STATIC module sounds near the marker";
    EXPECT_FALSE(EmitterSounding()) << "still heard past the finish, 300 m on";

    // The 10.1 to 14.3 kHz band: the half second before the car came in
    // range against the half second in the middle of its pass.
    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    ASSERT_GE(from, 2 * kWindow);
    ASSERT_GE(wav.Frames(), to);
    const auto band = [&](size_t at) { return BandLevel(wav, 12000.0, 0.5, at, kWindow); };
    const size_t middle = (from + to) / 2 - kWindow / 2;
    const double before = band(from - 2 * kWindow), passing = band(middle);
    EXPECT_GT(passing, before + 6.0) << "12 kHz: " << before << " dBFS before, " << passing << " dBFS passing";
}

}  // namespace demo_world_emitter
