// The pursuing driver: goal switches, the sight timer and the siren.
#include "ai/AIVehiclePursuit.h"

#include "ai/AIPursuit.h"
#include "ai/AITarget.h"
#include "attrib/gen/AttribGen.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GRaceStatus.h"
#include "physics/VehicleClass.h"
#include "platform/input/KeyboardManager.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// The band the navigator keeps round a chasing car (m).
constexpr float kInfluenceLeft = -2.0f;
constexpr float kInfluenceRight = 2.0f;
constexpr float kInfluenceDistance = 70.0f;

// Where the cop-action lines start on the debug screen, one row per car.
constexpr int kCopActionX = -300;
constexpr int kCopActionY = -160;
// Car number 3 is printed at y = -160 + 3 * 16 = -112.
constexpr int kCopActionRow = 16;

}  // namespace

AIVehiclePursuit::AIVehiclePursuit(const BehaviorParams& bp)
    : AIVehiclePid(bp, kSightTestInterval, mStagger, Sim::TASK_FRAME_VARIABLE), IPursuitAI(InterfaceHost(bp, this))
{
    // The base class has already taken the current mStagger as this car's offset, so the step here
    // is for the next car. Cars created in a row thus get different offsets, starting over at 0
    // once the value reaches 1.
    mStagger += kStaggerStep;
    if (mStagger >= 1.0f) mStagger = 0.0f;
    // Every car asks; only the first registration takes.
    KeyboardManager::AddFunction(KeyboardManager::eKey_P, "Enable/Disable Print Cop Action", TogglePrintCopAction,
                                 KeyboardManager::eKeyboardMode_Cops);
}

// Handed to the keyboard manager as a plain function, so it belongs to no single car: one key
// press switches the printing for all of them.
bool AIVehiclePursuit::TogglePrintCopAction()
{
    mPrintCopAction = !mPrintCopAction;
    return mPrintCopAction;
}

void AIVehiclePursuit::PrintCopAction()
{
    const char* action = GetActionNameString();
    ScreenPrintf(kCopActionX, kCopActionY + kCopActionRow * mPursuitNum, "COP %d: %s / goal %08X", mPursuitNum,
                 action != nullptr ? action : "-", GetGoalName().GetValue());
}

AIVehiclePursuit::~AIVehiclePursuit() = default;

// Fills the outputs only when it returns true; for a null or invalid target, or one whose object
// has no rigid body, they keep the caller's values. A fixed place reports speed 0, while an object
// is read from its body at the moment of the call.
bool AIVehiclePursuit::TargetPlace(const AITarget* target, UMath::Vector3& position, UMath::Vector3& direction,
                                   float& speed)
{
    if (target == nullptr || !target->mValid) return false;
    if (target->mTargetSimable == nullptr) {
        position = target->GetPosition();
        direction = target->GetDirection();
        speed = 0.0f;
        return true;
    }
    const IRigidBody* body = target->mTargetSimable->GetRigidBody();
    if (body == nullptr) return false;
    position = body->GetPosition();
    body->GetForwardVector(direction);
    speed = body->GetSpeed();
    return true;
}

void AIVehiclePursuit::ResetInternals()
{
    AIVehiclePid::ResetInternals();
    mInPursuit = false;
    mBreaker = false;
    mDamagedByPerp = false;
    mInFormation = false;
    mInPosition = false;
    mWithinEngagementRadius = false;
    mPursuitOffset = UMath::Vector3::kZero;
    mTimeSinceTargetSeen = kNeverSeen;
    // A full interval is already on the clock, so the first update in a pursuit tests sight at
    // once.
    mVisibiltyTestTimer = kSightTestInterval;
    // A roadblock is manned with the siren going.
    mSirenState = IsDriver(DRIVER_ROADBLOCKCOP) ? SIREN_YELP : SIREN_OFF;
    mSirenInit = false;
    mOldTarget = nullptr;
    mTimerBeforeReturningToOldTarget = 0.0f;
}

bool AIVehiclePursuit::IsHelicopter() const
{
    const IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr && vehicle->GetVehicleClass() == VehicleClass::CHOPPER;
}

void AIVehiclePursuit::SetLightBar(bool on)
{
    IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return;
    if (on)
        vehicle->GlareOn(kLightBar);
    else
        vehicle->GlareOff(kLightBar);
}

void AIVehiclePursuit::StartPatrol()
{
    mInPursuit = false;
    mTarget->Clear();
    SetGoal(UCrc32("AIGoalPatrol"));
    mNavInfluence.Clear();
}

void AIVehiclePursuit::StartRoadBlock()
{
    // Counts as a pursuit although the target is cleared, so PursuitRequest() stays false while
    // the car mans the block.
    mInPursuit = true;
    mTarget->Clear();
    SetGoal(UCrc32(IsHelicopter() ? "AIGoalHeliRoadBlock" : "AIGoalStaticRoadBlock"));
}

void AIVehiclePursuit::StartBothering1stRacer()
{
    mInPursuit = true;
    GRacerInfo* leader = GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerInfoAtRanking(1) : nullptr;
    // Without a leader (no race, or nobody ranked yet) there is nothing to aim at.
    ISimable* const first = leader != nullptr ? leader->GetSimable() : nullptr;
    if (first != nullptr) mTarget->Aquire(first);
    else mTarget->Clear();
    const UCrc32 goal("AIGoalBotherFirstRacer");
    SetGoal(goal);
    // The same goal is stored for the in-position case, so reaching position does not select a
    // different one.
    mInPositionGoal = goal;
    mNavInfluence.SetInfluence(kInfluenceLeft, kInfluenceRight, kInfluenceDistance, true);
    mSirenState = SIREN_YELP;
}

void AIVehiclePursuit::StartPursuit(AITarget* target, ISimable* simable, FormationType formation)
{
    // A given target wins over simable, which is looked at only when target is null. From the
    // target, its object is preferred to its fixed place, and a target with neither clears
    // mTarget.
    if (target == nullptr && simable != nullptr)
        mTarget->Aquire(simable);
    else if (target == nullptr)
        mTarget->Clear();
    else if (target->mTargetSimable != nullptr)
        mTarget->Aquire(target->mTargetSimable);
    else if (target->mValid)
        mTarget->Aquire(target->GetPosition(), target->GetDirection());
    else
        mTarget->Clear();
    // Looked up through mTarget, not the arguments, so it works whichever branch above filled it.
    // A target that is no racer, or a fixed place, leaves the lap unset.
    GRacerInfo* racer = GRaceStatus::Exists() && mTarget->mTargetSimable != nullptr
                            ? GRaceStatus::Get().GetRacerInfo(mTarget->mTargetSimable)
                            : nullptr;
    UpdateTargeting();
    mInPursuit = true;
    if (racer != nullptr) SetLapSpawned(racer->mLapsCompleted);
    // A helicopter leaves here, so the forced formation and the navigator's band are for ground
    // cars only.
    if (IsHelicopter()) {
        SetGoal(UCrc32("AIGoalHeliPursuit"));
        return;
    }
    AIPursuit* pursuit = GetPursuit();
    if (pursuit != nullptr && formation != FORMATION_INVALID) pursuit->SetForcedFormation(formation);
    // A bother pursuit keeps its cars on the first-racer goal, even when they join through this
    // general entry.
    const bool bother = pursuit != nullptr && pursuit->mIsBotherPursuit;
    SetGoal(UCrc32(bother ? "AIGoalBotherFirstRacer" : "AIGoalPursuit"));
    mNavInfluence.SetInfluence(kInfluenceLeft, kInfluenceRight, kInfluenceDistance, true);
}

// Leaves mTarget and the goal alone. While the target remains valid, PursuitRequest() therefore
// turns true again; StartPatrol is the call that drops the target.
void AIVehiclePursuit::EndPursuit()
{
    if (AIPursuit* pursuit = GetPursuit()) pursuit->mPursuitLocked = false;
    mInPursuit = false;
    SetLightBar(false);
    mNavInfluence.Clear();
    mSirenState = SIREN_OFF;
}

// Callers get null instead of an invalid target, so a null test is all they need.
AITarget* AIVehiclePursuit::GetPursuitTarget() { return mTarget->mValid ? mTarget : nullptr; }

bool AIVehiclePursuit::PursuitRequest() { return !mInPursuit && mTarget->mValid; }

bool AIVehiclePursuit::StartSupportGoal()
{
    // False means no support goal was set and the current goal is unchanged. Starting it does not
    // clear mSupportGoal, so a later call starts it again.
    if (mSupportGoal == UCrc32::kNull) return false;
    SetGoal(mSupportGoal);
    return true;
}

void AIVehiclePursuit::SetOldTarget(ISimable* target)
{
    mOldTarget = target;
    // Update counts this down while mOldTarget is set. It does not stop at zero, so expiry has to
    // be read as zero or less.
    mTimerBeforeReturningToOldTarget = kOldTargetTime;
}

void AIVehiclePursuit::Update(float dt)
{
    AIVehiclePid::Update(dt);
    UpdateSiren(dt);
    if (mOldTarget != nullptr) mTimerBeforeReturningToOldTarget -= dt;
    if (!mInPursuit || !mTarget->mValid) {
        // Outside a pursuit both timers are held at one interval. The next pursuit thus begins
        // with an immediate sight test, and its target counts as last seen one interval ago.
        mTimeSinceTargetSeen = kSightTestInterval;
        mVisibiltyTestTimer = kSightTestInterval;
        return;
    }
    if (mPrintCopAction) PrintCopAction();
    mTimeSinceTargetSeen += dt;
    mVisibiltyTestTimer += dt;
    if (mVisibiltyTestTimer >= kSightTestInterval) {
        // Subtracting keeps the overshoot, so the tests hold their average rate at uneven frame
        // times. After a frame longer than two intervals, the overdue tests follow one per update.
        mVisibiltyTestTimer -= kSightTestInterval;
        // Seen: the timer starts a test interval below zero, so that it
        // reads zero again by the next test.
        if (CanSeeTarget(mTarget)) mTimeSinceTargetSeen = -kSightTestInterval;
    }
}

void AIVehiclePursuit::UpdateSiren(float)
{
    AIPursuit* pursuit = GetPursuit();
    if (pursuit == nullptr) {
        SetLightBar(true);
        return;
    }
    const Attrib::Gen::pursuitlevels* level = pursuit->GetPursuitLevelAttrib();
    // Without a valid record the siren and light bar keep their last state. With one, the record
    // decides on every update and replaces a siren state set by the Start methods.
    if (level == nullptr || !level->IsValid()) return;
    // The record is data: a state outside the siren's range switches it off.
    const int state = level->SirenState();
    mSirenState = state >= SIREN_OFF && state <= SIREN_DIE ? static_cast<SirenState>(state) : SIREN_OFF;
    SetLightBar(level->LightsOn());
}
