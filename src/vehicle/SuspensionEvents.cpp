// The suspension's part in gameplay and developer telemetry: golden tyres
// from a used off-road-tyre pick-up, and drift and drift-nitrous starts and
// ends sent to the developer link.
#include "camera/CameraShake.h"
#include "core/Korb.hpp"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/Suspension.h"

// Links the car's state to the pick-up messages and the developer link. UsePickup acts when the
// message's player handle resolves to this car's own object; it grants the tyres before it looks
// for a player, so a car without one keeps the tyres and merely gets no camera shake. DoMosk
// compares the current drift and nitrous state with mPowerslideSwitch and mBoostSwitch and reports
// the changes, so it has to be called regularly for starts and ends to be seen.
void Suspension::UsePickup(const MNotifyUsePickUp& message) const
{
    ISimable* owner = GetIOwner();
    if (owner == nullptr || ISimable::FindInstance(message.fPlayer) != owner) return;
    if (message.fType != ePickUpType_OffRoadTire) return;
    IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) bAssertFail("GetVehicle()", KORB_FILE, __LINE__);
    GArcadeStatus& status = vehicle->GetArcadeStatus();
    // Written as a negated comparison, so NaN fails the check too.
    if (!(status.HasGoldenTires() >= 0.0f))
        bAssertFail("GetVehicle()->GetArcadeStatus().HasGoldenTires() >= 0.f", KORB_FILE, __LINE__);
    status.GainGoldenTires();

    const ISimable* simable = vehicle->GetSimable();
    IPlayer* player = simable != nullptr && simable->IsPlayer() ? simable->GetPlayer() : nullptr;
    if (player == nullptr) return;
    // A player without a settings slot has no camera to shake.
    const int index = player->GetSettingsIndex();
    if (index < 0 || index >= MAX_NUM_PLAYERS) return;
    bVector3 shake(0.0f, 0.0f, 0.4f);
    ForceCameraShake(index, &shake, 0.4f, 30.0f, 0.0f);
}

void Suspension::DoMosk()
{
    Mosk::TelemetryPlugin* plugin = Mosk::MoskInterface::GetTelemetryPlugin();
    if (!Mosk::MoskInterface::IsConnected() || plugin == nullptr) return;
    ISimable* owner = GetIOwner();
    IVehicle* vehicle = GetVehicle();
    if (owner == nullptr || vehicle == nullptr) return;

    const UMath::Vector3& at = owner->GetPosition();
    const Mosk::Coordinate3d position(at.x, at.y, at.z);
    const char* who = owner->IsPlayer() ? "Human" : "AI";
    GRaceStatus* race = GRaceStatus::fObj;
    const float raceTime = race != nullptr ? race->GetRaceTimeElapsed() : 0.0f;
    const char* eventId = race != nullptr && race->mRaceParms != nullptr ? race->mRaceParms->GetEventID() : nullptr;
    const GRacerInfo* racer = race != nullptr ? race->GetRacerInfo(owner) : nullptr;

    const bool sliding = IsPowersliding();
    // A drift that lasts 100 calls logs one start and one end. While the link is down the early
    // return leaves the flag alone, so a change is logged on the first connected call if the state
    // still differs.
    if (sliding != mPowerslideSwitch) {
        mPowerslideSwitch = sliding;
        Mosk::ZYLWiiTelemetry::SetState_Car(vehicle->GetVehicleName());
        plugin->LogEvent("Drift", eventId, raceTime, 0, 0.0f, sliding ? "Start" : "End", who,
                         racer != nullptr ? racer->mName : nullptr, "_", position, position);
    }
    // Nitrous events need a known racer, whereas the drift event above is sent with a null name.
    if (mEngine == nullptr || racer == nullptr) return;
    const bool boosting = mEngine->IsPowerslideNOSEngaged();
    if (boosting != mBoostSwitch) {
        mBoostSwitch = boosting;
        Mosk::ZYLWiiTelemetry::SetState_Car(vehicle->GetVehicleName());
        Mosk::ZYLWiiTelemetry::BoostEvent(eventId, raceTime, 0, 0.0f, boosting ? "Start" : "End", who, position);
    }
}
