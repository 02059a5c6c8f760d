// The virus: infection, contagion, the countdown shakes and the final spin-outs.
#include "gameplay/GPickUpVirus.h"

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "gameplay/GPickUpHits.h"
#include "gameplay/GRacerInfo.h"
#include "render/EmitterSystem.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

// The trigger infects the user's own car, so OnPickedUp must have stored the user before. From
// then on each task step lowers the virus's timer, moves the smoke, shakes the cameras of infected
// players and passes the infection to racers close by. Each car's infection is kept in its arcade
// status, while the smoke is kept here by racer index. A car that catches it gets the time its
// source has left, not a fresh full term. When the timer ends, RunOut spins the cars out and
// retires the pick-up.
GPickUpVirus::GPickUpVirus(GPickUpManager& manager, GPickUpSpawner& spawner)
    : GPickUp(manager, spawner, ePickUpType_Virus, kTaskRate[ePickUpType_Virus]),
      mTimer(mPickupsAttrib.VirusInfectionDuration())
{}

GPickUpVirus::~GPickUpVirus() { ReleaseSmoke(); }

void GPickUpVirus::ReleaseSmoke()
{
    for (AcidEffect*& smoke : mSmokeEmitter) DeleteEffect(smoke);
}

void GPickUpVirus::OnPickedUp(ISimable* simable)
{
    GPickUp::OnPickedUp(simable);
    mISimable = simable;
}

void GPickUpVirus::Infect(IVehicle& car, float time)
{
    car.GetArcadeStatus().BecomeVirusVictim(time);
    // A car without a racer entry is infected all the same but shows no smoke, as the effects are
    // stored by racer index.
    if (const GRacerInfo* racer = RacerOf(car.GetSimable())) EnableEmitterForRacer(racer->GetIndex());
}

bool GPickUpVirus::OnTriggerPress()
{
    IVehicle* user = VehicleOf(mISimable);
    bAssertMsg(user != nullptr, "ivehicle");
    if (user == nullptr) return false;
    mIsContaminated = true;
    // The timer still holds the full duration here, because OnTask does not count it down before
    // mIsContaminated is set.
    Infect(*user, mTimer);
    return true;
}

void GPickUpVirus::EnableEmitterForRacer(int racerIndex)
{
    bAssertMsg(racerIndex >= 0 && racerIndex < MAX_RACING_CARS, "racerIndex < MAX_RACING_CARS");
    if (racerIndex < 0 || racerIndex >= MAX_RACING_CARS) return;
    // A reference to the slot, so a new effect is stored in place and one made earlier is used
    // again.
    AcidEffect*& smoke = mSmokeEmitter[racerIndex];
    if (smoke == nullptr)
        smoke = gEmitterSystem.CreateAcidEffect(
            Attrib::FindCollection(Attrib::StringHash32("emittergroup"), Attrib::Hash::emittergroup::key_fxcar_virus_smoke),
            0x8040000);
    if (smoke == nullptr) return;
    gEmitterSystem.AddAcidEffect(smoke);
    // If the effect is deleted elsewhere, the callback empties its slot; otherwise UpdateEmitter
    // and ReleaseSmoke would use a dead pointer. The owner is passed as a GPickUp because the
    // callback casts back from that type.
    smoke->SubscribeToDeletion(static_cast<GPickUp*>(this), &GPickUpVirus::NotifyAcidEffectDelete);
    smoke->Enable();
}

void GPickUpVirus::NotifyAcidEffectDelete(void* owner, AcidEffect* effect)
{
    GPickUpVirus* virus = static_cast<GPickUpVirus*>(static_cast<GPickUp*>(owner));
    if (virus == nullptr) return;
    for (AcidEffect*& smoke : virus->mSmokeEmitter)
        if (smoke == effect) smoke = nullptr;
}

void GPickUpVirus::UpdateEmitter(int racerIndex, UMath::Vector3 position, float dt)
{
    bAssertMsg(racerIndex >= 0 && racerIndex < MAX_RACING_CARS, "racerIndex < MAX_RACING_CARS");
    if (racerIndex < 0 || racerIndex >= MAX_RACING_CARS || mSmokeEmitter[racerIndex] == nullptr) return;
    position.y += kSmokeHeight;
    bMatrix4 placement;
    PlacementAt(placement, position);
    mSmokeEmitter[racerIndex]->MoveTo(&placement);
    mSmokeEmitter[racerIndex]->Update(dt);
}

bool GPickUpVirus::OnTask(HSIMTASK task, float dt)
{
    if (task != mSimulateTask) return false;
    if (!mIsContaminated) return true;
    mTimer -= dt;
    const Attrib::Gen::pickups& a = mPickupsAttrib;
    const float reach = a.VirusContagionDistance();
    for (IVehicle* car : IVehicle::GetList(VEHICLE_RACERS)) {
        const GArcadeStatus& status = car->GetArcadeStatus();
        if (!(status.VirusVictimTimer > 0.0f)) continue;
        const UMath::Vector3& at = car->GetPosition();
        if (const GRacerInfo* racer = RacerOf(car->GetSimable())) UpdateEmitter(racer->GetIndex(), at, dt);
        // One counter for every infected player: each threshold shakes once.
        if (IPlayer* player = PickUpHits::PlayerOf(car->GetSimable())) {
            int& n = mCurrentCameraShake;
            // The counter picks the next threshold. With 3, 2, 1 and 0.1 s, a timer of 2.9 gives a
            // small shake and moves n to 1; after two more, n is 3 and the stronger last shake
            // comes at 0.1. It then becomes 4, which fails both tests before the array is read
            // past its end.
            if (n == kNumCameraShakes - 1 && mTimer <= mCameraShake[n]) {
                PickUpHits::ShakeCamera(*player, a.VirusLastShakeX(), a.VirusLastShakeZ(), a.VirusLastShakeDuration(),
                                        kShakeFrequency);
                n = kNumCameraShakes;
            } else if (n < kNumCameraShakes && mTimer <= mCameraShake[n]) {
                PickUpHits::ShakeCamera(*player, a.VirusShakeX(), a.VirusShakeZ(), a.VirusLittleCameraShakeDuration(),
                                        kShakeFrequency);
                ++n;
            }
        }
        for (IVehicle* other : IVehicle::GetList(VEHICLE_RACERS)) {
            const GArcadeStatus& them = other->GetArcadeStatus();
            // Cars already infected keep their own remaining time, and a car in warp speed cannot
            // catch the virus.
            if (them.VirusVictimTimer > 0.0f || them.mWarpSpeedTimer > 0.0f) continue;
            const UMath::Vector3& to = other->GetPosition();
            // Height is left out, so only the distance on the ground counts: with a reach of 10, a
            // car 6 and 8 away gives 100 and is just infected.
            const float x = to.x - at.x, z = to.z - at.z;
            const float squared = x * x + z * z;
            if (squared != 0.0f && squared <= reach * reach) Infect(*other, status.VirusVictimTimer);
        }
    }
    // Checked after the loop, so the last step still spreads the virus, and cars infected in it
    // spin out too.
    if (mTimer <= 0.0f) RunOut();
    return true;
}

// Every car that caught it spins out, even one whose own infection has
// ended; the spent virus then leaves the race's list of pick-ups.
void GPickUpVirus::RunOut()
{
    ReleaseSmoke();
    for (IVehicle* car : IVehicle::GetList(VEHICLE_RACERS)) {
        GArcadeStatus& status = car->GetArcadeStatus();
        if (!(status.VirusVictimTimer > 0.0f) && !status.bIsVirusContaminated) continue;
        SpinOut(*car);
        status.bIsVirusContaminated = false;
    }
    // With the flag cleared, a step that still arrives before the deletion returns early, so the
    // spin-outs happen once.
    mTimer = mPickupsAttrib.VirusInfectionDuration();
    mIsContaminated = false;
    MarkForDeletion();
}
