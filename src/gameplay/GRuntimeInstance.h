// Gameplay runtime instances: one object for each gameplay collection that is
// a runtime object (activities, their states and handlers, characters,
// markers, triggers, traffic markers). Each is bound to its own collection,
// kept on a ring list of its kind, registered by collection key with the
// gameplay manager, and holds a sorted table of the instances its
// attributes name.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/umath/UMathTypes.h"

class ISimable;
class LuaMessageDeliveryInfo;

enum GameplayObjType {
    kGameplayObjType_Invalid = -1,
    kGameplayObjType_Activity = 0,
    kGameplayObjType_Handler = 1,
    kGameplayObjType_State = 2,
    kGameplayObjType_Character = 3,
    kGameplayObjType_Marker = 4,
    kGameplayObjType_Trigger = 5,
    kGameplayObjType_TrafficMarker = 6,
    kGameplayObjType_Count = 7,
};

class GRuntimeInstance;

// One connection: (attribute key reduced to 24 bits) << 8 | element index.
struct ConnectedInstance {
    unsigned int mIndexedKey;
    GRuntimeInstance* mInstance;
};
static_assert(sizeof(ConnectedInstance) == 8);

class GRuntimeInstance : public Attrib::Gen::gameplay {
public:
    enum : unsigned short {
        kFlag_Registered = 0x0001,
        kFlag_ConnectionsLocked = 0x0002,
        kFlag_ConnectionBufferOwned = 0x0004,
        kFlag_TriggerOccupied = 0x0008,
        kFlag_TriggerOnGround = 0x0010,
        kFlag_TriggerSpeedTrap = 0x0100,
        kFlag_TriggerEngage = 0x0200,
        kFlag_TriggerFinishLine = 0x0400,
        kFlag_TriggerTimeBonus = 0x0800,
    };

    GRuntimeInstance(const unsigned int& collectionKey, GameplayObjType kind);
    virtual ~GRuntimeInstance();
    GRuntimeInstance(const GRuntimeInstance&) = delete;
    GRuntimeInstance& operator=(const GRuntimeInstance&) = delete;

    virtual GameplayObjType GetType() const = 0;

    // The key of the collection this instance was made for (also when that
    // collection is not loaded).
    unsigned int GetCollectionKey() const { return mCollectionKey; }

    void AddToTypeList(GameplayObjType kind);
    void RemoveFromTypeList();
    // The first instance of kind T with that collection key, or null.
    template <typename T>
    static T* FindObject(unsigned int collectionKey)
    {
        GRuntimeInstance* head = sRingListHead[T::kType];
        if (head == nullptr) return nullptr;
        GRuntimeInstance* i = head;
        do {
            if (i->mCollectionKey == collectionKey) return static_cast<T*>(i);
            i = i->mNext;
        } while (i != head);
        return nullptr;
    }
    // Whether `address` is a live instance; the address is compared, never read.
    static bool IsLiveInstance(const void* address);

    // ---- connections ----
    void SetConnectionBuffer(ConnectedInstance* buffer, unsigned int capacity);
    void AllocateConnectionBuffer(unsigned int count);
    void ConnectToInstance(const unsigned int& attributeKey, int index, GRuntimeInstance* target);
    void LockConnections();
    void ResetConnections();
    void DisconnectInstances();
    GRuntimeInstance* GetConnectedInstance(const unsigned int& attributeKey, int index) const;
    GRuntimeInstance* GetConnectionAt(unsigned int index) const;
    unsigned int GetNumConnected() const { return mNumConnected; }
    unsigned int MakePackedKey(unsigned int key, int index) const;

    // Whether templateKey is the collection's parent or a further ancestor.
    bool IsDerivedFromTemplate(unsigned int templateKey) const;
    // A marker's or trigger's place; false (output unchanged) for other kinds.
    bool GetPosition(UMath::Vector3& position) const;
    bool GetDirection(UMath::Vector3& direction) const;

    static GRuntimeInstance* sRingListHead[kGameplayObjType_Count];

    unsigned short mFlags;
    unsigned short mNumConnected;
    ConnectedInstance* mConnected;
    GRuntimeInstance* mPrev;
    GRuntimeInstance* mNext;

private:
    unsigned int mCollectionKey;
};

#include "gameplay/GMarker.h"
#include "gameplay/GTrigger.h"
#include "gameplay/GActivity.h"
#include "gameplay/GCharacter.h"
