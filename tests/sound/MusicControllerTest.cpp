// The dynamic music controller and the playlist: the smoothed leader, the
// ranking bands (larger events too), overtaking and its hold-off, the
// restart signal, the modes with music and the choice of tracks.
#include <set>

#include "tests/sound/MusicFixture.h"

namespace {

using namespace musictest;
using zyl::Audio::SFXCTL_DynMusic;

using MusicController = MusicTest;

TEST_F(MusicController, TheLeaderIsTheMostFrequentInTheRingTiesToTheHigherIndex)
{
    // Nothing has been put in the ring yet; with a single racer the answer does not depend on it.
    Race({{1, 0.0f}});
    EXPECT_EQ(mCtl.GetFirstPlayerIndex(), 0) << "one racer leads alone";
    EXPECT_TRUE(mCtl.IsPlayerInFirst(&mPlayer));

    Race({{1, 0.0f}, {2, 0.0f}, {3, 0.0f}});
    EXPECT_EQ(mCtl.GetFirstPlayerIndex(), -1) << "an empty ring";
    // In {2, 2, 1} racer 2 has two samples of three. In {1, 2} the counts tie and the higher index
    // wins. In {0, 1, 1, 0, 0} racer 0 has three against two, so the count decides before the
    // index does.
    const struct {
        std::vector<int> ring;
        int leader;
    } cases[] = {{{2, 2, 1}, 2}, {{1, 2}, 2}, {{0, 1, 1, 0, 0}, 0}};
    for (const auto& c : cases) {
        // Empties the ring, otherwise the samples of the previous case would be counted too.
        mCtl.Reset();
        for (int index : c.ring) mCtl.SetFirstPlayerIndex(index);
        EXPECT_EQ(mCtl.GetFirstPlayerIndex(), c.leader) << c.ring.size() << " samples";
    }
}

TEST_F(MusicController, TheRingTakesTheFirstOnlyWhenClearlyAheadOnceALeaderIsKnown)
{
    // Racer 1 leads by 2 m, less than the lead gap of 5 m, and is still accepted because the ring
    // is empty.
    Race({{2, 50.0f}, {1, 52.0f}});
    mCtl.UpdateParams(0.1f);
    EXPECT_EQ(mCtl.GetFirstPlayerIndex(), 1) << "no leader yet: the first is taken";
    // The lead changes hands, but 55 against 51 is too close, so no sample is added and slot 1
    // keeps its empty mark of -1.
    Racer(0).mRanking = 1, Racer(0).mRaceDistanceCompleted = 55.0f;
    Racer(1).mRanking = 2, Racer(1).mRaceDistanceCompleted = 51.0f;
    mCtl.UpdateParams(0.1f);
    EXPECT_EQ(mCtl.mPlayerRankingBuffer[1], -1) << "4 m is within the 5 m lead gap";
    Racer(0).mRaceDistanceCompleted = 56.5f;
    mCtl.UpdateParams(0.1f);
    // The second update is needed. The lead is now 56.5 - 51 = 5.5 m, so each update adds a sample
    // for racer 0; after one the ring would hold 1 and 0, a tie that goes to the higher index, and
    // after two it holds 1, 0, 0.
    mCtl.UpdateParams(0.1f);
    EXPECT_EQ(mCtl.GetFirstPlayerIndex(), 0);
}

TEST_F(MusicController, TheBandsFollowRankingAndTheLeadGapInSmallAndLargeEvents)
{
    // All four flags may be false: a player too close to the car behind, or placed between the
    // bands of a large event, belongs to no band.
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> race;  // the player is racer 0
        bool first, second, third, below;
    };
    // The gap must exceed 5 m, so a lead of exactly 5 m does not count. In the larger rows
    // neighbours are 10 m apart, which leaves ranking and field size to decide: the last of four
    // is below third, while in a field of eight fifth is not and seventh is.
    const Case cases[] = {
        {"first, 6 m ahead", {{1, 106.0f}, {2, 100.0f}}, true, false, false, false},
        {"first, 5 m ahead is not clear", {{1, 105.0f}, {2, 100.0f}}, false, false, false, false},
        {"second of two has no one behind", {{2, 100.0f}, {1, 120.0f}}, false, false, false, false},
        {"second, clear of third", {{2, 110.0f}, {1, 120.0f}, {3, 100.0f}}, false, true, false, false},
        {"third of four", {{3, 110.0f}, {1, 130.0f}, {2, 120.0f}, {4, 100.0f}}, false, false, true, false},
        {"fourth of four, behind third", {{4, 100.0f}, {1, 130.0f}, {2, 120.0f}, {3, 110.0f}}, false, false, false,
         true},
        {"third of eight, clear of fourth",
         {{3, 160.0f}, {1, 180.0f}, {2, 170.0f}, {4, 150.0f}, {5, 140.0f}, {6, 130.0f}, {7, 120.0f}, {8, 110.0f}},
         false, false, true, false},
        {"fifth of eight is not yet below third",
         {{5, 140.0f}, {1, 180.0f}, {2, 170.0f}, {3, 160.0f}, {4, 150.0f}, {6, 130.0f}, {7, 120.0f}, {8, 110.0f}},
         false, false, false, false},
        {"seventh of eight, behind sixth",
         {{7, 120.0f}, {1, 180.0f}, {2, 170.0f}, {3, 160.0f}, {4, 150.0f}, {5, 140.0f}, {6, 130.0f}, {8, 110.0f}},
         false, false, false, true},
    };
    for (const Case& c : cases) {
        Race(c.race);
        EXPECT_EQ(mCtl.IsPlayerInFirst(&mPlayer), c.first) << c.what;
        EXPECT_EQ(mCtl.IsPlayerInSecond(&mPlayer), c.second) << c.what;
        EXPECT_EQ(mCtl.IsPlayerInThird(&mPlayer), c.third) << c.what;
        EXPECT_EQ(mCtl.IsPlayerBelowThird(&mPlayer), c.below) << c.what;
    }
}

TEST_F(MusicController, OvertakingNeedsACarCloseAheadClosedOnAndIsHeldOffAfterItFires)
{
    // The player is 5 m behind, inside the passing distance of 10 m. Each check below changes one
    // condition and then puts it back, so a failure points to that condition alone.
    Race({{2, 100.0f}, {1, 105.0f}});
    mPlayer.mSpeed = 40.0f;
    mOthers[1].mSpeed = 37.0f;  // 3 m/s is 6.7 mph
    EXPECT_TRUE(mCtl.IsPassing(&mPlayer));
    mOthers[1].mSpeed = 38.0f;  // 4.5 mph
    EXPECT_FALSE(mCtl.IsPassing(&mPlayer)) << "closing too slowly";
    mOthers[1].mSpeed = 37.0f;
    // 111 - 100 = 11 m, just past the passing distance.
    Racer(1).mRaceDistanceCompleted = 111.0f;
    EXPECT_FALSE(mCtl.IsPassing(&mPlayer)) << "too far ahead";
    Racer(1).mRaceDistanceCompleted = 105.0f;
    mOthers[1].mSpeed = 41.0f;
    EXPECT_FALSE(mCtl.IsPassing(&mPlayer)) << "a faster car";

    // Through the frames: the start fires once, then the detector is silent for its 2 s.
    mOthers[1].mSpeed = 37.0f;
    mCtl.mIsNisRunning = true;  // the intro has just ended
    mCtl.mIsStagingFinished = true;
    // One update raises both the race start and the passing start, because the cars are already
    // placed for a pass when the race begins.
    mCtl.UpdateParams(0.5f);
    EXPECT_TRUE(mCtl.mbRaceStartSig);
    EXPECT_TRUE(mCtl.mIsStartPassingSig);
    int starts = 0, dones = 0;
    // The pass conditions hold throughout, so it is the hold-off that silences the start. Three
    // frames of 0.5 s reach 1.5 s of the 2 s, and the done signal must show up in one of them, not
    // in all three.
    for (int frame = 0; frame < 3; ++frame) {  // 1.5 s
        mCtl.ResetSignals();
        mCtl.UpdateParams(0.5f);
        starts += mCtl.mIsStartPassingSig, dones += mCtl.mIsDonePassingSig;
    }
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(dones, 1) << "held off, the pass reads as done";
    mCtl.ResetSignals();
    // The fourth frame brings the time since the first start to 2 s, and the unchanged conditions
    // fire it again.
    mCtl.UpdateParams(0.5f);
    EXPECT_TRUE(mCtl.mIsStartPassingSig) << "2 s on, the hold-off is over";
}

TEST_F(MusicController, BoostStartsAndEndsWithTwoBottlesEngaged)
{
    Race({{1, 200.0f}, {2, 100.0f}});
    // Sets the intro and staging as already over, so the frames below deal with the boost alone.
    mCtl.mIsNisFinished = mCtl.mIsStagingFinished = true;
    // The signals mark changes across the two-bottle threshold: going from 1 to 2 starts the
    // boost, 3 is still the same boost and raises nothing, and falling back to 1 ends it.
    const struct {
        int bottles;
        bool started, finished;
    } frames[] = {{1, false, false}, {2, true, false}, {3, false, false}, {1, false, true}};
    for (const auto& f : frames) {
        mPlayer.mBottles = f.bottles;
        mCtl.ResetSignals();
        mCtl.UpdateParams(0.1f);
        EXPECT_EQ(mCtl.mIsBoostTriggeredSig, f.started) << f.bottles;
        EXPECT_EQ(mCtl.mIsFinishBoostSig, f.finished) << f.bottles;
    }
}

TEST_F(MusicController, ARestartRaisesQuittingOnceAndRacingResumes)
{
    Race({{1, 0.0f}, {2, 0.0f}});
    mCtl.UpdateParams(0.1f);
    EXPECT_TRUE(mCtl.mIsRacingState);
    // The request is a flag on the sound object. Clearing it as it is read is what limits the
    // quitting signal to one update and lets the next one return to racing with nothing else
    // changed.
    mSound->mbMusicRestartRaceSignal = true;
    mCtl.UpdateParams(0.1f);
    EXPECT_TRUE(mCtl.mIsQuittingSig);
    EXPECT_FALSE(mCtl.mIsRacingState);
    EXPECT_FALSE(mSound->mbMusicRestartRaceSignal) << "the flag is read and cleared";
    mCtl.ResetSignals();
    mCtl.UpdateParams(0.1f);
    EXPECT_FALSE(mCtl.mIsQuittingSig);
    EXPECT_TRUE(mCtl.mIsRacingState);
}

TEST_F(MusicController, ModesWithMusic)
{
    // The drag race row depends on the fixture's vault, which sets DragRaceMusic; the last part of
    // this test removes that data.
    const struct {
        eSndGameMode mode;
        bool music;
    } cases[] = {{SND_MODE_NONE, false},  {SND_FRONTEND, false},      {SND_DRAGRACE, true},
                 {SND_DRIFTRACE, true},   {SND_SMOKESHOW, false},     {SND_STREETRACE, true},
                 {SND_CHALLENGERACE, true}, {SND_FREEROAM, false},    {SND_CARSHOW, false},
                 {SND_LOADING_SCREEN, false}, {SND_PURSUITBREAKER, false}};
    for (const auto& c : cases) {
        mSound->SetSndGameMode(c.mode);
        EXPECT_EQ(mCtl.IsGameModeWithMusic(), c.music) << c.mode;
    }
    // The settings, the race status and the playlist are let go before the vault is unloaded, the
    // same order TearDown keeps.
    mCtl.mSettingsAttrib = Attrib::Gen::interactive_music_settings();
    GRaceStatus::Shutdown();  // it holds the tuning too
    MusicTracksManager::Get() = MusicTracksManager();
    VaultTest::UnloadVault("db", mDb, true);
    // Tells TearDown that the vault is already gone, so it is not unloaded a second time.
    mDb = nullptr;
    mSound->SetSndGameMode(SND_DRAGRACE);
    EXPECT_FALSE(mCtl.IsGameModeWithMusic()) << "drag races have music only when the data says so";
}

TEST_F(MusicController, ThePlaylistComesFromTheDataAndRefusesPathsAndA31stTrack)
{
    MusicTracksManager& tracks = MusicTracksManager::Get();
    // The data lists three tracks. This is an assertion rather than an expectation because the
    // next lines index the second track.
    ASSERT_EQ(tracks.mNumTracks, 2) << "the \"..\" track is refused";
    EXPECT_STREQ(tracks.mTracks[1].Name, "b");
    EXPECT_STREQ(tracks.mTracks[1].ScreenName, "B");
    EXPECT_FLOAT_EQ(tracks.mTracks[1].Volume, 0.5f);
    // Track a has no volume in the data, so it shows the default of full volume.
    EXPECT_FLOAT_EQ(tracks.mTracks[0].Volume, 1.0f);
    EXPECT_TRUE(tracks.mTracks[0].IsEnable);

    for (int i = 0; i < 2; ++i) tracks.mTracks[i].IsEnable = false;
    EXPECT_TRUE(tracks.IsMusicDisabled());
    // A known id set by hand, so that a switch that chose anything would be likely to disturb it.
    SFXCTL_DynMusic::mCurrentTrackId = 1;
    SFXCTL_DynMusic::SwitchTrack();
    EXPECT_EQ(SFXCTL_DynMusic::mCurrentTrackId, 1) << "no new choice while music is off";
    EXPECT_EQ(SFXCTL_DynMusic::GetTracksMemorySize(), 0);

    // The loop runs to MAX_TRACKS inclusive, one track more than fits, and the last call must stop
    // on the assertion whose text is matched. The list is a local one in the death test's child
    // process, so the shared playlist is untouched.
    EXPECT_DEATH(
        {
            MusicTracksManager full;
            for (int i = 0; i <= MusicTracksManager::MAX_TRACKS; ++i) full.AddTrack("t", "T", 1.0f, true);
        },
        "mNumTracks < MAX_TRACKS");
}

TEST_F(MusicController, FiveTracksAreNeverRepeatedWithinFour)
{
    MusicTracksManager& tracks = MusicTracksManager::Get();
    tracks = MusicTracksManager();
    for (const char* name : {"a", "b", "c", "d", "e"}) tracks.AddTrack(name, name, 1.0f, true);
    // A sixth track that is switched off must not count: the memory is one less than the five
    // enabled tracks, not the six listed.
    tracks.AddTrack("off", "Off", 1.0f, false);
    EXPECT_EQ(SFXCTL_DynMusic::GetTracksMemorySize(), 4);
    std::vector<int> drawn;
    for (int i = 0; i < 40; ++i) drawn.push_back(SFXCTL_DynMusic::GetNextTrackId());
    for (size_t i = 4; i < drawn.size(); ++i) {
        // The four draws just before draw i. When they are all different, one of the five enabled
        // tracks is left and the random choice is forced.
        const std::set<int> recent(drawn.begin() + static_cast<long>(i) - 4, drawn.begin() + static_cast<long>(i));
        ASSERT_EQ(recent.size(), 4u);
        int missing = 0;
        while (recent.count(missing) != 0) ++missing;
        // After draws 2, 0, 4, 1 the next must be 3, and then 0, 4, 1, 3 force 2 again, so from
        // the fifth draw on the first five repeat in order.
        EXPECT_EQ(drawn[i], missing) << "draw " << i;
    }

    SFXCTL_DynMusic::ResetTrackChoice();
    tracks.mTracks[0].IsEnable = false;
    // Called before mCurrentTrackId is read, because with the choice reset this call is what
    // selects a track.
    const char* dir = SFXCTL_DynMusic::GetCurrentTrackSubDir();
    EXPECT_STREQ(dir, tracks.mTracks[SFXCTL_DynMusic::mCurrentTrackId].Name);
    EXPECT_NE(SFXCTL_DynMusic::mCurrentTrackId, 0) << "a track switched off is left for another";
    // Index 5 is the track added as switched off, so this keeps it out as well.
    EXPECT_LT(SFXCTL_DynMusic::mCurrentTrackId, 5);
}

}  // namespace
