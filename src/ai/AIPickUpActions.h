// The racer's part in the pick-up game: driving through a free pick-up lying
// ahead, and choosing, kind by kind, the moment to fire the one it carries.
#pragma once

#include "ai/AIAction.h"
#include "core/Debugable.h"

class GPickUp;
class GPickUpManager;
class GRacerInfo;
class IRigidBody;
class ISimable;
class ISuspension;
class ITransmission;

// The gameplay manager's pick-up list; null outside gameplay.
GPickUpManager* AIPickUpManager();
// Whether the pick-up is still one the manager keeps (a deleted one is not).
bool AIIsPickUpListed(const GPickUp* pickUp);

// How far ahead the AI's line is kept (m).
extern float fAILineLookAheadDistance;

// Steers for a free pick-up lying ahead, when the racer carries none.
class AIActionGatherPickUp : public AIAction, public Debugable {
public:
    explicit AIActionGatherPickUp(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float) override { bActionStarted = true; }
    void FinishAction(float dt) override;
    void Update(float dt) override;

    virtual void OnDebugDraw() {}
    virtual bool ShouldDoIt();

    GPickUp* GetPickUpTarget() const { return mPickUpTarget; }
    float GetDelayBeforeRetrying() const { return mDelayBeforeRetrying; }

    static constexpr float kMinDistance = 1.0f;     // nearer than this it is taken anyway (m)
    static constexpr float kMaxDistance = 50.0f;    // further than this it is not looked at (m)
    static constexpr float kAheadCos = 0.85f;       // within about 31.8 degrees of the heading
    static constexpr float kRetryDelay = 5.0f;      // after a lost roll (s)

protected:
    static bool SomethingInTheWay(const UMath::Vector3& from, const UMath::Vector3& to);
    // Whether the pick-up is worth driving for from where the car is now.
    bool IsReachable(const GPickUp& pickUp) const;

    IVehicleAI* mIVehicleAI = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    ITransmission* mITransmission = nullptr;
    ISuspension* mISuspension = nullptr;
    bool bActionStarted = false;
    GPickUp* mPickUpTarget = nullptr;
    float mDelayBeforeRetrying = 0.0f;
};

// Fires the carried pick-up when its kind's moment has come.
class AIActionUsePickUp : public AIAction, public Debugable {
public:
    explicit AIActionUsePickUp(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return bActionStarted && mPickUp == nullptr; }
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float) override { bActionStarted = true; }
    void FinishAction(float dt) override;
    void Update(float dt) override;

    virtual void OnDebugDraw() {}
    virtual bool ShouldDoIt(float dt);

    GPickUp* GetPickUp() const { return mPickUp; }
    float GetUseTimer() const { return mUseTimer; }

protected:
    // Whether the carried pick-up should be fired now, by its kind.
    bool WantsToUse(GPickUp& pickUp, float dt);
    // The use timer's count: true once it has run out (and then restarts).
    bool UseTimerRanOut(float dt);
    float Hitpoints() const;
    float Heat() const;

    ISimable* mISimable = nullptr;
    IVehicleAI* mIVehicleAI = nullptr;
    ISuspension* mISuspension = nullptr;
    GRacerInfo* mRacerInfo = nullptr;
    GPickUp* mPickUp = nullptr;
    bool bActionStarted = false;
    float mUseTimer = 0.0f;
};
