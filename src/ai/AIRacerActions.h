// The racer's short moments beside the racing line: tucking in behind a car
// to draft it, the power-slide through a power-slide zone, the warm-up on the
// start line, and the chase of the leader that no goal uses.
#pragma once

#include "ai/AIAction.h"
#include "attrib/gen/AttribGen.h"
#include "core/Debugable.h"
#include "gameplay/GCurveTagManager.h"

class AITarget;
class GPickUp;
class IEngine;
class IInput;
class IPerpetrator;
class IPursuitAI;
class IRigidBody;
class ISuspension;

// Half the opening of the cone ahead in which a car may be drafted (degrees).
extern float Tweak_AIDraft_Targetting_Angle;

// Drafts the closest car ahead while the bottle is low, then fires the NOS
// the draft filled once the draft ends.
class AIActionDraft : public AIAction {
public:
    explicit AIActionDraft(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return !ShouldDoIt(0.0f); }
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float) override { mTargetVehicle = nullptr; }
    void Update(float dt) override;

    // Runs on every attempt and finish check, so its timers advance there.
    virtual bool ShouldDoIt(float dt);
    virtual AITarget* GetTarget();

    IVehicle* GetTargetVehicle() const { return mTargetVehicle; }
    float GetDelay() const { return mDelay; }
    float GetSkillCheckDelay() const { return mSkillCheckDelay; }

    // Whether the world blocks the line between two places, both raised 3 m.
    static bool SomethingInTheWay(const UMath::Vector3& from, const UMath::Vector3& to);

protected:
    IVehicleAI* mIVehicleAI = nullptr;
    IVehicle* mTargetVehicle = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    float mDelay = 0.0f;
    float mSkillCheckDelay = 0.0f;
    bool mWasDrafting = false;
    // The "default" draft tuning: NOS threshold, least target speed (mph),
    // follow distance, skill-check delay cap, retry delay.
    Attrib::Gen::aidraft mTuning;
};

// Starts an AI power-slide in a power-slide zone and spends the power-slide
// NOS in the boost zones on the way.
class AIActionPowerslide : public AIAction {
public:
    explicit AIActionPowerslide(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float) override { mNOSTriggerTimes = 0; }
    void Update(float dt) override;

    virtual bool ShouldDoIt();

    int GetNOSTriggerTimes() const { return mNOSTriggerTimes; }

protected:
    void UpdateNOS();
    void QueryInterfaces();

    IVehicleAI* mIVehicleAI = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    ISuspension* mISuspension = nullptr;
    IInput* mIInput = nullptr;
    IPerpetrator* mPerpetrator = nullptr;  // null for cars that cannot be pursued
    IEngine* mIEngine = nullptr;
    GCurveTagManager::GCurveTagInfoBoost boostCurveTagInfo;
    int mNOSTriggerTimes = 0;
};

// Holds the car on the start line while it stages, revving now and then, and
// fires NOS at the start when a human sits right behind.
class AIActionWarmUp : public AIAction, public Debugable {
public:
    explicit AIActionWarmUp(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float) override { return mIVehicleAI != nullptr && ShouldDoIt(); }
    bool IsFinished() override { return !ShouldDoIt(); }
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float) override { bActionStarted = true; }
    void FinishAction(float dt) override;
    void Update(float dt) override;

    virtual void OnDebugDraw() {}
    virtual bool ShouldDoIt();
    virtual AITarget* GetTarget();

    bool IsActionStarted() const { return bActionStarted; }

    // A human this close (squared metres, about 14.8 m) ...
    static constexpr float kHumanBehindDistSq = 218.7f;
    // ... and this close to straight behind (cosine, about 11.5 degrees) gets NOS fired at it.
    static constexpr float kHumanBehindCos = 0.98f;

protected:
    IVehicleAI* mIVehicleAI = nullptr;
    IInput* mIInput = nullptr;
    bool bActionStarted = false;
    GPickUp* mPickUpTarget = nullptr;
};

// Keeps up with the race leader; registered, never chosen: its attempt only
// retargets and sets the drive speed.
class AIActionTarget1stRacer : public AIAction {
public:
    explicit AIActionTarget1stRacer(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return false; }
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float) override {}
    void FinishAction(float) override {}
    void Update(float) override {}

protected:
    IPursuitAI* mPursuitAI = nullptr;
    IVehicleAI* mIVehicleAI = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    IVehicle* mIVehicle = nullptr;
    float mTargetSpeed = 0.0f;
};
