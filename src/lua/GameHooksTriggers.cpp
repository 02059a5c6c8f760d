// The trigger and unlock game hooks (see GameHooksTriggers.h).
#include "lua/GameHooksTriggers.h"

#include "core/Korb.hpp"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GManager.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRuntimeInstance.h"
#include "lua/GameHooksRacers.h"
#include "lua/GameHooksUtility.h"
#include "lua/LuaBinding.h"
#include "sim/interfaces/IMenuZoneTrigger.h"
#include "world/WCollisionMgr.h"
#include "world/WWorldPos.h"

namespace GameHooksTriggers {

namespace {

const EventSys::Hash32 kGameplayPort = EventSys::Hash32("Gameplay");
// Every bit is set, so the reset walk is not narrowed to one flag as the one in Game_SpawnIcons
// is.
constexpr unsigned int kAllTriggers = 0xFFFFFFFFu;
constexpr float kGroundProbeOffset = 0.025f;

// Milestone names reach the scripts after this hook returns, by pointer;
// the few names the scripts use are kept here for the rest of the game.
constexpr int kMaxMilestoneNames = 16;
constexpr int kMilestoneNameSize = 64;
// Static storage starts zeroed, so an unused slot is an empty string; KeptMilestoneName relies on
// that.
char sMilestoneNames[kMaxMilestoneNames][kMilestoneNameSize];
int sNextMilestoneName = 0;

// Gives a pointer into sMilestoneNames that outlives the script's string. A name seen before
// returns its existing slot, so repeats use no room. Once 16 different names are held, the next
// one overwrites slot 0, and a pointer handed out for that slot then reads the new name.
const char* KeptMilestoneName(const char* name)
{
    if (name == nullptr) return nullptr;
    char cut[kMilestoneNameSize];
    // The name is cut before the search, so an overlong name is compared in the form it was stored
    // in. Compared at full length it would never match and would take a new slot on each call.
    bSafeStrCpy(cut, name, kMilestoneNameSize);
    for (char* kept : sMilestoneNames)
        if (bStrCmp(kept, cut) == 0 && kept[0] != '\0') return kept;
    // An empty name gets a literal instead of a slot. The search skips empty slots for the same
    // reason: a pointer to one would change its text once a real name moved in.
    if (cut[0] == '\0') return "";
    // With every slot taken the oldest name goes.
    char* slot = sMilestoneNames[sNextMilestoneName];
    // Slots are handed out in a ring: after 15 comes (15 + 1) % 16 = 0.
    sNextMilestoneName = (sNextMilestoneName + 1) % kMaxMilestoneNames;
    bSafeStrCpy(slot, cut, kMilestoneNameSize);
    return slot;
}

// The trigger holds only a reference to its race; the reference's key is looked up in the race
// database. Callers must expect null.
GRaceParameters* EngagableRace(const GTrigger& trigger)
{
    if (!GRaceDatabase::Exists()) return nullptr;
    return GRaceDatabase::Get().GetRaceFromKey(trigger.RaceReference().mCollectionKey);
}

// The zone hooks act on the first local player's HUD and do not look at which trigger the script
// passed.
IMenuZoneTrigger* FirstMenuZone() { return RaceFlow::HudOf<IMenuZoneTrigger>(GameHooksRacers::FirstLocalPlayer()); }

bool IsUnlocked(const GRaceParameters* race)
{
    // The null test comes first and also protects the database access, as both callers get a race
    // only after checking that the database exists.
    return race != nullptr && GRaceDatabase::Get().IsCareerRaceUnlocked(race->GetEventHash());
}

}  // namespace

GTrigger* TriggerOf(GRuntimeInstance* instance)
{
    // Finds the trigger by the object's key instead of casting the object, as AsTrigger does after
    // a type check.
    return instance != nullptr ? GRuntimeInstance::FindObject<GTrigger>(instance->GetCollectionKey()) : nullptr;
}

void Game_ShowTriggerIcon(GRuntimeInstance* trigger)
{
    // An object that is not a trigger is ignored silently here, while Game_EnableTriggerIcon
    // reports it.
    if (GTrigger* t = GameHooksRacers::AsTrigger(trigger)) t->ShowIcon();
}

void Game_HideTriggerIcon(GRuntimeInstance* trigger)
{
    if (GTrigger* t = GameHooksRacers::AsTrigger(trigger)) t->HideIcon();
}

void Game_EnableTrigger(GRuntimeInstance* instance, bool enabled, bool particleEffects)
{
    GTrigger* trigger = TriggerOf(instance);
    if (trigger == nullptr) return;
    trigger->Enable(enabled);
    // The effects have their own switch, so a trigger can be enabled without showing any.
    trigger->EnableParticleEffects(particleEffects);
}

void Game_EnableTriggerIcon(GRuntimeInstance* instance, bool shown)
{
    GTrigger* trigger = TriggerOf(instance);
    bAssertMsg(trigger != nullptr, "trigger");
    if (trigger == nullptr) return;
    if (shown)
        trigger->ShowIcon();
    else
        trigger->HideIcon();
}

void Game_SetTriggerOnGround(GRuntimeInstance* instance)
{
    GTrigger* trigger = GameHooksRacers::AsTrigger(instance);
    if (trigger == nullptr) return;
    UMath::Vector3 position = {0.0f, 0.0f, 0.0f};
    trigger->GetPosition(position);
    // Position and direction are set together below, so the old direction is kept here to leave
    // the heading unchanged.
    const UMath::Vector3 direction = trigger->mDirection;
    WCollisionMgr collisions(0, 3);
    float height = 0.0f;
    // Without a world height at this point the trigger stays where it was.
    if (!collisions.GetWorldHeightAtPointRigorous(position, height, nullptr)) return;
    // The height is applied before the face search, so the search starts from the ground found and
    // not from the trigger's old height.
    position.y = height;
    // Where no face is found under the world height, that height stands:
    // a missing face has no height of its own.
    WWorldPos ground(kGroundProbeOffset);
    ground.FindClosestFace(position, true);
    if (ground.FaceValid()) position.y = ground.HeightAtPoint(position);
    trigger->SetPositionDirection(position, direction);
    // Refreshed last, so that the effects follow the trigger's new position.
    trigger->RefreshParticleEffects();
}

void Game_FireTriggerForPlayer(GRuntimeInstance* trigger)
{
    ISimable* car = GameHooksRacers::FirstLocalCar();
    bAssertMsg(car != nullptr, "player car");
    if (car == nullptr) return;
    // Queues the enter message with the car's handle; the car itself is not moved to the trigger.
    MTriggerEnter(GCollectionKey(trigger), car->GetInstanceHandle()).Enqueue(kGameplayPort, 0);
}

void Game_PreRaceResetTriggers()
{
    for (GObjectIterator<GTrigger> i(kAllTriggers); i.IsValid(); i.Advance()) i.GetInstance()->PreRaceReset();
}

void Game_SpawnIcons()
{
    GManager::Get().SpawnAllLoadedSectionIcons();
    // After the icons are spawned, only triggers flagged as on the ground have their effects
    // refreshed.
    for (GObjectIterator<GTrigger> i(GRuntimeInstance::kFlag_TriggerOnGround); i.IsValid(); i.Advance())
        i.GetInstance()->RefreshParticleEffects();
}

void Game_EnterEngagableTrigger(GRuntimeInstance* instance)
{
    GTrigger* trigger = TriggerOf(instance);
    const GRaceParameters* race = trigger != nullptr ? EngagableRace(*trigger) : nullptr;
    if (race == nullptr) return;
    // The race travels as its event hash in an int, so a hash with the top bit set appears
    // negative and has to be cast back before it is compared.
    RaceFlow::Post<EEnterEngagableTrigger>(static_cast<int>(race->GetEventHash()));
}

void Game_ExitEngagableTrigger(GRuntimeInstance*)
{
    if (IMenuZoneTrigger* zone = FirstMenuZone()) zone->Exit();
}

void Game_EnterGateZone(GRuntimeInstance*, const char* text1, const char* text2)
{
    if (IMenuZoneTrigger* zone = FirstMenuZone()) zone->EnterGateZone(text1, text2);
}

// Takes the same arguments as Game_EnterGateZone, so a script can call both alike, but uses none
// of them.
void Game_ExitGateZone(GRuntimeInstance*, const char*, const char*)
{
    if (IMenuZoneTrigger* zone = FirstMenuZone()) zone->ExitGateZone();
}

bool Game_IsRaceUnlocked(GRuntimeInstance* activity)
{
    GActivity* a = GameHooksUtility::AsActivity(activity);
    // The database must be known to exist before Get is called; an object that is no activity
    // counts as locked.
    if (a == nullptr || !GRaceDatabase::Exists()) return false;
    return IsUnlocked(GRaceDatabase::Get().GetRaceFromActivity(a));
}

bool Game_IsTargetRaceUnlocked(GRuntimeInstance* instance)
{
    GTrigger* trigger = TriggerOf(instance);
    // A missing trigger stops the test before it is dereferenced, and a trigger without a race
    // counts as locked.
    return trigger != nullptr && IsUnlocked(EngagableRace(*trigger));
}

void Game_NotifyWantedEventProgress(GRuntimeInstance* activity, bool success)
{
    MNotifyWantedEventProgress(activity, success).Enqueue(kGameplayPort, 0);
}

void Game_NotifyMilestoneProgress(const char* milestone, float value)
{
    // The message waits in the queue with a bare pointer, and Lua may free its own string before
    // delivery, hence the kept copy.
    MNotifyMilestoneProgress(KeptMilestoneName(milestone), value).Enqueue(kGameplayPort, 0);
}

// The two unlock queries use BindFunction because they return a value to the script; the rest
// return nothing.
void Bind(lua_State* state)
{
    BindVoidFunction(state, "ShowTriggerIcon", &Game_ShowTriggerIcon, "Game");
    BindVoidFunction(state, "HideTriggerIcon", &Game_HideTriggerIcon, "Game");
    BindVoidFunction(state, "EnableTrigger", &Game_EnableTrigger, "Game");
    BindVoidFunction(state, "EnableTriggerIcon", &Game_EnableTriggerIcon, "Game");
    BindVoidFunction(state, "SetTriggerOnGround", &Game_SetTriggerOnGround, "Game");
    BindVoidFunction(state, "FireTriggerForPlayer", &Game_FireTriggerForPlayer, "Game");
    BindVoidFunction(state, "PreRaceResetTriggers", &Game_PreRaceResetTriggers, "Game");
    BindVoidFunction(state, "SpawnIcons", &Game_SpawnIcons, "Game");
    BindVoidFunction(state, "EnterEngagableTrigger", &Game_EnterEngagableTrigger, "Game");
    BindVoidFunction(state, "ExitEngagableTrigger", &Game_ExitEngagableTrigger, "Game");
    BindVoidFunction(state, "EnterGateZone", &Game_EnterGateZone, "Game");
    BindVoidFunction(state, "ExitGateZone", &Game_ExitGateZone, "Game");
    BindFunction(state, "IsRaceUnlocked", &Game_IsRaceUnlocked, "Game");
    BindFunction(state, "IsTargetRaceUnlocked", &Game_IsTargetRaceUnlocked, "Game");
    BindVoidFunction(state, "NotifyWantedEventProgress", &Game_NotifyWantedEventProgress, "Game");
    BindVoidFunction(state, "NotifyMilestoneProgress", &Game_NotifyMilestoneProgress, "Game");
}

}  // namespace GameHooksTriggers
