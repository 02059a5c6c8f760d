// The members are bound as they stand wherever the script's form matches;
// the few adapters below cover a static member and the race objects that
// scripts pass as plain instance boxes to members wanting a trigger or marker.
#include "lua/LuaObjectMethods.h"

#include "gameplay/GCareer.h"
#include "gameplay/GMarker.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "lua/GameHooksRacers.h"
#include "lua/LuaBinding.h"
#include "sim/interfaces/ISimable.h"

namespace LuaObjectMethods {

namespace {

using GameHooksRacers::AsTrigger;

// A box of another kind of race object gives null, which the members take
// for "nothing to add".
GMarker* AsMarker(GRuntimeInstance* instance)
{
    if (instance == nullptr) return nullptr;
    const GameplayObjType kind = instance->GetType();
    return kind == kGameplayObjType_Marker || kind == kGameplayObjType_TrafficMarker ? static_cast<GMarker*>(instance)
                                                                                       : nullptr;
}

bool IsCareerMode(GRaceStatus*) { return GRaceStatus::IsCareerMode(); }
bool IsTimedCircuit(GRaceStatus*) { return GRaceStatus::IsLuaTimedCircuit(); }
void AddAudioObject(GRaceStatus* race, GRuntimeInstance* marker) { race->AddAudioObject(AsMarker(marker)); }
void AddWooshTrigger(GRaceStatus* race, GRuntimeInstance* trigger) { race->AddWooshTrigger(AsTrigger(trigger)); }
void AddTunnelTag(GRaceStatus* race, GRuntimeInstance* trigger) { race->AddTunnelTag(AsTrigger(trigger)); }
void AddCheckpoint(GRaceStatus* race, GRuntimeInstance* trigger) { race->AddCheckpoint(AsTrigger(trigger)); }
int FindCheckpointIndex(GRaceStatus* race, GRuntimeInstance* trigger)
{
    return race->FindCheckpointIndex(AsTrigger(trigger));
}

constexpr const char* kRace = LuaBoxes::kRaceStatusMeta;

void BindRaceStatus(lua_State* state)
{
    BindSingleton(state, "RaceStatus", GRaceStatus::fObj, kRace);
    using Action = void (GRaceStatus::*)();
    const struct {
        const char* name;
        Action member;
    } actions[] = {
        {"ClearRacers", &GRaceStatus::ClearRacers},
        {"InitScriptedCars", &GRaceStatus::InitScriptedCars},
        {"ResetScriptedCars", &GRaceStatus::ResetScriptedCars},
        {"ClearScriptedCars", &GRaceStatus::ClearScriptedCars},
        {"InitPickUps", &GRaceStatus::InitPickUps},
        {"ClearAllPickUps", &GRaceStatus::ClearAllPickUps},
        {"InitCurveTags", &GRaceStatus::InitCurveTags},
        {"ClearAllCurveTags", &GRaceStatus::ClearAllCurveTags},
        {"InitAudioObjects", &GRaceStatus::InitAudioObjects},
        {"ClearAudioObjects", &GRaceStatus::ClearAudioObjects},
        {"InitWooshMarkers", &GRaceStatus::InitWooshMarkers},
        {"ClearWooshTriggers", &GRaceStatus::ClearWooshTriggers},
        {"InitTunnelTags", &GRaceStatus::InitTunnelTags},
        {"ClearTunnelTags", &GRaceStatus::ClearTunnelTags},
        {"ClearCheckpoints", &GRaceStatus::ClearCheckpoints},
        {"SetRoaming", &GRaceStatus::SetRoaming},
        {"DisableBarriers", &GRaceStatus::DisableBarriers},
        {"EnableBinBarriers", &GRaceStatus::EnableBinBarriers},
        {"NotifyScriptWhenLoaded", &GRaceStatus::NotifyScriptWhenLoaded},
        {"EndStopAll", &GRaceStatus::EndStopAll},
        {"ResetRaceData", &GRaceStatus::ResetRaceData},
        {"SetWaitForMusicTransition", &GRaceStatus::SetWaitForMusicTransition},
        {"StopMasterTimer", &GRaceStatus::StopMasterTimer},
        {"FinalizeRaceStats", &GRaceStatus::FinalizeRaceStats},
        {"ResetDamage", &GRaceStatus::ResetDamage},
        {"SetupTeamRace", &GRaceStatus::SetupTeamRace},
        {"SetupDragRaceEvent", &GRaceStatus::SetupDragRaceEvent},
        {"ClearTimes", &GRaceStatus::ClearTimes},
        {"ResetMasterTimer", &GRaceStatus::ResetMasterTimer},
        {"ResetEliminationRace", &GRaceStatus::ResetEliminationRace},
        {"StartEliminationRaceCounter", &GRaceStatus::StartEliminationRaceCounter},
        {"RestartEliminationRace", &GRaceStatus::RestartEliminationRace},
    };
    for (const auto& action : actions) BindVoidMethod(state, kRace, action.name, action.member);

    BindVoidMethod(state, kRace, "InitRacers", &GRaceStatus::InitRacers);
    BindVoidMethod(state, kRace, "AddFixedPickUpSpawner", &GRaceStatus::AddFixedPickUpSpawner);
    BindVoidMethod(state, kRace, "AddCurveTag", &GRaceStatus::AddCurveTag);
    BindVoidMethod(state, kRace, "AddCurveTagBin", &GRaceStatus::AddCurveTagBin);
    BindFunctionAsMethod(state, kRace, "AddAudioObject", &AddAudioObject);
    BindFunctionAsMethod(state, kRace, "AddWooshTrigger", &AddWooshTrigger);
    BindFunctionAsMethod(state, kRace, "AddTunnelTag", &AddTunnelTag);
    BindVoidMethod(state, kRace, "AddSpeedTrapToMap", &GRaceStatus::AddSpeedTrapToMap);
    BindFunctionAsMethod(state, kRace, "AddCheckpoint", &AddCheckpoint);
    BindVoidMethod(state, kRace, "AddAvailableEventToMap", &GRaceStatus::AddAvailableEventToMap);

    BindVoidMethod(state, kRace, "AwardBonusTime", &GRaceStatus::AwardBonusTime);
    BindVoidMethod(state, kRace, "SetTaskTime", &GRaceStatus::SetTaskTime);
    BindVoidMethod(state, kRace, "InitEliminationRace", &GRaceStatus::InitEliminationRace);
    BindVoidMethod(state, kRace, "SetActivelyRacing", &GRaceStatus::SetActivelyRacing);
    BindVoidMethod(state, kRace, "SetHasBeenWon", &GRaceStatus::SetHasBeenWon);
    BindVoidMethod(state, kRace, "EnableBarriers", &GRaceStatus::EnableBarriers);
    BindVoidMethod(state, kRace, "SetInPostRaceFlow", &GRaceStatus::SetInPostRaceFlow);
    BindVoidMethod(state, kRace, "SetDamageLimit", &GRaceStatus::SetDamageLimit);
    BindVoidMethod(state, kRace, "SetTrafficDensity", &GRaceStatus::SetTrafficDensity);

    BindMethod(state, kRace, "IsTimeLimited", &GRaceStatus::GetIsTimeLimited);
    BindFunctionAsMethod(state, kRace, "IsCareerMode", &IsCareerMode);
    BindFunctionAsMethod(state, kRace, "IsTimedCircuit", &IsTimedCircuit);
    BindMethod(state, kRace, "GetNumRacers", &GRaceStatus::GetNumRacers);
    BindFunctionAsMethod(state, kRace, "FindCheckpointIndex", &FindCheckpointIndex);
    BindMethod(state, kRace, "GetRaceTimeElapsed", &GRaceStatus::GetRaceTimeElapsed);
    BindMethod(state, kRace, "GetRacerInfo",
               static_cast<GRacerInfo* (GRaceStatus::*)(ISimable*)>(&GRaceStatus::GetRacerInfo));
}

}  // namespace

int Debug_ExecuteDebugScript(lua_State*) { return 0; }

void Bind(lua_State* state)
{
    LuaBindery* bindery = LuaBindery::Get();
    bindery->GetGlobalTable(state, "Debug");
    lua_pushstring(state, "ExecuteDebugScript");
    lua_pushcclosure(state, &Debug_ExecuteDebugScript, 0);
    bindery->SetInGlobalTable(state, "Debug");

    BindRaceStatus(state);

    const char* racer = LuaBoxes::kRacerInfoMeta;
    BindVoidMethod(state, racer, "AppendDamageRatio", &GRacerInfo::AppendDamageRatio);
    BindMethod(state, racer, "GetDamageRatio", &GRacerInfo::GetDamageRatio);
    BindVoidMethod(state, racer, "Finish", &GRacerInfo::Finish);
    BindVoidMethod(state, racer, "SetName", &GRacerInfo::SetName);

    BindSingleton(state, "Career", GCareer::Get(), LuaBoxes::kCareerMeta);
    BindVoidMethod(state, LuaBoxes::kCareerMeta, "SetPendingFEMovie", &GCareer::SetPendingFEMovie);

    BindMethod(state, LuaBoxes::kSimableMeta, "IsPlayer", &ISimable::IsPlayer);
}

}  // namespace LuaObjectMethods
