// A racer overtaken by someone who is not an AI racer swerves into the
// overtaker's way now and then, for as long as its skill allows.
#pragma once

#include "ai/AIActionRace.h"
#include "ai/AIBlockActions.h"

class AIActionBlockOvertake : public AIActionRace {
public:
    explicit AIActionBlockOvertake(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void BeginAction(float dt) override { BlockFront.BeginAction(dt); }
    void FinishAction(float dt) override;
    void Update(float dt) override;

    const AIActionBlockFront& GetBlockFront() const { return BlockFront; }
    float GetTimeWeHaveBeenBlocking() const { return mTimeWeHaveBeenBlocking; }
    float GetTimeUntilNextBlock() const { return mTimeUntilNextBlock; }

protected:
    float Skill(AISkill skill) const;

    float mTimeWeHaveBeenBlocking = 0.0f;
    float mTimeUntilNextBlock = 0.0f;
    AIActionBlockFront BlockFront;
};
