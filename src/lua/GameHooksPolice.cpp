// The police, pursuit, traffic and character game hooks (see GameHooksPolice.h).
#include "lua/GameHooksPolice.h"

#include "ai/AICopManager.h"
#include "ai/AIPursuit.h"
#include "attrib/AttribHash.h"
#include "camera/Camera.h"
#include "cars/VehicleRenderConn.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GCollectionKey.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GTrafficMarker.h"
#include "lua/GameHooksRacers.h"
#include "lua/GameHooksThreat.h"
#include "lua/LuaBinding.h"
#include "render/View.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sound/PickupEvent.h"

// Turns script calls into orders for the cop manager: a place is worked out here, near a car or at
// a trigger's markers, and the single ICopMgr instance does the spawning. Hooks that go through
// that manager do nothing while it does not exist, and those that spawn cops lift the cop lockout
// first. Script objects arrive as plain GRuntimeInstance pointers and are cast only after a type
// check. The threat setters and the stick-around flag just store globals for other code to read.
// Bind has to run on a Lua state before its scripts can call the hooks.
bool gCopsStickAround = false;

namespace GameHooksPolice {

namespace {

using GameHooksRacers::Query;

// Passed where a spawn is not tied to one player; a real viewport number comes from
// IPlayer::GetSettingsIndex.
constexpr int kAllViewports = -1;
constexpr unsigned int kHeatFlasherText = 0xED89FAA8u;
constexpr int kFlasherTextSize = 64;
constexpr unsigned char kCarFXSpawnerLights = 1;
constexpr int kFlasherMode = 1;
constexpr int kFlasherPlacement = 2;
constexpr int kFlasherPriority = 3;
// A race lets at most this many racers (humans first) draw police.
constexpr int kMaxRacersDrawingCops = 4;

const char* const kTriggerCopsSpawnerCast =
    "(\"Was unable to cast the cop spawner in Game_TriggerCopsSpawner into a GMarker\\n\")";
const char* const kTriggerRoadblockCast =
    "(\"Was unable to cast the cop spawner in Game_TriggerRoadblock into a GMarker\\n\")";

// The flasher text outlives the hook, as the event that carries it may.
char sHeatFlasherText[kFlasherTextSize];

// Read afresh on each use and null while there is no cop manager. SpawnerFires and
// SpawnEliminationCop use the result untested, because Game_TriggerCopsSpawner has tested it
// before it calls them.
ICopMgr* Cops() { return ICopMgr::mInstance; }

// A race-object box of kind T (a marker also for a traffic marker); null
// for anything else, so that a script's wrong object is never taken for one.
template <typename T>
T* As(GRuntimeInstance* instance)
{
    if (instance == nullptr) return nullptr;
    const GameplayObjType type = instance->GetType();
    // Chosen at compile time from T. Apart from the marker case the type must match exactly, so an
    // object with a type value of its own is refused even if its class derives from T.
    if constexpr (T::kType == kGameplayObjType_Marker)
        return type == kGameplayObjType_Marker || type == kGameplayObjType_TrafficMarker ? static_cast<T*>(instance)
                                                                                         : nullptr;
    else
        return type == T::kType ? static_cast<T*>(instance) : nullptr;
}

GMarker* MarkerOf(const GCollectionKey& key) { return As<GMarker>(key.GetInstance()); }

// Whether the car is one the police can chase (a perpetrator with an AI)
// and, through `pursuit`, its current pursuit.
bool IsPursuable(ISimable* car, AIPursuit*& pursuit)
{
    // `pursuit` is written even when the answer is false: a car with an AI but no perpetrator part
    // still hands its pursuit back. Callers therefore test the result before they look at it.
    IVehicleAI* ai = Query<IVehicleAI>(car);
    pursuit = ai != nullptr ? ai->GetPursuit() : nullptr;
    return ai != nullptr && Query<IPerpetrator>(car) != nullptr;
}

// A pursuit whose vehicle list is empty counts the same as no pursuit at all.
bool HoldsCops(const AIPursuit* pursuit) { return pursuit != nullptr && !pursuit->GetVehicleList().empty(); }

// The player cars whose pursuit has police in it.
int NumPursuedPlayers()
{
    int pursued = 0;
    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_PLAYERS)) {
        AIPursuit* pursuit = nullptr;
        if (IsPursuable(vehicle->GetSimable(), pursuit) && HoldsCops(pursuit)) ++pursued;
    }
    return pursued;
}

// Draws up to kOutOfSightTries places around the car, within `radius` on
// the ground plane, and queues a cop at the first one behind the camera.
void SpawnCopOutOfSight(ISimable* car, float radius, const char* name, bool inPursuit, bool inRoadblock,
                        bool botherOnly1stRacer)
{
    if (car == nullptr || Cops() == nullptr) return;
    const UMath::Vector3 origin = car->GetPosition();
    for (int i = 0; i < kOutOfSightTries; ++i) {
        UMath::Vector3 candidate = origin;
        // Shifts the draw so that it is centred on the car: with radius 100, a draw of 150 becomes
        // +50 and a draw of 20 becomes -80. The axes are drawn separately and y stays the car's
        // own height.
        candidate.x += bRandom(2.0f * radius) - radius;
        candidate.z += bRandom(2.0f * radius) - radius;
        // With no camera this test fails for each candidate, so the tries run out and no cop is
        // spawned.
        if (!IsBehindCamera(candidate)) continue;
        UMath::Vector3 direction = {0.0f, 0.0f, 0.0f};
        // Lifted only once a place is found, so a search that fails leaves the lockout as it was.
        Cops()->LockoutCops(false);
        Cops()->SpawnCop(candidate, direction, name, inPursuit, inRoadblock, botherOnly1stRacer, kAllViewports);
        return;
    }
}

// Whether the trigger's spawner fires for this racer's car.
bool SpawnerFires(GRaceStatus& race, const GRacerInfo& racer, ISimable* car)
{
    // A race without parameters or an activity gets a cap of 0, which the next test turns into no
    // cops. A negative cap skips that test and means no limit.
    const GActivity* activity = race.mRaceParms != nullptr ? race.mRaceParms->GetActivity() : nullptr;
    const int maxCops = activity != nullptr ? activity->MaxCops() : 0;
    if (maxCops >= 0 && Cops()->GetActiveCops() >= maxCops) return false;
    // In an elimination race ranking plays no part: a car draws police as long as it has none on
    // it yet.
    if (GRaceStatus::IsEliminationRace()) {
        AIPursuit* pursuit = nullptr;
        return IsPursuable(car, pursuit) && !HoldsCops(pursuit);
    }
    const int humans = race.GetNumHumanRacers();
    // At most one AI racer more than the humans is let in. With one human and a cap of 8, the
    // limit is 2, less the human 1, so the AI ranked first also draws police. With a cap of 1 it
    // is 1 - 1 = 0, and an AI ranked 1 or lower down draws none.
    int limit = maxCops < 0 || maxCops > humans + 1 ? humans + 1 : maxCops;
    limit = (limit < kMaxRacersDrawingCops ? limit : kMaxRacersDrawingCops) - humans;
    return racer.GetIsHuman() || racer.mAiRanking <= limit;
}

// The player whose car is the first to draw police lights up, hears the
// street-racing sting and is told the heat is on.
void AnnounceHeat(const GRacerInfo& racer, ISimable* car)
{
    VehicleRenderConn::TriggerCarFX(car->GetWorldID(), kCarFXSpawnerLights);
    // The "%s" keeps a percent sign in the translated text from being read as a format code, and
    // the size cuts text that is too long for the buffer.
    bSNPrintf(sHeatFlasherText, sizeof(sHeatFlasherText), "%s", GetLocalizedString(kHeatFlasherText));
    RaceFlow::Post<EFlasherGeneric>(racer.mIndex, sHeatFlasherText, 0, static_cast<int>(bStringHashUpper("HEAT")),
                                    kFlasherMode, kFlasherPlacement, kFlasherPriority);
    zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::StringHash32("street_racing"), car);
}

void SpawnEliminationCop(UMath::Vector3& position, UMath::Vector3& direction, const GRacerInfo& racer)
{
    // Starts outside the valid range, so a lookup that leaves it untouched ends in the refusal
    // below.
    int tier = 0;
    gTheDALManager.GetInt(DALManager::kCarClassRestriction, tier);
    if (tier < 1 || tier > 3) {
        bAssertMsg(false, "\"Unhandled car class restriction\"");
        return;
    }
    // Tiers count from 1 and the table from 0: tier 1 takes entry 0, tier 3 takes entry 2.
    Cops()->SpawnEliminationRaceCop(position, direction, racer.mRanking, CopNameByTier[tier - 1]);
}

}  // namespace

bool IsBehindCamera(const UMath::Vector3& position)
{
    View* view = View::Get(EVIEW_PLAYER1);
    if (view == nullptr || view->pCamera == nullptr) return false;
    // The camera keeps render axes; the comparison is made in the world's.
    bVector3 eye, forward;
    bConvertToVesk(eye, view->pCamera->CurrentKey.Position);
    bConvertToVesk(forward, view->pCamera->CurrentKey.Direction);
    // Projects the offset from the eye onto the view direction. With the eye at the origin looking
    // along +x, a place at x = -5 gives a negative value and is behind. Only the sign matters, so
    // `forward` need not have unit length.
    const float dot = forward.x * (position.x - eye.x) + forward.y * (position.y - eye.y) +
                      forward.z * (position.z - eye.z);
    // A place beside the camera gives 0 and counts as not behind, as does one ahead but outside
    // the picture.
    return dot < 0.0f;
}

void Game_SpawnCopNearRacer(int racer, float radius, bool inPursuit)
{
    // Scripts count racers from 1, RacerAt from 0: racer 1 is index 0.
    GRacerInfo* info = GameHooksRacers::RacerAt(racer - 1);
    if (info == nullptr) return;
    SpawnCopOutOfSight(info->mIsimable, radius, GCharacter::kPoliceCarType, inPursuit, false, false);
}

void Game_SpawnCop(GRuntimeInstance*, const char* name, bool inPursuit, bool inRoadblock, bool botherOnly1stRacer)
{
    // Starts from the first local player's car; with no such car SpawnCopOutOfSight returns at
    // once. The script's instance argument is not used.
    SpawnCopOutOfSight(GameHooksRacers::FirstLocalCar(), kSpawnCopRadius, name, inPursuit, inRoadblock,
                       botherOnly1stRacer);
}

// Starts from the first racer of the race, where Game_SpawnCop starts from the first local
// player's car.
void Game_SpawnPatrolCar() { Game_SpawnCopNearRacer(1, kSpawnCopRadius, false); }

void Game_SpawnBotherCopCharacter(GRuntimeInstance*)
{
    if (Cops() == nullptr) return;
    Cops()->LockoutCops(false);
    Cops()->SpawnBotherCop();
}

void Game_NoNewPursuitsOrCops()
{
    if (Cops() != nullptr) Cops()->NoNewPursuitsOrCops();
}

void Game_AllowNewPursuitsOrCops()
{
    if (Cops() != nullptr) Cops()->AllowNewPursuitsOrCops();
}

void Game_ForcePursuitStart(float lowThreat, float highThreat)
{
    if (Cops() == nullptr) return;
    Cops()->LockoutCops(false);
    // The two threats travel in the message and leave fThreatLow and fThreatHigh alone. The
    // lockout is lifted at once, while the pursuit itself waits for the queued message to be
    // handled.
    MForcePursuitStart(lowThreat, highThreat).Enqueue(EventSys::Hash32("AICopManager"), 0);
}

void Game_ResetCops() { Game_ResetCopsForRestart(false); }

void Game_ResetCopsForRestart(bool kill)
{
    if (Cops() != nullptr) Cops()->ResetCopsForRestart(kill);
}

void Game_ResetDidOneCopSpawn()
{
    if (Cops() != nullptr) Cops()->ResetOneCopSpawned();
}

void Game_ResetDeploymentCount()
{
    if (Cops() != nullptr) Cops()->ResetDeploymentCount();
}

void Game_AllCopsFlee()
{
    if (Cops() != nullptr) Cops()->AllCopsFlee();
}

// Both threats hold until they are set again; Game_RaceDone puts the base values back.
void Game_SetLowThreat(int threat) { fThreatLow = static_cast<float>(threat); }
void Game_SetHighThreat(int threat) { fThreatHigh = static_cast<float>(threat); }
void Game_SetCopsStickAroundFlag(bool stay) { gCopsStickAround = stay; }

void Game_TriggerCopsSpawner(GRuntimeInstance* trigger, ISimable* car)
{
    if (trigger == nullptr || Cops() == nullptr || !GRaceStatus::Exists()) return;
    GMarker* spawner = MarkerOf(trigger->CopsSpawner());
    if (spawner == nullptr) {
        bAssertMsg(false, kTriggerCopsSpawnerCast);
        return;
    }
    GRaceStatus& race = GRaceStatus::Get();
    // Only a car in the race draws police from a race's spawners.
    const GRacerInfo* racer = race.GetRacerInfo(car);
    if (racer == nullptr) return;
    // Counted before anything is spawned, so that the cops of this very trigger cannot hide that
    // no player was being chased.
    const int pursued = NumPursuedPlayers();
    if (!SpawnerFires(race, *racer, car)) return;
    const bool elimination = GRaceStatus::IsEliminationRace();
    // With two players, the second to hit a spawner gets no announcement while the first still has
    // police in his pursuit.
    if (!elimination && pursued == 0 && car->IsPlayer()) AnnounceHeat(*racer, car);

    // Local copies, since SpawnEliminationCop takes both by non-const reference and the marker
    // must keep its own values.
    UMath::Vector3 position = spawner->mPosition;
    UMath::Vector3 direction = spawner->mDirection;
    Cops()->LockoutCops(false);
    const unsigned int numCops = spawner->Num_Cops();
    // The spawner was cleared to fire once for the whole list, and each cop in it is requested at
    // the same place. An entry that is not a character is passed on as null.
    for (unsigned int i = 0; i < numCops; ++i) {
        Cops()->SpawnCop(position, direction, As<GCharacter>(spawner->Cops(i).GetInstance()), car);
    }
    if (numCops > 0) return;
    // Reached only when the spawner lists no cops. The cast on the null below selects the SpawnCop
    // overload that takes a character instead of a name.
    if (elimination)
        SpawnEliminationCop(position, direction, *racer);
    else
        Cops()->SpawnCop(position, direction, static_cast<GCharacter*>(nullptr), car);
}

void Game_TriggerRoadblock(GRuntimeInstance* trigger, ISimable* car)
{
    if (trigger == nullptr || Cops() == nullptr) return;
    int viewport = kAllViewports;
    IPlayer* player = car != nullptr ? car->GetPlayer() : nullptr;
    // Only a player's car in this kind of race ties the roadblock to one viewport. That viewport
    // is cleared once, before the loop; clearing inside it would remove the cops of the markers
    // already handled.
    if (player != nullptr && GManagerBase::mObj != nullptr && GManager::IsSingleMultiplayerRace()) {
        viewport = player->GetSettingsIndex();
        Cops()->ClearCopsInViewport(static_cast<unsigned int>(viewport));
    }
    const unsigned int count = trigger->Num_RoadblockSpawners();
    for (unsigned int i = 0; i < count; ++i) {
        GMarker* marker = MarkerOf(trigger->RoadblockSpawners(i));
        // One bad entry is skipped and the remaining markers still get their cops, unlike in
        // Game_TriggerCopsSpawner, which gives up.
        if (marker == nullptr) {
            bAssertMsg(false, kTriggerRoadblockCast);
            continue;
        }
        UMath::Vector3 position = marker->mPosition;
        UMath::Vector3 direction = marker->mDirection;
        Cops()->LockoutCops(false);
        // The cast selects the overload that takes a name. No race, racer or cop cap is checked on
        // this path.
        Cops()->SpawnCop(position, direction, static_cast<const char*>(nullptr), false, true, false, viewport);
    }
}

void Game_NotifyCopMadeALap(ISimable* car)
{
    if (IPursuitAI* pursuit = Query<IPursuitAI>(car)) pursuit->SetLapSpawned(pursuit->GetLapSpawned() + 1);
}

void Game_NotifyTriggerTrafficSpawnToggle(GRuntimeInstance* marker, ISimable* car)
{
    GTrafficMarker* traffic = As<GTrafficMarker>(marker);
    if (traffic == nullptr) return;
    // The position in the local player list, which advances for players that do not match too: the
    // second local player's car toggles slot 1.
    unsigned int index = 0;
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        if (player->GetSimable() == car) traffic->ToggleEnabled(index);
        ++index;
    }
}

void Game_NotifyTriggerScriptedCar(GRuntimeInstance* character)
{
    if (GCharacter* scripted = As<GCharacter>(character))
        MNotifyTriggerScriptedCar(scripted).Enqueue(EventSys::Hash32("Gameplay"), 0);
}

void Game_SpawnCharacter(GRuntimeInstance* character, GRuntimeInstance* marker, GRuntimeInstance* goal, float speed)
{
    GCharacter* spawned = As<GCharacter>(character);
    if (spawned == nullptr || marker == nullptr) return;
    UMath::Vector3 position, direction;
    // The place may come from any object that can give both a position and a direction, not just a
    // marker; if either is lacking, nothing is spawned.
    if (!marker->GetPosition(position) || !marker->GetDirection(direction)) return;
    // A goal that is missing or not a marker becomes null and does not stop the spawn.
    spawned->Spawn(position, direction, As<GMarker>(goal), speed, false);
}

void Game_UnspawnAllCharacters() { GManager::Get().UnspawnAllCharacters(); }

// Scripts call these as a pursuit ends; they do nothing.
void Game_PlayBustedSFX() {}
void Game_PlayEvadedSFX() {}
void Game_PlayEscapedSFX() {}
void Game_PlayTotalledSFX() {}

// The strings are what scripts call, so a C++ function can be renamed freely while a changed
// string breaks the scripts that use it.
void Bind(lua_State* state)
{
    BindVoidFunction(state, "NoNewPursuitsOrCops", &Game_NoNewPursuitsOrCops, "Game");
    BindVoidFunction(state, "AllowNewPursuitsOrCops", &Game_AllowNewPursuitsOrCops, "Game");
    BindVoidFunction(state, "ResetCops", &Game_ResetCops, "Game");
    BindVoidFunction(state, "SpawnPatrolCar", &Game_SpawnPatrolCar, "Game");
    BindVoidFunction(state, "UnspawnAllCharacters", &Game_UnspawnAllCharacters, "Game");
    BindVoidFunction(state, "ResetDidOneCopSpawn", &Game_ResetDidOneCopSpawn, "Game");
    BindVoidFunction(state, "ResetDeploymentCount", &Game_ResetDeploymentCount, "Game");
    BindVoidFunction(state, "AllCopsFlee", &Game_AllCopsFlee, "Game");
    BindVoidFunction(state, "PlayBustedSFX", &Game_PlayBustedSFX, "Game");
    BindVoidFunction(state, "PlayEvadedSFX", &Game_PlayEvadedSFX, "Game");
    BindVoidFunction(state, "PlayEscapedSFX", &Game_PlayEscapedSFX, "Game");
    BindVoidFunction(state, "PlayTotalledSFX", &Game_PlayTotalledSFX, "Game");
    BindVoidFunction(state, "ResetCopsForRestart", &Game_ResetCopsForRestart, "Game");
    BindVoidFunction(state, "SetCopsStickAroundFlag", &Game_SetCopsStickAroundFlag, "Game");
    BindVoidFunction(state, "SetLowThreat", &Game_SetLowThreat, "Game");
    BindVoidFunction(state, "SetHighThreat", &Game_SetHighThreat, "Game");
    BindVoidFunction(state, "SpawnBotherCopCharacter", &Game_SpawnBotherCopCharacter, "Game");
    BindVoidFunction(state, "NotifyTriggerScriptedCar", &Game_NotifyTriggerScriptedCar, "Game");
    BindVoidFunction(state, "Game_NotifyCopMadeALap", &Game_NotifyCopMadeALap, "Game");
    BindVoidFunction(state, "ForcePursuitStart", &Game_ForcePursuitStart, "Game");
    BindVoidFunction(state, "NotifyTriggerTrafficSpawnToggle", &Game_NotifyTriggerTrafficSpawnToggle, "Game");
    BindVoidFunction(state, "TriggerCopsSpawner", &Game_TriggerCopsSpawner, "Game");
    BindVoidFunction(state, "TriggerRoadblock", &Game_TriggerRoadblock, "Game");
    BindVoidFunction(state, "SpawnCopNearRacer", &Game_SpawnCopNearRacer, "Game");
    BindVoidFunction(state, "SpawnCop", &Game_SpawnCop, "Game");
    BindVoidFunction(state, "SpawnCharacter", &Game_SpawnCharacter, "Game");
}

}  // namespace GameHooksPolice
