// The menus' music: the front end's cues load the current track's map and
// start the phrase they name, a cue without one lets it play on, the title
// press stops it and a later cue starts it again at the last phrase; with
// no streaming, or a map that cannot be read, the menus stay quiet.
#include <string>
#include <vector>

#include "audio/assets/AudioAssetManager.h"
#include "audio/musicsys/MusicSys.h"
#include "events/messages/Messages.h"
#include "main/Startup.h"
#include "sound/music/FrontEndMusic.h"
#include "support/EventQueues.h"
#include "tests/sound/MusicFixture.h"

namespace {

using namespace musictest;
using namespace zyl::Audio;
using namespace zyl::Audio::AssetManagement;

// The engine's side recorded.
struct RecordingMenuMusic : FrontEndMusic {
    void PlayTrack(const TrackData& data) override
    {
        streams.push_back(data.musFileName);
        mapSize = data.mapSize;
    }
    void PostEvent(int event) override { posted.push_back(event); }
    void UnloadTrack() override { ++unloads; }
    std::vector<std::string> streams;
    std::vector<int> posted;
    unsigned int mapSize = 0;
    int unloads = 0;
};

void Cue(const char* port, bool licensed, unsigned int event)
{
    MControlPathfinder(licensed, event, 0, 0).Send(EventSys::Hash32(port));
}

class MenuMusic : public MusicTest {
protected:
    // The game's grid: the map's bank 5 is beyond the shared fake's three.
    struct GameBanks : FakeAudioAssets::FakeGame {
        void GetGameParameters(int& banks, int& slots, int& loads, int& extra) override
        {
            banks = 12, slots = 16, loads = 40, extra = 8;
        }
    };
    void SetUp() override
    {
        MusicTest::SetUp();
        mSound->SetSndGameMode(SND_FRONTEND);
        mSound->mpAudioAssetManager = AudioAssetManager::Create(&mGame);
        mSound->m_pMusicSys = &mMusicSys;
        mSavedStreaming = IsAudioStreamingEnabled;
        IsAudioStreamingEnabled = 1;
    }
    void TearDown() override
    {
        IsAudioStreamingEnabled = mSavedStreaming;
        mMusic.Stop();
        Assets().ResetLoadingData(eBankTypeSelector_All);
        AudioAssetManager::Destroy(&Assets());  // its game, this fixture's, goes before the sound
        mSound->mpAudioAssetManager = nullptr;
        mSound->m_pMusicSys = nullptr;
        MusicTest::TearDown();
    }
    AudioAssetManager& Assets() { return *mSound->mpAudioAssetManager; }
    // Finishes the map's read as `status`, and runs a frame of the assets and the music.
    void FinishRead(eASyncLoadStatus status)
    {
        ASSERT_FALSE(mGame.loader.ops.empty());
        mGame.loader.ops.back()->status = status;
        Assets().Update();
        mMusic.Update();
    }
    const tAudioAssetInfo* Map() { return Assets().GetAudioAsset("zly_sing.mpf", 5); }
    // A frame of the music, then of the assets, which start the reads asked for.
    void Frame()
    {
        mMusic.Update();
        Assets().Update();
    }

    struct EventsUp {
        EventsUp() { EnsureEventQueues(); }
    } mEvents;  // before the music subscribes to its channels
    GameBanks mGame;
    MusicSys mMusicSys;
    int mSavedStreaming = 0;
    RecordingMenuMusic mMusic;
};

using V = std::vector<int>;

TEST_F(MenuMusic, TheMainMenuStartsTheThemeTheTitlePressStopsItAndTheNextCueStartsTheLastPhrase)
{
    ZubSound::PlayFEMusic(-1);
    Frame();
    ASSERT_EQ(mGame.loader.ops.size(), 1u) << "the track's map is read";
    EXPECT_EQ(mGame.loader.ops[0]->name, "zly_sing.mpf");
    EXPECT_EQ(mMusic.mState, FrontEndMusic::kLoading);
    EXPECT_TRUE(mMusic.streams.empty());
    FinishRead(kASyncLoadStatus_Complete);
    ASSERT_EQ(mMusic.streams.size(), 1u);
    const std::string stream = mMusic.streams[0];
    EXPECT_EQ(stream.substr(stream.size() - std::string("\\track_main.mus").size()), "\\track_main.mus") << stream;
    EXPECT_EQ(mMusic.mapSize, 4u);
    EXPECT_EQ(mMusic.posted, V{0x01000000}) << "the main menu's cue names phrase 0";

    mMusic.posted.clear();
    Cue("Rezavaderi5", true, FrontEndMusic::kCarryOn);  // a movie screen closes
    mMusic.Update();
    Cue("DemoSplash", true, 1);  // a front end loaded after a race
    mMusic.Update();
    EXPECT_EQ(mMusic.posted, V{0x01000001});
    EXPECT_EQ(mMusic.streams.size(), 1u) << "played on, not loaded again";

    Cue("Rezavaderi5", false, 0);  // the title's press
    mMusic.Update();
    EXPECT_EQ(mMusic.unloads, 1);
    EXPECT_EQ(mMusic.mState, FrontEndMusic::kIdle);
    EXPECT_EQ(Map(), nullptr) << "the map is let go";
    mMusic.Update();
    EXPECT_EQ(mMusic.unloads, 1);

    mMusic.posted.clear();
    Cue("Rezavaderi5", true, FrontEndMusic::kCarryOn);
    Frame();
    FinishRead(kASyncLoadStatus_Complete);
    EXPECT_EQ(mMusic.streams.size(), 2u);
    EXPECT_EQ(mMusic.posted, V{0x01000001}) << "the new start plays the last phrase cued";
}

TEST_F(MenuMusic, AStopWhileTheMapIsReadLetsItGoOnceItIsIn)
{
    ZubSound::PlayFEMusic(-1);
    Frame();
    Cue("Rezavaderi5", false, 0);
    mMusic.Update();
    EXPECT_EQ(mMusic.mState, FrontEndMusic::kLoading) << "still on its way";
    FinishRead(kASyncLoadStatus_Complete);
    EXPECT_EQ(mMusic.mState, FrontEndMusic::kIdle);
    EXPECT_TRUE(mMusic.streams.empty());
    EXPECT_EQ(mMusic.unloads, 0);
    EXPECT_EQ(Map(), nullptr);
}

TEST_F(MenuMusic, WithoutStreamingOrWithAMapThatCannotBeReadTheMenusStayQuiet)
{
    IsAudioStreamingEnabled = 0;
    ZubSound::PlayFEMusic(-1);
    Frame();
    EXPECT_TRUE(mGame.loader.ops.empty());
    EXPECT_FALSE(mMusic.mbWanted);

    IsAudioStreamingEnabled = 1;
    ZubSound::PlayFEMusic(-1);
    Frame();
    FinishRead(kASyncLoadStatus_Failed);
    mMusic.Update();
    EXPECT_EQ(mMusic.mState, FrontEndMusic::kIdle);
    EXPECT_TRUE(mMusic.streams.empty());
    EXPECT_TRUE(mMusic.posted.empty());
    mMusic.Update();
    EXPECT_EQ(mGame.loader.ops.size(), 1u) << "no read again until the next cue";
}

}  // namespace
