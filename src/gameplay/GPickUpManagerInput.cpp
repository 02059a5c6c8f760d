// The use-pick-up button on the pick-up a racer carries: a human's car, or
// the pick-up an AI racer chose to fire.
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

GPickUp* CarriedBy(ISimable* simable)
{
    GRacerInfo* racer = GRaceStatus::Exists() && simable != nullptr ? GRaceStatus::Get().GetRacerInfo(simable) : nullptr;
    return racer != nullptr ? racer->GetPickUp() : nullptr;
}

// A car boosting at warp speed cannot fire anything until the boost ends.
bool MayPress(ISimable* carrier)
{
    IVehicle* vehicle = carrier != nullptr ? UCOM::QueryInterface<IVehicle>(carrier) : nullptr;
    return vehicle != nullptr && !(vehicle->GetArcadeStatus().mWarpSpeedTimer > 0.0f);
}

}  // namespace

void GPickUpManager::Press(GPickUp* pickUp)
{
    if (pickUp->OnTriggerPress()) pickUp->DeattachFromCarrier();
}

void GPickUpManager::Release(GPickUp* pickUp)
{
    if (pickUp->OnTriggerRelease()) pickUp->DeattachFromCarrier();
}

void GPickUpManager::OnTriggerPickUpPress(ISimable* simable)
{
    GPickUp* pickUp = CarriedBy(simable);
    if (pickUp != nullptr && pickUp->GetCarrier() == simable && MayPress(simable)) Press(pickUp);
}

void GPickUpManager::OnTriggerPickUpRelease(ISimable* simable)
{
    GPickUp* pickUp = CarriedBy(simable);
    if (pickUp != nullptr && pickUp->GetCarrier() != nullptr) Release(pickUp);
}

void GPickUpManager::OnTriggerPickUpPress(GPickUp* pickUp)
{
    if (pickUp != nullptr && MayPress(pickUp->GetCarrier())) Press(pickUp);
}

void GPickUpManager::OnTriggerPickUpRelease(GPickUp* pickUp)
{
    if (pickUp != nullptr && pickUp->GetCarrier() != nullptr) Release(pickUp);
}
