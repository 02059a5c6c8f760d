// An AI goal: a fixed list of prioritised actions, of which one runs.
#pragma once

#include "ai/AIAction.h"
#include "core/com/UCOMFactory.h"
#include "core/hash/UCrc32.h"

class ISimable;

class AIGoal : public UCOM::Factory<ISimable*, AIGoal, UCrc32> {
public:
    explicit AIGoal(ISimable* owner) : mOwner(owner) {}
    virtual ~AIGoal() { ClearAllActions(); }
    AIGoal(const AIGoal&) = delete;
    AIGoal& operator=(const AIGoal&) = delete;

    virtual void ChooseAction(float dt);
    virtual void Update(float dt);
    virtual void OnBehaviorChange(const UCrc32& mechanic);
    virtual bool IsGoalAccomplished() { return false; }
    virtual void OnDebugDraw() {}
    virtual void FixedRoute(bool) {}

    // Makes the action registered under `name` and appends it; a name no
    // action factory knows is an assertion.
    AIAction* AddAction(const char* name);
    void ClearAllActions();

    AIAction* GetCurrentAction() const { return mCurrentAction; }
    // The running action's name key; 0 when none runs.
    UCrc32 GetActionName() const { return mCurrentAction != nullptr ? mCurrentAction->mActionNameCrc : UCrc32(); }
    int GetNumActions() const { return mNumActions; }
    AIAction* GetAction(int i) const { return i >= 0 && i < mNumActions ? mActions[i] : nullptr; }

    static constexpr int kMaxActions = 16;

protected:
    AIAction* mCurrentAction = nullptr;
    AIAction* mActions[kMaxActions] = {};
    int mNumActions = 0;
    ISimable* mOwner;
};
