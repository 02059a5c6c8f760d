// What the police manager does with the messages it listens to: cops on or
// off, breaker blasts, forced pursuits, bother cops, passing moves that hand
// cops from one racer to another, police radio lines and the attack notes
// shown to players.
#include "ai/AICopManager.h"

#include "ai/AICopManagerShared.h"
#include "ai/AIPursuit.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "events/RaceFlowPlayers.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sound/PickupEvent.h"
#include "sound/SpeechManager.h"
#include "sound/ZubSound.h"

using namespace CopManager;

namespace {

constexpr unsigned int kBustedTextId = 0x346617cc;
constexpr unsigned int kDamagedTextId = 0x98c2c216;
constexpr unsigned int kSpeechActorKey = 0x4590de5c;
constexpr unsigned long kRivalBustedSound = Attrib::Gen::FieldKey("rival_damage_busted", 0);
constexpr unsigned long kRivalDamagedSound = Attrib::Gen::FieldKey("rival_damage", 0);

// A player's own car, null for any other object.
IPlayer* PlayerOfCar(ISimable* simable)
{
    return simable != nullptr && simable->IsPlayer() ? simable->GetPlayer() : nullptr;
}

// Drops the note quietly when the player has no such HUD or the text is null, so callers can pass
// a localized string on without testing it first.
void ShowAttackNote(IPlayer* player, const char* text)
{
    IGenericMessage* hud = RaceFlow::HudOf<IGenericMessage>(player);
    if (hud == nullptr || text == nullptr) return;
    hud->RequestGenericMessage(text, FEHashUpper("MSG_ICON_LVL_1"), 0, MESSAGE_MODE_ONE_OFF,
                               MESSAGE_PLACEMENT_PRIMARY, MESSAGE_PRIORITY_TWO);
}

// A null pursuit counts as one without cops, which lets PassingMove use FindPursuit's results
// untested.
bool HasCops(const AIPursuit* pursuit) { return pursuit != nullptr && !pursuit->GetVehicleList().empty(); }

// Hands `count` cops, one at a time from the front of `from`'s list, to `to`;
// a front cop that carries an old target forgets it, unlocks `to` and stays
// for that turn.
void HandOver(AIPursuit* from, AIPursuit* to, unsigned int count)
{
    // The count limits turns, not moves. With three cops, a count of 3 and an old target on the
    // front one, turn 1 clears that target, turns 2 and 3 move two cops, and the third cop stays
    // behind.
    for (unsigned int i = 0; i < count && !from->GetVehicleList().empty(); ++i) {
        // The front is read afresh on each turn because a moved cop has left the list; indexing by
        // i would step over cops.
        IVehicle* cop = from->GetVehicleList()[0];
        IPursuitAI* ai = PursuitAIOf(cop);
        if (ai != nullptr && ai->GetOldTarget() != nullptr) {
            ai->SetOldTarget(nullptr);
            to->mPursuitLocked = false;
            continue;
        }
        from->RemoveVehicle(cop);
        to->AddVehicle(cop);
    }
}

}  // namespace

void AICopManager::MessageSetCopsEnabled(const MSetCopsEnabled& message) const
{
    // The message says enabled while the shared flag says disabled, so the value is inverted.
    // VehicleSpawningEnabled reads the flag, and even a forced request does not get past it.
    ICopMgr::mDisableCops = message.fCopsEnabled ? 0 : 1;
}

void AICopManager::MessageBreakerStopCops(const MBreakerStopCops& message) const { Self()->AddBreakerZone(message); }

void AICopManager::MessageForcePursuitStart(const MForcePursuitStart& message) const
{
    Self()->PursueWithThreatParams(message.fLowThreatLevel, message.fHighThreatLevel, nullptr);
}

void AICopManager::MessageNotifyRemoveBotherCop(const MNotifyRemoveBotherCop& message) const
{
    // Nothing is removed here. UpdateBotherCop acts on the stored object once the car has been out
    // of sight and far enough away; a later message replaces the one still waiting, and an unknown
    // handle leaves nothing to remove.
    Self()->mBotherCopToRemove = ISimable::FindInstance(message.fCop);
}

void AICopManager::MessageNotifyPassingMove(const MNotifyPassingMove& message) const
{
    // The handler is const but PassingMove is not, hence the call through Self(). Handles that no
    // longer resolve give null, which PassingMove turns away.
    Self()->PassingMove(ISimable::FindInstance(message.fPassingRacer), ISimable::FindInstance(message.fPassedRacer));
}

// Works in two modes: outside an elimination race the pursuit as a whole may change target, while
// in one the two pursuits trade their cops. Either way, cops that remember the passed racer are
// then pointed at the passing one.
void AICopManager::PassingMove(ISimable* passing, ISimable* passed)
{
    if (passing == nullptr || passed == nullptr) return;
    AIPursuit* a = FindPursuit(passing);
    AIPursuit* b = FindPursuit(passed);
    if (!IsEliminationRace()) {
        // Needs cops behind the passed racer and none behind the passing one. A passed player is
        // exempt, so overtaking a player does not take over that player's pursuit.
        if (HasCops(b) && !HasCops(a) && !passed->IsPlayer()) SwitchPursuit(passed, passing, false, -1, false);
    } else if ((HasCops(a) || HasCops(b)) && GetActiveCops() >= 4) {
        // One side with cops was enough to get here, so the other pointer may still be null; both
        // are fetched again and tested. They must also differ, or a pursuit would hand cops to
        // itself.
        a = GetPursuitActivity(passing);
        b = GetPursuitActivity(passed);
        if (a != nullptr && b != nullptr && a != b) {
            // Both sizes are taken before any cop moves. With 3 cops in a, 2 in b and no old
            // targets, a grows to 5 and then gives up 3, ending at 2 against 3. Reading a's size
            // after the first handover would send all 5 across.
            const unsigned int fromA = a->GetVehicleList().size();
            const unsigned int fromB = b->GetVehicleList().size();
            HandOver(b, a, fromB);
            HandOver(a, b, fromA);
        }
    }
    // Runs even when no cops changed hands, and after the handover, because HandOver treats a cop
    // with an old target differently.
    for (IVehicle* vehicle : mIVehicleList) {
        IPursuitAI* ai = PursuitAIOf(vehicle);
        if (ai != nullptr && SameSimable(ai->GetOldTarget(), passed)) ai->SetOldTarget(passing);
    }
}

void AICopManager::MessageCopAction(const MCopAction& message) const
{
    ISimable* perpetrator = ISimable::FindInstance(message.fPerpetrator);
    ISimable* cop = ISimable::FindInstance(message.fCop);
    const IVehicle* vehicle = cop != nullptr ? UCOM::QueryInterface<IVehicle>(cop) : nullptr;
    // Speech is limited to actions against a player's car; the cop must also resolve to a vehicle,
    // since its attributes choose the speaker.
    if (PlayerOfCar(perpetrator) == nullptr || vehicle == nullptr || g_pZubSound == nullptr) return;
    zyl::Audio::SpeechManager* speech = g_pZubSound->GetSpeechManager();
    if (speech == nullptr) return;
    // A car without this attribute speaks as actor 0.
    const int* actor = static_cast<const int*>(vehicle->GetVehicleAttributes().GetAttributePointer(kSpeechActorKey, 0));
    speech->AddAction(static_cast<eSpeechActor>(actor != nullptr ? *actor : 0));
}

void AICopManager::MessageNotifyPlayerAttacked(const MNotifyPlayerAttacked& message) const
{
    // The note goes to the one who was hit, and only when that is a player's car.
    IPlayer* victim = PlayerOfCar(ISimable::FindInstance(message.fTarget));
    if (victim == nullptr) return;
    ISimable* attacker = ISimable::FindInstance(message.fPlayer);
    const IPlayer* attackingPlayer = attacker != nullptr ? attacker->GetPlayer() : nullptr;
    char text[64];
    bSNPrintf(text, sizeof(text), "You were\nattacked by\nPlayer %d",
              attackingPlayer != nullptr ? attackingPlayer->GetSettingsIndex() : 0);
    ShowAttackNote(victim, text);
}

void AICopManager::MessageNotifyAttackSuccess(const MNotifyAttackSuccess& message) const
{
    // Here fPlayer is the one whose attack worked, so the note and the sound both belong to that
    // car.
    ISimable* car = ISimable::FindInstance(message.fPlayer);
    IPlayer* player = PlayerOfCar(car);
    if (player == nullptr) return;
    ShowAttackNote(player, GetLocalizedString(message.fBusted ? kBustedTextId : kDamagedTextId));
    // The note is already on screen at this point; just the sound is held back when there is no
    // race or the race is an elimination.
    if (!GRaceStatus::Exists() || GRaceStatus::IsEliminationRace()) return;
    const unsigned long sound = message.fBusted ? kRivalBustedSound : kRivalDamagedSound;
    zyl::Audio::PickupEvent::PlaySingleShotPickup(sound, car);
}
