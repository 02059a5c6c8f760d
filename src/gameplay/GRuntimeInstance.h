// Gameplay runtime objects: instances of gameplay collections (markers,
// triggers, activities, characters), found by key.
// Interim: the types and the operations the kernel, events and script
// messages call; an instance made with a collection key is found by that key
// (GManagerBase::FindInstance) until it is destroyed.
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
    kGameplayObjType_TrafficMarker = 5,
};

class GRuntimeInstance {
public:
    // A key of 0 makes an instance nobody finds by key.
    explicit GRuntimeInstance(unsigned long key = 0);
    virtual ~GRuntimeInstance();
    GRuntimeInstance(const GRuntimeInstance&) = delete;
    GRuntimeInstance& operator=(const GRuntimeInstance&) = delete;

    unsigned long GetCollectionKey() const { return mCollectionKey; }
    // The live instance made with `key`, or null.
    static GRuntimeInstance* FindByKey(unsigned long key);
    // Whether `address` is a live instance made with a key; the address is
    // compared, never read.
    static bool IsLiveKeyed(const void* address);

    virtual GameplayObjType GetType() const { return kGameplayObjType_Invalid; }
    // The keyed instances, newest first (walked by GObjectIterator).
    static GRuntimeInstance* FirstKeyed();
    GRuntimeInstance* NextKeyed() const { return mNextKeyed; }

    // Interim: set by the instance's owner until object blocks create them.
    unsigned short mFlags = 0;
    // The child object of type T with that key, or null.
    template <typename T>
    T* FindObject(unsigned long key)
    {
        (void)key;
        return nullptr;
    }

private:
    unsigned long mCollectionKey;
    GRuntimeInstance* mNextKeyed = nullptr;  // list of the keyed instances
};

class GMarker : public GRuntimeInstance {
public:
    using GRuntimeInstance::GRuntimeInstance;
    static constexpr GameplayObjType kType = kGameplayObjType_Marker;
    GameplayObjType GetType() const override { return kType; }
    UMath::Vector3 mPosition = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mDirection = {0.0f, 0.0f, 1.0f};
};

// Interim: a gameplay state is a runtime instance an activity enters; its
// own behaviour comes with the gameplay objects.
class GState : public GRuntimeInstance {
public:
    using GRuntimeInstance::GRuntimeInstance;
};

class GActivity : public GRuntimeInstance {
public:
    using GRuntimeInstance::GRuntimeInstance;
    static constexpr GameplayObjType kType = kGameplayObjType_Activity;
    GameplayObjType GetType() const override { return kType; }
    void EnterState(GState* state) { mState = state; }
    // Runs the current state's script handlers of a delivered message.
    // Interim: states have no script handlers yet, so nothing accepts it.
    virtual void HandleMessage(LuaMessageDeliveryInfo* info) { (void)info; }
    GState* mState = nullptr;
};

class GTrigger : public GRuntimeInstance {
public:
    using GRuntimeInstance::GRuntimeInstance;
    static constexpr GameplayObjType kType = kGameplayObjType_Trigger;
    GameplayObjType GetType() const override { return kType; }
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
    using GRuntimeInstance::GRuntimeInstance;
    static constexpr GameplayObjType kType = kGameplayObjType_Character;
    GameplayObjType GetType() const override { return kType; }
};

// Tells the in-game billboards which zone the game is in ("FE" for the front end).
// Interim: the zone is remembered only.
void BillboardZoneChange(const char* zone);
const char* BillboardLastZone();
