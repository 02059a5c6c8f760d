// The rocket and the long-range rocket: aiming, firing and what their hit
// does to the cars it reaches.
#include "gameplay/GPickUpRockets.h"

#include <new>

#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GTargetting.h"
#include "gameplay/GVehicleDamage.h"
#include "gameplay/GPickUpHits.h"
#include "physics/Projectile.h"
#include "platform/input/InputDevice.h"
#include "render/EmitterSystem.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WCollisionMgr.h"

namespace {

// Fires the two rockets when the button is released and applies their hits from the simulation
// task. While carried, the rocket keeps choosing a target; the long-range one looks up the race
// leader only at the moment of firing. Each then owns one projectile, and OnTask polls it: a car
// in mHitSimable is handled once, and STATE_DESTROYED deletes the projectile and marks the pick-up
// for deletion. A non-null mProjectile is what tells a fired rocket from one still waiting, for
// the button, the task and the drawing alike.
constexpr unsigned int kEffectFlags = 0x8040000;
// The line of sight runs this high above both cars.
constexpr float kSightLift = 3.0f;

// Both emitters are handed over before the launch, so the projectile has its smoke and impact
// effects from the start of its flight.
void LaunchWithEffects(Projectile& projectile)
{
    projectile.SetSmokeEmitter(
        gEmitterSystem.CreateAcidEffect(Attrib::StringKey("pickup_projectile_smoke_skull"), kEffectFlags));
    projectile.SetOnImpactEmitter(gEmitterSystem.CreateAcidEffect(Attrib::StringKey("pickup_impact_skull"), kEffectFlags));
    projectile.LaunchProjectile();
}

// The spin always happens; the damage is skipped for a car that has no damage object.
void SpinAndDamage(const GPickUp& kind, IVehicle& victim)
{
    kind.SpinOut(victim);
    if (GVehicleDamage* damage = victim.GetArcadeStatus().GetVehicleDamage())
        damage->DoPickupDamage(kind.mPickupsAttrib.Damage());
}

void ShakeImpact(const Attrib::Gen::pickups& attributes, IPlayer& player)
{
    PickUpHits::ShakeCamera(player, attributes.ImpactShakeX(), attributes.ImpactShakeZ(),
                            attributes.RocketImpactShakeDuration(), attributes.ImpactShakeFrequency());
}

// The attribute is scaled by 1000 for the device: 0.5 becomes 500. A player without a rumble
// device is passed over.
void RumbleImpact(const Attrib::Gen::pickups& attributes, IPlayer& player)
{
    if (InputDevice* device = PickUpHits::RumbleDevice(player)) device->StartVibration(1000.0f * attributes.RumbleDuration());
}

}  // namespace

// ---- Rocket ----------------------------------------------------------------------------

GPickUpRocket::GPickUpRocket(GPickUpManager& manager, GPickUpSpawner& spawner)
    : GTargettingPickUp(manager, spawner, ePickUpType_Rocket, kTaskRate[ePickUpType_Rocket])
{
    LoseTarget();
}

GPickUpRocket::~GPickUpRocket() { delete mProjectile; }

// Also tells a projectile in flight to give up its target. The constructor can call this because
// mProjectile is already null by then.
void GPickUpRocket::LoseTarget()
{
    mTargetVehicle = nullptr;
    mTargetSimable = nullptr;
    if (mProjectile != nullptr) mProjectile->LoseTarget();
    mTimeSinceLostSightOfTarget = 0.0f;
}

bool GPickUpRocket::SomethingInTheWay(const UMath::Vector3& from, const UMath::Vector3& to)
{
    return WorldCutsSight(from, to);
}

// Both ends are raised by kSightLift, so ground lower than that line does not hide a car. Returns
// true when the world blocks the view.
bool GTargettingPickUp::WorldCutsSight(const UMath::Vector3& from, const UMath::Vector3& to)
{
    const UMath::Vector4 line[2] = {{from.x, from.y + kSightLift, from.z, 1.0f}, {to.x, to.y + kSightLift, to.z, 1.0f}};
    WCollisionMgr::WorldCollisionInfo hit;
    return WCollisionMgr(0, 3).CheckHitWorld(line, hit, 3);
}

// Picks the closest target afresh on each call, then decides whether the lock holds. A visible car
// is locked at once and resets the hidden time; a locked car that goes hidden is kept for up to
// kLoseSightTime. With a dt of 0.5 the hidden time reaches 2.0 on the fourth hidden call and still
// holds, and the fifth drops the lock.
void GPickUpRocket::UpdateTargeting(float dt)
{
    IVehicle* carrier = VehicleOf(mCarrier);
    if (carrier == nullptr) {
        LoseTarget();
        return;
    }
    // Kept before mTargetVehicle is overwritten, since the hidden case below needs to know whether
    // this car was already the target.
    IVehicle* const previous = mTargetVehicle;
    IVehicle* target = nullptr;
    // Smoke blinds the carrier: it sees nothing to lock on to.
    if (!(carrier->GetArcadeStatus().mSmokeVisionTimer > 0.0f)) {
        GTargetting targetting(carrier);
        target = targetting.GetClosestTarget(mPickupsAttrib.TargetingRange(), true);
    }
    mTargetSimable = nullptr;
    if (target == nullptr) {
        LoseTarget();
        return;
    }
    mTargetVehicle = target;
    mTargetSimable = target->GetSimable();
    if (!SomethingInTheWay(mCarrier->GetPosition(), target->GetPosition())) {
        mTimeSinceLostSightOfTarget = 0.0f;
    } else if (target != previous) {
        // A car already hidden when it became the closest is never locked.
        LoseTarget();
    } else {
        mTimeSinceLostSightOfTarget += dt;
        if (mTimeSinceLostSightOfTarget > kLoseSightTime) LoseTarget();
    }
}

// False leaves the rocket with its carrier; true makes the manager detach it. A rocket already
// fired answers true without making a second projectile.
bool GPickUpRocket::OnTriggerRelease()
{
    if (mProjectile != nullptr) return true;
    if (VehicleOf(mCarrier) == nullptr) return false;
    // One last try to find a target before firing. If it fails the rocket still launches, with a
    // null target.
    if (mTargetSimable == nullptr) UpdateTargeting(1.0f);
    mProjectile = new (kMemCategory_Car, "Projectile", 0) Projectile(mCarrier, mRocketModel, "rocket", mTargetSimable);
    LaunchWithEffects(*mProjectile);
    PlaySound("rocket_shoot", mCarrier);
    return true;
}

// Sounds at the locked target, not at the car that was hit, and stays silent without a target. It
// has to run before HitVictim, which clears the target when the victim is a player.
void GPickUpRocket::OnImpactAudio()
{
    if (mTargetSimable != nullptr) PlaySound("rocket_blast", mTargetSimable);
}

// A protective shell stops the spin, the damage and the shake alike. Cars without a player take
// the spin and damage but leave before the camera and rumble.
void GPickUpRocket::HitVictim(ISimable* car)
{
    IVehicle* victim = VehicleOf(car);
    if (victim == nullptr || victim->GetArcadeStatus().ProtectiveShellTimer > 0.0f) return;
    SpinAndDamage(*this, *victim);
    IPlayer* player = PickUpHits::PlayerOf(car);
    if (player == nullptr) return;
    ShakeImpact(mPickupsAttrib, *player);
    mTargetSimable = nullptr;
    mTargetVehicle = nullptr;
    RumbleImpact(mPickupsAttrib, *player);
}

bool GPickUpRocket::OnTask(HSIMTASK task, float dt)
{
    if (task != mSimulateTask) return false;
    if (mProjectile == nullptr) {
        if (IsBeingCarried()) UpdateTargeting(dt);
        return true;
    }
    // The flag makes the hit count once, however many updates mHitSimable stays set.
    if (!mProjectileHitSomeone && mProjectile->mHitSimable != nullptr) {
        mProjectileHitSomeone = true;
        OnImpactAudio();
        HitVictim(mProjectile->mHitSimable);
    }
    // Checked after the hit, because a projectile can report a car and be destroyed in the same
    // update, and deleting it first would lose that hit.
    if (mProjectile->mProjectileState == Projectile::STATE_DESTROYED) {
        MarkForDeletion();
        delete mProjectile;
        mProjectile = nullptr;
    }
    return true;
}

void GPickUpRocket::Render(eView* view)
{
    if (mProjectile != nullptr) mProjectile->Render(view);
    else GPickUp::Render(view);
}

// ---- Long-range rocket -------------------------------------------------------------------

GPickUpLongRangeRocket::GPickUpLongRangeRocket(GPickUpManager& manager, GPickUpSpawner& spawner)
    : GPickUp(manager, spawner, ePickUpType_LongRangeRocket, kTaskRate[ePickUpType_LongRangeRocket])
{}

GPickUpLongRangeRocket::~GPickUpLongRangeRocket()
{
    delete mProjectile;
    ReleaseSimsInAOE();
}

// Frees only the array; the cars in it belong to others. Calling it twice is harmless, as the
// pointer is null after the first time.
void GPickUpLongRangeRocket::ReleaseSimsInAOE()
{
    delete[] mSimsInAOE;
    mSimsInAOE = nullptr;
    mNumSimsInAOE = 0;
}

bool GPickUpLongRangeRocket::Shielded(ISimable* car)
{
    IVehicle* vehicle = VehicleOf(car);
    return vehicle != nullptr && vehicle->GetArcadeStatus().ProtectiveShellTimer > 0.0f;
}

bool GPickUpLongRangeRocket::OnTriggerRelease()
{
    if (mProjectile != nullptr) return true;
    if (VehicleOf(mCarrier) == nullptr) return false;
    GRacerInfo* leader = GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerInfoAtRanking(1) : nullptr;
    ISimable* leaderCar = leader != nullptr ? leader->GetSimable() : nullptr;
    bAssertMsg(VehicleOf(leaderCar) != nullptr, "ivehicle");
    // Without a leader's car there is nowhere to send the rocket, so it is not spent and the
    // carrier can try again.
    if (VehicleOf(leaderCar) == nullptr) return false;
    mTargetSimable = leaderCar;
    // The leader has nobody ahead: its rocket is a dud that comes back at it.
    const bool dud = mCarrier == leaderCar;
    const bool blind = VehicleOf(mCarrier)->GetArcadeStatus().mSmokeVisionTimer > 0.0f;
    // Smoke takes the target away from an ordinary shot, but a dud keeps its own carrier as the
    // target even when blind.
    ISimable* target = dud || !blind ? leaderCar : nullptr;
    const GRacerInfo* own = RacerOf(mCarrier);
    const bool wrongWay = own != nullptr && own->mTimeFacingWrongWay > 0.0f;
    mProjectile = new (kMemCategory_Car, "RoadNavProjectile", 0)
        RoadNavProjectile(mCarrier, mRocketModel, dud ? "dud" : "longrange", target, wrongWay, dud);
    LaunchWithEffects(*mProjectile);
    return true;
}

// Gathers the cars in a fixed local array first, then allocates exactly as many slots as were
// found. With an area of 400, a car 15 units away (225) is caught and one 25 units away (625) is
// not. The car that fired is not left out.
bool GPickUpLongRangeRocket::CalculateSimsInAOE(const UMath::Vector3& impact)
{
    ReleaseSimsInAOE();
    ISimable* const hit = mProjectile != nullptr ? mProjectile->mHitSimable : nullptr;
    const float area = GetAOESquareDistance();
    ISimable* found[GRaceStatus::kMaxRacers] = {};
    int count = 0;
    if (area <= 0.0f) {
        // Without a blast area only the car struck is taken, and its shield is not looked at here;
        // OnTask tests it before doing harm.
        found[count++] = hit;
    } else if (GRaceStatus::Exists()) {
        GRaceStatus& race = GRaceStatus::Get();
        for (int i = 0; i < race.GetNumRacers() && count < GRaceStatus::kMaxRacers; ++i) {
            const GRacerInfo* racer = race.GetRacerInfo(i);
            ISimable* car = racer != nullptr ? racer->GetSimable() : nullptr;
            if (car == nullptr) continue;
            if (Shielded(car)) continue;
            // The struck car counts at any distance, since its position may lie outside a small
            // blast.
            if (car == hit || SquareDistance(car->GetPosition(), impact) <= area) found[count++] = car;
        }
    }
    if (count == 0) return false;
    mSimsInAOE = new (kMemCategory_Car, "LongRangeRocket", 0) ISimable*[count];
    for (int i = 0; i < count; ++i) mSimsInAOE[i] = found[i];
    mNumSimsInAOE = count;
    return true;
}

bool GPickUpLongRangeRocket::OnTask(HSIMTASK task, float)
{
    if (task != mSimulateTask) return false;
    if (mProjectile == nullptr) return true;
    if (!mProjectileHitSomeone && mProjectile->mHitSimable != nullptr) {
        mProjectileHitSomeone = true;
        if (CalculateSimsInAOE(mProjectile->mImpactPosition)) {
            for (int i = 0; i < mNumSimsInAOE; ++i) {
                // A shield keeps the blast out, whatever the blast radius.
                if (Shielded(mSimsInAOE[i])) continue;
                if (IVehicle* victim = VehicleOf(mSimsInAOE[i])) SpinAndDamage(*this, *victim);
                if (IPlayer* player = PickUpHits::PlayerOf(mSimsInAOE[i])) {
                    ShakeImpact(mPickupsAttrib, *player);
                    RumbleImpact(mPickupsAttrib, *player);
                }
            }
        }
    }
    if (mProjectile->mProjectileState == Projectile::STATE_DESTROYED) {
        MarkForDeletion();
        delete mProjectile;
        mProjectile = nullptr;
    }
    return true;
}

void GPickUpLongRangeRocket::Render(eView* view)
{
    if (mProjectile != nullptr) mProjectile->Render(view);
    else GPickUp::Render(view);
}
