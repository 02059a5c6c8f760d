// The pick-up base: the box, gathering, carrying and the gather effect.
#include "gameplay/GPickUp.h"

#include "attrib/AttribHash.h"
#include "cars/VehicleRenderConn.h"
#include "core/Korb.hpp"
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "core/random/bRandom.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GEliminationRace.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GPickUpSpawner.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "render/EmitterSystem.h"
#include "render/View.h"
#include "sim/Sim.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/PickupEvent.h"

// Indexed by ePickUpType, like the two tables below, so a new type needs its entry at the same
// position in all three. OwnKey hashes the lower-case name to find the type's attributes, so
// changing a name here also changes which collection is loaded.
const char* const GPickUp::szPickUpName[ePickUpType_Total] = {
    "Nitro",           "OilSlick", "OffRoadTire",     "Rocket",        "Virus",
    "EMP",             "WarpSpeed", "SmokeVision",    "LongRangeRocket", "Repair",
    "ProtectiveShell", "HeatOpponents", "LoseHeat",   "CameraJammer",  "Random",
};

// Types may share a model: EMP, WarpSpeed, SmokeVision and ProtectiveShell all name PICKUPBOXEMP.
const char* const GPickUp::szPickUpModelName[ePickUpType_Total] = {
    "PICKUPBOXNITRO", "PICKUPBOXOIL",    "PICKUPBOXOFFROAD", "PICKUPBOXROCKET", "PICKUPBOXVIRUS",
    "PICKUPBOXEMP",   "PICKUPBOXEMP",    "PICKUPBOXEMP",     "PICKUPBOXROCKET", "PICKUPBOXREPAIR",
    "PICKUPBOXEMP",   "PICKUPBOXHEAT",   "PICKUPBOXBRIBE",   "PICKUPBOX",       "PICKUPBOX",
};

const float GPickUp::kTaskRate[ePickUpType_Total] = {
    0.25f, 1.0f, 0.25f, 0.25f, 0.25f, 0.05f, 0.05f, 1.0f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.0f, 0.0f,
};

namespace {

// The box's own collection: its kind name in lower case.
unsigned int OwnKey(ePickUpType type)
{
    // The constructor calls this in its initializer list, before its assert on the type, so a type
    // out of range gives key 0 instead of a read outside the table.
    return type >= 0 && type < ePickUpType_Total ? Attrib::StringToLowerCaseKey(GPickUp::szPickUpName[type]) : 0;
}

}  // namespace

// The manager and spawner are kept by reference and must outlive the pick-up; the destructor still
// writes to the spawner.
GPickUp::GPickUp(GPickUpManager& manager, GPickUpSpawner& spawner, ePickUpType type, float rate)
    : Sim::Object(2),
      mSpawner(spawner),
      mPickUpMan(manager),
      mPickupsAttrib(OwnKey(type), 0),
      mPickupsDefaultAttrib(Attrib::StringToKey("default"), 0),
      mGatherPoofAttrib(Attrib::StringToKey("pickup_gather_poof"), 0),
      mType(type)
{
    // Outside a running simulation (tools, tests) there is no schedule to join.
    if (Sim::Exists()) mSimulateTask = AddTask(4, rate, 0.0f, Sim::TASK_FRAME_FIXED);
    mCurrentRotationZ = static_cast<float>(bRandom(2));
    LoadVisuals();
    bAssertMsg(mType >= 0, "mType >= 0");
}

GPickUp::~GPickUp()
{
    DeleteEffect(mPickupEmitter);
    if (mSimulateTask != nullptr) RemoveTask(mSimulateTask);
    // Cleared only when it still points here, so a newer box from the same spawner stays
    // registered.
    if (mSpawner.mLastPickUpCreated == this) mSpawner.mLastPickUpCreated = nullptr;
}

bool GPickUp::OnTask(HSIMTASK, float) { return true; }

void GPickUp::LoadVisuals() { mPickupEmitter = MakeEffect("pickup_gather_poof", &GPickUp::NotifyAcidEffectDelete); }

// The effect is created switched off and waits for OnPickedUp to enable it. The subscription lets
// the owner drop its pointer if the effect is deleted elsewhere. Returns null when no effect could
// be made, so users of the pointer must check it.
AcidEffect* GPickUp::MakeEffect(const char* group, void (*notify)(void*, AcidEffect*))
{
    AcidEffect* effect = gEmitterSystem.CreateAcidEffect(Attrib::StringKey(group), 0x8040000);
    if (effect == nullptr) return nullptr;
    gEmitterSystem.AddAcidEffect(effect);
    effect->SubscribeToDeletion(this, notify);
    effect->mFlags |= 1u;
    effect->Disable();
    return effect;
}

void GPickUp::DeleteEffect(AcidEffect*& effect)
{
    if (effect == nullptr) return;
    // Unsubscribing first keeps the deletion below from calling back into the owner.
    effect->UnSubscribe();
    delete effect;
    effect = nullptr;
}

// Called when a subscribed effect goes away. The comparison leaves the pointer alone if the
// pick-up holds a different effect by then.
void GPickUp::NotifyAcidEffectDelete(void* owner, AcidEffect* effect)
{
    GPickUp* pickUp = static_cast<GPickUp*>(owner);
    if (pickUp != nullptr && pickUp->mPickupEmitter == effect) pickUp->mPickupEmitter = nullptr;
}

bool GPickUp::IsGatherEffectRunning() const { return mPickupEmitter != nullptr && mPickupEmitter->IsEnabled(); }

// A carried pick-up is wherever its carrier is; otherwise it is at its own stored position.
const UMath::Vector3& GPickUp::GetPosition() const
{
    return mCarrier != nullptr ? mCarrier->GetPosition() : mPosition;
}

// Null for a null car and when no race status exists, so callers can use it outside a race but
// must check the result.
GRacerInfo* GPickUp::RacerOf(ISimable* simable)
{
    return simable != nullptr && GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerInfo(simable) : nullptr;
}

IVehicle* GPickUp::VehicleOf(ISimable* simable)
{
    return simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
}

// Puts the box out to be gathered: active and without a carrier. The position must be set before
// this call, because the emitter matrix is derived from it when the spawner has none yet.
void GPickUp::SetupDefaultVisuals()
{
    if (!mSpawner.mCalculatedEmitterPosition) {
        bVector3 render;
        bConvertFromVesk(render, bVector3(mPosition.x, mPosition.y, mPosition.z));
        mSpawner.SetEmitterMatrixFromPosition(render);
    }
    if (mPickupEmitter != nullptr) mPickupEmitter->MoveTo(&mSpawner.mPickupEmitterMatrix);
    mPickUpBox = mPickUpMan.GetPickUpBox(mType);
    SetActive(true);
    mCarrier = nullptr;
}

void GPickUp::Update(float dt)
{
    // Render and CheckForPickup need both flags. Gathering switches the box off at once, while
    // this one follows at the next update.
    mIsVisible = mIsActive;
    if (mCarrier != nullptr) mTimer += dt;
    // Worked out once and kept in the spawner, so later boxes from it reuse the spot. The lift is
    // added after the conversion because z is the up axis in render space.
    if (mIsActive && !mSpawner.mCalculatedPickupPosition) {
        bVector3 render;
        bConvertFromVesk(render, bVector3(mPosition.x, mPosition.y, mPosition.z));
        render.z += 1.0f;
        render.z += mSpawner.GetGameplayRef().Height_Offset();
        mSpawner.mPickupPosition = render;
        mSpawner.mCalculatedPickupPosition = true;
    }
    mCurrentRotationZ += 910.0f;
    // The angle is 16 bits wide with 65536 to a full turn, so 910 per update is about 5 degrees
    // and a turn takes about 72 updates, whatever dt is. Going through int makes large values
    // wrap: 65910 becomes 374.
    const unsigned short angle = static_cast<unsigned short>(static_cast<int>(mCurrentRotationZ));
    const float c = bCos(angle), s = bSin(angle);
    const bVector3& at = mSpawner.mPickupPosition;
    mPickUpBoxMat.v0 = bVector4(c, s, 0.0f, 0.0f);
    mPickUpBoxMat.v1 = bVector4(-s, c, 0.0f, 0.0f);
    mPickUpBoxMat.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    mPickUpBoxMat.v3 = bVector4(at.x, at.y, at.z, 1.0f);

    if (GRaceStatus::Exists()) {
        GRaceStatus& race = GRaceStatus::Get();
        GEliminationRace* elimination = GRaceStatus::IsEliminationRace() ? race.GetEliminationRace() : nullptr;
        // Racers are tried in index order. The first one in range takes the box, and
        // CheckForPickup then returns early for the rest.
        for (int i = 0; i < race.GetNumRacers(); ++i) {
            GRacerInfo* racer = race.GetRacerInfo(i);
            if (racer == nullptr || racer->GetSimable() == nullptr) continue;
            if (elimination != nullptr && elimination->IsEliminationRaceCop(racer)) continue;
            CheckForPickup(racer->GetSimable());
        }
    }

    if (IsGatherEffectRunning()) {
        // With a duration of 0.5 and a dt of 0.25, the update that gathers the box brings the life
        // to 0.25, the next to 0.5, and the third switches the effect off.
        if (mEmitterLife >= mGatherPoofAttrib.poof_duration()) mPickupEmitter->Disable();
        else mEmitterLife += dt;
    }
}

void GPickUp::CheckForPickup(ISimable* simable)
{
    if (!mIsActive || !mIsVisible || simable == nullptr) return;
    // Both sides are squared, which saves a square root. A car exactly on the radius does not
    // gather.
    if (SquareDistance(mPosition, simable->GetPosition()) >= mPickupsDefaultAttrib.GatherSquareRadius()) return;
    GRacerInfo* racer = RacerOf(simable);
    if (racer == nullptr) return;
    // Done before the outcome is decided, so the box is spent even when the racer may not keep it.
    // A car that is no racer has already returned and leaves the box in place.
    SetActive(false);

    GEliminationRace* elimination =
        GRaceStatus::IsEliminationRace() ? GRaceStatus::Get().GetEliminationRace() : nullptr;
    const bool eligible = !racer->IsFinishReason(kFinishReason_Completed) &&
                          !(elimination != nullptr && elimination->HasPlayerBeenEliminated(racer));
    GPickUp* held = racer->GetPickUp();
    // A racer who has completed the race or been eliminated can still take a box with empty hands,
    // but not swap one: if already holding a pick-up, the new box is deleted and only a sound
    // plays.
    if (eligible || held == nullptr) {
        // The held pick-up has to go before GatherPickup, because DeattachFromCarrier calls
        // LosePickup only while the racer still lists it.
        if (eligible && held != nullptr && held != this) held->UseAutomatically();
        MNotifyGotPickUp(simable->GetInstanceHandle(), mType).Enqueue(EventSys::Hash32("Gameplay"), 0);
        mCarrier = simable;
        racer->GatherPickup(this);
        VehicleRenderConn::TriggerCarFX(simable->GetWorldID(), 4);
    } else {
        MarkForDeletion();
        zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::StringToKey("pickup_already_gathered"), simable);
    }
    OnPickedUp(simable);
    // Set on both paths, so the spawner is asked for a new box whether this one was kept or thrown
    // away.
    mSpawner.mNeedToSpawnPickUp = true;
}

// A carried pick-up overtaken by a new box is fired as if its button were
// pressed (and released, when the press alone does not use it up), then let
// go so that what it started runs to its end like any use. One that is not
// used up by either call has nothing running and goes at once.
void GPickUp::UseAutomatically()
{
    mAutoUse = true;
    bool usedUp = OnTriggerPress();
    if (!usedUp) usedUp = OnTriggerRelease();
    // The trigger calls may already have let go of the carrier, and DeattachFromCarrier asserts on
    // a null one.
    if (mCarrier != nullptr) DeattachFromCarrier();
    if (!usedUp) MarkForDeletion();
}

// Runs for discarded boxes as well as kept ones. The poof needs a racer, the attribute that asks
// for it and a live emitter; the telemetry entry is attempted in any case.
void GPickUp::OnPickedUp(ISimable* simable)
{
    if (RacerOf(simable) != nullptr && mGatherPoofAttrib.StartOnGather() && mPickupEmitter != nullptr) {
        mPickupEmitter->Enable();
        mEmitterLife = 0.0f;
    }
    LogTelemetry("Pickup", simable);
}

// Does nothing without a connection, a plugin or a car. Outside a race the entry carries a null
// event, time 0 and racer index -1.
void GPickUp::LogTelemetry(const char* action, ISimable* car) const
{
    Mosk::TelemetryPlugin* plugin = Mosk::MoskInterface::GetTelemetryPlugin();
    if (!Mosk::MoskInterface::IsConnected() || plugin == nullptr || car == nullptr) return;
    if (const IVehicle* vehicle = VehicleOf(car)) Mosk::ZYLWiiTelemetry::SetState_Car(vehicle->GetVehicleName());
    GRaceStatus* race = GRaceStatus::Exists() ? &GRaceStatus::Get() : nullptr;
    const char* eventId = race != nullptr && race->mRaceParms != nullptr ? race->mRaceParms->GetEventID() : nullptr;
    const GRacerInfo* racer = RacerOf(car);
    const UMath::Vector3& at = car->GetPosition();
    const Mosk::Coordinate3d position(at.x, at.y, at.z);
    plugin->LogEvent("Pickup", eventId, race != nullptr ? race->GetRaceTimeElapsed() : 0.0f,
                     racer != nullptr ? racer->GetIndex() : -1, mTimer, action, GetPickupName(), nullptr, nullptr,
                     position, position);
}

// The message, the racer lookup and the telemetry all need the carrier, so it is cleared last.
// From then on GetPosition returns the stored position and the carry timer stops.
void GPickUp::DeattachFromCarrier()
{
    bAssertMsg(mCarrier != nullptr, "mCarrier");
    if (mCarrier == nullptr) return;
    MNotifyPickUpUsed(mCarrier->GetInstanceHandle(), mType).Enqueue(EventSys::Hash32("Gameplay"), 0);
    GRacerInfo* racer = RacerOf(mCarrier);
    // A racer who already holds another pick-up keeps it.
    if (racer != nullptr && racer->GetPickUp() == this) racer->LosePickup();
    LogTelemetry("Used", mCarrier);
    mCarrier = nullptr;
}

// Draws with the matrix that Update last built, and draws nothing while an INIS instance exists.
void GPickUp::Render(eView* view)
{
    if (!mIsActive || !mIsVisible || INIS::mInstance != nullptr || view == nullptr || mPickUpBox == nullptr) return;
    view->Render(mPickUpBox, &mPickUpBoxMat, 0, nullptr);
}

bool GPickUp::HasSpinoutAttached() const { return mType >= 0 && mPickupsAttrib.IsValid() && mPickupsAttrib.HasSpinout(); }

// Without a spinout the settings come back as constructed, so callers should ask
// HasSpinoutAttached first, as SpinOut does.
GArcadeStatus::SpinOutSettings GPickUp::GetSpinoutSettings() const
{
    GArcadeStatus::SpinOutSettings settings;
    if (!HasSpinoutAttached()) return settings;
    settings.spinoutType = static_cast<GRace::PickupSpinoutType>(mPickupsAttrib.PickupSpinoutType());
    settings.numberSpins = mPickupsAttrib.NumberSpins();
    settings.spinDuration = mPickupsAttrib.SpinDuration();
    settings.slowDownInitSpeed = mPickupsAttrib.SlowDownInitSpeed();
    settings.slowDownFinalSpeed = mPickupsAttrib.SlowDownFinalSpeed();
    settings.slowDownDuration = mPickupsAttrib.SlowDownDuration();
    return settings;
}

void GPickUp::SpinOut(IVehicle& victim) const
{
    if (HasSpinoutAttached()) victim.GetArcadeStatus().InitiateSpinout(GetSpinoutSettings());
}

void GPickUp::PlaySound(const char* name, ISimable* at)
{
    zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::StringToKey(name), at);
}

// Builds an unrotated render matrix at a world position, converting the axes as Update does but
// without its lift above the ground.
void GPickUp::PlacementAt(bMatrix4& out, const UMath::Vector3& position)
{
    bVector3 render;
    bConvertFromVesk(render, bVector3(position.x, position.y, position.z));
    out.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    out.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    out.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    out.v3 = bVector4(render.x, render.y, render.z, 1.0f);
}
