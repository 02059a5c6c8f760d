// The world's start, end, frame service, race restore, race record and debug start.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/CallLogSupport.h"
#include "../support/ThrowingAsserts.h"
#include "database/DALManager.h"
#include "devlink/DebugVehicleSelection.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlowManager.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "world/CTKManager.h"
#include "world/CustomWorld.h"
#include "world/ScenerySection.h"
#include "world/Props.h"
#include "world/TrackStreamer.h"
#include "world/SkidMarks.h"
#include "world/VisibleZones.h"
#include "world/World.h"
#include "world/WorldServices.h"

using Calls = std::vector<std::string>;

// The whole call log is compared, so an extra, missing or reordered call fails, not just a wrong
// skid count. The shutdown part relies on the loop before it having left a boundary model to drop.
TEST(WorldServices, InitGivesSkidsOnlyToOneOrTwoPlayersInOrder)
{
    const struct {
        int players;
        int skids;
    } cases[] = {{1, 128}, {2, 128}, {3, 0}, {4, 0}};
    for (const auto& c : cases) {
        // The player count has to be stored before World_Init, which picks the number of skids
        // from it: 128 for one or two players, 0 for three or four.
        DALManager::Get().SetInt(DALManager::kNumLocalRacers, c.players);
        // Any start value other than 1 will do; it makes the reset visible.
        TimeManager::WorldTimeFrames = 77;
        CallLog::Clear();
        World_Init();
        EXPECT_EQ(LoggedCalls(), (Calls{"KIVManager::Resolve", "InitCarEffects", "ResetCameraShakers",
                                        "CameraMoverRestartRace"}))
            << c.players;
        EXPECT_EQ(max_skids, c.skids) << c.players;
        EXPECT_NE(pVisibleZoneBoundaryModel, nullptr);
        EXPECT_EQ(TimeManager::WorldTimeFrames, 1);  // world time reset
    }
    // The last case left four racers in the shared manager, which later tests would otherwise see.
    DALManager::Get().Reset();

    TimeManager::WorldTimeFrames = 77;
    CallLog::Clear();
    World_Shutdown();
    EXPECT_EQ(LoggedCalls(),
              (Calls{"CloseCarEffects"}));
    EXPECT_EQ(pVisibleZoneBoundaryModel, nullptr);
    EXPECT_EQ(TimeManager::WorldTimeFrames, 1);
}

TEST(WorldServices, ServiceTouchesTheCustomWorldOnlyWhenTheFrontEndShowsTheWorld)
{
    // The manager is a local behind a global pointer, so the pointer is cleared again at the end
    // of the test.
    FEManager fe;
    FEManager::mInstance = &fe;
    const GameFlowState saved = TheGameFlowManager.GetState();
    // The takeover update needs both the front-end state and the request for the world; the first
    // and last rows each lack one of them.
    const struct {
        GameFlowState state;
        bool requireWorld;
        bool custom;
    } cases[] = {{GAMEFLOW_STATE_IN_FRONTEND, false, false},
                 {GAMEFLOW_STATE_IN_FRONTEND, true, true},
                 {GAMEFLOW_STATE_RACING, true, false}};
    // One takeover wall waiting for a new preview texture shows whether the
    // front-end takeover update ran.
    CustomWorld* world = CustomWorld::Instance();
    SceneryInstance wall{};
    wall.SceneryGUID = 0x51;
    // Filed under the wall's own GUID, 0x51, so that the custom allocated on the next line has
    // takeover data.
    world->mCTKHooDataMap[0x51] = CTKHooData{0.1f, 0.2f, 1.0f, 0u, 0u};
    SceneryCustom* custom = world->AllocSceneryCustom(&wall);
    ASSERT_NE(custom, nullptr);
    for (const auto& c : cases) {
        TheGameFlowManager.SetState(c.state);
        fe.mRequireWorld = c.requireWorld;
        // Armed again in every round, since a round in which the update runs uses up the waiting
        // texture.
        world->SetFrontEndWallTex(0x1234, true);
        // The streamer's frame service runs its zone switching.
        TheTrackStreamer.EnableZoneSwitching();
        TheTrackStreamer.CurrentZoneNeedsRefreshing = true;
        // The tweak tool's car swap is served (with no car to swap to, only cleared).
        DebugVehicleSelection::Init();
        ChangePlayerVehicle = true;
        World_Service();
        EXPECT_FALSE(ChangePlayerVehicle) << c.state << " " << c.requireWorld;
        // racerId tells whether the update ran: 0 when it took the new texture, 1 when the wall
        // was left alone. The car swap and the zone refresh are expected in all three rows.
        EXPECT_EQ(custom->Context.racerId, c.custom ? 0 : 1) << c.state << " " << c.requireWorld;
        EXPECT_FALSE(TheTrackStreamer.CurrentZoneNeedsRefreshing);
        TheTrackStreamer.ClearCurrentZones();
    }
    // The custom was made for the local wall, so it is freed while the wall still exists.
    world->FreeSceneryCustoms();
    TheGameFlowManager.SetState(saved);
    FEManager::mInstance = nullptr;
}

// Puts marks a restore must clear: a road colour fading, a takeover leader
// and a remembered section.
static void DirtyTheRaceState()
{
    CTK::Manager::instance()->roadMark().setColor(Color(1, 0, 0, 1));
    CustomWorld::Instance()->mCurrentFirstRacer = 2;
    ThePropSections.FindOrAdd(7);
}

// Looks for the exact opposites of the marks set above. Section 7 is sought with Find, because
// FindOrAdd would create it.
static void ExpectTheRaceStateClear()
{
    EXPECT_EQ(CTK::Manager::instance()->roadMark().mMode, CTK::RoadMark::eMode_Normal);
    EXPECT_EQ(CustomWorld::Instance()->mCurrentFirstRacer, -1);
    EXPECT_EQ(ThePropSections.Find(7), nullptr);
}

TEST(WorldServices, RestorePropsResetsTheRaceStateAndExcludesRacingProps)
{
    GRaceStatus race;
    for (bool racing : {false, true}) {
        race.mPlayMode = racing ? kPlayMode_Racing : kPlayMode_Roaming;
        GRaceStatus::fObj = &race;
        // The start masks show that only bit 4 changes: racing sets it, 0 to 4, and roaming clears
        // it, 0xFF to 0xFB, leaving the other bits alone.
        ThePropExclusions = racing ? 0u : 0xFFu;
        DirtyTheRaceState();
        CallLog::Clear();
        World_RestoreProps();
        EXPECT_TRUE(LoggedCalls().empty());
        EXPECT_EQ(ThePropExclusions, racing ? 4u : 0xFBu);
        ExpectTheRaceStateClear();
    }
    // Outside a race the racing props come back.
    GRaceStatus::fObj = nullptr;
    // No race at all counts as not racing, so the bit is cleared: 4 becomes 0.
    ThePropExclusions = 4;
    World_RestoreProps();
    EXPECT_EQ(ThePropExclusions, 0u);
}

TEST(WorldServices, RestartingTheRaceRestoresThePropsWhenPerformed)
{
    if (!EventSys::Exists()) InitEventSystem();
    // Empties the queues first, so that the Pop below performs only this restart.
    EventSys::ClearQueues(-1);
    DirtyTheRaceState();
    CallLog::Clear();
    // Constructing the event in the queue's memory only posts it. The next two checks show that
    // nothing has run yet; the work happens in Pop.
    new (EventSys::Event::Allocate(sizeof(ERestartRace), 0)) ERestartRace();
    EXPECT_TRUE(LoggedCalls().empty());
    EXPECT_NE(ThePropSections.Find(7), nullptr);
    EventSys::Pop(0);
    // The world goes first (it logs nothing); the particles, cameras and HUD follow.
    Calls calls = LoggedCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "CleanParticlesOnRaceRestart");
    ExpectTheRaceStateClear();
}

TEST(WorldRecord, OneAtATimeAndTheTimeScaleReset)
{
    // The constructor asserts when a world already exists, so one left behind by another test has
    // to show up here.
    ASSERT_EQ(pCurrentWorld, nullptr);
    {
        World world;
        EXPECT_EQ(pCurrentWorld, &world);
        EXPECT_EQ(world.CollisionPredictionID, 1u);
        EXPECT_EQ(world.PotentialDriveTargetID, 1u);
        {
            ThrowingAsserts asserts;
            // The second world's constructor throws, so its destructor does not run, and the check
            // after this block shows the first one still registered.
            EXPECT_THROW({ World second; }, AssertionThrown);
        }
        EXPECT_EQ(pCurrentWorld, &world);

        // All five fields get values other than their defaults, so a field the reset missed would
        // show.
        world.fTimeScale = 0.25f;
        world.fTimeScaleTimer = 1234;
        world.fTimeToRemainPaused = 3.0f;
        world.TimeScaleCallback = [](int) {};
        world.TimeScaleCallbackParam = 9;
        world.ResetTimeScale();
        EXPECT_EQ(world.fTimeScale, 1.0f);
        EXPECT_EQ(world.fTimeScaleTimer, 0);
        EXPECT_EQ(world.fTimeToRemainPaused, 0.0f);
        EXPECT_EQ(world.TimeScaleCallback, nullptr);
        EXPECT_EQ(world.TimeScaleCallbackParam, 0);

        // The world owns its car list.
        world.CarList.AddTail(new Car);
        world.CarList.AddTail(new Car);
    }
    EXPECT_EQ(pCurrentWorld, nullptr);
}

TEST(WorldServices, DebugStartLocationTakesTheOverrideWhenTheFrontEndIsSkipped)
{
    // Both outputs start at 5, so a zero afterwards was really written.
    UMath::Vector3 p = {5, 5, 5}, d = {5, 5, 5};
    SkipFEOverrideStartPosition = bVector3(1.0f, 2.0f, 3.0f);  // render axes
    World_DEBUGStartLocation(p, d);
    EXPECT_FLOAT_EQ(p.x, 0.0f);  // not skipped: the override is not used
    EXPECT_FLOAT_EQ(d.z, 1.0f);

    SkipFE = 1;
    World_DEBUGStartLocation(p, d);
    // Render axes turn into simulation axes: x = -render y, y = render z, z = render x, so (1, 2,
    // 3) becomes (-2, 3, 1).
    EXPECT_FLOAT_EQ(p.x, -2.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FLOAT_EQ(p.z, 1.0f);
    EXPECT_FLOAT_EQ(d.z, 1.0f);

    SkipFEOverrideStartPosition = bVector3(0.0f, 0.0f, 0.0f);
    World_DEBUGStartLocation(p, d);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    // SkipFE is a global that later tests would inherit, and the first half of this test itself
    // relies on it being 0.
    SkipFE = 0;
}
