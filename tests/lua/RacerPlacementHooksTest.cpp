// The hooks that place and control racers, run from scripts against a small
// race: the start grid, staging, warps, the saved position, resets, goals
// and the navigation aid.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/DALManager.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GMarker.h"
#include "gameplay/GStartGrid.h"
#include "gameplay/GTrigger.h"
#include "lua/GameHooksRacerControl.h"
#include "lua/GameHooksRacerPlacement.h"
#include "main/LoadingMonitor.h"
#include "sim/SimInternal.h"
#include "world/TrackInfo.h"
#include "world/TrackScriptPlaces.h"
#include "world/TrackStreamer.h"
#include "world/WRoadNetwork.h"
#include "RacerHooksFixture.h"

namespace {

using ::testing::HasSubstr;
using RacerHooks::HookCar;
using V3 = UMath::Vector3;

void ExpectNear(const V3& actual, const V3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The race's start marker "m_start" at (0, 0, 100) facing +z, as a script box.
class RacerPlacementTest : public RacerHooks::RacerHooksTest {
protected:
    void SetUp() override
    {
        RacerHooksTest::SetUp();
        // The start has to be set and bound before the marker is made from its key, and the box
        // then holds the marker's address.
        mParms.mHasStart = true;
        mParms.mStartPosition = {0.0f, 0.0f, 100.0f};
        Rebind();
        mMarker = std::make_unique<GMarker>(GameplayVault::Key("m_start"));
        LuaBoxes::PushBox(L(), mMarker.get(), LuaBoxes::kInstanceMeta);
        lua_setglobal(L(), "marker");
    }
    void TearDown() override
    {
        // The marker goes before the base clears the race records it was made from. The saved
        // position and the destination are globals that would last into the next test, where
        // RestorePlayerPosition is expected to find nothing saved.
        mMarker.reset();
        SavedPosition_Player = SavedDirection_Player = gGPSDestination = {0.0f, 0.0f, 0.0f};
        RacerHooksTest::TearDown();
    }
    V3 Slot(int slot, GRuntimeInstance* at = nullptr)
    {
        V3 position, direction;
        // The expected place comes from GStartGrid itself, so these tests check which slot a racer
        // gets and not the geometry of the grid.
        EXPECT_TRUE(GStartGrid::GetGrid(slot, position, direction, at != nullptr ? at : mMarker.get()));
        return position;
    }
    std::vector<const MAIEngineRev*> EngineRevs()
    {
        std::vector<const MAIEngineRev*> revs;
        // This just reads the queued messages, so the count grows over a test until the queue is
        // cleared.
        for (const Dudaza::Message* m : ScriptTest::QueuedMessages())
            if (m->mKind == EventSys::Hash32("MAIEngineRev")) revs.push_back(static_cast<const MAIEngineRev*>(m));
        return revs;
    }

    // New race records: the marker of the old ones goes first.
    void RebindRace()
    {
        // The script global "marker" keeps the old address after this, so scripts run later in the
        // test must not use it.
        mMarker.reset();
        Rebind();
    }

    std::unique_ptr<GMarker> mMarker;
};

TEST_F(RacerPlacementTest, HumansTakeTheFirstGridSlotsWhateverTheRacerOrder)
{
    const DriverClass order[] = {DRIVER_RACER, DRIVER_HUMAN, DRIVER_RACER, DRIVER_HUMAN, DRIVER_RACER};
    for (DriverClass driver : order) AddCar(driver);
    Run("Game.SetPlayersStartPosition(marker)");
    // The humans are racers 1 and 3 and take slots 0 and 1. The other three follow in their own
    // order: racer 0 gets slot 2, racer 2 slot 3 and racer 4 slot 4.
    const int slots[] = {2, 0, 3, 1, 4};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(Racer(i).mSavedPosition, Slot(slots[i]));
        ExpectNear(mCars[i]->mPlacedAt, Slot(slots[i]));
    }
}

// Scripts pass no player: the first local player's racer takes its own slot.
TEST_F(RacerPlacementTest, APlayersStartPositionIsTheFirstLocalPlayersSlot)
{
    AddCar(DRIVER_RACER);
    HookCar& human = AddCar(DRIVER_HUMAN);
    EXPECT_THAT(AssertionOf("Game.SetPlayerStartPosition(marker)"),
                HasSubstr("Invalid player while trying to set start position!"));
    AddPlayer(human);
    EXPECT_EQ(AssertionOf("Game.SetPlayerStartPosition(marker)"), "");
    // The human is racer 1 and gets slot 1. On its own the hook goes by racer index;
    // SetPlayersStartPosition would have given the only human slot 0.
    ExpectNear(human.mPlacedAt, Slot(1));
    EXPECT_EQ(mCars[0]->mPlacements, 0);

    EXPECT_THAT(FailureOf([&] { Game_SetPlayerIndexStartPosition(mMarker.get(), nullptr, 0); }),
                HasSubstr("Invalid simable while trying to set start position!"));
    // Without a race both hooks do nothing: the one placement counted is the one from before.
    GRaceStatus::Shutdown();
    Run("Game.SetPlayerStartPosition(marker) Game.SetPlayersStartPosition(marker)");
    EXPECT_EQ(human.mPlacements, 1);
}

TEST_F(RacerPlacementTest, StagingRevsTheAICarsAndARollingStartKeepsTheCarsMoving)
{
    HookCar& a = AddCar(DRIVER_HUMAN);
    HookCar& b = AddCar(DRIVER_RACER);
    a.mSpeed = 20.0f;
    b.mSpeed = 30.0f;
    b.mPosition = {5.0f, 1.0f, 7.0f};
    b.mForward = {1.0f, 0.0f, 0.0f};

    Run("Game.SetAllStaging(0)");
    EXPECT_EQ(a.mStagings, std::vector<int>{0});
    EXPECT_TRUE(EngineRevs().empty());
    Run("Game.SetAllStaging(1)");
    EXPECT_EQ(b.mStagings, (std::vector<int>{0, 1}));
    ASSERT_EQ(EngineRevs().size(), 1u);
    const MAIEngineRev& rev = *EngineRevs()[0];
    EXPECT_EQ(rev.mPort, EventSys::Hash32("AIRev"));
    EXPECT_EQ(rev.fCarID, 0xFFFFFFFFu);
    EXPECT_EQ(rev.fCarState, nullptr);
    EXPECT_EQ(rev.fPatterToPlay, 0u);

    mParms.mRollingStart = true;
    RebindRace();
    Sim::Internal::mUserMode = Sim::USER_SPLIT_SCREEN;  // split screen stages all the same
    Run("Game.SetAllStaging(1)");
    Sim::Internal::mUserMode = Sim::USER_SINGLE;
    EXPECT_EQ(b.mStagings, (std::vector<int>{0, 1, 1}));

    // Now with a single player: the rolling start leaves the staging alone, so the list stays at
    // three, and instead places each car where it stands and sets the speed it already has.
    Run("Game.SetAllStaging(1)");
    EXPECT_EQ(b.mStagings.size(), 3u);
    EXPECT_EQ(a.mSpeedsSet, std::vector<float>{20.0f});
    EXPECT_EQ(b.mSpeedsSet, std::vector<float>{30.0f});
    ExpectNear(b.mPlacedAt, {5.0f, 1.0f, 7.0f});
    ExpectNear(b.mPlacedFacing, {1.0f, 0.0f, 0.0f});
    // Each of the three SetAllStaging(1) calls posted one, with a rolling start too.
    EXPECT_EQ(EngineRevs().size(), 3u);
}

TEST_F(RacerPlacementTest, AWarpWaitsBehindTheLoadingScreenUntilTheWorldIsIn)
{
    AddCar(DRIVER_RACER);
    HookCar& human = AddCar(DRIVER_HUMAN);
    AddPlayer(human);
    // Makes the streamer report loading in progress. The hook must finish the loading itself,
    // since the check after the call finds none going on.
    TheTrackStreamer.LoadingPhase = LOADING_REGULAR_SECTIONS;
    ASSERT_TRUE(TheTrackStreamer.IsLoadingInProgress());
    Run("Game.WarpPlayerToTrigger(marker)");
    EXPECT_FALSE(TheTrackStreamer.IsLoadingInProgress());
    const std::vector<const EventSys::Event*> events = ScriptTest::PendingEvents(0);
    int screens = 0;
    for (const EventSys::Event* event : events)
        if (const auto* on = dynamic_cast<const ELoadingScreenOn*>(event)) {
            ++screens;
            EXPECT_EQ(on->fLoadingState, LoadingMonitor::eLOADING_WARP);
            EXPECT_EQ(on->fLoadingType, 0);
        }
    EXPECT_EQ(screens, 1);
    ExpectNear(human.mPlacedAt, Slot(1));

    EventSys::ClearQueues(0);
    Run("Game.WarpPlayerToTrigger(marker) Game.WarpPlayerToTrigger(nil)");  // loaded already: no screen
    EXPECT_TRUE(ScriptTest::PendingEvents(0).empty());
    // One warp before and one here; the call with nil placed nothing.
    EXPECT_EQ(human.mPlacements, 2);
}

TEST_F(RacerPlacementTest, SavesRestoresAndResetsThePlayersCar)
{
    HookCar& human = AddCar(DRIVER_HUMAN);
    human.mPosition = {1.0f, 2.0f, 3.0f};
    human.mForward = {0.0f, 0.0f, -1.0f};
    human.mSpeed = 12.0f;
    AddPlayer(human);

    Run("Game.RestorePlayerPosition()");  // nothing saved yet: the car stays
    EXPECT_EQ(human.mPlacements, 0);
    EXPECT_TRUE(human.mSpeedsSet.empty());
    Run("Game.SavePlayerPosition()");
    // Moved away so that the restore has to take the place from what was saved. The speed comes
    // back as 0, not as the 12 the car had.
    human.mPosition = {50.0f, 0.0f, 50.0f};
    Run("Game.RestorePlayerPosition()");
    ExpectNear(human.mPlacedAt, {1.0f, 2.0f, 3.0f});
    ExpectNear(human.mPlacedFacing, {0.0f, 0.0f, -1.0f});
    EXPECT_EQ(human.mSpeedsSet, std::vector<float>{0.0f});

    // The demo track resets to its start line.
    TrackInfo demo = {};
    demo.TrackNumber = 2011;
    // The loaded track points to a local, so it is set back to null as soon as the hook has run;
    // the second reset below also needs it to be null.
    TrackInfo::LoadedTrackInfo = &demo;
    Run("Game.ResetPlayer()");
    TrackInfo::LoadedTrackInfo = nullptr;
    ASSERT_EQ(human.mResets.size(), 1u);
    EXPECT_FALSE(human.mResets[0].manual);
    EXPECT_EQ(human.mResets[0].time, 0.0f);
    ExpectNear(human.mResetAt, {150.0f, 0.0f, 0.0f});
    ExpectNear(human.mResetFacing, {0.0f, 0.0f, -1.0f});
    // Lowered by hand, so that a place set by the second call would show.
    human.mHasResetPosition = false;
    Run("Game.ResetPlayer()");  // a world without places leaves the place to the car
    EXPECT_FALSE(human.mHasResetPosition);

    HookCar& ai = AddCar(DRIVER_RACER, "ai");
    Run("Game.ResetTrigger(ai) Game.ResetTrigger(nil)");
    EXPECT_EQ(ai.mResets.size(), 1u);
}

TEST_F(RacerPlacementTest, MovesStagesStopsAndDamagesTheRacersItIsToldOf)
{
    HookCar& ai = AddCar(DRIVER_RACER);
    HookCar& human = AddCar(DRIVER_HUMAN);
    AddPlayer(human);

    // These two hooks count racers from 1, so 1 is the AI car and 2 the human's. ForceStop,
    // ForceCoast and DestroyRacer below count from 0, where the AI car is 0.
    Run("Game.MoveRacerToMarker(1, marker) Game.SetStaging(1, 1)");
    ExpectNear(ai.mPlacedAt, {0.0f, 0.0f, 100.0f});
    EXPECT_EQ(ai.mStagings, std::vector<int>{1});
    // A player's car is reported.
    EXPECT_THAT(AssertionOf("Game.SetStaging(2, 1)"), HasSubstr("!sim->IsPlayer()"));
    EXPECT_THAT(AssertionOf("Game.MoveRacerToMarker(2, marker)"), HasSubstr("!sim->IsPlayer()"));

    Run("Racer.ForceStop(0)");
    // A forced stop shows as 1 in mForceStop and a forced coast as 4.
    EXPECT_EQ(ai.mForceStop, 1);
    Run("Racer.ForceCoast(1)");
    EXPECT_EQ(human.mForceStop, 4);
    Run("Racer.EndForceStop(7) Game.UnspawnRacer(1) Game.UnspawnRacer(9)");  // no racer, no character

    Run("Game.DestroyRacer(0)");
    EXPECT_EQ(ai.mArcade.GetVehicleDamage()->GetHitpoints(), 0.0f);
    // Wrecked first, so that the full 1.0 can only come from the reset.
    human.mArcade.GetVehicleDamage()->Destroy();
    Run("Game.ResetPlayerDamage()");
    EXPECT_EQ(human.mArcade.GetVehicleDamage()->GetHitpoints(), 1.0f);

    EXPECT_THAT(AssertionOf("Game.ClearPassiveCollisions()"), HasSubstr("rb != 0"));  // the stand-in is no rigid body
    // Destroying the players leaves no local player to find, so a different assertion fires than
    // the one above.
    mPlayers.clear();
    EXPECT_THAT(AssertionOf("Game.ClearPassiveCollisions()"), HasSubstr("player != 0"));
}

TEST_F(RacerPlacementTest, GoalsPointTheAIAndThePlayersNavigationAid)
{
    HookCar& ai = AddCar(DRIVER_RACER);
    HookCar& human = AddCar(DRIVER_HUMAN);
    AddPlayer(human);
    GTrigger checkpoint(0x51);
    LuaBoxes::PushBox(L(), &checkpoint, LuaBoxes::kInstanceMeta);
    lua_setglobal(L(), "checkpoint");
    // Starts on another type so that the change to kTypeDirection can be seen.
    ai.mNav.SetNavType(WRoadNav::kTypePath);

    Run("Game.SetRacerGoal(1, marker)");
    ExpectNear(ai.mTarget.GetPosition(), {0.0f, 0.0f, 100.0f});
    ExpectNear(ai.mTarget.GetDirection(), {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(ai.mNav.fNavType, WRoadNav::kTypeDirection);
    EXPECT_EQ(Race().GetNextCheckpoint(), nullptr);  // not the player's car
    Run("Game.SetRacerGoal(2, checkpoint)");
    // The goal of the player's car also becomes the race's next checkpoint, which the aid reads
    // further down.
    EXPECT_EQ(Race().GetNextCheckpoint(), &checkpoint);
    EXPECT_THAT(AssertionOf("Game.SetRacerGoal(0, marker)"), HasSubstr("racerLuaIndex > 0"));

    // The aid follows the next checkpoint in circuit, point-to-point and team races.
    checkpoint.mWorldTrigger.fPosRadius = {0.0f, 0.0f, 200.0f, 5.0f};
    const struct {
        const char* type;
        bool navigates;
    } cases[] = {{"circuit", true}, {"p2p", true}, {"drag", false}, {"speedtrap", false}};
    for (const auto& c : cases) {
        // Zeroed each round, because the cases without navigation are recognised by the
        // destination staying untouched.
        gGPSDestination = {0.0f, 0.0f, 0.0f};
        mParms.mRaceTypeName = c.type;
        RebindRace();
        Run("Game.MaybeNavPlayer()");
        EXPECT_EQ(gGPSDestination.z, c.navigates ? 200.0f : 0.0f) << c.type;
    }
    gGPSDestination = {0.0f, 0.0f, 0.0f};
    gTheDALManager.SetInt(DALManager::kNumLocalRacers, 2);  // split between players: no aid
    Run("Game.MaybeNavPlayer()");
    gTheDALManager.Reset();
    EXPECT_EQ(gGPSDestination.z, 0.0f);
    GMarker marker(0x7e5c0002u);
    Race().SetNextCheckpointPos(&marker);  // a marker is no checkpoint
    // With no next checkpoint left the aid has nothing to point to and the destination stays at 0.
    EXPECT_EQ(Race().GetNextCheckpoint(), nullptr);
    Run("Game.MaybeNavPlayer()");
    EXPECT_EQ(gGPSDestination.z, 0.0f);
}

// A road of three nodes along +x then +z: A (0, 0, 0) and B (100, 0, 0) near
// the car, C (100, 0, 600) beyond 500 m; segment 0 runs A to B, segment 1 B to C.
class NavNodeWarpTest : public RacerPlacementTest {
protected:
    void SetUp() override
    {
        RacerPlacementTest::SetUp();
        mProfiles[0].fNumZones = 2;
        mProfiles[0].mLanes[1].nBits = 287u << 4;  // 3.5 m
        const V3 at[3] = {{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 600.0f}};
        for (int i = 0; i < 3; ++i) {
            mNodes[i].fPosition = at[i];
            // The nodes are numbered 10, 11 and 12, apart from their places 0 to 2 in the array,
            // so that a mix-up of the two would show. The segments below refer to nodes by place,
            // and TrackScriptPlaces lists them by number.
            mNodes[i].fIndex = static_cast<short>(10 + i);
        }
        mNodes[0].fNumSegments = 1;
        mNodes[0].fSegmentIndex[0] = 0;
        mNodes[1].fNumSegments = 2;
        mNodes[1].fSegmentIndex[0] = 0;
        mNodes[1].fSegmentIndex[1] = 1;
        mNodes[2].fNumSegments = 1;
        mNodes[2].fSegmentIndex[0] = 1;
        mSegments[0].fNodeIndex[0] = 0;
        mSegments[0].fNodeIndex[1] = 1;
        mSegments[1].fNodeIndex[0] = 1;
        mSegments[1].fNodeIndex[1] = 2;
        // The network borrows the fixture's arrays; TearDown has to unhook them before they are
        // destroyed.
        WRoadNetwork::fNodes = mNodes;
        WRoadNetwork::fSegments = mSegments;
        WRoadNetwork::fProfiles = mProfiles;
        WRoadNetwork::fNumNodes = 3;
        WRoadNetwork::fNumSegments = 2;
        WRoadNetwork::fNumProfiles = 1;
    }
    void TearDown() override
    {
        WRoadNetwork::fNodes = nullptr;
        WRoadNetwork::fSegments = nullptr;
        WRoadNetwork::fProfiles = nullptr;
        WRoadNetwork::fNumNodes = WRoadNetwork::fNumSegments = WRoadNetwork::fNumProfiles = 0;
        TrackScriptPlaces::mWorldPlaces = nullptr;
        RacerPlacementTest::TearDown();
    }
    WRoadNode mNodes[3] = {};
    WRoadSegment mSegments[2] = {};
    WRoadProfile mProfiles[1] = {};
};

TEST_F(NavNodeWarpTest, PutsTheCarOnANearbyNodeKeepingItsGeneralDirection)
{
    HookCar& car = AddCar(DRIVER_HUMAN, "car");
    car.mPosition = {10.0f, 0.0f, 0.0f};
    // Read back from the profile so that the expected offset uses the lane width as GetWidth
    // decodes it.
    const float halfLane = 0.5f * mProfiles[0].mLanes[1].GetWidth();
    // Node 11 is B. It is excluded for warps off the route and absent from the list for the route,
    // so one table serves both checks.
    TrackScriptPlaces places = {0, {}, {11}, 1, {}, 0};
    // From x = 10 the car has A at 10 m and B at 90 m, while C is about 607 m away and out of
    // reach. Of the clean nodes in reach the last one wins, not the nearest. `forward` decides
    // just the sign of the heading: the road runs along x, so a car facing -z off the route keeps
    // -z, and one facing -x on the route keeps -x.
    const struct {
        const char* call;
        V3 forward;
        unsigned int segment1Flags;
        bool excludeB;
        V3 position, heading;
    } cases[] = {
        // The last clean node is B; off the route the car faces across the road.
        {"Game.WarpToNearestNavNode(car, false)", {0, 0, -1}, 0, false, {100, 0, 0}, {0, 0, -1}},
        {"Game.WarpToNearestNavNode(car, false)", {0, 0, 1}, 0, false, {100, 0, 0}, {0, 0, 1}},
        // On the route it faces along the road, half a lane aside.
        {"Game.WarpToNearestNavNode(car, true)", {1, 0, 0}, 0, false, {100, 0, -halfLane}, {1, 0, 0}},
        {"Game.WarpToNearestNavNode(nil, true)", {-1, 0, 0}, 0, false, {100, 0, -halfLane}, {-1, 0, 0}},
        // A shortcut or a road closed to traffic at B leaves A the last clean node.
        {"Game.WarpToNearestNavNode(car, true)", {1, 0, 0}, kSegShortcut, false, {0, 0, -halfLane}, {1, 0, 0}},
        {"Game.WarpToNearestNavNode(car, false)", {0, 0, -1}, kSegNoTraffic, false, {0, 0, 0}, {0, 0, -1}},
        // The world's excluded nodes are skipped.
        {"Game.WarpToNearestNavNode(car, false)", {0, 0, -1}, 0, true, {0, 0, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        car.mForward = c.forward;
        // Segment 1 joins B and C, so its flag spoils B and leaves A, which touches segment 0
        // alone, clean.
        mSegments[1].fFlags = c.segment1Flags;
        TrackScriptPlaces::mWorldPlaces = c.excludeB ? &places : nullptr;
        // Counted afresh for each case; the same car is used throughout, and with nil as the car
        // it is still the one that moves.
        car.mPlacements = 0;
        Run(c.call);
        ASSERT_EQ(car.mPlacements, 1);
        ExpectNear(car.mPlacedAt, c.position);
        ExpectNear(car.mPlacedFacing, c.heading);
    }
    // The excluded nodes of the route are a list of their own.
    TrackScriptPlaces::mWorldPlaces = &places;
    car.mForward = {1, 0, 0};
    Run("Game.WarpToNearestNavNode(car, true)");
    ExpectNear(car.mPlacedAt, {100, 0, -halfLane});

    // With no node within 500 m the car stays where it is.
    car.mPlacements = 0;
    // A is now 600 m away, B 700 m and C about 922 m.
    car.mPosition = {-600.0f, 0.0f, 0.0f};
    Run("Game.WarpToNearestNavNode(car, false)");
    EXPECT_EQ(car.mPlacements, 0);
}

}  // namespace
