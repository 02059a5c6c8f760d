// The world's start, end, frame service, race restore, race record and debug start.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/CallLogSupport.h"
#include "../support/ThrowingAsserts.h"
#include "database/DALManager.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlowManager.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "world/Props.h"
#include "world/TrackStreamer.h"
#include "world/World.h"
#include "world/WorldServices.h"

using Calls = std::vector<std::string>;

TEST(WorldServices, InitGivesSkidsOnlyToOneOrTwoPlayersInOrder)
{
    const struct {
        int players;
        const char* skids;
    } cases[] = {{1, "InitSkids(128)"}, {2, "InitSkids(128)"}, {3, "InitSkids(0)"}, {4, "InitSkids(0)"}};
    for (const auto& c : cases) {
        DALManager::Get().SetInt(DALManager::kNumLocalRacers, c.players);
        TimeManager::WorldTimeFrames = 77;
        CallLog::Clear();
        World_Init();
        EXPECT_EQ(LoggedCalls(), (Calls{"KIVManager::Resolve", "InitCarEffects", "InitClans", c.skids, "ResetCameraShakers",
                                        "CameraMoverRestartRace", "InitVisibleZones",
                                        "DynamicSurface::Reset"}))
            << c.players;
        EXPECT_EQ(TimeManager::WorldTimeFrames, 1);  // world time reset
    }
    DALManager::Get().Reset();

    TimeManager::WorldTimeFrames = 77;
    CallLog::Clear();
    World_Shutdown();
    EXPECT_EQ(LoggedCalls(),
              (Calls{"DynamicSurface::Reset", "CloseVisibleZones", "CloseClans", "CloseSkids", "CloseCarEffects"}));
    EXPECT_EQ(TimeManager::WorldTimeFrames, 1);
}

TEST(WorldServices, ServiceTouchesTheCustomWorldOnlyWhenTheFrontEndShowsTheWorld)
{
    FEManager fe;
    FEManager::mInstance = &fe;
    const GameFlowState saved = TheGameFlowManager.GetState();
    const struct {
        GameFlowState state;
        bool requireWorld;
        bool custom;
    } cases[] = {{GAMEFLOW_STATE_IN_FRONTEND, false, false},
                 {GAMEFLOW_STATE_IN_FRONTEND, true, true},
                 {GAMEFLOW_STATE_RACING, true, false}};
    for (const auto& c : cases) {
        TheGameFlowManager.SetState(c.state);
        fe.mRequireWorld = c.requireWorld;
        // The streamer's frame service runs its zone switching.
        TheTrackStreamer.EnableZoneSwitching();
        TheTrackStreamer.CurrentZoneNeedsRefreshing = true;
        CallLog::Clear();
        World_Service();
        Calls expected{"DebugVehicleSelection::Service", "DebugWorld::Service"};
        if (c.custom) expected.push_back("CustomWorld::UpdateFrontEnd");
        EXPECT_EQ(LoggedCalls(), expected) << c.state << " " << c.requireWorld;
        EXPECT_FALSE(TheTrackStreamer.CurrentZoneNeedsRefreshing);
        TheTrackStreamer.ClearCurrentZones();
    }
    TheGameFlowManager.SetState(saved);
    FEManager::mInstance = nullptr;
}

TEST(WorldServices, RestorePropsRunsInOrderAndExcludesRacingProps)
{
    GRaceStatus race;
    for (bool racing : {false, true}) {
        race.mPlayMode = racing ? kPlayMode_Racing : kPlayMode_Roaming;
        GRaceStatus::fObj = &race;
        Props::gExclusions = racing ? 0u : 0xFFu;
        CallLog::Clear();
        World_RestoreProps();
        EXPECT_EQ(LoggedCalls(), (Calls{"Props::RestoreScenery", "DynamicSurface::Reset", "CustomWorld::Restart",
                                        "CTK::Manager::restart", "Props::ResetTimers"}));
        EXPECT_EQ(Props::gExclusions, racing ? 4u : 0xFBu);
    }
    // Outside a race the racing props come back.
    GRaceStatus::fObj = nullptr;
    Props::gExclusions = 4;
    World_RestoreProps();
    EXPECT_EQ(Props::gExclusions, 0u);
}

TEST(WorldServices, RestartingTheRaceRestoresThePropsWhenPerformed)
{
    if (!EventSys::Exists()) InitEventSystem();
    EventSys::ClearQueues(-1);
    CallLog::Clear();
    new (EventSys::Event::Allocate(sizeof(ERestartRace), 0)) ERestartRace();
    EXPECT_TRUE(LoggedCalls().empty());
    EventSys::Pop(0);
    // The world goes first; the particles, cameras and HUD follow.
    Calls calls = LoggedCalls();
    calls.resize(std::min<size_t>(calls.size(), 5));
    EXPECT_EQ(calls, (Calls{"Props::RestoreScenery", "DynamicSurface::Reset", "CustomWorld::Restart",
                            "CTK::Manager::restart", "Props::ResetTimers"}));
}

TEST(WorldRecord, OneAtATimeAndTheTimeScaleReset)
{
    ASSERT_EQ(pCurrentWorld, nullptr);
    {
        World world;
        EXPECT_EQ(pCurrentWorld, &world);
        EXPECT_EQ(world.CollisionPredictionID, 1u);
        EXPECT_EQ(world.PotentialDriveTargetID, 1u);
        {
            ThrowingAsserts asserts;
            EXPECT_THROW({ World second; }, AssertionThrown);
        }
        EXPECT_EQ(pCurrentWorld, &world);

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
    UMath::Vector3 p = {5, 5, 5}, d = {5, 5, 5};
    SkipFEOverrideStartPosition = bVector3(1.0f, 2.0f, 3.0f);  // render axes
    World_DEBUGStartLocation(p, d);
    EXPECT_FLOAT_EQ(p.x, 0.0f);  // not skipped: the override is not used
    EXPECT_FLOAT_EQ(d.z, 1.0f);

    SkipFE = 1;
    World_DEBUGStartLocation(p, d);
    EXPECT_FLOAT_EQ(p.x, -2.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FLOAT_EQ(p.z, 1.0f);
    EXPECT_FLOAT_EQ(d.z, 1.0f);

    SkipFEOverrideStartPosition = bVector3(0.0f, 0.0f, 0.0f);
    World_DEBUGStartLocation(p, d);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    SkipFE = 0;
}
