// The dynamic music object: the solo and multiplayer machines and the
// events they post, the actions with no leader or winner known, the loads
// a race asks for, and the music voices' volume from the mixer.
#include "audio/assets/AudioAssetManager.h"
#include "database/DALEvent.h"
#include "main/Startup.h"
#include "sound/music/SFXObj_DynMusic.h"
#include "sound/voice/ZylPathVoiceFactory.h"
#include "tests/sound/MusicFixture.h"

namespace {

using namespace musictest;
using namespace zyl::Audio;

// The object with every event it posts kept.
struct RecordingMusic : SFXObj_DynMusic {
    // Replaces the base behaviour without calling it, so events are kept here and go no further.
    void PostEvent(int event) override { posted.push_back(event); }
    std::vector<int> posted;
};

using Signal = bool SFXCTL_DynMusic::*;

class MusicObject : public MusicTest {
protected:
    // One local racer selects the solo machine; the multiplayer tests set two. The count is
    // global, so it is saved for TearDown. The track is marked as loaded by hand because the
    // machine does not run without one.
    void SetUp() override
    {
        MusicTest::SetUp();
        mSavedLocals = DALEvent::m_iNumLocalRacers;
        DALEvent::m_iNumLocalRacers = 1;
        mMusic.AttachController(&mCtl);
        ASSERT_EQ(mMusic.mpMusicCtl, &mCtl);
        mMusic.mbTrackLoaded = true;
    }
    void TearDown() override
    {
        DALEvent::m_iNumLocalRacers = mSavedLocals;
        mMusic.mbTrackLoaded = false;
        MusicTest::TearDown();
    }
    // One frame with the given signals raised: what it posts.
    std::vector<int> Frame(std::initializer_list<Signal> signals)
    {
        // Signals are set directly on the controller, so a test can raise combinations without
        // arranging a race that produces them. They need no clearing here, since the object clears
        // them after each frame.
        for (Signal s : signals) mCtl.*s = true;
        mMusic.posted.clear();
        mMusic.UpdateState();
        return mMusic.posted;
    }
    // The ring holding only `leader`.
    void Leader(int leader)
    {
        // -1 marks an empty entry. A single sample is enough to make a leader, and Leader(-1)
        // leaves the ring empty, which means no leader is known.
        for (int& entry : mCtl.mPlayerRankingBuffer) entry = -1;
        mCtl.mPlayerRankingBufferIdx = 0;
        if (leader >= 0) mCtl.SetFirstPlayerIndex(leader);
    }

    RecordingMusic mMusic;
    int mSavedLocals = 0;
};

using V = std::vector<int>;

TEST_F(MusicObject, SoloRunsFromTheIntroThroughTheBandsBoostAndPassingToAQuitAndBack)
{
    // Each row starts from the state the row before it left, so rows cannot be moved or removed
    // alone. Repeating the first-position signal posts nothing, and third place changes the state
    // without an event. Quitting wins over a finished race in the same frame, and it posts a
    // different event from state 4 than from the finished state 11.
    const struct {
        std::initializer_list<Signal> signals;
        V posted;
        unsigned int state;
    } frames[] = {
        {{}, {}, 0},
        {{&SFXCTL_DynMusic::mbRaceStartSig}, {0x01C4E9FF}, 1},
        {{&SFXCTL_DynMusic::mIsRaceStartedSig}, {0x0133CB0D}, 2},
        {{&SFXCTL_DynMusic::mIsInFirstPosSig}, {0x01DB47F8}, 3},
        {{&SFXCTL_DynMusic::mIsInFirstPosSig}, {}, 3},
        {{&SFXCTL_DynMusic::mIsInSecondPosSig}, {0x014F34E0}, 4},
        {{&SFXCTL_DynMusic::mIsInThirdPosSig}, {}, 5},
        {{&SFXCTL_DynMusic::mIsBelowThirdPosSig}, {0x01F92B67}, 6},
        // Boosting wins over a band change in the same frame.
        {{&SFXCTL_DynMusic::mIsBoostTriggeredSig, &SFXCTL_DynMusic::mIsInFirstPosSig}, {0x016427BE}, 7},
        {{&SFXCTL_DynMusic::mIsStartPassingSig}, {0x01977DEB}, 9},
        {{&SFXCTL_DynMusic::mIsDonePassingSig}, {}, 10},
        {{&SFXCTL_DynMusic::mIsInSecondPosSig}, {0x014F34E0}, 4},
        {{&SFXCTL_DynMusic::mIsQuittingSig, &SFXCTL_DynMusic::mIsSoloRaceFinished}, {0x018C0BE5}, 0},
        {{&SFXCTL_DynMusic::mbRaceStartSig}, {0x01C4E9FF}, 1},
        {{&SFXCTL_DynMusic::mIsSoloRaceFinished}, {0x01F42FEF}, 11},
        {{&SFXCTL_DynMusic::mIsQuittingSig}, {0x01B0C9BD}, 0},
    };
    int n = 0;
    for (const auto& f : frames) {
        EXPECT_EQ(Frame(f.signals), f.posted) << "frame " << n;
        // The state is checked apart from the events because some moves post nothing and would
        // otherwise go unnoticed.
        EXPECT_EQ(mMusic.mState, f.state) << "frame " << n << ": " << mMusic.GetStateName(int(mMusic.mState));
        ++n;
    }
    EXPECT_FALSE(mCtl.mbRaceStartSig) << "the signals are cleared after each frame";
}

TEST_F(MusicObject, ThePositionActionsRecordTheBandForTheController)
{
    // These two frames take the machine through its intro to state 2, from which the position
    // signals are accepted.
    Frame({&SFXCTL_DynMusic::mbRaceStartSig});
    Frame({&SFXCTL_DynMusic::mIsRaceStartedSig});
    // No band follows itself, so each frame is a real change of state; a repeated one might leave
    // the record untouched and prove nothing.
    const struct {
        Signal signal;
        eSoloRanking band;
    } cases[] = {{&SFXCTL_DynMusic::mIsInThirdPosSig, eSoloRanking_Third},
                 {&SFXCTL_DynMusic::mIsInFirstPosSig, eSoloRanking_First},
                 {&SFXCTL_DynMusic::mIsBelowThirdPosSig, eSoloRanking_BelowThird},
                 {&SFXCTL_DynMusic::mIsInSecondPosSig, eSoloRanking_Second}};
    for (const auto& c : cases) {
        Frame({c.signal});
        EXPECT_EQ(mCtl.mCurrentSoloRanking, c.band);
    }
    EXPECT_STREQ(mMusic.GetStateName(4), "Solo - CarSecond");
    // State 11 is the last one the solo run reaches, so 12 shows what an index past the end gives.
    EXPECT_STREQ(mMusic.GetStateName(12), "Solo - IMPOSSIBLE STATE");
}

TEST_F(MusicObject, MultiplayerLeadThemesAreFirstHeardStoredAndHeardAgain)
{
    DALEvent::m_iNumLocalRacers = 2;
    // Four racers, so that a leader with index 3 can be tried below.
    Race({{1, 150.0f}, {2, 140.0f}, {3, 0.0f}, {4, 0.0f}});
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbRaceStartSig}), V{0x015151E9});
    Leader(0);
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbAtLeastOneCarFarFromStart}), V{0x0108AF4D});
    EXPECT_EQ(mMusic.mState, 2u);
    Leader(1);
    // A change of lead posts two events in order: the one that stores the old leader's theme, then
    // the new leader's theme.
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbNewCarLeadSig}), (V{0x01EA9B26, 0x0101FF50})) << "racer 0 stored first";
    Leader(3);
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbNewCarLeadSig}), (V{0x01E3CAF5, 0x01625A6A})) << "any other index";
    Leader(0);
    // Racer 0 has led before, so its theme is 0x01C91B4F this time and not the 0x0108AF4D of its
    // first lead.
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbNewCarLeadSig}), (V{0x01806EC9, 0x01C91B4F})) << "racer 0 heard again";
    // Entering the transition also stores the current leader's theme first, with the same event as
    // when racer 0 lost the lead.
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbTransitionSig}), (V{0x01EA9B26, 0x0152C245}));
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbTransitionSig}), V{}) << "the transition holds while it is signalled";
    // With the transition signal gone the machine returns to the lead by itself, and racer 0 is
    // again treated as heard before.
    EXPECT_EQ(Frame({}), V{0x01C91B4F});
    EXPECT_EQ(mMusic.mState, 2u);

    // A winner: racer 1 has finished first.
    Racer(0).mRanking = 2, Racer(1).mRanking = 1;
    // Ranking first is not enough to be the winner; the racer must also have a finish reason.
    Racer(1).mFinishReason = kFinishReason_CrossedFinish;
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbRaceWonSig}), V{}) << "from the lead no action";
    // The ending belongs to racer 1; the next test gets a different event when racer 0 wins.
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbAllFinishedSig}), V{0x0155E6E3});
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mIsQuittingSig}), V{0x01B0C9BD});
    EXPECT_STREQ(mMusic.GetStateName(5), "Multi - everybody finished");
    EXPECT_STREQ(mMusic.GetStateName(6), "");
}

TEST_F(MusicObject, WithNoLeaderOrWinnerKnownTheActionsPostNothingAndTheMachineMoves)
{
    DALEvent::m_iNumLocalRacers = 2;
    Race({{1, 150.0f}, {2, 140.0f}});
    Frame({&SFXCTL_DynMusic::mbRaceStartSig});
    Leader(-1);
    // The theme is skipped but the state still changes, so a missing leader cannot hold the
    // machine back.
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbAtLeastOneCarFarFromStart}), V{});
    EXPECT_EQ(mMusic.mState, 2u) << "Car leading, with no theme";
    // A single event here, against two in the test above, because no leader's theme was playing
    // that could be stored.
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbTransitionSig}), V{0x0152C245}) << "nothing stored to post";
    // Racer 0 is ranked first but has not finished, so no winner is known and both remaining moves
    // are silent.
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbRaceWonSig}), V{});
    EXPECT_EQ(mMusic.mState, 4u);
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbAllFinishedSig}), V{});
    EXPECT_EQ(mMusic.mState, 5u);

    // With a winner known the ending is the winner's.
    mMusic.Reset();
    Frame({&SFXCTL_DynMusic::mbRaceStartSig});
    // Racer 0 already ranks first from the Race call, so this one field makes it the winner.
    Racer(0).mFinishReason = kFinishReason_CrossedFinish;
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbRaceWonSig}), V{0x0108AF4D});
    EXPECT_EQ(Frame({&SFXCTL_DynMusic::mbAllFinishedSig}), V{0x01DAE148});
}

TEST_F(MusicObject, ARaceLoadsTheMapOfItsModeOnlyWithStreamingAndMusic)
{
    // The game's grid: the map's bank 5 is beyond the shared fake's three.
    struct GameBanks : FakeAudioAssets::FakeGame {
        void GetGameParameters(int& banks, int& slots, int& loads, int& extra) override
        {
            banks = 12, slots = 16, loads = 40, extra = 8;
        }
    } game;
    // The test installs its own manager and sets the pointer to null at the end, so there must be
    // none to lose.
    ASSERT_EQ(mSound->mpAudioAssetManager, nullptr);
    mSound->mpAudioAssetManager = AssetManagement::AudioAssetManager::Create(&game);
    AssetManagement::AudioAssetManager& assets = *mSound->mpAudioAssetManager;
    // Undoes the flag raised in SetUp, because here the loading itself is under test.
    mMusic.mbTrackLoaded = false;
    const int saved = IsAudioStreamingEnabled;

    IsAudioStreamingEnabled = 0;
    mMusic.SetupLoadData();
    EXPECT_FALSE(assets.isPendingLoadRequests(AssetManagement::eBankTypeSelector_All));
    EXPECT_EQ(SFXCTL_DynMusic::mCurrentTrackId, -1) << "no track chosen";
    // This signal would take the machine to state 1 if it ran, which is what gives the state check
    // below its meaning.
    mCtl.mbRaceStartSig = true;
    mMusic.ProcessUpdate();
    EXPECT_TRUE(mMusic.posted.empty()) << "nothing loaded, the machine does not run";
    EXPECT_EQ(mMusic.mState, 0u);

    IsAudioStreamingEnabled = 1;
    // Streaming is now on, so the mode is the one thing left that can prevent the load.
    mSound->SetSndGameMode(SND_FREEROAM);
    mMusic.SetupLoadData();
    EXPECT_FALSE(assets.isPendingLoadRequests(AssetManagement::eBankTypeSelector_All)) << "free roam has no music";
    mSound->SetSndGameMode(SND_STREETRACE);
    mMusic.SetupLoadData();
    EXPECT_TRUE(assets.isPendingLoadRequests(AssetManagement::eBankTypeSelector_All));
    // Asking for the load is also what chooses the track; it was -1 while nothing was requested.
    EXPECT_GE(SFXCTL_DynMusic::mCurrentTrackId, 0);
    EXPECT_STREQ(mMusic.MapFileName(), "zly_sing.mpf");
    EXPECT_STREQ(mMusic.StreamFileName(), "track_main.mus");
    // The file names follow the local racer count at the time of the call, without another load
    // being set up. TearDown restores the count.
    DALEvent::m_iNumLocalRacers = 2;
    EXPECT_STREQ(mMusic.MapFileName(), "zly_wii.mpf");
    EXPECT_STREQ(mMusic.StreamFileName(), "Track.mus");
    IsAudioStreamingEnabled = saved;
    // Drops the request still pending before the manager is destroyed. The manager must go inside
    // this test, since it was created with a pointer to the local game object.
    assets.ResetLoadingData(AssetManagement::eBankTypeSelector_All);
    AssetManagement::AudioAssetManager::Destroy(&assets);
    mSound->mpAudioAssetManager = nullptr;
}

TEST_F(MusicObject, TheVoicesTakeTheMixersVolumeTimesTheTracksVolume)
{
    int outputs[16] = {};
    // The low half is 0x4000, 16384 of a full scale of 32768, which gives 0.5.
    outputs[0] = 0x4000 | 3000 << 16;  // output 0: half volume; output 1: 3 kHz
    Morvex::DMixIO io;
    io.SetDMixOutputPtr(outputs);
    mMusic.m_pDMixIO = &io;
    SFXCTL_DynMusic::mCurrentTrackId = 1;  // volume 0.5
    ZylPathVoiceFactory& voices = ZylPathVoiceFactory::Instance();
    // The factory is shared by the whole program, so its volume is put back after the check.
    const float saved = voices.mVolume;
    mMusic.UpdateVoice();
    // 0.5 from the mixer times 0.5 from track b.
    EXPECT_FLOAT_EQ(voices.mVolume, 0.25f);
    voices.mVolume = saved;
    // The mixer connection and its outputs are locals, while mMusic belongs to the fixture and
    // outlives them, so the pointer must not be left behind.
    mMusic.m_pDMixIO = nullptr;
}

}  // namespace
