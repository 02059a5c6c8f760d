// Gameplay runtime objects: instances of gameplay collections (markers,
// triggers, activities, characters), found by key.
// Interim: the types and the operations the kernel and events call; the
// gameplay manager holds no instances yet.
#pragma once

#include "core/umath/UMathTypes.h"

class ISimable;
class LuaMessageDeliveryInfo;

enum GameplayObjType {
    kGameplayObjType_Invalid = 0,
    kGameplayObjType_Marker = 1,
    kGameplayObjType_Trigger = 2,
    kGameplayObjType_Activity = 3,
    kGameplayObjType_Character = 4,
};

class GRuntimeInstance {
public:
    virtual ~GRuntimeInstance() {}
    virtual GameplayObjType GetType() const { return kGameplayObjType_Invalid; }
    // The child object of type T with that key, or null.
    template <typename T>
    T* FindObject(unsigned long key)
    {
        (void)key;
        return nullptr;
    }
};

class GMarker : public GRuntimeInstance {
public:
    GameplayObjType GetType() const override { return kGameplayObjType_Marker; }
    UMath::Vector3 mPosition = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mDirection = {0.0f, 0.0f, 1.0f};
};

// Interim: a gameplay state is a runtime instance an activity enters; its
// own behaviour comes with the gameplay objects.
class GState : public GRuntimeInstance {};

class GActivity : public GRuntimeInstance {
public:
    GameplayObjType GetType() const override { return kGameplayObjType_Activity; }
    void EnterState(GState* state) { mState = state; }
    // Runs the current state's script handlers of a delivered message.
    // Interim: states have no script handlers yet, so nothing accepts it.
    virtual void HandleMessage(LuaMessageDeliveryInfo* info) { (void)info; }
    GState* mState = nullptr;
};

class GTrigger : public GRuntimeInstance {
public:
    GameplayObjType GetType() const override { return kGameplayObjType_Trigger; }
    // A simable touched the trigger with the given stimulus.
    void NotifySimableTrigger(ISimable* simable, int stimulus)
    {
        mLastSimable = simable;
        mLastStimulus = stimulus;
    }
    ISimable* mLastSimable = nullptr;
    int mLastStimulus = 0;
};

class GCharacter : public GRuntimeInstance {
public:
    GameplayObjType GetType() const override { return kGameplayObjType_Character; }
};

// Switches the gameplay zone (interim: remembered only).
void MassiveDoZoneChange(const char* zone);
