// An animated world object heard as the player drives by it: the demo
// track's turning sign (beside the start straight, 50 m ahead of the grid)
// is marked as sounding, its tree hands its post's place and its model's
// name to the sound's table of animated objects, which finds the name in the
// "mapping" collection's crane list; within 200 m of the player's car the
// environment's state manager gives it a world object whose
// FX_animated_objects module (a noise loop about 7 kHz,
// data/demo/README.md) the mix, written to a WAV file as the race runs,
// carries louder as the car passes it, and not at all once the car is far
// down the road. A suite of its own: a second race start in one process
// would assert.
#include <gtest/gtest.h>

#include <cmath>

#include "host/ax/AXHost.h"
#include "sound/STATEMGR_Base.h"
#include "sound/SndCamera.h"
#include "sound/SoundStates.h"
#include "sound/ZubSound.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/world/AudioWorldAnim.h"
#include "sound/world/SFXObj_WorldObject.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PlayerCarSound.h"

namespace demo_world_anim_sound {

constexpr long kStartFrames = 3000;
constexpr long kRaceFrames = 1100;  // to the finish line
constexpr unsigned kSamplesPerSoundFrame = 96;
constexpr size_t kWindow = 16000;  // 0.5 s of the mix
constexpr float kFar = 250.0f;     // metres: past the table's 200 m reach

// The animated world object whose module sounds, or null.
const SFXObj_WorldObject* SoundingAnimatedObject()
{
    CSTATEMGR_Base* world = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_ENVIRONMENT] : nullptr;
    for (CSTATE_Base* s = world != nullptr ? world->m_pHeadStateObj : nullptr; s != nullptr; s = s->m_pNextState) {
        if (!s->bIsAttached || !static_cast<CSTATE_WorldObject*>(s)->mIsAnimated) continue;
        auto* object = static_cast<SFXObj_WorldObject*>(s->GetSFXObject(0));
        if (object != nullptr && Sounding(object->mWorldAnimSound)) return object;
    }
    return nullptr;
}

float CarToTheSign()
{
    const AudioWorldAnim& table = *AudioWorldAnim::Get();
    if (table.mNumObj < 1 || table.mObjects[0].Position == nullptr) return -1.0f;
    const bVector3 &a = *table.mObjects[0].Position, &b = SndCamera::m_v3WorldCarPos[0];
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class DemoWorldAnimSound : public HeadlessDemoRaceMixTest {
protected:
    DemoWorldAnimSound() : HeadlessDemoRaceMixTest("demo_world_anim_sound") {}
};

TEST_F(DemoWorldAnimSound, TheTurningSignIsHeardAsTheCarPassesIt)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, DemoRaceRacing, kStartFrames, &stats)) << stats.frames << " frames";
    const AudioWorldAnim& table = *AudioWorldAnim::Get();
    ASSERT_EQ(table.mNumObj, 1) << "the sign is not in the animated objects' sound table";
    EXPECT_EQ(table.mObjects[0].Type, eAnimatedObject_Crane);

    float nearest = 1e9f;
    size_t nearestAt = 0, farAt = 0;
    long soundingNear = 0, soundingFar = 0, framesNear = 0;
    for (long frame = 0; frame < kRaceFrames; ++frame) {
        HostRunFrames(MainRunFrame, [] { return false; }, 1, &stats);
        const float distance = CarToTheSign();
        ASSERT_GE(distance, 0.0f);
        const size_t at = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;
        const bool sounding = SoundingAnimatedObject() != nullptr;
        if (distance < 150.0f) {
            ++framesNear;
            soundingNear += sounding;
        }
        if (distance > kFar) {
            soundingFar += sounding;
            if (farAt == 0) farAt = at;
        }
        if (distance < nearest) nearest = distance, nearestAt = at;
    }
    HostRunFrames(MainRunFrame, [] { return false; }, 40, &stats);
    EXPECT_LT(nearest, 15.0f) << "the road passes the sign";
    ASSERT_GT(framesNear, 0);
    EXPECT_GE(soundingNear, framesNear - 4) << "no FX_animated_objects module sounds near the sign";
    EXPECT_EQ(soundingFar, 0) << "heard from more than " << kFar << " m";
    ASSERT_NE(farAt, 0u) << "the car never left the sign behind";

    // The 6.5 to 7.5 kHz band: the half second about the pass against a
    // half second a second after the car left the sign's reach.
    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    ASSERT_GE(nearestAt, kWindow);
    ASSERT_GE(wav.Frames(), farAt + 3 * kWindow);
    const auto band = [&](size_t at) { return BandLevel(wav, 7000.0, 0.2, at, kWindow); };
    const double passing = band(nearestAt - kWindow / 2), far = band(farAt + 2 * kWindow);
    EXPECT_GT(passing, far + 6.0) << "7 kHz: " << passing << " dBFS passing, " << far << " dBFS far off";
}

}  // namespace demo_world_anim_sound
