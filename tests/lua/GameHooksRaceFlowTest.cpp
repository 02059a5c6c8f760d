// The race-flow hooks as a race script drives them: finishing racers and
// handing their cars to the AI, ending the race, the post-race screens and
// the outrun lead change.
#include <gtest/gtest.h>

#include <string>

#include "attrib/AttribHash.h"
#include "events/messages/Messages.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GPickUpSpawner.h"
#include "lua/GameHooksRaceFlow.h"
#include "lua/GameHooksThreat.h"
#include "render/ScreenEffects.h"
#include "support/FlashScope.h"
#include "support/PickupSounds.h"
#include "support/PickUpFakes.h"
#include "support/TestSound.h"
#include "support/UiSounds.h"
#include "ScriptRaceFixture.h"

namespace {

using ScriptRace::Car;
using ScriptRace::PlayerCar;

// Each test runs a line of Lua through the hooks and then reads what they left behind: fields of
// the stub cars, the racers' state, and the queued events and messages. The race and its racers
// come from the base fixture. Racers are numbered in the order their cars are added, so a test
// that adds the player's car first has the human as `Racer(0)`.
class GameHooksRaceFlowTest : public ScriptRace::Fixture {
protected:
    // The races here are none of the race database's: these hooks run without one.
    void SetUp() override
    {
        GRaceDatabase::Shutdown();
        Fixture::SetUp();
    }
    void TearDown() override
    {
        // The flash time is static and outlives the fixture. Zero means no lead change is waiting
        // to be told, so a value left here would carry over into the next test.
        GameHooksRaceFlow::Outrun_flashTime = 0.0f;
        Fixture::TearDown();
    }
};

TEST_F(GameHooksRaceFlowTest, ANilCarFinishesTheFirstLocalPlayerAndATimedCircuitFinishesEveryone)
{
    PickupSounds sounds;
    for (const char* type : {"circuit", "timedcircuit"}) {
        SCOPED_TRACE(type);
        // The two types differ in who finishes and in the progress they are given. In a circuit
        // racer 0 alone finishes and goes from 42 to 100 percent. In a timed circuit both racers
        // finish, and both keep their 42.
        const bool timed = std::string(type) == "timedcircuit";
        NewRace(type);
        PlayerCar& player = AddPlayerCar();
        AddAICar();
        Racer(0).mPctRaceComplete = 42.0f;
        Racer(1).mPctRaceComplete = 42.0f;
        FlashScope flashes;
        // The flash starts off and the sounds and events are emptied after the cars are added, so
        // the fade-in, the one sound and the one message below can only come from the hook.
        FlashFX::Get(0)->mMode = FlashFX::eMode_Off;
        sounds.Clear();
        EventSys::ClearQueues(0);

        Run("Game.NotifyRaceFinished(nil)");
        EXPECT_TRUE(Racer(0).IsFinishReason(kFinishReason_CrossedFinish));
        EXPECT_EQ(Racer(1).IsFinishReason(kFinishReason_CrossedFinish), timed);
        EXPECT_EQ(Racer(0).mPctRaceComplete, timed ? 42.0f : 100.0f);
        EXPECT_EQ(Racer(1).mPctRaceComplete, 42.0f);
        EXPECT_EQ(FlashFX::Get(0)->mMode, FlashFX::eMode_FadeIn);
        ASSERT_EQ(sounds.Count(), 1);
        EXPECT_EQ(sounds.Newest(0).key, Attrib::StringHash32("speed_trap_flash"));
        EXPECT_EQ(Events<EShowRaceOverMessage>("EShowRaceOverMessage").size(), 1u);
        EXPECT_EQ(Racer(0).mRanking, 1);
        EXPECT_TRUE(Race().mHasBeenWon) << "the local player won";

        // The player's car drives on under AI control.
        EXPECT_TRUE(player.mBlocked);
        EXPECT_TRUE(player.mAiControl);
        EXPECT_EQ(player.mHeat, 0.0f);
        EXPECT_EQ(player.mPursuitLevel, 0);
        EXPECT_EQ(player.mProfile, GRace::kAIRacerProfile_AfterRace);
    }
}

TEST_F(GameHooksRaceFlowTest, AnAIRacerLetsGoOfItsPickUpOrStopsShortInADrag)
{
    // The spawner outlives the manager, whose pick-ups let go of it as they go.
    GFixedPickUpSpawner spawner;
    GPickUpManager pickUps;
    for (const char* type : {"circuit", "drag"}) {
        SCOPED_TRACE(type);
        const bool drag = std::string(type) == "drag";
        NewRace(type);
        Car& ai = AddAICar();
        GPickUp* pickUp = new GPickUpPlain(pickUps, spawner, ePickUpType_Nitro);
        pickUps.AddPickUp(pickUp);
        // The carrying is recorded on both sides: the pick-up knows its carrier and the racer
        // knows its pick-up. The hook has to undo both, which is why the two are checked
        // separately.
        pickUp->SetCarrier(&ai);
        Racer(0).GatherPickup(pickUp);
        ai.mTarget.Aquire(UMath::Vector3{1.0f, 2.0f, 3.0f});
        SetCar("car", &ai);

        Run("Game.NotifyRaceFinished(car)");
        EXPECT_EQ(Racer(0).GetPickUp() == nullptr, !drag);
        EXPECT_EQ(pickUp->IsBeingCarried(), drag);
        // -1 is the profile of a stub car that was never given one, as the stranger at the end
        // also shows. In a drag race the car gets a goal instead of a profile, loses its target
        // and keeps its pick-up.
        EXPECT_EQ(ai.mProfile, drag ? -1 : static_cast<int>(GRace::kAIRacerProfile_AfterRace));
        EXPECT_EQ(ai.mGoal.mCRC, drag ? stringhash32("AIGoalStopShort") : 0u);
        EXPECT_EQ(ai.mTarget.IsValid(), !drag);
        // After a drag race the racer still holds the pick-up, so the test undoes both sides
        // itself before the next race is built. In the circuit case the hook has already done so,
        // and clearing the carrier again changes nothing.
        if (drag) Racer(0).LosePickup();
        pickUp->SetCarrier(nullptr);
    }
    // A car that is not racing finishes nothing.
    Car stranger;
    SetCar("car", &stranger);
    Run("Game.NotifyRaceFinished(car)");
    EXPECT_EQ(stranger.mProfile, -1);
}

TEST_F(GameHooksRaceFlowTest, StartingARaceReadiesItAndTheCountdownLaunchesEveryCar)
{
    PlayerCar& player = AddPlayerCar();
    Car& ai = AddAICar();
    // Both values start as the opposite of what is expected, so the checks fail if the hooks leave
    // them alone.
    Race().mPostRaceScreenShown = true;
    Race().mPlayMode = kPlayMode_Roaming;
    EventSys::ClearQueues(0);
    // The three hooks run as one script in the order a race start uses them, and the checks look
    // only at the state after the last one.
    Run("Game.StartRace(nil) Game.StartRaceTimers() Game.NotifyCountdownDone()");
    EXPECT_FALSE(Race().mPostRaceScreenShown);
    EXPECT_EQ(Race().GetPlayMode(), kPlayMode_Racing);
    EXPECT_EQ(Events<EResetProps>("EResetProps").size(), 1u);
    EXPECT_TRUE(Race().IsRaceTimeElapsing());
    EXPECT_EQ(player.mLaunches, 1);
    EXPECT_EQ(ai.mLaunches, 1);
}

TEST_F(GameHooksRaceFlowTest, TheResultsScreenShowsOnceARace)
{
    AddPlayerCar();
    Run("Game.ShowLosingPostRaceScreen() Game.ShowLosingPostRaceScreen()");
    EXPECT_EQ(Events<EShowResults>("EShowResults").size(), 1u);
    EXPECT_TRUE(Race().mPostRaceScreenShown);
    Run("Game.StartRace(nil) Game.ShowLosingPostRaceScreen()");
    // The queue is not emptied in between, so 2 is the running total: one screen from the first
    // two calls together, and one more after `StartRace` has cleared the shown flag.
    EXPECT_EQ(Events<EShowResults>("EShowResults").size(), 2u) << "a new race shows its own";
}

// A lost circuit shows no screen here, a lost drag race its losing one; a
// won race its results, except in a time trial, which restarts.
TEST_F(GameHooksRaceFlowTest, ThePostRaceFlowShowsTheScreenTheOutcomeCallsFor)
{
    const struct {
        const char* type;
        GRace::Context context;
        bool won;
        size_t screens;
        int restarts;
    } cases[] = {
        {"circuit", GRace::kRaceContext_QuickRace, false, 0u, 0},
        {"drag", GRace::kRaceContext_QuickRace, false, 1u, 0},
        {"circuit", GRace::kRaceContext_QuickRace, true, 1u, 0},
        {"circuit", GRace::kRaceContext_TimeTrial, true, 0u, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.won ? " won" : " lost") + " in context " + std::to_string(c.context));
        NewRace(c.type);
        Race().SetRaceContext(c.context);
        PlayerCar& player = AddPlayerCar();
        AddAICar();
        // Input is blocked here and the master timer started below, so that the hook has something
        // to undo. Without them the two EXPECT_FALSE checks would pass even if it did nothing.
        player.mBlocked = true;
        // Racer 0 is the player and racer 1 the AI car, so `1 - winner` is the other one. This
        // holds only while the race has exactly two racers.
        const int winner = c.won ? 0 : 1;
        Racer(winner).SetRanking(1);
        Racer(1 - winner).SetRanking(2);
        Racer(winner).SetFinishReason(kFinishReason_Completed);
        Race().StartMasterTimer();
        EventSys::ClearQueues(0);
        // The recorder has to exist before the script runs to catch the message, and a new one for
        // each case keeps the count at one.
        ScriptTest::BusRecorder<MEnterPostRaceFlow> flow("Gameplay");

        Run("Game.EnterPostRaceFlow()");
        EXPECT_EQ(flow.mReceived.size(), 1u);
        EXPECT_FALSE(player.mBlocked) << "input is free for the screens";
        EXPECT_FALSE(Race().IsRaceTimeElapsing()) << "the race is abandoned";
        EXPECT_EQ(Events<EShowResults>("EShowResults").size(), c.screens);
        EXPECT_EQ(Queued("MRestartRace"), c.restarts);
    }
}

TEST_F(GameHooksRaceFlowTest, TheTimeRunningOutHandsTheHumansStillDrivingToTheAI)
{
    for (bool neverFinish : {true, false}) {
        SCOPED_TRACE(neverFinish);
        NewRace("circuit");
        PlayerCar& player = AddPlayerCar();
        EventSys::ClearQueues(0);
        bRaceNeverFinish = neverFinish;

        Run("Game.SetRaceEnded()");
        EXPECT_EQ(Queued("MNotifyRaceTimeExpired"), neverFinish ? 0 : 1);
        EXPECT_EQ(player.mAiControl, !neverFinish);
        EXPECT_EQ(player.mProfile, neverFinish ? -1 : static_cast<int>(GRace::kAIRacerProfile_AfterRace));
    }
    // The flag is global and would keep later races from ending. The checks in the loop are
    // EXPECTs, which carry on after a failure, so this reset is still reached.
    bRaceNeverFinish = false;
}

// Every AI racer stops chasing when the race is done, also those after a
// totalled one; the threat range is back to its defaults.
TEST_F(GameHooksRaceFlowTest, RaceDoneStopsEveryAIRacerChasing)
{
    AddPlayerCar();
    Car& totalled = AddAICar();
    Car& after = AddAICar();
    // The totalled racer comes before the other AI car in the list, so a loop that stopped at it,
    // rather than passing over it, would leave `after` chasing.
    Racer(1).SetFinishReason(kFinishReason_Totaled);
    for (Car* car : {&totalled, &after}) car->mTarget.Aquire(UMath::Vector3{1.0f, 0.0f, 0.0f});
    fThreatLow = 2.0f;
    fThreatHigh = 7.0f;

    Run("Game.RaceDone()");
    EXPECT_TRUE(totalled.mTarget.IsValid()) << "a totalled car is taken out, not steered";
    EXPECT_FALSE(after.mTarget.IsValid());
    EXPECT_EQ(fThreatLow, fBaseThreatLow);
    EXPECT_EQ(fThreatHigh, fBaseThreatHigh);
}

TEST_F(GameHooksRaceFlowTest, TheOutrunLeadChangesOnlyWhenTheChaserIsCloseAheadFacingTheSameWay)
{
    // The chaser must be less than 50 away, compared as squares: 40 gives 1600, below 2500. At -40
    // the square is the same 1600, so only the test for being ahead can turn that case down.
    const struct {
        float chaserZ;
        float chaserForwardZ;
        bool overtakes;
    } cases[] = {
        {40.0f, 1.0f, true},
        {60.0f, 1.0f, false},   // 3600 >= 2500: too far ahead
        {40.0f, -1.0f, false},  // facing the other way
        {-40.0f, 1.0f, false},  // still behind
    };
    AddPlayerCar();
    Car& rival = AddAICar();
    Racer(0).SetRanking(1);
    Racer(1).SetRanking(2);
    Race().mRaceMasterTimer.SetTime(10.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chaserZ);
        GameHooksRaceFlow::Outrun_flashTime = 0.0f;
        // The leader is the racer holding the 1000 points. A lead change moves them to the chaser
        // and leaves the old leader with 0.
        Racer(0).mPointTotal = 1000.0f;
        Racer(1).mPointTotal = 0.0f;
        rival.mPosition = {0.0f, 0.0f, c.chaserZ};
        rival.mForward = {0.0f, 0.0f, c.chaserForwardZ};
        Run("Game.OutrunWinnerCheck()");
        EXPECT_EQ(Racer(1).mPointTotal, c.overtakes ? 1000.0f : 0.0f);
        EXPECT_EQ(Racer(0).mPointTotal, c.overtakes ? 0.0f : 1000.0f);
        // A lead change sets the flash time one second ahead of the race time: 10 + 1 = 11. A
        // refused one leaves it at 0.
        EXPECT_EQ(GameHooksRaceFlow::Outrun_flashTime, c.overtakes ? 11.0f : 0.0f);
    }

    // A second later, with nobody close, the lead change is told.
    TestSound sound;
    uisound::Listener ui;
    // The last case left the flash time at 0, so it is set by hand. The race time of 11.5 is past
    // 11, which makes the message due, and the rival 100 behind cannot start another change.
    // Telling it sets the time back to 0.
    GameHooksRaceFlow::Outrun_flashTime = 11.0f;
    rival.mPosition = {0.0f, 0.0f, -100.0f};
    Race().mRaceMasterTimer.SetTime(11.5f);
    EventSys::ClearQueues(0);
    Run("Game.OutrunWinnerCheck()");
    EXPECT_EQ(GameHooksRaceFlow::Outrun_flashTime, 0.0f);
    const auto shown = Events<EFlasherGenericExtended>("EFlasherGenericExtended");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_STREQ(shown[0]->fString, "HUD_PURSUIT_TAG_PLAYER_RACER");
    EXPECT_EQ(ui.LastId(), UISND_HWY_TAKE_LEAD);
}

TEST_F(GameHooksRaceFlowTest, ScriptNumbersOutsideTheRaceAreRefused)
{
    AddPlayerCar();
    AddAICar();
    // Five points are neither of the values a lead change hands out, 1000 or 0, so a refused
    // number that still touched the points would show.
    Racer(0).mPointTotal = 5.0f;
    Run("Game.OutrunWinnerSet(5) Game.OutrunWinnerSet(-1)");
    EXPECT_EQ(Racer(0).mPointTotal, 5.0f);
    // The script's number counts from 0, as `Racer()` does: 1 is the AI car, the last valid number
    // in a race of two.
    Run("Game.OutrunWinnerSet(1)");
    EXPECT_EQ(Racer(1).mPointTotal, 1000.0f);
    EXPECT_EQ(Racer(0).mPointTotal, 0.0f);

    Car stranger;
    SetCar("car", &stranger);
    // The stranger belongs to no racer, so the lookup finds no index and the hook's own assertion
    // reports it.
    EXPECT_NE(AssertionOf("Game.ChallengeComplete(car)").find("racerIndex >= 0"), std::string::npos);
    Run("Game.ChallengeComplete(nil)");
    EXPECT_TRUE(Holds("Game.AllowFinishLine(3) == true and Game.PlayerWon() == false"));
}

}  // namespace
