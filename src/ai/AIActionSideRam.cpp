// The side ram: choosing the car to swipe, the go/no-go test each step, the
// drive at the aim point, the damage bookkeeping and the back-off once the
// car is busted.
#include <cmath>

#include "ai/AIAttemptGate.h"
#include "ai/AIMath.h"
#include "ai/AIPursuit.h"
#include "ai/AIRamActions.h"
#include "ai/AITarget.h"
#include "attrib/gen/AttribGen.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GTargetting.h"
#include "gameplay/GTeamRace.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WRoadNav.h"

using Dynamics::Vec::Add;
using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::LengthSq;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

namespace {

constexpr float kSideRamPriority = 0.4f;
// Metres per second to miles per hour; the 60 mph boost limit corresponds to about 26.8 m/s.
constexpr float kMphPerMps = 2.23699f;
// A target this fast (mph) on this many power-slide boosts is let go.
constexpr float kBoostingMph = 60.0f;
constexpr int kBoostingBottles = 2;
// Only a cop rams a car this slow (m/s).
constexpr float kLeastTargetSpeed = 15.0f;
// The least closing speed (m/s) and the longest wait for contact (s) of a non-cop.
constexpr float kLeastClosing = 0.1f;
constexpr float kMaxContactTime = 3.0f;
// The target's heading against the line to it: a swipe, not a chase nor a head-on.
constexpr float kLeastHeadingDot = -0.85f;
constexpr float kMostHeadingDot = 0.75f;
// How far ahead of the target (s of its velocity) the swipe aims.
constexpr float kAimLead = 0.3f;
// The drive speed over the top speed while ramming (m/s).
constexpr float kRamOverTopSpeed = 11.0f;
// A squared distance, compared with LengthSq: the back-off point counts as reached within about
// 1.41 m.
constexpr float kBackOffReachSq = 2.0f;

}  // namespace

// Moves the tested point along the target's facing. At 0 the target's own position is used and the
// test of the car's direction in ShouldDoIt is skipped.
float Twk_FrontTargetOffset = 0.0f;

// With a null owner the three outputs stay untouched, so the caller must have initialised them.
void QueryRamInterfaces(ISimable* owner, IRigidBody*& body, ITransmission*& transmission, IInput*& input)
{
    if (owner == nullptr) return;
    body = owner->GetRigidBody();
    transmission = UCOM::QueryInterface<ITransmission>(owner);
    input = UCOM::QueryInterface<IInput>(owner);
}

AIActionSideRam::AIActionSideRam(AIActionParams* params) : AIAction(params, kSideRamPriority)
{
    mIVehicleAI = mAI;
    mIVehicle = mVehicle;
    QueryRamInterfaces(mActionParams.mOwner, mIRigidBody, mITransmission, mIInput);
    if (ISimable* owner = mActionParams.mOwner) {
        // Registers for collisions so that OnCollision can count damage; the destructor removes
        // the listener under the same owner.
        Sim::Collision::AddListener(this, owner, "AIActionSideRam");
        mIEngine = UCOM::QueryInterface<IEngine>(owner);
    }
}

AIActionSideRam::~AIActionSideRam()
{
    if (mActionParams.mOwner != nullptr) Sim::Collision::RemoveListener(this, mActionParams.mOwner);
}

AIAction* AIActionSideRam::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionSideRam", 0) AIActionSideRam(params);
}

AIAction* AIActionPitRam::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionPitRam", 0) AIActionPitRam(params);
}

void AIActionSideRam::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mIRigidBody);
    QueryBehavior(mechanic, &mITransmission);
}

bool AIActionSideRam::IsCop() const { return mIVehicle != nullptr && mIVehicle->GetDriverClass() == DRIVER_COP; }

// The result is above zero in every case, which RollAllows relies on when it divides by it. The
// negated comparison also rejects a NaN.
float AIActionSideRam::RamFactorOf(const IVehicle* vehicle)
{
    float factor = 0.0f;
    // A missing or unusable factor leaves the skills as they are.
    if (vehicle == nullptr || !vehicle->GetVehicleAttributes().AIRamFactor(factor) || !(factor > 0.0f)) return 1.0f;
    return factor;
}

// Equal attack and defence is enough. Against a racer both sides must also be AI driven and the
// own profile strictly higher, so racers of equal profile leave each other alone.
bool AIActionSideRam::MayRamRacer(float ownAttack, float targetDefence, bool targetIsRacer, bool bothAI,
                                  int ownProfile, int targetProfile)
{
    if (ownAttack < targetDefence) return false;
    if (!targetIsRacer) return true;
    return bothAI && ownProfile > targetProfile;
}

// closing is the target's speed minus the car's own, so it is negative while gaining. A gap of 10
// at -5 gives 2 s and passes; at -2 it gives 5 s, which a non-cop refuses. A cop, or a car already
// within contact range, passes regardless.
bool AIActionSideRam::ClosingAllows(bool cop, float gap, float closing, float& timeToContact)
{
    timeToContact = closing != 0.0f ? -gap / closing : 0.0f;
    if (cop || gap <= 0.0f) return true;
    return closing <= -kLeastClosing && timeToContact <= kMaxContactTime;
}

// Skill 0.5 with a factor of 1.2 passes draws up to 0.6. A failed draw sets a wait that the factor
// shortens, for example 6 / 1.2 = 5; a passed one leaves delay unchanged.
bool AIActionSideRam::RollAllows(bool rivals, float draw, float skill, float ramFactor, float delaySkill,
                                 float& delay)
{
    if (rivals || draw <= skill * ramFactor) return true;
    delay = delaySkill / ramFactor;
    return false;
}

bool AIActionSideRam::TargetIsOffLimits(IVehicle* own, IVehicle* target)
{
    ISimable* targetSimable = target->GetSimable();
    const IEngine* engine = targetSimable != nullptr ? UCOM::QueryInterface<IEngine>(targetSimable) : nullptr;
    // The speed and the boost count must both be reached; a target without an engine interface is
    // not let go on this ground.
    if (target->GetSpeedometer() * kMphPerMps >= kBoostingMph && engine != nullptr &&
        engine->GetNumberOfPowerslideNOSEngaged() >= kBoostingBottles)
        return true;
    if (!GRaceStatus::IsTeamRace()) return false;
    GTeamRace* teams = GRaceStatus::fObj->GetTeamRace();
    // In a team race, cars on the same team do not ram each other.
    return teams != nullptr && teams->GetWhichTeam(targetSimable) == teams->GetWhichTeam(own->GetSimable());
}

// The order decides: smoke vision rules out any target, a ram-pit formation then dictates the
// pursuit's target, a cop takes its AI target, and the rest look for the closest car. The vehicle
// and AI pointers must have been checked by the caller.
IVehicle* AIActionSideRam::ChooseTarget()
{
    if (mIVehicle->GetArcadeStatus().mSmokeVisionTimer > 0.0f) return nullptr;
    AIPursuit* pursuit = mIVehicleAI->GetPursuit();
    IVehicle* vehicle = nullptr;
    if (pursuit != nullptr && pursuit->GetFormationType() == FORMATION_RAMPIT) {
        if (AITarget* target = pursuit->GetTarget()) target->QueryInterface(&vehicle);
        return vehicle;
    }
    if (IsCop()) {
        AITarget* target = mIVehicleAI->GetTarget();
        if (target != nullptr && target->IsValid()) target->QueryInterface(&vehicle);
        return vehicle;
    }
    IVehicle* target = GTargetting(mIVehicle).GetClosestTarget(kTargetingRange, false);
    if (target == nullptr) return nullptr;
    IVehicleAI* targetAI = target->GetAIVehiclePtr();
    const bool bothAI = targetAI != nullptr;
    // The 0 passed for a target without AI never decides anything: bothAI is false then, which
    // already rules out a racer.
    if (!MayRamRacer(mIVehicle->GetArcadeStatus().GetVehicleDamage()->GetAttackScalar(),
                     target->GetArcadeStatus().GetVehicleDamage()->GetDefenseScalar(),
                     target->GetDriverClass() == DRIVER_RACER, bothAI, mIVehicleAI->GetAIProfile(),
                     bothAI ? targetAI->GetAIProfile() : 0))
        return nullptr;
    return target;
}

bool AIActionSideRam::CanBeAttempted(float dt)
{
    if (mIVehicleAI == nullptr || mITransmission == nullptr || mIRigidBody == nullptr || mIVehicle == nullptr)
        return false;
    if (!AIMayAttemptNow(*mIVehicleAI, *mIVehicle, mDelayTillNextAttempt, dt)) return false;
    // The candidate must be stored before ShouldDoIt, which reads it from the member. A refusal
    // clears it again, so a non-null target afterwards means the ram was accepted.
    mTmpTargetVehicle = ChooseTarget();
    if (!ShouldDoIt()) mTmpTargetVehicle = nullptr;
    return mTmpTargetVehicle != nullptr;
}

// Serves both to start the ram and, through IsFinished, to keep it going. Each call that gets
// through repeats the random draw, so a running ram can also end on it, and only a full pass
// renews the aim points.
bool AIActionSideRam::ShouldDoIt()
{
    IVehicle* target = mTmpTargetVehicle;
    if (target == nullptr || mIVehicle == nullptr || mIVehicleAI == nullptr || mIRigidBody == nullptr) return false;
    if (TargetIsOffLimits(mIVehicle, target)) return false;
    // A back-off skips the remaining tests, such as range and heading, which would otherwise end
    // it early. The aim points are left as they are.
    if (mBackOff) return true;
    ISimable* targetSimable = target->GetSimable();
    const bool cop = IsCop();
    // A non-cop stops once it has dealt more than the wanted damage; a cop carries on until
    // another test ends the ram.
    if (mRamInProgressTimer > 0.0f && mDamageDone > mWantedDamageAmount && !cop) return false;
    if (target->GetArcadeStatus().mIsDoingSpinOut) return false;
    if (mRamInProgressTimer > kMaxRamTime) return false;
    if (target->GetSpeed() <= kLeastTargetSpeed && !cop) return false;

    const IRigidBody* body = targetSimable != nullptr ? targetSimable->GetRigidBody() : nullptr;
    if (body == nullptr) return false;
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    const UMath::Vector3 aim = Add(body->GetPosition(), Scale(forward, Twk_FrontTargetOffset));
    const UMath::Vector3 rel = Sub(aim, mIRigidBody->GetPosition());
    if (LengthSq(rel) > kRangeSq) return false;
    const UMath::Vector3& targetVel = body->GetLinearVelocity();
    const UMath::Vector3& ownVel = mIRigidBody->GetLinearVelocity();
    // Negative when the cars are closer than the contact gap, which ClosingAllows accepts without
    // looking at the closing speed.
    const float gap = Length(rel) - kContactGap;
    float timeToContact = 0.0f;
    if (!ClosingAllows(cop, gap, Length(targetVel) - Length(ownVel), timeToContact)) return false;
    // With an offset in use, the car must already be moving towards the offset point.
    if (Twk_FrontTargetOffset != 0.0f && Dot(ownVel, rel) <= 0.0f) return false;

    // At 1 m/s or less the facing is used, since a tiny velocity gives no meaningful direction to
    // normalise.
    const UMath::Vector3 heading = Length(targetVel) > 1.0f ? AI::Math::Unit(targetVel) : forward;
    const float dot = Dot(heading, AI::Math::Unit(rel));
    // A dot of 1 means the target drives straight away and -1 straight at the car. The limits
    // admit angles from about 41 to 148 degrees; a target crossing at right angles gives 0.
    if (dot < kLeastHeadingDot || dot > kMostHeadingDot) return false;

    const bool rivals = targetSimable != nullptr && mIVehicleAI->IsRivalsWith(targetSimable);
    // Rivals need no luck, so no random number is drawn for them.
    const float draw = rivals ? 0.0f : bRandom(1.0f);
    if (!RollAllows(rivals, draw, mIVehicleAI->GetSkill(kAISkill_SideRamSkill, false), RamFactorOf(mIVehicle),
                    mIVehicleAI->GetSkill(kAISkill_SideRamDelay, false), mDelayTillNextAttempt))
        return false;

    // At 20 m/s the 0.3 s lead puts this 6 m ahead of the target. The world aim adds the time to
    // contact, so 2 s more gives 46 m in all.
    mTargetVehicleAimPosition = Add(body->GetPosition(), Scale(targetVel, kAimLead));
    mWorldAimPosition = Add(mTargetVehicleAimPosition, Scale(targetVel, timeToContact));
    return true;
}

void AIActionSideRam::BeginAction(float dt)
{
    // Starts at dt because OnCollision and the damage test treat a timer of zero as no ram in
    // progress.
    mRamInProgressTimer = dt;
    mDelayTillNextAttempt = mDamageDone = mBackOffTimer = 0.0f;
    mBackOff = false;
    // Only a cop announces the ram, and only when both cars have a simable to supply a handle.
    if (!IsCop() || mTmpTargetVehicle == nullptr) return;
    ISimable* perpetrator = mTmpTargetVehicle->GetSimable();
    ISimable* cop = mIVehicle->GetSimable();
    if (perpetrator == nullptr || cop == nullptr) return;
    MCopAction(perpetrator->GetInstanceHandle(), cop->GetInstanceHandle(), "AIActionSideRam")
        .Enqueue(EventSys::Hash32("Gameplay"), 0);
}

void AIActionSideRam::StartBackOff(const UMath::Vector3& at, const UMath::Vector3& roadForward)
{
    // A zero roadForward puts the point at the car's own position, so there is nowhere to back off
    // to.
    mTargPos = Add(at, Scale(roadForward, kBackOffDistance));
    mBackOffTimer = 0.0f;
    mBackOff = true;
}

// Time ends the back-off, not arrival. The timer is tested before dt is added, so the flag clears
// on the call after kBackOffTime has been passed. The result only says whether the point is still
// out of reach.
bool AIActionSideRam::StepBackOff(float dt, const UMath::Vector3& at)
{
    const bool shortOfIt = LengthSq(Sub(mTargPos, at)) > kBackOffReachSq;
    if (mBackOffTimer > kBackOffTime) mBackOff = false;
    mBackOffTimer += dt;
    return shortOfIt;
}

void AIActionSideRam::Update(float dt)
{
    if (mIVehicleAI == nullptr) return;
    if (mTmpTargetVehicle != nullptr) {
        if (!mBackOff) {
            mIVehicleAI->SetDriveTarget(mWorldAimPosition);
            // A crashed car still gets the new aim point but keeps its earlier drive speed.
            if (!mIVehicleAI->IsCrashed()) mIVehicleAI->SetDriveSpeed(mIVehicleAI->GetTopSpeed() + kRamOverTopSpeed);
            // Counts ramming time only, so a back-off does not use up kMaxRamTime.
            mRamInProgressTimer += dt;
        } else {
            // Without a body the goal stands in for the position: the distance is zero and no new
            // drive target is set, while the back-off timer still runs.
            const UMath::Vector3 at = mIRigidBody != nullptr ? mIRigidBody->GetPosition() : mTargPos;
            const UMath::Vector3 backOffTo = mTargPos;
            if (StepBackOff(dt, at)) {
                mIVehicleAI->SetDriveTarget(backOffTo);
                mIVehicleAI->SetDriveSpeed(0.5f * mIVehicleAI->GetTopSpeed());
            }
        }
    }
    mIVehicleAI->DoDriving(7);
}

void AIActionSideRam::OnCollision(const Sim::Collision::Info& info)
{
    if (mRamInProgressTimer <= 0.0f || mTmpTargetVehicle == nullptr || mIVehicle == nullptr) return;
    if (info.type != Sim::Collision::Info::OBJECT) return;
    ISimable* own = mIVehicle->GetSimable();
    ISimable* target = mTmpTargetVehicle->GetSimable();
    if (own == nullptr || target == nullptr) return;
    const HSIMABLE a = own->GetInstanceHandle(), b = target->GetInstanceHandle();
    // The two cars can be reported in either order. Which one is A also decides how the immobile
    // flags are handed on below.
    const bool ownIsA = info.objA == a && info.objB == b;
    if (!ownIsA && !(info.objA == b && info.objB == a)) return;
    GArcadeStatus& status = mTmpTargetVehicle->GetArcadeStatus();
    // The damage is applied to the target, with its immobile flag first and the rammer's second.
    // The sum feeds the limit in ShouldDoIt and the delay in FinishAction.
    mDamageDone += status.GetVehicleDamage()->DoVehicularDamage(
        mIVehicle->GetArcadeStatus().GetVehicleDamage(), ownIsA ? info.objBImmobile : info.objAImmobile,
        ownIsA ? info.objAImmobile : info.objBImmobile, info.force, info.position);
    // Tested after the damage, so the hit that busts the target starts the back-off itself. Later
    // hits do not restart it.
    if (!mBackOff && status.IsBusted() && mIVehicleAI != nullptr && mIRigidBody != nullptr) {
        WRoadNav* nav = mIVehicleAI->GetDriveToNav();
        StartBackOff(mIRigidBody->GetPosition(), nav != nullptr ? nav->fForwardVector : UMath::Vector3{});
    }
}

bool AIActionSideRam::IsFinished() { return mTmpTargetVehicle == nullptr || !ShouldDoIt(); }

void AIActionSideRam::FinishAction(float)
{
    mRamInProgressTimer = 0.0f;
    // Must be read before the reset below. Without damage the delay is left alone, so a wait set
    // by a failed roll in ShouldDoIt survives.
    if (mDamageDone > 0.0f && mIVehicle != nullptr && mIVehicleAI != nullptr) {
        const float aggression = mIVehicle->GetArcadeStatus().GetVehicleDamage()->GetAIRamAgressivityMultiplier();
        // A higher multiplier shortens the wait: a delay of 6 at 1.5 becomes 4. The test above
        // keeps the divisor positive.
        if (aggression > 0.0f) mDelayTillNextAttempt = mIVehicleAI->GetSkill(kAISkill_SideRamDelay, false) / aggression;
    }
    mDamageDone = mBackOffTimer = 0.0f;
    mBackOff = false;
    // Dropping the target makes OnCollision and ShouldDoIt return early until CanBeAttempted
    // chooses a new one.
    mTmpTargetVehicle = nullptr;
}
