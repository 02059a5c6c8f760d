// The world service: the "World" sub-system's start and end, the per-frame
// service and the restore after a race reset.
#include "world/WorldServices.h"

#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "camera/KIVManager.h"
#include "cars/CarServices.h"
#include "database/DALManager.h"
#include "devlink/DevLinkServices.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "sim/interfaces/IExplosion.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/ISimable.h"
#include "world/CTKManager.h"
#include "world/CustomWorld.h"
#include "world/SkidMarks.h"
#include "world/TrackParameters.h"
#include "world/TrackPathManager.h"
#include "world/TrackStreamer.h"
#include "world/VisibleZones.h"
#include "events/generated/EventClasses.h"

namespace {
// Skid sets of a race with one or two local players; more players get none.
constexpr int kNumSkidSets = 128;
// Room of the class-wide explosion list.
constexpr int kMaxExplosions = 96;
}  // namespace

void World_Init()
{
    int num_local_players = 1;
    DALManager::Get().GetInt(DALManager::kNumLocalRacers, num_local_players);
    TimeManager::ResetWorldTime();
    TheKIVManager.Resolve();
    EstablishRemoteMurvaneConnection();
    TrackPathInitRemoteMurvaneConnection();
    InitCarEffects();
    InitClans();
    InitSkids(num_local_players <= 2 ? kNumSkidSets : 0);
    ResetCameraShakers();
    CameraMoverRestartRace();
    InitVisibleZones();
    TheTrackPathManager.ResetZoneVisitInfos();
    DynamicSurface::Reset();
}

void World_Shutdown()
{
    DynamicSurface::Reset();
    CloseVisibleZones();
    CloseClans();
    CloseSkids();
    CloseCarEffects();
    TimeManager::ResetWorldTime();
}

void World_Service()
{
    if (INIS::mInstance != nullptr) INIS::mInstance->ServiceLoads();
    ServiceSpaceNodes();
    TheTrackStreamer.ServiceGameState();
    if (GManagerBase::mObj != nullptr) GManager::Get().NotifyWorldService();
    DebugVehicleSelection::Service();
    DebugWorld::Service();
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND && FEManager::mInstance != nullptr &&
        FEManager::mInstance->mRequireWorld)
        CustomWorld::Instance()->UpdateFrontEnd();
    TrackParameters::update();
}

void World_RestoreProps()
{
    Props::RestoreScenery();
    DynamicSurface::Reset();
    // Killing an explosion takes it out of the class-wide list: walk a copy.
    IExplosion* explosions[kMaxExplosions];
    int num_explosions = 0;
    for (IExplosion* explosion : IExplosion::_mTable) {
        if (num_explosions < kMaxExplosions) explosions[num_explosions++] = explosion;
    }
    for (int i = 0; i < num_explosions; ++i) {
        ISimable* simable = UCOM::QueryInterface<ISimable>(explosions[i]);
        if (simable != nullptr) simable->Kill();
    }
    if (GRaceStatus::fObj != nullptr && GRaceStatus::fObj->mPlayMode == kPlayMode_Racing) {
        Props::AddExclusions(4);
    } else {
        Props::RemoveExclusions(4);
    }
    CustomWorld::Instance()->Restart();
    CTK::Manager::instance()->restart();
    Props::ResetTimers();
}

// A race reset puts the world's props back.
void EResetProps::OnPerform() { World_RestoreProps(); }
