// The heat pick-ups: the tip-off that sets the police on the closest
// opponent ahead, and the shedding of the user's own heat.
#include "gameplay/GPickUpHeat.h"

#include "ai/AIPursuit.h"
#include "cars/VehicleRenderConn.h"
#include "core/Korb.hpp"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GTargetting.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

namespace {

// Car effects: the flash on the car that used a heat pick-up, and the one on
// the car the police were tipped off about.
constexpr unsigned char kCarFXHeatUser = 5;
constexpr unsigned char kCarFXHeatTarget = 6;

IPerpetrator* PerpetratorOf(ISimable* car) { return car != nullptr ? UCOM::QueryInterface<IPerpetrator>(car) : nullptr; }

IVehicleAI* DriverOf(ISimable* car)
{
    const IVehicle* vehicle = car != nullptr ? UCOM::QueryInterface<IVehicle>(car) : nullptr;
    return vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr;
}

}  // namespace

// ---- Heat opponents --------------------------------------------------------------------------

GPickUpHeatOpponents::GPickUpHeatOpponents(GPickUpManager& manager, GPickUpSpawner& spawner)
    : GTargettingPickUp(manager, spawner, ePickUpType_HeatOpponents, kTaskRate[ePickUpType_HeatOpponents])
{}

GPickUpHeatOpponents::~GPickUpHeatOpponents() = default;

bool GPickUpHeatOpponents::OnTask(HSIMTASK task, float dt)
{
    if (task != mSimulateTask) return false;
    UpdateTargeting(dt);
    return true;
}

bool GPickUpHeatOpponents::SomethingInTheWay(const UMath::Vector3& from, const UMath::Vector3& to)
{
    return WorldCutsSight(from, to);
}

void GPickUpHeatOpponents::UpdateTargeting(float)
{
    IVehicle* carrier = VehicleOf(mCarrier);
    if (carrier == nullptr) return;
    IVehicle* target = nullptr;
    // Smoke blinds the carrier: it sees nobody to tip the police off about.
    if (!(carrier->GetArcadeStatus().mSmokeVisionTimer > 0.0f))
        target = GTargetting(carrier).GetClosestTarget(mPickupsAttrib.TargetingRange(), true);
    mTargetVehicle = target;
    mTargetSimable = target != nullptr ? target->GetSimable() : nullptr;
}

bool GPickUpHeatOpponents::HeatTarget(ISimable* user)
{
    IPerpetrator* perpetrator = PerpetratorOf(mTargetSimable);
    if (perpetrator == nullptr) return false;
    perpetrator->AddHeat(mPickupsAttrib.OpponentChangeInHeat());
    perpetrator->SetAttacker(user->GetInstanceHandle());
    PlaySound("heat_opponent_used_success", user);
    if (mTargetSimable->IsPlayer()) PlaySound("heat_opponent_victim", mTargetSimable);
    VehicleRenderConn::TriggerCarFX(mTargetSimable->GetWorldID(), kCarFXHeatTarget);
    MNotifyPlayerAttacked(user->GetInstanceHandle(), mTargetSimable->GetInstanceHandle(), ePickUpType_HeatOpponents)
        .Enqueue(EventSys::Hash32("Gameplay"), 0);
    return true;
}

bool GPickUpHeatOpponents::OnTriggerRelease()
{
    if (mIsMarkedAsDelete) return true;
    ISimable* const user = mCarrier;
    if (user == nullptr) return false;
    if (IPerpetrator* perpetrator = PerpetratorOf(user)) {
        perpetrator->AddHeat(mPickupsAttrib.OwnerChangeInHeat());
        VehicleRenderConn::TriggerCarFX(user->GetWorldID(), kCarFXHeatUser);
    }
    ICopMgr* police = ICopMgr::mInstance;
    if (police != nullptr) police->ClearExtraCops(user);
    if (mTargetSimable == nullptr) UpdateTargeting(1.0f);
    // Nobody to tip off, or a box gathered over this one: the user's heat
    // changed for nothing.
    if (mTargetSimable == nullptr || mAutoUse) {
        MarkForDeletion();
        PlaySound("heat_opponent_used_fail", user);
        return true;
    }
    // Reported, not halted on: the tip-off still sends the police after it.
    if (!HeatTarget(user)) bAssertFail("\"Could not change heat of target for GPickupHeatOpponents!\"");
    if (police != nullptr) police->SwitchPursuit(user, mTargetSimable, true, 1, false);
    if (user->IsPlayer() && !mTargetSimable->IsPlayer()) {
        const GRacerInfo* racer = RacerOf(user);
        IVehicleAI* driver = DriverOf(mTargetSimable);
        if (racer != nullptr && driver != nullptr) driver->RivalryOnCopTipoff(racer->GetIndex());
    }
    MarkForDeletion();
    return true;
}

// ---- Lose heat -------------------------------------------------------------------------------

GPickUpLoseHeat::GPickUpLoseHeat(GPickUpManager& manager, GPickUpSpawner& spawner)
    : GPickUp(manager, spawner, ePickUpType_LoseHeat, kTaskRate[ePickUpType_LoseHeat])
{}

GPickUpLoseHeat::~GPickUpLoseHeat() = default;

bool GPickUpLoseHeat::OnTriggerPress()
{
    ISimable* const user = mCarrier;
    if (user == nullptr) return false;
    VehicleRenderConn::TriggerCarFX(user->GetWorldID(), kCarFXHeatUser);
    if (IPerpetrator* perpetrator = PerpetratorOf(user)) {
        perpetrator->AddHeat(mPickupsAttrib.OwnerChangeInHeat());
        PlaySound("lose_heat_used", user);
    }
    IVehicleAI* driver = DriverOf(user);
    if (AIPursuit* pursuit = driver != nullptr ? driver->GetPursuit() : nullptr) pursuit->EndCurrentFormation();
    MarkForDeletion();
    return true;
}
