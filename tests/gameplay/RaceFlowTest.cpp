// The race around its racers: the damage limit by option, the checkpoint
// list, the mid-race cinematic and music waits, the debug finishes and
// eliminated racers in the ranking.
#include "RaceStatusFixture.h"
#include "database/DALManager.h"
#include "support/HudTestPackage.h"
#include "gameplay/GCareer.h"
#include "gameplay/RUrTheZone.h"
#include "gameplay/GRuntimeInstance.h"
#include "audio/musicsys/MusicSys.h"
#include "support/TestSound.h"
#include "support/GameplayVault.h"
#include "support/ThrowingAsserts.h"
#include "support/ScopedFEProfiles.h"

namespace {

using RaceTest::RaceStatusTest;

TEST_F(RaceStatusTest, DamageLimitFollowsTheDamageOption)
{
    // Option 0 raises the limit by half, 1 keeps it and 2 takes a quarter off, with 80000 as the
    // ceiling: 60000 becomes 90000, then 80000. The unknown option 7 skips the ceiling too, so
    // 90000 stays.
    struct Case {
        int option, limit, expected;
    } cases[] = {
        {0, 1000, 1500}, {0, 60000, 80000},  // more damage, capped
        {1, 1000, 1000}, {1, 90000, 80000},
        {2, 1000, 750},  {7, 90000, 90000},  // an unknown option leaves it as set
    };
    ScopedFEProfiles profiles;
    for (const Case& c : cases) {
        profiles.User(0).mOptionsSettings.OverallDifficulty = static_cast<eOverallDifficultySetting>(c.option);
        Race().SetDamageLimit(c.limit);
        EXPECT_EQ(Race().GetDamageLimit(), c.expected) << c.option << " " << c.limit;
    }
}

TEST_F(RaceStatusTest, CheckpointListKeepsOrderAndFindsTheLastEntry)
{
    GTrigger a(0xa1), b(0xb2), stray(0xc3);
    Race().AddCheckpoint(&a);
    Race().AddCheckpoint(&b);
    // The list now holds a, b, a. The search gives the last match, so a is found at 2 and not at
    // 0.
    Race().AddCheckpoint(&a);  // a lap that passes it twice
    EXPECT_EQ(Race().FindCheckpointIndex(&a), 2);
    EXPECT_EQ(Race().FindCheckpointIndex(&b), 1);
    EXPECT_EQ(Race().FindCheckpointIndex(&stray), -1);
    EXPECT_EQ(Race().FindCheckpointIndex(nullptr), -1);
    // Adding a checkpoint also switches its trigger on.
    EXPECT_TRUE(a.IsEnabled());

    Race().ClearCheckpoints();
    EXPECT_EQ(Race().FindCheckpointIndex(&a), -1);
    EXPECT_FALSE(a.IsEnabled()) << "cleared checkpoints are switched off";

    // Repeated entries count towards the limit, so one trigger is enough to fill the list.
    for (int i = 0; i < GRaceStatus::kMaxCheckpoints; ++i) Race().AddCheckpoint(&a);
    {
        // Turns a failed assert into an exception the test can catch, for this block only.
        ThrowingAsserts asserts;
        EXPECT_ANY_THROW(Race().AddCheckpoint(&b));
    }
    EXPECT_EQ(Race().mCheckpoints.size(), static_cast<size_t>(GRaceStatus::kMaxCheckpoints));
    // The list holds pointers to the triggers above, which are locals and go away when the test
    // returns.
    Race().ClearCheckpoints();
}

TEST_F(RaceStatusTest, MidRaceCinematicWaitsForTheHudToFade)
{
    ScopedFEng feng;
    // The wait is for this HUD's fade, so its package has to be on screen before the cinematic is
    // queued.
    HudTestPackage::AddDemoHud("HUD_SingleRace.fng");
    feng->PushNoControlPackage("HUD_SingleRace.fng", 102);
    Race().SetMidNIS();
    EXPECT_TRUE(Race().IsMidNISQueued());
    Race().Update(0.016f);
    EXPECT_EQ(Race().mQueueMidNIS, 1) << "the HUD has not faded yet";

    FE::Object::SetScript("HUD_SingleRace.fng", FEHashUpper("FADE_TO_BLACK"), FEHashUpper("SHOW"), true);
    // The fade is seen in this update, but the message waits for the next one, so the screen is
    // already black when the cinematic starts.
    Race().Update(0.016f);  // the camera goes black
    EXPECT_EQ(Queued("MPlayMidNIS"), 0);
    Race().Update(0.016f);
    EXPECT_EQ(Queued("MPlayMidNIS"), 1);
    EXPECT_FALSE(Race().IsMidNISQueued());
    Race().Update(0.016f);
    EXPECT_EQ(Queued("MPlayMidNIS"), 1) << "played once";
}

TEST_F(RaceStatusTest, MusicTransitionWaitsForInteractiveMusicLoads)
{
    TestSound sound;
    // Without a music system the request is dropped at once, so no later update has a wait to
    // finish.
    Race().SetWaitForMusicTransition();
    EXPECT_FALSE(Race().mWaitForMusicTransition) << "no interactive music, nothing to wait for";

    zyl::Audio::MusicSys music;
    sound->m_pMusicSys = &music;
    sound.SetLoadsPending(true);
    Race().SetWaitForMusicTransition();
    Race().Update(0.016f);
    EXPECT_EQ(Queued("MNotifyAudioTransitionDone"), 0);
    sound.SetLoadsPending(false);
    Race().Update(0.016f);
    // A second update after the loads are done shows that the message is sent once and not on each
    // update.
    Race().Update(0.016f);
    EXPECT_EQ(Queued("MNotifyAudioTransitionDone"), 1);
    // The music system is a local declared after the sound, so it is destroyed first. The sound
    // must not keep a pointer to it.
    sound->m_pMusicSys = nullptr;
}

TEST_F(RaceStatusTest, RoamingDropsTheRaceAndStartsTheSoundsGamePlay)
{
    TestSound sound;
    GCareer& career = *GCareer::Get();
    // The career outlives this test, so the movie record is kept here and put back at the end.
    const unsigned int movies = career.mMoviePlayed;
    career.mCurrentEventContext = kEventContext_RandomEncounter;
    StartRacing(1000.0f, 1000.0f, 1000.0f);
    // Gives the distance map an entry, so that the failed lookup after SetRoaming shows it was
    // emptied.
    Race().SetNodeRaceDistance(7, 12.0f);
    // Switched off first, so finding it on later proves that SetRoaming did it.
    RUrTheZone::Enable(false);

    Race().SetRoaming();
    EXPECT_EQ(Race().GetPlayMode(), kPlayMode_Roaming);
    EXPECT_TRUE(RUrTheZone::mEnabled) << "style scoring runs while roaming";
    EXPECT_EQ(Race().GetRaceParameters(), nullptr);
    // The distance itself isn't wanted, only whether the node has one, so no place to store it is
    // passed.
    EXPECT_FALSE(Race().GetNodeRaceDistance(7, nullptr));
    EXPECT_EQ(career.mCurrentEventContext, 0);
    EXPECT_TRUE(sound->mbHasStartNewGameOccured) << "the sound system started a game play";
    EXPECT_EQ(Queued("MNotifyRoamStarted"), 1);
    EXPECT_TRUE(career.CheckPlayOnceMovieRegister("SMS61")) << "a message past the recorded movies is never marked";

    Race().SetRacing(false);
    EXPECT_EQ(Race().GetPlayMode(), kPlayMode_Racing);
    EXPECT_FALSE(Race().mFreeRoamTimer.IsRunning());
    career.mMoviePlayed = movies;
    RUrTheZone::Enable(false);
}

TEST_F(RaceStatusTest, ForcedPlaceLetsTheRightRacersThrough)
{
    AddCar(true);
    AddCar();
    AddCar();
    AddCar();
    Rebind();
    // Third place needs two racers ahead of the player, racer 0. Racers 1 and 2 are finished 0.9
    // seconds before the player's 100.0, and racer 3 is left unfinished.
    Race().SkipToEndOfRaceInPlace(3, 100.0f);
    for (int i : {1, 2}) {
        EXPECT_TRUE(Racer(i).IsFinishReason(kFinishReason_CrossedFinish)) << i;
        EXPECT_FLOAT_EQ(Racer(i).mRaceTimer.GetTime(), 99.1f) << i;
    }
    EXPECT_FALSE(Racer(3).IsFinishReason(kFinishReason_CrossedFinish)) << "behind the player";
    EXPECT_TRUE(Racer(0).IsFinishReason(kFinishReason_CrossedFinish));
    EXPECT_FLOAT_EQ(Racer(0).mRaceTimer.GetTime(), 100.0f);
    EXPECT_EQ(Racer(0).mRanking, 3);
}

TEST_F(RaceStatusTest, TieGivesEveryoneTheLeadersTruncatedPoints)
{
    mParms.mRankPlayersByPoints = true;
    AddCar(true);
    AddCar();
    Rebind();
    // The leader's 12.7 is cut to 12, and everyone gets that: the leader loses the fraction and
    // racer 1 goes up from 3.
    Racer(0).mPointTotal = 12.7f;
    Racer(1).mPointTotal = 3.0f;
    Race().SkipToEndOfRaceTie();
    for (int i : {0, 1}) {
        EXPECT_FLOAT_EQ(Racer(i).mPointTotal, 12.0f) << i;
        EXPECT_FLOAT_EQ(Racer(i).mRaceTimer.GetTime(), 1.0f) << i;
    }
}

TEST_F(RaceStatusTest, EliminatedRacerRanksLastEvenWhenAhead)
{
    mParms.mRaceTypeName = "eliminationrace";
    StartRacing(1000.0f, 1000.0f, 3000.0f);
    for (int i = 0; i < 3; ++i) AddCar();
    Race().InitEliminationRace(30.0f);
    ASSERT_NE(Race().mEliminationRace, nullptr);
    Racer(0).mRaceDistanceCompleted = 900.0f;
    Racer(1).mRaceDistanceCompleted = 500.0f;
    Racer(2).mRaceDistanceCompleted = 100.0f;
    // Percent of the 3000 race length: 900 / 30 gives 30, so racer 0 leads by distance and by
    // percentage.
    for (int i = 0; i < 3; ++i) Racer(i).mPctRaceComplete = Racer(i).mRaceDistanceCompleted / 30.0f;
    // Elimination outweighs the lead. Racer 0 drops to third and the other two keep their order,
    // each one place up.
    Race().mEliminationRace->mPlayers[0].State = GEliminationRace::eState_ArcadeRacerEliminated;
    Race().CalculateRankings();
    EXPECT_EQ(Racer(0).mRanking, 3);
    EXPECT_EQ(Racer(1).mRanking, 1);
    EXPECT_EQ(Racer(2).mRanking, 2);
}

TEST_F(RaceStatusTest, FinishFlareShowsOnceTheLeaderNearsTheLapEnd)
{
    mParms.mLooping = true;
    mParms.mHasFinishLine = true;
    StartRacing(1000.0f, 1000.0f, 1000.0f);
    GTrigger finish(GameplayVault::Key("m_finish"));
    finish.mFlags |= GRuntimeInstance::kFlag_TriggerFinishLine;
    // Starts switched on, so the first step shows that the update hides it.
    finish.Enable(true);
    AddCar();
    Racer(0).mRanking = 1;
    // The steps share one race and have to run in this order. The last has only 10 percent of its
    // lap done and is shown because the third already moved the state from 1 to 2.
    struct Step {
        int laps;
        float lapPercent;
        bool shown;
        unsigned int state;
    } steps[] = {
        {0, 50.0f, false, 1},  // first lap: hidden
        {0, 70.0f, false, 1},
        {0, 80.0f, true, 2},   // the last quarter
        {1, 10.0f, true, 2},   // and from then on
    };
    for (const Step& s : steps) {
        Racer(0).mLapsCompleted = s.laps;
        Racer(0).mPctLapComplete = s.lapPercent;
        Race().UpdateFinishFlareVisibility();
        EXPECT_EQ(finish.IsEnabled(), s.shown) << s.laps << " " << s.lapPercent;
        EXPECT_EQ(Race().mFinishFlareState, s.state) << s.laps << " " << s.lapPercent;
    }
    finish.Enable(false);
}

}  // namespace
