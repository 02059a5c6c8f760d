// The EMP pulse: its victims, its run along the road and its hits.
#include "gameplay/GPickUpEMP.h"

#include <new>

#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GPickUpHits.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GVehicleDamage.h"
#include "platform/input/InputDevice.h"
#include "render/EmitterSystem.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

// Fires a pulse that is tracked as a race distance rather than as a moving object. OnTriggerPress
// lists up to eight racers ahead of the user and starts the distance at the user's own; OnTask
// then advances it, and ReachVictim deals with each racer whose distance it has passed. When all
// are reached, the pulse marks itself for deletion and the manager destroys it later. Render keeps
// the effects on the cars, and mMostRecentEMP lets other code find the running pulse.
float GPickUpEMP::GetEMPRumbleDuration()
{
    const Attrib::Gen::pickups emp(Attrib::StringToKey("emp"), 0);
    return emp.EMPHitDuration();
}

GPickUpEMP::GPickUpEMP(GPickUpManager& manager, GPickUpSpawner& spawner)
    : GPickUp(manager, spawner, ePickUpType_EMP, kTaskRate[ePickUpType_EMP]), mSpeed(mPickupsAttrib.EMPSpeed())
{}

GPickUpEMP::~GPickUpEMP()
{
    // A later EMP may have taken the slot, so it is cleared only when it still points here.
    if (mMostRecentEMP == this) mMostRecentEMP = nullptr;
    delete mOnUseEffectEmitterMatrix;
    for (AcidEffect*& effect : mOnImpactEffectEmitter) DeleteEffect(effect);
    DeleteEffect(mOnUseEffectEmitter);
}

void GPickUpEMP::CreateEffect() { mOnUseEffectEmitter = MakeEffect("pickup_emp_trigger", &GPickUpEMP::NotifyAcidEffectDelete); }

void GPickUpEMP::NotifyAcidEffectDelete(void* owner, AcidEffect* effect)
{
    // The owner is treated as a GPickUp pointer, so the cast goes back to that type before it
    // narrows to the EMP.
    GPickUpEMP* emp = static_cast<GPickUpEMP*>(static_cast<GPickUp*>(owner));
    if (emp == nullptr) return;
    if (emp->mOnUseEffectEmitter == effect) emp->mOnUseEffectEmitter = nullptr;
    for (AcidEffect*& impact : emp->mOnImpactEffectEmitter)
        if (impact == effect) impact = nullptr;
}

void GPickUpEMP::OnPickedUp(ISimable* simable)
{
    if (mOnUseEffectEmitter == nullptr) CreateEffect();
    GPickUp::OnPickedUp(simable);
}

void GPickUpEMP::SetUpRoadNav()
{
    mRoadNav.SetNavType(WRoadNav::kTypeDirection);
    mRoadNav.SetLaneType(WRoadNav::kLaneAny);
    mRoadNav.bOnlyPathfindForward = true;
    mRoadNav.bRaceFilter = mRoadNav.bTrafficFilter = mRoadNav.bCopFilter = mRoadNav.bDecisionFilter = false;
    mRoadNav.SetCookieTrail(true);
    UMath::Vector3 forward{0.0f, 0.0f, 1.0f};
    // Without a rigid body the heading stays at the default (0, 0, 1). mCarrier must be set;
    // OnTriggerPress checks it first.
    if (const IRigidBody* body = mCarrier->GetRigidBody()) body->GetForwardVector(forward);
    mRoadNav.InitAtPoint(mCarrier->GetPosition(), forward, false, 1.0f, 0u, 0u, 32.0f);
}

bool GPickUpEMP::OnTriggerPress()
{
    if (mEMPTriggerer != nullptr) return true;
    if (mCarrier == nullptr) return false;
    GRacerInfo* user = RacerOf(mCarrier);
    // A carrier without a racer record counts as first, so the branch for ranks above 1 may use
    // user unchecked.
    const int ranking = user != nullptr ? user->GetRanking() : 1;
    if (ranking <= 1) {
        // Nobody ahead to hit.
        MarkForDeletion();
    } else {
        SetUpRoadNav();
        mDistanceTravelled = user->mDistanceDriven;
        // Fourth place gives three victims, ranks 3, 2 and 1; twelfth place is capped at eight,
        // ranks 11 down to 4. The nearest racer ahead comes first.
        mNumVictims = ranking - 1 < kMaxVictims ? ranking - 1 : kMaxVictims;
        const Attrib::Gen::pickups& a = mPickupsAttrib;
        for (int i = 0; i < mNumVictims; ++i) {
            GRacerInfo* victim = GRaceStatus::Get().GetRacerInfoAtRanking(ranking - 1 - i);
            mVictims[i] = victim;
            if (mOnUseEffectEmitter == nullptr) CreateEffect();
            mOnImpactEffectEmitter[i] = MakeEffect("pickup_impact_skull", &GPickUpEMP::NotifyAcidEffectDelete);
            // The victims who drive see it coming.
            if (IPlayer* player = PickUpHits::PlayerOf(victim != nullptr ? victim->GetSimable() : nullptr))
                PickUpHits::ShakeCamera(*player, a.ImpactShakeX(), a.ImpactShakeZ(), a.EMPHitDuration(),
                                        a.ImpactShakeFrequency());
        }
    }
    // With nobody ahead there is no burst, yet the pulse is still enabled below; having no
    // victims, its next task run ends it and clears mMostRecentEMP.
    if (!mIsMarkedAsDelete && mOnUseEffectEmitter != nullptr) {
        if (mOnUseEffectEmitterMatrix == nullptr)
            mOnUseEffectEmitterMatrix = new (kMemCategory_Gameplay, "EMP", 0) bMatrix4{};
        mOnUseEffectEmitter->Enable();
    }
    // Kept apart from mCarrier, which is null after use, so that Render can still place the burst
    // at the user.
    mEMPTriggerer = mCarrier;
    SetMostRecentActiveEMP(this);
    mEnable = true;
    return true;
}

void GPickUpEMP::ReachVictim(int i)
{
    // Counted before any early return: a missing or shielded car still counts as reached, so
    // mNumHit can get to mNumVictims and the pulse can end.
    mIsVictimHit[i] = true;
    ++mNumHit;
    GRacerInfo* racer = mVictims[i];
    ISimable* car = racer != nullptr ? racer->GetSimable() : nullptr;
    IVehicle* victim = VehicleOf(car);
    bAssertMsg(victim != nullptr, "ivehicle");
    if (victim == nullptr) return;
    GArcadeStatus& status = victim->GetArcadeStatus();
    // The shield takes the hit: reached, and never hit again by this pulse.
    if (status.ProtectiveShellTimer > 0.0f) return;
    status.SetHitByEMP();
    // The burst at the user moves to the first victim hurt, and no further.
    if (mOnUseEffectEmitter != nullptr && mOnUseEffectEmitter->IsEnabled()) {
        // The enabled burst doubles as the sign that nobody has been hurt yet; once it is off,
        // later victims skip this block.
        mOnUseEffectEmitter->Disable();
        if (mOnImpactEffectEmitter[i] != nullptr) mOnImpactEffectEmitter[i]->Enable();
    }
    SpinOut(*victim);
    if (IPlayer* player = PickUpHits::PlayerOf(car))
        if (InputDevice* device = PickUpHits::RumbleDevice(*player)) device->Rumble(mPickupsAttrib.EMPRumbleStrength());
    if (mPickupsAttrib.EMPDestroysCarriedPickup()) {
        if (GPickUp* carried = racer->GetPickUp()) {
            // Only marked here, since the manager deletes it in its own Update; the object still
            // exists while LosePickup lets go of it.
            carried->mIsMarkedAsDelete = true;
            racer->LosePickup();
        }
    }
    if (GVehicleDamage* damage = status.GetVehicleDamage()) damage->DoPickupDamage(mPickupsAttrib.Damage());
}

bool GPickUpEMP::OnTask(HSIMTASK task, float dt)
{
    if (task != mSimulateTask) return false;
    if (!mEnable) return true;
    const float step = mSpeed * dt;
    mDistanceTravelled += step;
    // The road position only feeds GetPosition; hits are decided by race distance alone.
    if (mRoadNav.IsValid()) mRoadNav.IncNavPosition(step, UMath::Vector3{0.0f, 0.0f, 0.0f}, 0.0f, false);

    // A victim a lap or more ahead is met a lap sooner.
    float nearest = kNoVictimDistance;
    for (int i = 0; i < mNumVictims; ++i)
        if (!mIsVictimHit[i] && mVictims[i] != nullptr && mVictims[i]->mDistanceDriven < nearest)
            nearest = mVictims[i]->mDistanceDriven;
    const float lap = GRaceStatus::Exists() ? GRaceStatus::Get().fFirstLapLength : 0.0f;
    // With a lap of 5000, a pulse at 6500 and the nearest victim at 12000, the gap of 5500 moves
    // the pulse to 11500. At most one lap is added per run, and a lap of 0 adds nothing.
    if (nearest - mDistanceTravelled >= lap) mDistanceTravelled += lap;

    for (int i = 0; i < mNumVictims; ++i) {
        if (mIsVictimHit[i]) continue;
        if (mVictims[i] == nullptr || mVictims[i]->mDistanceDriven < mDistanceTravelled) ReachVictim(i);
    }

    if (mNumHit >= mNumVictims) {
        mEnable = false;
        MarkForDeletion();
        if (mMostRecentEMP == this) mMostRecentEMP = nullptr;
        for (AcidEffect* effect : mOnImpactEffectEmitter)
            if (effect != nullptr) effect->Disable();
    }
    return true;
}

void GPickUpEMP::PlaceAt(AcidEffect* effect, const ISimable* car)
{
    if (effect == nullptr || car == nullptr) return;
    bMatrix4 placement;
    PlacementAt(placement, car->GetPosition());
    effect->MoveTo(&placement);
}

// The box itself is never drawn: the kind shows only its effects.
void GPickUpEMP::Render(eView*)
{
    if (mOnUseEffectEmitter == nullptr) CreateEffect();
    if (mOnUseEffectEmitter != nullptr && mOnUseEffectEmitter->IsEnabled()) {
        PlaceAt(mOnUseEffectEmitter, mEMPTriggerer);
        if (mOnUseEffectEmitterMatrix != nullptr) *mOnUseEffectEmitterMatrix = mOnUseEffectEmitter->mLocalWorld;
    }
    for (int i = 0; i < mNumVictims; ++i)
        if (mOnImpactEffectEmitter[i] != nullptr && mOnImpactEffectEmitter[i]->IsEnabled() && mVictims[i] != nullptr)
            PlaceAt(mOnImpactEffectEmitter[i], mVictims[i]->GetSimable());
}
