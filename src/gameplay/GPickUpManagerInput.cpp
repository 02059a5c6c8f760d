// The player's use button on the pick-up the player's racer carries.
#include "gameplay/GPickUp.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"

namespace {

GPickUp* CarriedBy(ISimable* simable)
{
    GRacerInfo* racer = GRaceStatus::fObj != nullptr && simable != nullptr ? GRaceStatus::fObj->GetRacerInfo(simable) : nullptr;
    return racer != nullptr ? racer->GetPickUp() : nullptr;
}

}  // namespace

void GPickUpManager::OnTriggerPickUpPress(ISimable* simable)
{
    if (GPickUp* pickUp = CarriedBy(simable)) OnTriggerPickUpPress(pickUp);
}

void GPickUpManager::OnTriggerPickUpRelease(ISimable* simable)
{
    if (GPickUp* pickUp = CarriedBy(simable)) OnTriggerPickUpRelease(pickUp);
}
