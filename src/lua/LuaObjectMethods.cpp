// The members are bound as they stand wherever the script's form matches;
// the few adapters below cover a static member and the race objects that
// scripts pass as plain instance boxes to members wanting a trigger or marker.
#include "lua/LuaObjectMethods.h"

#include <initializer_list>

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
    // Must come before GetType, which would otherwise be called through a null pointer.
    if (instance == nullptr) return nullptr;
    const GameplayObjType kind = instance->GetType();
    // static_cast checks nothing at run time, so the kind test is what makes the conversion valid.
    // Both marker kinds are handled as GMarker; a new marker kind has to be added here or its
    // instances turn into null.
    return kind == kGameplayObjType_Marker || kind == kGameplayObjType_TrafficMarker ? static_cast<GMarker*>(instance)
                                                                                       : nullptr;
}

// A static member has no object to be called on. The unused race parameter gives it the shape of a
// method, so that scripts can call it on RaceStatus like the others.
bool IsCareerMode(GRaceStatus*) { return GRaceStatus::IsCareerMode(); }
// The script name and the C++ name differ: scripts say IsTimedCircuit and get the answer of
// IsLuaTimedCircuit.
bool IsTimedCircuit(GRaceStatus*) { return GRaceStatus::IsLuaTimedCircuit(); }
// Scripts hand over a plain instance. It is narrowed to a marker first, and a wrong kind reaches
// the member as null, not as a miscast pointer.
void AddAudioObject(GRaceStatus* race, GRuntimeInstance* marker) { race->AddAudioObject(AsMarker(marker)); }
void AddWooshTrigger(GRaceStatus* race, GRuntimeInstance* trigger) { race->AddWooshTrigger(AsTrigger(trigger)); }
void AddTunnelTag(GRaceStatus* race, GRuntimeInstance* trigger) { race->AddTunnelTag(AsTrigger(trigger)); }
void AddCheckpoint(GRaceStatus* race, GRuntimeInstance* trigger) { race->AddCheckpoint(AsTrigger(trigger)); }
// Unlike the adapters above it returns a value, the index that the member finds, which goes back
// to the script.
int FindCheckpointIndex(GRaceStatus* race, GRuntimeInstance* trigger)
{
    return race->FindCheckpointIndex(AsTrigger(trigger));
}

// The metatable name under which the RaceStatus box is made and its methods are bound. The two
// have to agree, or scripts would hold an object without these methods.
constexpr const char* kRace = LuaBoxes::kRaceStatusMeta;

// One row of a binding list: the script name and the member it calls. The parameter types are part
// of the row's type, so a member with other parameters, or with a result, does not compile in that
// list.
template <typename... A>
struct RaceAction {
    const char* name;
    void (GRaceStatus::*member)(A...);
};

// The race status's members without a result that take A..., under their own names.
template <typename... A>
void BindRaceActions(lua_State* state, std::initializer_list<RaceAction<A...>> actions)
{
    // Each row becomes one method in the race metatable. Callers have to spell out A..., since the
    // compiler cannot deduce it from nested braces.
    for (const RaceAction<A...>& action : actions) BindVoidMethod(state, kRace, action.name, action.member);
}

void BindRaceStatus(lua_State* state)
{
    // The pointer is read once, here. If GRaceStatus::fObj is replaced later, the script global
    // does not follow until the binding is made again.
    BindSingleton(state, "RaceStatus", GRaceStatus::fObj, kRace);
    // The empty angle brackets stand for members that take no arguments.
    BindRaceActions<>(state, {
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
    });
    // These members accept a plain instance themselves, so they are bound directly; the four below
    // go through the adapters, which narrow the instance first.
    BindRaceActions<GRuntimeInstance*>(state, {
        {"InitRacers", &GRaceStatus::InitRacers},
        {"AddFixedPickUpSpawner", &GRaceStatus::AddFixedPickUpSpawner},
        {"AddCurveTag", &GRaceStatus::AddCurveTag},
        {"AddCurveTagBin", &GRaceStatus::AddCurveTagBin},
        {"AddSpeedTrapToMap", &GRaceStatus::AddSpeedTrapToMap},
    });
    BindFunctionAsMethod(state, kRace, "AddAudioObject", &AddAudioObject);
    BindFunctionAsMethod(state, kRace, "AddWooshTrigger", &AddWooshTrigger);
    BindFunctionAsMethod(state, kRace, "AddTunnelTag", &AddTunnelTag);
    BindFunctionAsMethod(state, kRace, "AddCheckpoint", &AddCheckpoint);
    BindVoidMethod(state, kRace, "AddAvailableEventToMap", &GRaceStatus::AddAvailableEventToMap);
    BindRaceActions<float>(state, {
        {"AwardBonusTime", &GRaceStatus::AwardBonusTime},
        {"SetTaskTime", &GRaceStatus::SetTaskTime},
        {"InitEliminationRace", &GRaceStatus::InitEliminationRace},
    });
    // The bool members take on or off from the script, so EnableBarriers needs an argument while
    // DisableBarriers, in the first list, has none.
    BindRaceActions<bool>(state, {
        {"SetActivelyRacing", &GRaceStatus::SetActivelyRacing},
        {"SetHasBeenWon", &GRaceStatus::SetHasBeenWon},
        {"EnableBarriers", &GRaceStatus::EnableBarriers},
        {"SetInPostRaceFlow", &GRaceStatus::SetInPostRaceFlow},
    });
    BindRaceActions<int>(state, {
        {"SetDamageLimit", &GRaceStatus::SetDamageLimit},
        {"SetTrafficDensity", &GRaceStatus::SetTrafficDensity},
    });

    // From here on the bindings return a result to the script, hence BindMethod in place of
    // BindVoidMethod. The script name again differs from the member's.
    BindMethod(state, kRace, "IsTimeLimited", &GRaceStatus::GetIsTimeLimited);
    BindFunctionAsMethod(state, kRace, "IsCareerMode", &IsCareerMode);
    BindFunctionAsMethod(state, kRace, "IsTimedCircuit", &IsTimedCircuit);
    BindMethod(state, kRace, "GetNumRacers", &GRaceStatus::GetNumRacers);
    BindFunctionAsMethod(state, kRace, "FindCheckpointIndex", &FindCheckpointIndex);
    BindMethod(state, kRace, "GetRaceTimeElapsed", &GRaceStatus::GetRaceTimeElapsed);
    // GetRacerInfo is overloaded, and the cast picks the form that looks a racer up by its
    // simulation object. Without it the compiler could not tell which address is meant.
    BindMethod(state, kRace, "GetRacerInfo",
               static_cast<GRacerInfo* (GRaceStatus::*)(ISimable*)>(&GRaceStatus::GetRacerInfo));
}

}  // namespace

// The returned 0 tells Lua how many results were pushed, so `local x = Debug.ExecuteDebugScript()`
// leaves x nil. Arguments are accepted and ignored.
int Debug_ExecuteDebugScript(lua_State*) { return 0; }

// The race status and the career should exist before this runs, because their pointers are taken
// during the call.
void Bind(lua_State* state)
{
    LuaBindery* bindery = LuaBindery::Get();
    // The order of these four calls matters: the table is fetched first, then the key and the
    // function are pushed in the order Lua's table setters expect, and then the pair is stored.
    bindery->GetGlobalTable(state, "Debug");
    lua_pushstring(state, "ExecuteDebugScript");
    lua_pushcclosure(state, &Debug_ExecuteDebugScript, 0);
    bindery->SetInGlobalTable(state, "Debug");

    BindRaceStatus(state);

    // Racer records get methods but no global of their own; scripts reach them through calls such
    // as RaceStatus's GetRacerInfo.
    const char* racer = LuaBoxes::kRacerInfoMeta;
    BindVoidMethod(state, racer, "AppendDamageRatio", &GRacerInfo::AppendDamageRatio);
    BindMethod(state, racer, "GetDamageRatio", &GRacerInfo::GetDamageRatio);
    BindVoidMethod(state, racer, "Finish", &GRacerInfo::Finish);
    BindVoidMethod(state, racer, "SetName", &GRacerInfo::SetName);

    BindSingleton(state, "Career", GCareer::Get(), LuaBoxes::kCareerMeta);
    BindVoidMethod(state, LuaBoxes::kCareerMeta, "SetPendingFEMovie", &GCareer::SetPendingFEMovie);

    // Message tables box their simulation handles under this same metatable name, so a script can
    // ask IsPlayer of an object it received in a message.
    BindMethod(state, LuaBoxes::kSimableMeta, "IsPlayer", &ISimable::IsPlayer);
}

}  // namespace LuaObjectMethods
