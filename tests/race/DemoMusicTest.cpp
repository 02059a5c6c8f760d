// The demo race's music, from the demo disc's playlist: the music state
// loads its solo map and stream, the intro cinematic's end starts the music
// (the intro event, then the race start), and the music voices play from
// then to the race's end at the volume of the music state's master channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/musicsys/MusicSys.h"
#include "main/RaceResult.h"
#include "main/Startup.h"
#include "sim/interfaces/INIS.h"
#include "sound/STATEMGR_Base.h"
#include "sound/STATE_Base.h"
#include "sound/ZubSound.h"
#include "sound/music/MusicTracksManager.h"
#include "sound/music/SFXObj_DynMusic.h"
#include "sound/voice/ZylPathVoiceFactory.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

constexpr long kMusicMaxFrames = 6000;

struct MusicWatch {
    bool loaded = false;
    bool nisSeen = false;
    std::vector<unsigned int> states;  // each new state of the music machine
    bool startedDuringIntro = false;
    int framesPlaying = 0;     // frames since the race start event
    int firstVoiceFrame = -1;  // of those, the first with a music voice
    int silentFrames = 0;      // and the frames after it without one
    float lowestVolume = 1.0f; // the voices' volume from the mixer, from the first voice on
    std::string mapFile;
};
MusicWatch sMusic;

zyl::Audio::SFXObj_DynMusic* MusicObject()
{
    CSTATEMGR_Base* manager = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_MUSIC] : nullptr;
    CSTATE_Base* state = manager != nullptr ? manager->GetStateObj(0) : nullptr;
    return state != nullptr ? dynamic_cast<zyl::Audio::SFXObj_DynMusic*>(state->GetSFXObject(0)) : nullptr;
}

void MusicFrame()
{
    MainRunFrame();
    MusicWatch& w = sMusic;
    const zyl::Audio::SFXObj_DynMusic* music = MusicObject();
    if (music == nullptr) return;
    w.nisSeen |= INIS::mInstance != nullptr;
    if (music->mbTrackLoaded && !w.loaded) {
        w.loaded = true;
        w.mapFile = music->MapFileName();
    }
    if (w.states.empty() ? music->mState != 0 : music->mState != w.states.back()) {
        w.states.push_back(music->mState);
        w.startedDuringIntro |= INIS::mInstance != nullptr;
    }
    if (!w.states.empty() && w.states.back() >= 2) {
        const bool voice = zyl::Audio::ZylPathVoiceFactory::Instance().mNumVoices > 0;
        if (voice && w.firstVoiceFrame < 0) w.firstVoiceFrame = w.framesPlaying;
        if (!voice && w.firstVoiceFrame >= 0) ++w.silentFrames;
        if (w.firstVoiceFrame >= 0)
            w.lowestVolume = std::min(w.lowestVolume, zyl::Audio::ZylPathVoiceFactory::Instance().mVolume);
        ++w.framesPlaying;
    }
}

bool MusicRaceEnded() { return RaceResultPostRaceFlowEntered(); }

class DemoMusic : public HeadlessDemoRaceTest {
protected:
    DemoMusic() : HeadlessDemoRaceTest("demo_music") {}
};

TEST_F(DemoMusic, TheIntrosEndStartsTheSoloMusicAndItsVoicesPlayToTheRacesEnd)
{
    SkipFE = 1;
    MainStartup(0, nullptr);
    RaceResultListen();
    HostRunStats stats;
    HostRunFrames(MusicFrame, MusicRaceEnded, kMusicMaxFrames, &stats);
    ASSERT_TRUE(MusicRaceEnded()) << "the race did not end in " << stats.frames << " frames";
    // The disc's playlist holds the one demo track.
    const MusicTracksManager& tracks = MusicTracksManager::Get();
    ASSERT_EQ(tracks.mNumTracks, 1);
    EXPECT_STREQ(tracks.mTracks[0].Name, "demo");
    EXPECT_TRUE(tracks.mTracks[0].IsEnable);
    const MusicWatch& w = sMusic;
    ASSERT_TRUE(w.loaded) << "the demo track was never loaded";
    EXPECT_EQ(w.mapFile, "zly_sing.mpf");
    ASSERT_NE(g_pZubSound->m_pMusicSys, nullptr);
    EXPECT_TRUE(g_pZubSound->m_pMusicSys->mbStreamLoaded);
    EXPECT_TRUE(w.nisSeen) << "no intro played";
    // Init, then the intro event (state 1) and the race start (state 2).
    ASSERT_GE(w.states.size(), 2u);
    EXPECT_EQ(w.states[0], 1u);
    EXPECT_EQ(w.states[1], 2u);
    EXPECT_FALSE(w.startedDuringIntro) << "the music waits for the intro's end";
    // The racing lasts over 25 s.
    EXPECT_GT(w.framesPlaying, 1500) << "after " << stats.frames << " frames";
    // The stream's head takes a few frames to come in; then the voices play
    // on to the end.
    EXPECT_GE(w.firstVoiceFrame, 0) << "no music voice ever played";
    EXPECT_LT(w.firstVoiceFrame, 60);
    EXPECT_EQ(w.silentFrames, 0) << "the music voices stop";
    EXPECT_GT(w.lowestVolume, 0.9f) << "the mixer's master volume of the music state is full";
}

}  // namespace
