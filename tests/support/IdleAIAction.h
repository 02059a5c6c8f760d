// Test helper: an AI action that never asks for anything, for goals made in
// tests and for calling the action base's own steps.
#pragma once

#include "ai/AIAction.h"

class IdleAIAction : public AIAction {
public:
    using AIAction::AIAction;
    bool CanBeAttempted(float) override { return false; }
    bool IsFinished() override { return false; }
    void OnBehaviorChange(const UCrc32&) override {}
    void BeginAction(float) override {}
    void FinishAction(float) override {}
    void Update(float) override {}
    static AIAction* Construct(AIActionParams* p) { return new IdleAIAction(p, 0.0f); }
};
