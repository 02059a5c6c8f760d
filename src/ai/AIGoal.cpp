// Goals: making their actions and choosing which one runs.
#include "ai/AIGoal.h"

#include "core/Korb.hpp"
#include "host/os/OSReport.h"

AIAction* AIGoal::AddAction(const char* name)
{
    AIActionParams params{mOwner};
    AIAction* action = AIAction::CreateInstance(UCrc32(name), &params);
    // Data and goals may name actions no factory knows yet: such an action is
    // reported and the goal goes on without it, as a car keeps its goal when
    // the goal it is given is unknown.
    if (action == nullptr) {
        OSReport("WARNING: AI action %s is unknown; the goal goes without it\n", name);
        return nullptr;
    }
    bAssertMsg(mNumActions < kMaxActions, "a goal holds at most %d actions", kMaxActions);
    if (mNumActions >= kMaxActions) {
        delete action;
        return nullptr;
    }
    action->mActionNameString = name;
    action->mActionNameCrc = UCrc32(name);
    mActions[mNumActions++] = action;
    return action;
}

void AIGoal::ClearAllActions()
{
    for (int i = 0; i < mNumActions; ++i) {
        delete mActions[i];
        mActions[i] = nullptr;
    }
    mNumActions = 0;
    mCurrentAction = nullptr;
}

void AIGoal::ChooseAction(float dt)
{
    AIAction* current = mCurrentAction;
    bool finished = false;
    float best = 0.0f;
    if (current != nullptr) {
        finished = current->IsFinished();
        best = current->mScore;
    }
    // While the running action is unfinished only an equal or higher
    // priority may replace it; once it is finished the first attemptable
    // action is taken whatever its priority and the walk carries on from
    // there, so later equal or higher priorities still win.
    AIAction* chosen = nullptr;
    for (int i = 0; i < mNumActions; ++i) {
        AIAction* a = mActions[i];
        if (a == current && !finished) continue;
        if (!finished && a->mScore < best) continue;
        if (!a->CanBeAttempted(dt)) continue;
        if (finished || a->mScore >= best) {
            chosen = a;
            best = a->mScore;
            finished = false;
        }
    }
    if (chosen == nullptr) return;
    if (current != nullptr) current->FinishAction(dt);
    mCurrentAction = chosen;
    chosen->BeginAction(dt);
}

void AIGoal::Update(float dt)
{
    ChooseAction(dt);
    if (mCurrentAction != nullptr) mCurrentAction->Update(dt);
}

void AIGoal::OnBehaviorChange(const UCrc32& mechanic)
{
    for (int i = 0; i < mNumActions; ++i) mActions[i]->OnBehaviorChange(mechanic);
}
