// A gameplay vault's block of runtime objects: every object of the current
// race that the vault holds, laid out kind after kind in the vault's storage
// with each kind's connection arrays after its objects; and the typed walk
// over the live objects of one kind.
#pragma once

#include "core/Korb.hpp"
#include "gameplay/GManager.h"
#include "gameplay/GRuntimeInstance.h"

class GVault;
class GActivity;
class GRaceParameters;

class GObjectBlock {
public:
    typedef GManagerBase::AttribKeyList AttribKeyList;

    // Template collection keys of the kinds ("activity", "messagehandler", ...).
    static const unsigned int sActivityKey;
    static const unsigned int sHandlerKey;
    static const unsigned int sStateKey;
    static const unsigned int sCharacterKey;
    static const unsigned int sMarkerKey;
    static const unsigned int sTriggerKey;
    static const unsigned int sTrafficMarkerKey;

    GObjectBlock(GVault* vault, unsigned char* buffer);
    ~GObjectBlock();
    GObjectBlock(const GObjectBlock&) = delete;
    GObjectBlock& operator=(const GObjectBlock&) = delete;

    // Creates the vault's objects of the current race, kind after kind, in
    // at most `size` bytes of storage (the block's own header included).
    void Initialize(unsigned int size);

    // Creates the objects of kind T at `buffer` in at most `room` bytes;
    // the section's size.
    template <typename T>
    unsigned int CreateObjects(GVault* vault, unsigned char* buffer, unsigned int room);
    template <typename T>
    void DeleteObjects();

    static void AddObjectInstance(AttribKeyList* list, unsigned int& connections, unsigned int& count,
                                  unsigned long key);
    // Connection entries the instance of that gameplay collection may need:
    // one per child and one per element of its collection-key attributes,
    // its own and its ancestors'.
    static unsigned int CalcNumConnections(unsigned long collectionKey);
    // Whether the candidate is no template and the template is among its ancestors.
    static bool CollectionIsInstanceOfTemplate(const Attrib::Gen::gameplay& candidate,
                                               const Attrib::Gen::gameplay& templ);
    // The object bytes the storage estimate reserves for one instance of a
    // kind (never less than the kind's stride); 0 for a bad kind.
    static unsigned int GetPaddedSize(int kind);
    // The race whose objects are made now: the start-up switch's race, else
    // the event the front end selected; null when there is none.
    static GRaceParameters* GetCurrentRace();

    unsigned int GetObjectCount(GameplayObjType kind) const { return mObjectCount[kind]; }
    unsigned int GetObjectSize(GameplayObjType kind) const { return mObjectSize[kind]; }
    GRuntimeInstance* GetObjectList(GameplayObjType kind) const { return mObjectList[kind]; }
    unsigned char* GetObjectBuffer() const { return mObjectBuffer; }

    GVault* mVault;
    unsigned char* mObjectBuffer;
    unsigned int mObjectCount[kGameplayObjType_Count];
    unsigned int mObjectSize[kGameplayObjType_Count];
    GRuntimeInstance* mObjectList[kGameplayObjType_Count];
};

// A kind's stride in a block: its object size rounded up to 16.
template <typename T>
constexpr unsigned int GetPaddedObjectSize()
{
    return (static_cast<unsigned int>(sizeof(T)) + 15u) & ~15u;
}

// Appends the keys of the vault's objects of kind T in the current race to
// the list (when given), adds to the count and the connection total (each
// when given); the bytes the kind's section needs.
template <typename T>
unsigned int FindInstancesForThisRace(GVault* vault, GObjectBlock::AttribKeyList* list, unsigned int* count,
                                      unsigned int* connections, GActivity* raceActivity);

// Walks the ring of kind T from its head, over the objects whose flags share
// a bit with the mask.
template <typename T>
class GObjectIterator {
public:
    explicit GObjectIterator(unsigned int mask)
        : mInstance(GRuntimeInstance::sRingListHead[T::kType]), mFlagMask(mask)
    {
        if (mInstance != nullptr && (mInstance->mFlags & mFlagMask) == 0) Advance();
    }
    bool IsValid() const { return mInstance != nullptr; }
    T* GetInstance() const { return static_cast<T*>(mInstance); }
    void Advance()
    {
        bAssertMsg(mInstance != nullptr, "Attempt to advance an invalid GObjectIterator");
        GRuntimeInstance* head = GRuntimeInstance::sRingListHead[T::kType];
        while (mInstance != nullptr) {
            mInstance = mInstance->mNext;
            if (mInstance == head) mInstance = nullptr;
            if (mInstance == nullptr || (mInstance->mFlags & mFlagMask) != 0) return;
        }
    }

    GRuntimeInstance* mInstance;
    unsigned int mFlagMask;
};
