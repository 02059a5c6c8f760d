// The actions of cars a mission script drives: the water truck that stands
// until the script triggers it, then drives slowly to its target point and
// stays there.
#pragma once

#include "ai/AIAction.h"
#include "core/Debugable.h"
#include "events/Dudaza.h"

class ISuspension;
struct MNotifyTriggerScriptedCar;

class AIActionScriptedWaterTruck : public AIAction, public Debugable {
public:
    explicit AIActionScriptedWaterTruck(AIActionParams* params);
    ~AIActionScriptedWaterTruck() override;
    static AIAction* Construct(AIActionParams* params);

    // Any priority from 0 up replaces the idle action once the drive may start.
    static constexpr float kPriority = 0.5f;
    static constexpr float kDriveSpeed = 5.0f;    // m/s
    static constexpr float kArrivedDistance = 2.0f;  // m

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float dt) override;
    void Update(float dt) override;

    virtual void OnDebugDraw() {}
    virtual bool ShouldDoIt() { return !bCompleted && !bActionStarted && bHasTriggered; }

    ISuspension* mISuspension = nullptr;
    bool bActionStarted = false;
    bool bCompleted = false;
    // Set by the trigger message, which reaches the action through a const handler.
    mutable bool bHasTriggered = false;
    float mDesiredSpeed = 0.0f;
    Dudaza::HHANDLER mScriptedCarTriggerHandler = nullptr;

protected:
    void OnScriptedCarTrigger(const MNotifyTriggerScriptedCar& message) const;
};
