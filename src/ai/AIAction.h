// An action of an AI goal: one way of driving (the racing line, a ram, a
// draft ...) made by name, with a fixed priority; the goal chooses which of
// its actions runs.
#pragma once

#include "core/com/UCOMFactory.h"
#include "core/hash/UCrc32.h"
#include "physics/BehaviorMechanics.h"
#include "sim/SimObject.h"
#include "sim/interfaces/IVehicleAI.h"

class ISimable;
class IVehicle;

struct AIActionParams {
    ISimable* mOwner;
};

class AIAction : public Sim::Object, public UCOM::Factory<AIActionParams*, AIAction, UCrc32> {
public:
    AIAction(AIActionParams* params, float score);
    ~AIAction() override {}

    virtual bool CanBeAttempted(float dt) = 0;
    virtual bool IsFinished() = 0;
    virtual void OnBehaviorChange(const UCrc32& mechanic) = 0;
    virtual void BeginAction(float dt) = 0;
    virtual void FinishAction(float dt) = 0;
    virtual void Update(float dt) = 0;
    virtual void FixedRoute(bool) {}
    virtual bool ShouldRestartWhenFinished() { return false; }
    // Keeps the AI's drive-to navigator 70 m of road ahead of the car.
    virtual void UpdateNavPos(int);

    // The owner's interface T when `mechanic` is the one that serves it;
    // false, leaving out alone, for other mechanics.
    template <typename T>
    bool QueryBehavior(const UCrc32& mechanic, T** out) const
    {
        if (mechanic.GetValue() != BehaviorMechanicOf<T>::Get()) return false;
        *out = mAI != nullptr ? UCOM::QueryInterface<T>(mAI) : nullptr;
        return *out != nullptr;
    }

    float GetScore() const { return mScore; }
    const char* GetName() const { return mActionNameString; }
    const UCrc32& GetNameCrc() const { return mActionNameCrc; }

    AIActionParams mActionParams;
    const char* mActionNameString = nullptr;
    UCrc32 mActionNameCrc;
    IVehicle* mVehicle = nullptr;
    IVehicleAI* mAI = nullptr;
    float mScore;
};

// The speed cap of an action, eased down towards a lower target.
struct performance_limiter {
    void init(float v) { speed_limit = v; }
    void update(float target, float top, float accel, float dt);
    float speed_limit = 0.0f;
};
