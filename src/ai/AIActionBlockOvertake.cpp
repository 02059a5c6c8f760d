// The overtake block: the racing line as usual, but aimed just ahead of the
// overtaker while the block lasts.
#include "ai/AIActionBlockOvertake.h"

#include "core/memory/MemoryOperators.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WRoadNav.h"

namespace {

// Keeps racing while it borrows the front block for choosing a target and an aim point.
// CanBeAttempted lets a block start only after the interval has run out, IsFinished limits its
// length, and FinishAction sets the next interval; skills supply these times. BlockFront's own
// Update is not run, so its fade and slowing play no part.
constexpr float kPriority = 0.7f;
// A skilled blocker takes the overtaker from further off its line.
constexpr float kLimitingAngle = 0.9f;
constexpr float kLimitingAnglePerSkill = 0.3f;

}  // namespace

AIActionBlockOvertake::AIActionBlockOvertake(AIActionParams* params)
    : AIActionRace(params, kPriority), BlockFront(params, kPriority)
{
    // Skill 0 leaves the limit at 0.9, about 26 degrees off the overtaker's nose; skill 1 lowers
    // it to 0.6, about 53 degrees.
    BlockFront.SetLimitingAngle(kLimitingAngle - kLimitingAnglePerSkill * Skill(kAISkill_OvertakeBlockSkill));
}

AIAction* AIActionBlockOvertake::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionBlockOvertake", 0) AIActionBlockOvertake(params);
}

float AIActionBlockOvertake::Skill(AISkill skill) const { return mAI != nullptr ? mAI->GetSkill(skill, false) : 0.0f; }

bool AIActionBlockOvertake::CanBeAttempted(float dt)
{
    // A car without an AI also reads as skill 0 and so does not block.
    if (Skill(kAISkill_OvertakeBlockSkill) == 0.0f) return false;
    mTimeUntilNextBlock -= dt;
    if (mTimeUntilNextBlock > 0.0f) return false;
    if (!BlockFront.CanBeAttempted(dt)) return false;
    // AI racers are never blocked.
    const IVehicle* target = BlockFront.GetTargetVehicle();
    return target != nullptr && target->GetDriverClass() != DRIVER_RACER;
}

bool AIActionBlockOvertake::IsFinished()
{
    if (mTimeWeHaveBeenBlocking > Skill(kAISkill_OvertakeBlockDuration)) return true;
    return BlockFront.IsFinished();
}

void AIActionBlockOvertake::FinishAction(float dt)
{
    mTimeWeHaveBeenBlocking = 0.0f;
    mTimeUntilNextBlock = Skill(kAISkill_OvertakeBlockIntervals);
    BlockFront.FinishAction(dt);
}

void AIActionBlockOvertake::Update(float dt)
{
    AIActionRace::Update(dt);
    if (mAI == nullptr) return;
    if (BlockFront.GetTargetVehicle() != nullptr) {
        mTimeWeHaveBeenBlocking += dt;
        // Set after the racing update so that this aim is the one in place for DoDriving. The
        // factor 1 keeps the full starting gap as the lead.
        mAI->SetDriveTarget(BlockFront.CalculateDriveTarget(1.0f));
    }
    if (WRoadNav* nav = mAI->GetDriveToNav()) nav->UpdateOccludedPosition(true, false, nullptr);
    mAI->DoDriving(7);
}
