// Drafting: tuck in behind the closest car ahead while the bottle is low, and
// fire the NOS the draft filled once the draft is over.
#include <algorithm>

#include "ai/AIRacerActions.h"
#include "attrib/AttribHash.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GTargetting.h"
#include "host/os/OSReport.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WCollisionMgr.h"

float Tweak_AIDraft_Targetting_Angle = 30.0f;

namespace {

constexpr float kMph = 0.44703f;       // metres per second in a mile per hour
constexpr float kRollWait = 1.0f;      // seconds between skill rolls, won or lost
constexpr float kSightLift = 3.0f;     // the line between the cars runs this high (m)

}  // namespace

AIActionDraft::AIActionDraft(AIActionParams* params)
    : AIAction(params, 0.5f), mTuning(Attrib::StringToKey("default"), 0)
{
    ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr) return;
    mIVehicleAI = UCOM::QueryInterface<IVehicleAI>(owner);
    mIRigidBody = UCOM::QueryInterface<IRigidBody>(owner);
}

AIAction* AIActionDraft::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionDraft", 0) AIActionDraft(params);
}

void AIActionDraft::OnBehaviorChange(const UCrc32& mechanic) { QueryBehavior(mechanic, &mIRigidBody); }

bool AIActionDraft::CanBeAttempted(float dt) { return mIVehicleAI != nullptr && ShouldDoIt(dt); }

AITarget* AIActionDraft::GetTarget() { return mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr; }

bool AIActionDraft::SomethingInTheWay(const UMath::Vector3& from, const UMath::Vector3& to)
{
    const UMath::Vector4 line[2] = {{from.x, from.y + kSightLift, from.z, 1.0f},
                                    {to.x, to.y + kSightLift, to.z, 1.0f}};
    WCollisionMgr::WorldCollisionInfo hit;
    return WCollisionMgr(0, 3).CheckHitWorld(line, hit, 3);
}

bool AIActionDraft::ShouldDoIt(float dt)
{
    const float nosThreshold = mTuning.NOS_THRESHOLD();
    const float retryDelay = mTuning.RETRY_DELAY();
    if (mSkillCheckDelay > 0.0f) mSkillCheckDelay = std::clamp(mSkillCheckDelay - dt, 0.0f, mTuning.SKILL_CHECK_DELAY());

    IEngine* engine = mActionParams.mOwner != nullptr ? UCOM::QueryInterface<IEngine>(mActionParams.mOwner) : nullptr;
    if (engine == nullptr || mVehicle == nullptr || mIVehicleAI == nullptr) return false;

    // The draft is over and it filled the bottle: spend it.
    if (mWasDrafting && !engine->IsDrafting() && engine->GetNOSCapacity() >= nosThreshold) {
        mWasDrafting = false;
        mIVehicleAI->DoNOS(false);
        return false;
    }
    mWasDrafting = false;
    // Held at the retry delay while staging, so no draft starts right off the line.
    if (mVehicle->IsStaging() != 0) {
        mDelay = retryDelay;
        return false;
    }
    if (mDelay > 0.0f) {
        mDelay = std::clamp(mDelay - dt, 0.0f, retryDelay);
        return false;
    }
    if (!(engine->GetNOSCapacity() < nosThreshold) || !engine->IsDrafting()) return false;

    mWasDrafting = true;
    // A driver blinded by smoke picks no car to follow.
    const bool blinded = mVehicle->GetArcadeStatus().mSmokeVisionTimer > 0.0f;
    mTargetVehicle = blinded ? nullptr : GTargetting(mVehicle).GetClosestTarget(Tweak_AIDraft_Targetting_Angle, false);
    if (mTargetVehicle == nullptr) return false;
    if (SomethingInTheWay(mVehicle->GetPosition(), mTargetVehicle->GetPosition())) return false;
    if (mTargetVehicle->GetSpeedometer() < mTuning.MIN_TARGET_SPEED() * kMph) return false;
    if (mSkillCheckDelay != 0.0f) return true;
    if (bRandom(1.0f) >= mIVehicleAI->GetSkill(kAISkill_DraftSkill, false)) {
        mSkillCheckDelay = kRollWait;
        return true;
    }
    mDelay = kRollWait;
    return false;
}

void AIActionDraft::BeginAction(float)
{
    if (mTargetVehicle != nullptr && mIVehicleAI != nullptr) mIVehicleAI->SetDriveTarget(mTargetVehicle->GetPosition());
}

void AIActionDraft::Update(float)
{
    if (mTargetVehicle == nullptr || mIVehicleAI == nullptr) {
        OSReport("AIActionDraft: no car to draft\n");
        return;
    }
    mIVehicleAI->SetDriveTarget(mTargetVehicle->GetPosition());
    UpdateNavPos(70);
    mIVehicleAI->DoDriving(7);
}
