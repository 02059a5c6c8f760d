// The speed-trap, speed-camera and award hooks (see GameHooksAwards.h).
#include "lua/GameHooksAwards.h"

#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/umath/UMath.h"
#include "database/DALManager.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/GTrigger.h"
#include "gameplay/RUrTheZone.h"
#include "lua/GameHooksRacerQueries.h"
#include "lua/GameHooksRacers.h"
#include "lua/LuaBinding.h"
#include "render/RenderFrameServices.h"
#include "render/ScreenEffects.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sound/PickupEvent.h"
#include "sound/ZubSound.h"

namespace GameHooksAwards {

using GameHooksRacers::Query;

namespace {

// Implements the script functions for speed traps, speed cameras and point awards, and registers
// them in Bind. A trap crossing arrives in km/h and is converted once to metres per second, the
// unit used for the trap's record, the racer's record and the HUD text. What happens next depends
// on the play mode of the current race status: roaming ends with a challenge message, other modes
// go on to the racer and the HUD. Awards go to the racer's point total first, and then give
// feedback if a player drives the car.
const EventSys::Hash32 kGameplayPort = EventSys::Hash32("Gameplay");
constexpr float kMphPerMetrePerSecond = 2.23699f;
constexpr float kKmhPerMetrePerSecond = 3.6f;
constexpr float kMetresPerSecondPerMph = 0.44703f;
constexpr float kAwardPulse = 0.2f;
constexpr int kFlasherTextSize = 64;

// Flashers carry their text by pointer until they are shown; each call
// overwrites the last.
char sSpeedTrapText[kFlasherTextSize];
// A buffer of its own, so that a penalty cannot overwrite the text of a speed-trap flasher that is
// still waiting.
char sPenaltyText[kFlasherTextSize];

bool IsSpeedTrapRace()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    return race != nullptr && race->mRaceParms != nullptr && race->mRaceParms->GetRaceType() == GRace::kRaceType_SpeedTrap;
}

// A null instance gives key 0, which then goes through the same searches as any other key.
unsigned int KeyOf(const GRuntimeInstance* instance) { return instance != nullptr ? instance->GetCollectionKey() : 0u; }

// Imperial units unless the option says metric; without the option metric.
bool UsesMetricUnits()
{
    int metric = 1;
    DALManager::Get().GetInt(DALManager::kMetricUnits, metric);
    return metric != 0;
}

// Keeps a missing text from reaching the %s of the formatting calls as null.
const char* Localised(unsigned int hash)
{
    const char* text = GetLocalizedString(hash);
    return text != nullptr ? text : "";
}

// Walks the manager's traps and stops at the first with this key. With activeOnly false, traps
// that are not active are found too.
GSpeedTrap* FirstRecordOf(unsigned int trapKey, bool activeOnly)
{
    GManager& manager = GManager::Get();
    for (GSpeedTrap* t = manager.GetFirstSpeedTrap(activeOnly, 0); t != nullptr;
         t = manager.GetNextSpeedTrap(t, activeOnly, 0))
        if (t->mSpeedTrapKey == trapKey) return t;
    return nullptr;
}

// The race's speed traps in order, as its gameplay object lists them.
const Attrib::Gen::gameplay* SpeedTrapList(const GRaceStatus& race)
{
    return race.mRaceParms != nullptr ? race.mRaceParms->GetGameplayObj() : nullptr;
}

// The crossing speed in the player's units, on the player's HUD.
void ShowCrossingSpeed(IPlayer& player, float speed)
{
    const bool metric = UsesMetricUnits();
    // The speed comes in metres per second: 50 shows as 180 in metric units and as 112 in imperial
    // ones, since 111.85 is printed without decimals.
    const float value = speed * (metric ? kKmhPerMetrePerSecond : kMphPerMetrePerSecond);
    bSNPrintf(sSpeedTrapText, sizeof(sSpeedTrapText), "%0.0f %s", static_cast<double>(value),
              Localised(metric ? kTextUnitKmh : kTextUnitMph));
    RaceFlow::Post<EFlasherGeneric>(player.GetSettingsIndex(), static_cast<const char*>(sSpeedTrapText),
                                    static_cast<int>(bStringHash("SPEEDTRAP_FLASHER_ICON")), kScriptSpeedTrapFlasher, 1,
                                    1, 3);
}

// Each listing of the trap in the race records the crossing for the racer.
void RecordForRacer(GRaceStatus& race, unsigned int trapKey, ISimable* car, float speed)
{
    GRacerInfo* racer = race.GetRacerInfo(car);
    const Attrib::Gen::gameplay* list = SpeedTrapList(race);
    if (racer == nullptr || list == nullptr) return;
    const unsigned int count = list->Num_SpeedTrapList();
    for (unsigned int i = 0; i < count; ++i) {
        // The loop does not stop at the first match, because a race may list the same trap more
        // than once. The position in the list, not the key, is what the racer's record is given.
        if (list->SpeedTrapList(i).mCollectionKey != trapKey) continue;
        racer->NotifySpeedTrapTriggered(i, speed);
        // AI racers have their crossing recorded as well, but get no flash and no sound.
        FlashFX* flash = racer->GetIsHuman() ? FlashFX::Get(racer->GetIndex()) : nullptr;
        if (flash == nullptr) continue;
        flash->TriggerFlash();
        zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::StringHash32("speed_trap_flash"), car);
    }
}

bool HasLocalPlayer(const GRacerInfo& racer)
{
    ISimable* car = racer.GetSimable();
    const IPlayer* player = car != nullptr ? car->GetPlayer() : nullptr;
    return player != nullptr && player->IsLocal();
}

}  // namespace

bool Game_IsActiveSpeedTrap(GRuntimeInstance* trap)
{
    const GRaceStatus* race = GRaceStatus::fObj;
    // The answer is for free driving: during a race, or while the first local player's car is
    // being pursued, no trap counts as active.
    if (race != nullptr && race->GetPlayMode() == kPlayMode_Racing) return false;
    ISimable* car = GameHooksRacers::FirstLocalCar();
    IVehicleAI* ai = car != nullptr ? Query<IVehicleAI>(car) : nullptr;
    if (ai != nullptr && ai->GetPursuit() != nullptr) return false;
    return trap != nullptr && FirstRecordOf(trap->GetCollectionKey(), true) != nullptr;
}

void Game_NotifySpeedTrapTriggered(GRuntimeInstance* trap, GRuntimeInstance* trapReference, ISimable* car,
                                   float speedKmh)
{
    bAssertMsg(car != nullptr, "car");
    if (car == nullptr) return;
    // The message carries the trap's own key and the speed still in km/h, whereas the records
    // below are found by the reference's key and take metres per second.
    MNotifySpeedTrap(GCollectionKey(trap), car->GetInstanceHandle(), speedKmh).Enqueue(kGameplayPort, 0);
    const float speed = speedKmh * GSpeedTrap::kKphToMps;
    const unsigned int referenceKey = KeyOf(trapReference);
    // Inactive traps are searched too, and a trap without a record is simply passed over.
    if (GSpeedTrap* record = FirstRecordOf(referenceKey, false)) record->NotifyTriggered(speed);

    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr) return;
    // Roaming ends here, so a crossing outside a race reaches neither a racer's record nor the HUD
    // text.
    if (race->GetPlayMode() == kPlayMode_Roaming) {
        MNotifyChallengePassed("").Enqueue(kGameplayPort, 0);
        return;
    }
    if (IsSpeedTrapRace()) RecordForRacer(*race, referenceKey, car, speed);
    IPlayer* player = car->GetPlayer();
    if (RaceFlow::HudOf<IGenericMessage>(player) != nullptr) ShowCrossingSpeed(*player, speed);
}

bool Game_ShouldHideSpeedTrap(GRuntimeInstance* trapReference)
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || !IsSpeedTrapRace()) return false;
    const Attrib::Gen::gameplay* list = SpeedTrapList(*race);
    const unsigned int count = list != nullptr ? list->Num_SpeedTrapList() : 0;
    const unsigned int key = KeyOf(trapReference);
    unsigned int index = 0;
    while (index < count && list->SpeedTrapList(index).mCollectionKey != key) ++index;
    // Traps are judged by how many a racer has crossed, not by which ones. The third of five has
    // index 2 and needs 3 crossings; a trap not in the list ends at index 5 and needs 6.
    const int needed = static_cast<int>(index) + 1;
    int locals = 0;
    int passed = 0;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        const GRacerInfo& racer = race->mRacerInfo[i];
        if (!racer.GetIsHuman() || !HasLocalPlayer(racer)) continue;
        ++locals;
        if (racer.mSpeedTrapsCrossed >= needed) ++passed;
    }
    // Hidden only when all local players are past it. Without the first test, a race with no local
    // player would compare 0 with 0 and hide the trap.
    return locals > 0 && passed == locals;
}

void Game_TriggerSpeedCameraZone(GRuntimeInstance* instance, ISimable* car)
{
    GTrigger* trigger = GameHooksRacers::AsTrigger(instance);
    bAssertMsg(trigger != nullptr, "Was unable to cast the speed camera in Game_TriggerSpeedCameraZone into a GTrigger\n");
    IVehicle* vehicle = car != nullptr ? Query<IVehicle>(car) : nullptr;
    if (trigger == nullptr || vehicle == nullptr) return;
    GArcadeStatus& arcade = vehicle->GetArcadeStatus();
    // One trigger serves as both entry and exit: the first call opens the zone and the next one
    // closes it and settles the result.
    if (arcade.mIsInSpeedCameraZone) {
        // Entry sets this to false, so the pass counts as a violation, and adds heat, unless the
        // flag has become true by the time of the exit.
        if (arcade.mHasObeyedSpeedLimit) {
            ++arcade.mNumCamerasObeyed;
        } else {
            ++arcade.mNumCamerasViolated;
            if (IPerpetrator* perp = Query<IPerpetrator>(car))
                perp->AddHeat(Attrib::Gen::detail::Keyed<float>(*trigger, kSpeedCameraHeatKey, 0));
        }
        arcade.mIsInSpeedCameraZone = false;
        // While this timer is above zero a further call does nothing, so the zone cannot open
        // again straight after the exit.
        arcade.mCameraResetTimer = kSpeedCameraRearm;
    } else if (arcade.mCameraResetTimer <= 0.0f) {
        arcade.mHasObeyedSpeedLimit = false;
        arcade.mIsInSpeedCameraZone = true;
        arcade.mSpeedLimit = trigger->SpeedLimit();
    }
}

void Game_AwardPoints(ISimable* car, float points)
{
    const int racer = GameHooksRacerQueries::Game_GetRacerIndex(car);
    // Applies only to speed-trap races shown in imperial units, so that the total agrees with the
    // whole miles per hour the player saw. 100 km/h is 62.14 mph, which rounds to 62 and goes back
    // as about 99.78 points.
    if (IsSpeedTrapRace() && !UsesMetricUnits()) {
        // Speed-trap points are km/h: whole miles per hour count, as shown.
        const int mph = UMath::RoundFloat(kMphPerMetrePerSecond * GSpeedTrap::kKphToMps * points);
        points = kKmhPerMetrePerSecond * kMetresPerSecondPerMph * static_cast<float>(mph);
    }
    // Racer numbers start at 1 while RacerAt counts from 0; 0 or less means the car is no racer.
    // This comes before the player test, so AI racers collect points too.
    if (GRacerInfo* info = racer > 0 ? GameHooksRacers::RacerAt(racer - 1) : nullptr) info->AddToPointTotal(points);

    IPlayer* player = car != nullptr ? car->GetPlayer() : nullptr;
    if (player == nullptr) return;
    if (points < 0.0f) {
        bSNPrintf(sPenaltyText, sizeof(sPenaltyText), "%s\n%s", Localised(kTextPenaltyTitle),
                  Localised(kTextPenaltyBody));
        RaceFlow::Post<EFlasherGeneric>(player->GetSettingsIndex(), static_cast<const char*>(sPenaltyText), 0,
                                        kScriptPenaltyFlasher, 2, 1, 1);
    }
    // Runs for gains and losses alike; the penalty text above is extra.
    if (IVisualTreatment* treatment = IVisualTreatment::Get()) treatment->TriggerPulse(kAwardPulse);
    if (g_pZubSound != nullptr) g_pZubSound->PlayUISoundFX(UISND_COMMON_SELECT);
}

// Cash has no total of its own: it joins the racer's points, with the same speed-trap rounding and
// the same penalty flasher for negative amounts.
void Game_AwardCash(ISimable* car, float amount) { Game_AwardPoints(car, amount); }

void Game_AwardPlayerBounty(int) {}

// Resets all four local players, and does nothing while no scores exist.
void Game_ResetInTheZone() { RUrTheZone::ResetAll(); }

// Scripts call these functions by the quoted names, which lack the Game_ prefix, so changing one
// breaks the scripts that use it. Functions that return a value go through BindFunction, the
// others through BindVoidFunction.
void Bind(lua_State* state)
{
    BindFunction(state, "IsActiveSpeedTrap", &Game_IsActiveSpeedTrap, "Game");
    BindVoidFunction(state, "NotifySpeedTrapTriggered", &Game_NotifySpeedTrapTriggered, "Game");
    BindFunction(state, "ShouldHideSpeedTrap", &Game_ShouldHideSpeedTrap, "Game");
    BindVoidFunction(state, "TriggerSpeedCameraZone", &Game_TriggerSpeedCameraZone, "Game");
    BindVoidFunction(state, "AwardPoints", &Game_AwardPoints, "Game");
    BindVoidFunction(state, "AwardCash", &Game_AwardCash, "Game");
    BindVoidFunction(state, "AwardPlayerBounty", &Game_AwardPlayerBounty, "Game");
    BindVoidFunction(state, "ResetInTheZone", &Game_ResetInTheZone, "Game");
}

}  // namespace GameHooksAwards
