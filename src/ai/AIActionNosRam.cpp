// The NOS ram: a car just ahead and closing fast is charged with the
// power-slide NOS.
#include "ai/AIMath.h"
#include "ai/AIRamActions.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GTargetting.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::Sub;

namespace {

constexpr float kNosRamPriority = 0.3f;
// Only a target faster than this (m/s) is worth a charge.
constexpr float kLeastTargetSpeed = 15.0f;
// Update sets this as the drive speed while a target is held. At 200 m/s, or 720 km/h, it demands
// a full charge and is not matched to the target's own speed.
constexpr float kNosRamDriveSpeed = 200.0f;
}  // namespace

// Successive instances get opposite mBrakeLeft values, because the shared counter's parity decides
// the flag. The engine is queried separately since QueryRamInterfaces is handed only the body,
// transmission and input pointers.
AIActionNosRam::AIActionNosRam(AIActionParams* params)
    : AIAction(params, kNosRamPriority), mBrakeLeft(sInstances++ % 2 == 0)
{
    mIVehicleAI = mAI;
    mIVehicle = mVehicle;
    QueryRamInterfaces(mActionParams.mOwner, mIRigidBody, mITransmission, mIInput);
    if (ISimable* owner = mActionParams.mOwner) mIEngine = UCOM::QueryInterface<IEngine>(owner);
}

AIAction* AIActionNosRam::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionNosRam", 0) AIActionNosRam(params);
}

void AIActionNosRam::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mIRigidBody);
    QueryBehavior(mechanic, &mITransmission);
}

// Tests run from cheap to dear, all on the velocity of the target relative to the car. With the
// car at 40 m/s and the target at 20 m/s on the same heading, closing is -20; a 30 m gap then
// gives a contact time of 1.5 s, which is held against kMaxContactTime.
bool AIActionNosRam::GeometryAllows(const UMath::Vector3& ownPos, const UMath::Vector3& ownVel,
                                    const UMath::Vector3& ownHeading, const UMath::Vector3& targetPos,
                                    const UMath::Vector3& targetVel)
{
    const UMath::Vector3 relVel = Sub(targetVel, ownVel);
    // A positive product means the target is drawing away along the car's own direction of travel.
    if (Dot(ownVel, relVel) > 0.0f) return false;
    const UMath::Vector3 rel = Sub(targetPos, ownPos);
    const float distance = Length(rel);
    if (distance > kRange) return false;
    const float closing = Dot(ownHeading, relVel);
    if (closing > -kLeastClosing) return false;
    // The closing test has to come first: with a positive kLeastClosing it leaves only negative
    // values here, so the quotient is a positive time and never a division by zero.
    if (-distance / closing > kMaxContactTime) return false;
    // The dot product is the cosine of the angle between heading and target, which requires
    // ownHeading to be of unit length.
    return Dot(ownHeading, AI::Math::Unit(rel)) >= kAheadCos;
}

// Picks the target as well as answering the question: the chosen car stays in mTmpTargetVehicle,
// where BeginAction and Update find it. The retry delay is also counted down here, so dt must be
// the time since the previous call.
bool AIActionNosRam::CanBeAttempted(float dt)
{
    if (mIVehicleAI == nullptr || mITransmission == nullptr || mIRigidBody == nullptr || mIVehicle == nullptr)
        return false;
    if (mIVehicle->IsStaging() != 0) return false;
    // The call that uses up the delay still answers no. With 0.02 s left and a dt of 0.05 the
    // timer goes to -0.03, and only the next call looks for a target.
    if (mDelayBeforeRetrying > 0.0f) {
        mDelayBeforeRetrying -= dt;
        return false;
    }
    mTmpTargetVehicle = nullptr;
    // While the smoke timer runs no target is looked up, so ShouldDoIt meets a null candidate and
    // refuses.
    if (mIVehicle->GetArcadeStatus().mSmokeVisionTimer <= 0.0f) {
        IVehicle* target = GTargetting(mIVehicle).GetClosestTarget(kRange, true);
        IVehicleAI* targetAI = target != nullptr ? target->GetAIVehiclePtr() : nullptr;
        if (target != nullptr &&
            AIActionSideRam::MayRamRacer(mIVehicle->GetArcadeStatus().GetVehicleDamage()->GetAttackScalar(),
                                         target->GetArcadeStatus().GetVehicleDamage()->GetDefenseScalar(),
                                         target->GetDriverClass() == DRIVER_RACER, targetAI != nullptr,
                                         mIVehicleAI->GetAIProfile(), targetAI != nullptr ? targetAI->GetAIProfile() : 0))
            mTmpTargetVehicle = target;
    }
    // ShouldDoIt judges the candidate stored above. Dropping a refused one keeps Update from
    // charging a car that failed the checks.
    if (!ShouldDoIt()) mTmpTargetVehicle = nullptr;
    return mTmpTargetVehicle != nullptr;
}

// Not a pure test: a failed skill roll writes mDelayBeforeRetrying. The other refusals leave the
// delay alone, so a target with the wrong geometry can be tried again on the next call.
bool AIActionNosRam::ShouldDoIt()
{
    IVehicle* target = mTmpTargetVehicle;
    if (target == nullptr || mIVehicle == nullptr || mIVehicleAI == nullptr || mIRigidBody == nullptr) return false;
    if (AIActionSideRam::TargetIsOffLimits(mIVehicle, target)) return false;
    if (target->GetArcadeStatus().mIsDoingSpinOut) return false;
    const bool cop = mIVehicle->GetDriverClass() == DRIVER_COP;
    // Cops are exempt from the NOS requirement. Other drivers need an engine that either has a
    // power-slide NOS already engaged or holds at least kLeastCapacity.
    if (!cop && (mIEngine == nullptr || (mIEngine->GetNumberOfPowerslideNOSEngaged() == 0 &&
                                         mIEngine->GetPowerslideNOSCapacity() < kLeastCapacity)))
        return false;
    if (target->GetSpeed() <= kLeastTargetSpeed) return false;
    ISimable* targetSimable = target->GetSimable();
    const IRigidBody* body = targetSimable != nullptr ? targetSimable->GetRigidBody() : nullptr;
    if (body == nullptr) return false;
    UMath::Vector3 heading;
    mIRigidBody->GetForwardVector(heading);
    if (!GeometryAllows(mIRigidBody->GetPosition(), mIRigidBody->GetLinearVelocity(), heading, body->GetPosition(),
                        body->GetLinearVelocity()))
        return false;
    // Rivals skip the dice, so once the geometry fits the ram goes ahead whatever the driver's
    // skill.
    if (mIVehicleAI->IsRivalsWith(targetSimable)) return true;
    float delay = 0.0f;
    const float factor = AIActionSideRam::RamFactorOf(mIVehicle);
    if (AIActionSideRam::RollAllows(false, bRandom(1.0f), mIVehicleAI->GetSkill(kAISkill_NosRamSkill, false), factor,
                                    mIVehicleAI->GetSkill(kAISkill_SideRamDelay, false), delay))
        return true;
    // The delay comes from RollAllows through its last argument; it stays at 0, meaning an
    // immediate retry, if the roll leaves it untouched.
    mDelayBeforeRetrying = delay;
    return false;
}

// Only a cop's ram is announced, with the handles of the target and the cop; for other drivers the
// action begins without a message.
void AIActionNosRam::BeginAction(float)
{
    if (mIVehicle == nullptr || mIVehicle->GetDriverClass() != DRIVER_COP || mTmpTargetVehicle == nullptr) return;
    ISimable* perpetrator = mTmpTargetVehicle->GetSimable();
    ISimable* cop = mIVehicle->GetSimable();
    if (perpetrator == nullptr || cop == nullptr) return;
    MCopAction(perpetrator->GetInstanceHandle(), cop->GetInstanceHandle(), "AIActionNosRam")
        .Enqueue(EventSys::Hash32("Gameplay"), 0);
}

// DoDriving runs even when no target is held, and then works with whatever drive speed and target
// were set before.
void AIActionNosRam::Update(float)
{
    if (mIVehicleAI == nullptr) return;
    if (mTmpTargetVehicle != nullptr) {
        mIVehicleAI->SetDriveSpeed(kNosRamDriveSpeed);
        mIVehicleAI->SetDriveTarget(mTmpTargetVehicle->GetPosition());
        // NOS is requested only while none is engaged, so one charge is not stacked on another.
        // Without an input or engine interface the car still drives at the target, just unboosted.
        if (mIInput != nullptr && mIEngine != nullptr && mIEngine->GetNumberOfPowerslideNOSEngaged() == 0)
            mIInput->SetControlPowerslideNOS(true);
    }
    mIVehicleAI->DoDriving(7);
}
