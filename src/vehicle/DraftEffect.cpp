// The slipstream step: the leaders whose cone holds this car, and the forces
// and bonuses of each.
#include "vehicle/DraftEffect.h"

#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/umath/VU0.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicleAI.h"
#include "vehicle/VehicleCommon.h"

namespace {

using VehicleCommon::kMphToMps;

// A null simable, or one without a suspension interface, counts as not drifting, so callers may
// pass the result of GetSimable() unchecked.
bool IsDrifting(const ISimable* simable)
{
    const ISuspension* suspension = nullptr;
    return simable != nullptr && simable->QueryInterface(&suspension) && suspension->IsPowersliding();
}

}  // namespace

// The object is allocated through the engine's placement new, under the physics memory category
// and tagged with the class name.
Behavior* DraftEffect::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "DraftEffect", 0) DraftEffect(bp);
}

DraftEffect::DraftEffect(const BehaviorParams& bp)
    : VehicleBehavior(bp, 0),
      mRigidBody(nullptr),
      mEngine(nullptr),
      mInDraftZoneLastFrame(false),
      mInDraftZoneThisFrame(false),
      mAccelerationBonusThisFrame(0.0f),
      mMinSpeed(0.0f),
      mConeHeadOffset(0.0f),
      mMaxDist(0.0f),
      mPushMaxDist(0.0f),
      mConeMinAlignment(0.0f),
      mMinDist(0.0f),
      mTangentForceFactor(0.0f),
      mTangentDragForceFactor(0.0f),
      mLateralForceFactor(0.0f),
      mLateralForceDamper(0.0f),
      mPushForceFactor(0.0f),
      mPushForceDamper(0.0f),
      mNosRechargeRate(0.0f)
{
    // Without a vehicle the owner itself is asked for the body and engine. The body pointer is
    // fetched only here, whereas OnTaskSimulate asks for the engine again each step.
    IVehicle* vehicle = GetVehicle();
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : GetIOwner();
    if (simable != nullptr) {
        mRigidBody = simable->GetRigidBody();
        simable->QueryInterface(&mEngine);
    }
    if (mEngine == nullptr) bAssertFailPrint("mEngine interface could not be querried!", KORB_FILE, __LINE__);
    SyncTelluxValues();
}

bool DraftEffect::IsDragStyle() const
{
    const IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr && vehicle->GetDriverStyle() == STYLE_DRAG;
}

// Copies the tuning into members, so an edit to the attributes has no effect on these values until
// Reset() or a new construction. Without a vehicle the old values stay, which after the
// constructor means zeros.
void DraftEffect::SyncTelluxValues()
{
    const IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return;
    const Attrib::Gen::pvehicle& tuning = vehicle->GetVehicleAttributes();
    const bool drag = IsDragStyle();
    mTangentDragForceFactor = tuning.DRAFT_TANGENT_FORCE();
    mTangentForceFactor = drag ? tuning.DRAFT_TANGENT_FORCE_DRAG() : tuning.DRAFT_TANGENT_FORCE();
    mPushMaxDist = tuning.DRAFT_PUSH_MAX_DIST();
    mPushForceFactor = tuning.DRAFT_PUSH_FORCE();
    mPushForceDamper = tuning.DRAFT_PUSH_DAMPER();
    mNosRechargeRate = tuning.DRAFT_NOS_RECHARGE_RATE();
    // The tuning holds miles per hour, while the body velocities it is compared with are in metres
    // per second; 50 mph becomes about 22.4.
    mMinSpeed = tuning.DRAFT_MIN_SPEED() * kMphToMps;
    mMinDist = tuning.DRAFT_MIN_DIST();
    mMaxDist = tuning.DRAFT_MAX_DIST();
    mLateralForceFactor = tuning.DRAFT_LATERAL_FORCE();
    mLateralForceDamper = tuning.DRAFT_LATERAL_DAMPER();
    mConeMinAlignment = drag ? tuning.DRAFT_CONE_MIN_ALIGNMENT_DRAG() : tuning.DRAFT_CONE_MIN_ALIGNMENT();
    mConeHeadOffset = tuning.DRAFT_CONE_HEAD_OFFSET();
}

void DraftEffect::OnTaskSimulate(float dT)
{
    IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return;
    ISimable* simable = vehicle->GetSimable();
    // Cleared before the query so that a failed one cannot leave last step's engine pointer
    // behind.
    mEngine = nullptr;
    if (simable == nullptr || !simable->QueryInterface(&mEngine)) return;

    const float draftingFactor = vehicle->GetVehicleAttributes().DRAFT_FACTOR();
    // The flag and the bonus start afresh each step, before any leader is tested, because Invoke
    // only sets the flag and adds to the bonus.
    mInDraftZoneLastFrame = mInDraftZoneThisFrame;
    mAccelerationBonusThisFrame = 0.0f;
    mInDraftZoneThisFrame = false;

    const bool isDrifting = IsDrifting(simable);
    const bool isBoosting = mEngine->IsPowerslideNOSEngaged();
    // A drifting car drafts nobody, yet the code below still runs and reports a bonus of zero to
    // the engine.
    if (!isDrifting) {
        TestForDrafting(draftingFactor, VEHICLE_RACERS);
        TestForDrafting(draftingFactor, VEHICLE_AICOPS);
    }
    // The refill happens once per step however many leaders were found, and scaling by dT keeps it
    // independent of the step length.
    if (mInDraftZoneThisFrame && !isBoosting && !IsDragStyle()) mEngine->ChargePowerslideNOS(mNosRechargeRate * dT);
    mEngine->NotifyDrafting(mAccelerationBonusThisFrame);
}

void DraftEffect::TestForDrafting(float draftingFactor, eVehicleList list)
{
    IVehicle* self = GetVehicle();
    for (IVehicle* other : IVehicle::GetList(list)) {
        // Leaders that are drifting or inactive give no slipstream, and the car must not draft
        // itself, being possibly in the list too.
        if (other == nullptr || other == self || IsDrifting(other->GetSimable()) || !other->IsActive()) continue;
        Invoke(*other, draftingFactor);
    }
}

void DraftEffect::Invoke(IVehicle& otherVehicle, float draftingFactor)
{
    IVehicle* me = GetVehicle();
    if (me == nullptr || mRigidBody == nullptr) return;
    const Attrib::Gen::pvehicle& leaderTuning = otherVehicle.GetVehicleAttributes();
    if (!me->IsRacingClassesWeCanDraft(leaderTuning.RACING_CLASS())) return;

    ISimable* leader = otherVehicle.GetSimable();
    IRigidBody* leaderBody = nullptr;
    const bool gotInterface = leader != nullptr && leader->QueryInterface(&leaderBody);
    if (!(gotInterface && leaderBody != nullptr)) {
        bAssertFailPrint("gotInterface && otherVehicleRB", KORB_FILE, __LINE__);
        return;
    }
    const UMath::Vector3 objectVelocity = leaderBody->GetLinearVelocity();
    const float objectSpeed = std::sqrt(VU0_v3lengthsquare(objectVelocity));
    // The last test matters when the minimum speed is zero: a standing leader has no direction of
    // travel, and the division below would fail.
    if (objectSpeed < mMinSpeed || me->GetSpeed() < mMinSpeed || !(objectSpeed > 0.0f)) return;

    UMath::Vector3 paraUnit;
    VU0_v3scale(objectVelocity, 1.0f / objectSpeed, paraUnit);
    const UMath::Vector3 objectPosition = leaderBody->GetPosition();
    UMath::Vector3 coneTopPosition;
    // The cone's tip lies on the leader's line of travel, moved from its position by the head
    // offset; a positive offset puts it ahead.
    VU0_v3scaleadd(paraUnit, mConeHeadOffset, objectPosition, coneTopPosition);

    const UMath::Vector3 myPosition = mRigidBody->GetPosition();
    UMath::Vector3 myPositionFromObject, myVelocityFromObject;
    VU0_v3sub(myPosition, objectPosition, myPositionFromObject);
    VU0_v3sub(mRigidBody->GetLinearVelocity(), objectVelocity, myVelocityFromObject);
    if (VU0_v3lengthsquare(myPositionFromObject) > mMaxDist * mMaxDist) return;

    const UMath::Vector3 perpUnit{-paraUnit.z, paraUnit.y, paraUnit.x};
    UMath::Vector3 toCone;
    VU0_v3sub(coneTopPosition, myPosition, toCone);
    const float coneDistance = std::sqrt(VU0_v3lengthsquare(toCone));
    // This is the cosine of the angle between the leader's travel and the line from this car to
    // the tip: 1 is straight behind, 0 is level with the tip. A higher minimum therefore means a
    // narrower cone.
    const float alignment = coneDistance > 0.0f ? VU0_v3dotprod(paraUnit, toCone) / coneDistance : 0.0f;
    if (alignment < mConeMinAlignment) return;

    const float behind = -VU0_v3dotprod(myPositionFromObject, paraUnit);
    // Besides enforcing the minimum gap, this guarantees a positive divisor for the lateral
    // factors below.
    if (behind < mMinDist || !(behind > 0.0f)) return;

    float skill = 1.0f;
    ISimable* mine = me->GetSimable();
    IVehicleAI* ai = nullptr;
    // Only cars without a player are scaled by their AI skill, and only in the acceleration bonus;
    // the forces ignore it.
    if (mine != nullptr && mine->QueryInterface(&ai) && mine->GetPlayer() == nullptr)
        skill = ai->GetSkill(kAISkill_DraftSkill, false);

    float tangeantAccel = skill * objectSpeed * mTangentForceFactor;
    // A spring and damper on the sideways angle. At speed 50, 10 behind and 2 to the side, the
    // factor is 0.2; with a force factor of 1 and no sideways motion the result is -10, back
    // towards the line.
    const float myLateralFactor = VU0_v3dotprod(myPositionFromObject, perpUnit) / behind;
    const float myLateralFactorDerivate = VU0_v3dotprod(myVelocityFromObject, perpUnit) / behind;
    float lateralAccel =
        objectSpeed * (-myLateralFactor * mLateralForceFactor - myLateralFactorDerivate * mLateralForceDamper);

    float pushDraft = 0.0f;
    if (behind < mPushMaxDist) {
        // Positive while the gap grows, so closing in strengthens the push and falling back
        // weakens it.
        const float gapRate = -VU0_v3dotprod(myVelocityFromObject, paraUnit);
        pushDraft = objectSpeed * (mPushForceFactor * (mPushMaxDist - behind) - mPushForceDamper * gapRate);
    }
    // The push never becomes a pull when the damper outweighs the spring.
    pushDraft = std::fmax(0.0f, pushDraft);
    tangeantAccel *= draftingFactor;
    lateralAccel *= draftingFactor;

    UMath::Vector3 accelerationAppliedToMe;
    VU0_v3scale(perpUnit, lateralAccel, accelerationAppliedToMe);
    VU0_v3scaleadd(paraUnit, -pushDraft, accelerationAppliedToMe, accelerationAppliedToMe);
    UMath::Vector3 force;
    VU0_v3scale(accelerationAppliedToMe, mRigidBody->GetMass(), force);
    mRigidBody->ResolveForce(force);
    if (!IsDragStyle()) {
        // The leader gets the same acceleration forwards, not the same force: a push of 4 gives
        // -4000 to a follower of mass 1000 and 6000 to a leader of mass 1500.
        VU0_v3scale(paraUnit, pushDraft * leaderBody->GetMass(), force);
        leaderBody->ResolveForce(force);
    }

    mInDraftZoneThisFrame = true;
    // Bonuses of several leaders add up, and OnTaskSimulate passes the sum on after both lists are
    // done.
    mAccelerationBonusThisFrame += tangeantAccel;
    otherVehicle.SetBeingDraftedBy(me);
}
