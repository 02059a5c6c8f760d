// A human racer's rocket sounds: the target-lock tone while its heat-
// opponents pick-up has a car in range, and the warning while a rocket
// homes on its own car.
#include <cmath>

#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GTargetting.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/PickupAudioEvent.h"

namespace {

zyl::Audio::AudioEvent* MakeSound(const char* collection, ISimable& car)
{
    UMath::Vector3 velocity{0.0f, 0.0f, 0.0f};
    car.GetLinearVelocity(velocity);
    const UMath::Vector3& position = car.GetPosition();
    zyl::Audio::AudioEventParams params;
    params.position = bVector3(position.x, position.y, position.z);
    params.velocity = bVector3(velocity.x, velocity.y, velocity.z);
    params.attribKey = Attrib::StringToKey(collection);
    params.pPickupOwner = &car;
    // Pick-up sounds are made under their attribute class's key.
    return zyl::Audio::AudioEvent::CreateInstance(Attrib::Gen::audio_pickup::ClassKey(), params);
}

void Release(zyl::Audio::AudioEvent*& sound)
{
    if (sound == nullptr) return;
    sound->Release();
    sound = nullptr;
}

float Distance(const UMath::Vector3& a, const UMath::Vector3& b) { return std::sqrt(V3DistanceSquared(a, b)); }

}  // namespace

GRacerInfo::~GRacerInfo() { ReleaseSounds(); }

void GRacerInfo::ReleaseSounds()
{
    Release(mpRocketWarningSnd);
    Release(mpRocketTargetSnd);
}

void GRacerInfo::UpdateAudio()
{
    if (mIsimable == nullptr || !GetIsHuman()) return;
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(mIsimable);
    if (vehicle == nullptr) return;

    IVehicle* target = nullptr;
    // The pick-up's targeting range is read as the opening of its aiming cone, in degrees.
    if (mPickUp != nullptr && mPickUp->mType == ePickUpType_HeatOpponents) {
        if (!mPickupsAttrib.IsValid()) mPickupsAttrib = Attrib::Gen::pickups(Attrib::StringToKey("rocket"), 0);
        target = GTargetting(vehicle).GetClosestTarget(mPickupsAttrib.TargetingRange(), true);
    }
    ISimable* targetCar = target != nullptr ? target->GetSimable() : nullptr;
    if (targetCar != nullptr) {
        if (mpRocketTargetSnd == nullptr) mpRocketTargetSnd = MakeSound("rocket_target", *mIsimable);
        if (mpRocketTargetSnd != nullptr) {
            const Attrib::Gen::audio_pickup tone(Attrib::StringToKey("rocket_target"), 0);
            const float d = Distance(mIsimable->GetPosition(), targetCar->GetPosition());
            mpRocketTargetSnd->Update(1.0f - UMath::Ramp(d, tone.target_min_dist(), tone.target_max_dist()));
        }
    } else {
        Release(mpRocketTargetSnd);
    }

    if (vehicle->GetIsTargeted()) {
        if (mpRocketWarningSnd == nullptr) mpRocketWarningSnd = MakeSound("rocket_homing", *mIsimable);
    } else {
        Release(mpRocketWarningSnd);
    }
}
