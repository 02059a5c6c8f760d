// The pick-ups that act on their own user's car.
#include "gameplay/GPickUpSelfEffects.h"

#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GVehicleDamage.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// Spends the pick-ups that work on the user's own car. Nitro is used up as it is collected; the
// others act on the button press, where returning true makes the manager detach them from the
// carrier. Warp speed and the shell therefore remember the vehicle themselves and live on until
// OnTask sees the timer in its arcade status run out. Repair and the off-road tyre are marked for
// deletion at once.
void PostUse(ISimable* user, ePickUpType type)
{
    MNotifyUsePickUp(user != nullptr ? user->GetInstanceHandle() : HSIMABLE{}, type)
        .Enqueue(EventSys::Hash32("Gameplay"), 0);
}

}  // namespace

void GPickUpNitro::OnPickedUp(ISimable* simable)
{
    bAssertMsg(simable != nullptr, "pISimable");
    if (simable == nullptr) return;
    GPickUp::OnPickedUp(simable);
    GRacerInfo* racer = RacerOf(simable);
    // The base class may not have given the pick-up to this racer, and then nothing is charged or
    // removed.
    if (racer == nullptr || racer->GetPickUp() != this) return;
    IEngine* engine = UCOM::QueryInterface<IEngine>(simable);
    bAssertMsg(engine != nullptr, "iengine");
    // One bottle's share of the car's nitrous.
    if (engine != nullptr && engine->GetMaxNOSBottle() > 0.0f) engine->ChargePowerslideNOS(1.0f / engine->GetMaxNOSBottle());
    MarkForDeletion();
    // No button press follows to detach the nitro, so both the racer's link and its own carrier
    // are cleared here.
    racer->LosePickup();
    mCarrier = nullptr;
}

float GPickUpWarpSpeed::Duration()
{
    // Read afresh: the attribute database may be reloaded between races.
    const Attrib::Gen::nos warpSpeed(0xc9f0505fu, 0);
    return warpSpeed.WarpSpeedDuration();
}

bool GPickUpWarpSpeed::OnTriggerPress()
{
    IVehicle* vehicle = VehicleOf(mCarrier);
    if (vehicle == nullptr) return false;
    mVehicle = vehicle;
    mIsActive = true;
    vehicle->GetArcadeStatus().mWarpSpeedTimer = Duration();
    if (IEngine* engine = UCOM::QueryInterface<IEngine>(mCarrier)) engine->ChargeWarpSpeedNOS(1.0f);
    return true;
}

// Only watches the timer and does not count it down. Without mIsActive, a warp speed not yet used
// would have no way to be told from a finished one.
bool GPickUpWarpSpeed::OnTask(HSIMTASK, float)
{
    if (mIsActive && mVehicle != nullptr && !(mVehicle->GetArcadeStatus().mWarpSpeedTimer > 0.0f)) {
        mIsActive = false;
        MarkForDeletion();
    }
    return true;
}

bool GPickUpRepair::OnTriggerPress()
{
    IVehicle* vehicle = VehicleOf(mCarrier);
    if (vehicle == nullptr) return false;
    mVehicle = vehicle;
    if (mCarrier->IsPlayer()) PlaySound("repair_use", mCarrier);
    if (GVehicleDamage* damage = vehicle->GetArcadeStatus().GetVehicleDamage())
        damage->Repair(mPickupsAttrib.RepairAmount(), false);
    // The pick-up is spent even when the car has no damage object to repair.
    MarkForDeletion();
    return true;
}

bool GPickUpProtectiveShell::OnTriggerPress()
{
    PostUse(mCarrier, ePickUpType_ProtectiveShell);
    IVehicle* vehicle = VehicleOf(mCarrier);
    // Nothing to shield: the spent shell goes rather than holding a place
    // in the pick-up list for the rest of the race.
    if (vehicle == nullptr || !mPickupsAttrib.IsValid()) {
        MarkForDeletion();
        return true;
    }
    GArcadeStatus& status = vehicle->GetArcadeStatus();
    if (!(status.ProtectiveShellTimer > 0.0f)) {
        mCarrierVehicle = vehicle;
        ApplyBonuses(1.0f);
        mActive = true;
    } else {
        // The running shell keeps its bonuses and only runs longer.
        MarkForDeletion();
    }
    // The time is set, not added: a shell with 3 seconds left and a duration of 10 runs for 10,
    // not 13. The first shell still watches this timer and takes the bonuses off at the end.
    status.ProtectiveShellTimer = mPickupsAttrib.ShieldDuration();
    return true;
}

// Called with 1 at the start and -1 at the end, so the two calls must stay paired. The environment
// bonus runs the other way: 0.2 is taken off at the start and given back at the end.
void GPickUpProtectiveShell::ApplyBonuses(float sign)
{
    GVehicleDamage* damage = mCarrierVehicle->GetArcadeStatus().GetVehicleDamage();
    if (damage == nullptr) return;
    damage->AddAttackBonus(sign * mPickupsAttrib.ShieldAttackBonus());
    damage->AddDefenseBonus(sign * mPickupsAttrib.ShieldDefenseBonus());
    damage->AddEnvironmentBonus(-sign * mPickupsAttrib.ShieldEnvironmentBonus());
}

bool GPickUpProtectiveShell::OnTask(HSIMTASK, float)
{
    if (mActive && mCarrierVehicle != nullptr && !(mCarrierVehicle->GetArcadeStatus().ProtectiveShellTimer > 0.0f)) {
        ApplyBonuses(-1.0f);
        mActive = false;
        MarkForDeletion();
    }
    return true;
}

// Changes nothing on the car itself; the use is passed on only through the queued message.
bool GPickUpOffRoadTire::OnTriggerPress()
{
    PostUse(mCarrier, ePickUpType_OffRoadTire);
    PlaySound("offroad_tire", mCarrier);
    MarkForDeletion();
    return true;
}
