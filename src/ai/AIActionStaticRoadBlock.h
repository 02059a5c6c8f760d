// A roadblock cop stands braked where it was put.
#pragma once

#include "ai/AIAction.h"

// Declares an action that never reports itself finished and does nothing on begin or finish, so
// its whole effect is the set of controls that Update writes while it runs.
class IInput;

class AIActionStaticRoadBlock : public AIAction {
public:
    explicit AIActionStaticRoadBlock(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return false; }
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float) override {}
    void FinishAction(float) override {}
    void Update(float dt) override;
    void OnDebugDraw() {}

private:
    IInput* mIInput = nullptr;
};
