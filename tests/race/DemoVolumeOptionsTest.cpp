// The volume options heard in the demo race: the music follows the music
// volume and the player's engine the effects volume (in game, as the pause
// menu sets them), through the mixer's master channels of their sound
// states: full at an option's full setting, about half at its half and
// silent at none, each leaving the other alone.
#include <gtest/gtest.h>

#include <string>

#include "database/DALManager.h"
#include "sound/STATEMGR_Base.h"
#include "sound/STATE_Base.h"
#include "sound/ZubSound.h"
#include "sound/carsfx/SFXObj_Engine.h"
#include "sound/voice/ZylPathVoiceFactory.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

constexpr long kStartFrames = 6000;
constexpr int kEngineVolumeSlot = 2;  // the engine's first volume output

// The player's engine: the first engine object of the player car's sound state.
const SndBase* PlayerEngine()
{
    CSTATEMGR_Base* manager = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_PLAYERCAR] : nullptr;
    CSTATE_Base* state = manager != nullptr ? manager->GetStateObj(0) : nullptr;
    for (int i = 0; state != nullptr && i < 32; ++i) {
        const SndBase* object = state->GetSFXObject(i);
        if (object != nullptr && object->GetTypeInfo() == &zyl::Audio::SFXObj_Engine::s_TypeInfo) return object;
    }
    return nullptr;
}

float MusicVolume() { return zyl::Audio::ZylPathVoiceFactory::Instance().mVolume; }
float EngineVolume()
{
    const SndBase* engine = PlayerEngine();
    return engine != nullptr ? engine->GetDMixOutput(kEngineVolumeSlot, Morvex::DMixIO::DMX_VOL) / 32768.0f : -1.0f;
}

bool BothPlaying()
{
    return zyl::Audio::ZylPathVoiceFactory::Instance().mNumVoices > 0 && MusicVolume() > 0.9f && EngineVolume() > 0.0f;
}

class DemoVolumeOptions : public HeadlessDemoRaceTest {
protected:
    DemoVolumeOptions() : HeadlessDemoRaceTest("demo_volume_options") {}
};

TEST_F(DemoVolumeOptions, TheMusicAndTheEngineFollowTheirVolumeOptions)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, BothPlaying, kStartFrames, &stats))
        << "music " << MusicVolume() << ", engine " << EngineVolume() << " after " << stats.frames << " frames";
    const float engineFull = EngineVolume();
    const struct {
        int option;
        float (*heard)();
        float (*other)();
    } sounds[] = {{DALManager::kInGameMusicVolume, MusicVolume, EngineVolume},
                  {DALManager::kSoundEffectsVolume, EngineVolume, MusicVolume}};
    for (const auto& sound : sounds) {
        const float full = sound.heard(), otherFull = sound.other();
        const struct {
            float setting, low, high;  // the sound's share of its full volume
        } levels[] = {{1.0f, 0.95f, 1.05f}, {0.5f, 0.2f, 0.8f}, {0.0f, 0.0f, 0.02f}};
        for (const auto& level : levels) {
            SCOPED_TRACE("option " + std::to_string(sound.option) + " at " + std::to_string(level.setting));
            ASSERT_TRUE(DALManager::Get().SetFloat(sound.option, level.setting));
            HostRunFrames(MainRunFrame, [] { return false; }, 60, &stats);  // the controls glide
            const float heard = sound.heard() / full;
            EXPECT_GE(heard, level.low);
            EXPECT_LE(heard, level.high);
            EXPECT_NEAR(sound.other() / otherFull, 1.0f, 0.05f) << "the other sound moved";
        }
        ASSERT_TRUE(DALManager::Get().SetFloat(sound.option, 1.0f));
        HostRunFrames(MainRunFrame, [] { return false; }, 60, &stats);
    }
    EXPECT_GT(engineFull, 0.0f);
}

}  // namespace
