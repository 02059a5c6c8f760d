// Gameplay runtime instances: ring lists by kind, registration with the
// manager, and the per-instance connection table.
#include "gameplay/GRuntimeInstance.h"

#include <algorithm>

#include "attrib/Collection.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GCollectionKey.h"
#include "gameplay/GManager.h"

// Keeps runtime instances findable by kind, by collection key and through the connections of other
// instances. Construction joins the ring of the kind and registers with the manager; destruction
// undoes both and drops the connection table. That table has a fixed order of use: supply a
// buffer, add connections, lock, then look up by key. Locking sorts the entries, which the binary
// search in GetConnectedInstance depends on.
GRuntimeInstance* GRuntimeInstance::sRingListHead[kGameplayObjType_Count] = {};

// The kind is passed in because GetType is pure virtual and cannot reach the derived class while
// this base is being constructed.
GRuntimeInstance::GRuntimeInstance(const unsigned int& collectionKey, GameplayObjType kind)
    : Attrib::Gen::gameplay(collectionKey, 0), mFlags(0), mNumConnected(0), mConnected(nullptr), mPrev(nullptr),
      mNext(nullptr), mCollectionKey(collectionKey)
{
    AddToTypeList(kind);
    GManagerBase::Get()->RegisterInstance(this);
    mFlags |= kFlag_Registered;
}

GRuntimeInstance::~GRuntimeInstance()
{
    GManagerBase::Get()->UnregisterInstance(this);
    DisconnectInstances();
    RemoveFromTypeList();
    mFlags &= static_cast<unsigned short>(~kFlag_Registered);
}

void GRuntimeInstance::AddToTypeList(GameplayObjType kind)
{
    bAssertMsg(kind >= 0 && kind < kGameplayObjType_Count, "Invalid gameplay object type");
    GRuntimeInstance*& head = sRingListHead[kind];
    if (head == nullptr) {
        head = this;
        mPrev = mNext = this;
        return;
    }
    // Just before the head: the tail of the ring.
    mNext = head;
    // With A and B on the ring, adding C gives C.mPrev = B, B.mNext = C and A.mPrev = C. The old
    // tail is reached through head->mPrev, so that link must be overwritten last.
    mPrev = head->mPrev;
    head->mPrev->mNext = this;
    head->mPrev = this;
}

void GRuntimeInstance::RemoveFromTypeList()
{
    // A null mNext means the instance is on no ring, so a repeated removal does nothing.
    if (mNext == nullptr) return;
    // The kind is not stored, so all heads are tried. A head that leaves passes its place to the
    // next instance, or to null if it was alone.
    for (GRuntimeInstance*& head : sRingListHead) {
        if (head != this) continue;
        head = mNext != this ? mNext : nullptr;
        break;
    }
    mPrev->mNext = mNext;
    mNext->mPrev = mPrev;
    mPrev = mNext = nullptr;
}

bool GRuntimeInstance::IsLiveInstance(const void* address)
{
    if (address == nullptr) return false;
    for (GRuntimeInstance* head : sRingListHead) {
        if (head == nullptr) continue;
        const GRuntimeInstance* i = head;
        do {
            // The addresses must be equal, so pass a pointer to the GRuntimeInstance part of an
            // object.
            if (i == address) return true;
            i = i->mNext;
        } while (i != head);
    }
    return false;
}

// ---- connections ----------------------------------------------------------------

void GRuntimeInstance::SetConnectionBuffer(ConnectedInstance* buffer, unsigned int capacity)
{
    (void)capacity;
    bAssertMsg(buffer != nullptr, "destBuffer != NULL");
    bAssertMsg(mConnected == nullptr, "this->mConnected == NULL");
    bAssertMsg(mNumConnected == 0, "this->mNumConnected == 0");
    bAssertMsg((mFlags & kFlag_ConnectionsLocked) == 0, "(this->mFlags & kFlag_ConnectionsLocked) == 0");
    // The owned flag stays clear: the buffer remains the caller's, and DisconnectInstances only
    // forgets it.
    mConnected = buffer;
}

void GRuntimeInstance::AllocateConnectionBuffer(unsigned int count)
{
    bAssertMsg(mConnected == nullptr, "this->mConnected == NULL");
    bAssertMsg(mNumConnected == 0, "this->mNumConnected == 0");
    bAssertMsg((mFlags & kFlag_ConnectionsLocked) == 0, "(this->mFlags & kFlag_ConnectionsLocked) == 0");
    // An instance connected to nothing (a race with no markers, say) needs no
    // list; the allocator refuses empty blocks.
    if (count == 0) return;
    // Raw bytes, 8 per entry, so 3 connections take 24. DisconnectInstances must therefore free
    // them as unsigned char.
    void* memory = operator new[](count * sizeof(ConnectedInstance), kMemCategory_Gameplay,
                                  "Gameplay instance connection list", 0);
    mConnected = static_cast<ConnectedInstance*>(memory);
    mFlags |= kFlag_ConnectionBufferOwned;
}

void GRuntimeInstance::ConnectToInstance(const unsigned int& attributeKey, int index, GRuntimeInstance* target)
{
    bAssertMsg((mFlags & kFlag_ConnectionsLocked) == 0, "(this->mFlags & kFlag_ConnectionsLocked) == 0");
    bAssertMsg(mConnected != nullptr, "this->mConnected != NULL");
    // The caller must have sized the buffer for all connections it adds, since only the number in
    // use is stored here.
    mConnected[mNumConnected].mIndexedKey = MakePackedKey(attributeKey, index);
    mConnected[mNumConnected].mInstance = target;
    ++mNumConnected;
}

void GRuntimeInstance::LockConnections()
{
    if (mConnected != nullptr)
        std::sort(mConnected, mConnected + mNumConnected, [](const ConnectedInstance& a, const ConnectedInstance& b) {
            return a.mIndexedKey < b.mIndexedKey;
        });
    // Set even without a table, because lookups assert this flag.
    mFlags |= kFlag_ConnectionsLocked;
}

void GRuntimeInstance::ResetConnections()
{
    bAssertMsg(mConnected != nullptr, "this->mConnected != NULL");
    // The buffer and its ownership are kept, so the table can be filled again without a new
    // allocation.
    mNumConnected = 0;
    mFlags &= static_cast<unsigned short>(~kFlag_ConnectionsLocked);
}

void GRuntimeInstance::DisconnectInstances()
{
    // Ownership must be tested before the flags are cleared below.
    if ((mFlags & kFlag_ConnectionBufferOwned) != 0) delete[] reinterpret_cast<unsigned char*>(mConnected);
    mConnected = nullptr;
    mNumConnected = 0;
    mFlags &= static_cast<unsigned short>(~(kFlag_ConnectionsLocked | kFlag_ConnectionBufferOwned));
}

// Binary search with both bounds inclusive. For a key in slot 3 of 5, middle is 2, low becomes 3,
// and the next middle is 3. An empty table starts with high at -1 and returns null. If keys
// repeat, whichever entry is hit first is returned.
GRuntimeInstance* GRuntimeInstance::GetConnectedInstance(const unsigned int& attributeKey, int index) const
{
    bAssertMsg((mFlags & kFlag_ConnectionsLocked) != 0, "this->mFlags & kFlag_ConnectionsLocked");
    const unsigned int packed = MakePackedKey(attributeKey, index);
    int low = 0;
    int high = static_cast<int>(mNumConnected) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const unsigned int key = mConnected[middle].mIndexedKey;
        if (key == packed) return mConnected[middle].mInstance;
        if (key < packed)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

// The index is a table position: the order of connecting before the lock, key order after it.
GRuntimeInstance* GRuntimeInstance::GetConnectionAt(unsigned int index) const
{
    bAssertMsg(index < mNumConnected, "index < this->mNumConnected");
    return mConnected[index].mInstance;
}

unsigned int GRuntimeInstance::MakePackedKey(unsigned int key, int index) const
{
    bAssertMsg(index >= 0 && index < 256, "Index too large, we only have room for 8 bits");
    // If the shift were 8, key 0x12345678 with index 3 would give 0x12345603. Keys that differ
    // only in the bits shifted out pack alike. The shift must stay the same between connecting and
    // looking up.
    return ((key >> GManagerBase::Get()->mAttributeKeyShiftTo24) << 8) | static_cast<unsigned int>(index);
}

// ---- template and place -----------------------------------------------------------

bool GRuntimeInstance::IsDerivedFromTemplate(unsigned int templateKey) const
{
    const Attrib::Collection* collection = GetConstCollection();
    if (collection == nullptr) return false;
    // The walk starts at the parent, so the collection's own key does not count.
    for (const Attrib::Collection* c = collection->GetParent(); c != nullptr; c = c->GetParent())
        if (c->GetKey() == templateKey) return true;
    return false;
}

namespace {
// A marker's or trigger's position or direction; false for other kinds.
bool Placement(const GRuntimeInstance& instance, bool direction, UMath::Vector3& out)
{
    // The casts below rely on GetType matching the object's real class.
    switch (instance.GetType()) {
    case kGameplayObjType_Marker: {
        const GMarker& marker = static_cast<const GMarker&>(instance);
        out = direction ? marker.mDirection : marker.mPosition;
        return true;
    }
    case kGameplayObjType_Trigger: {
        const GTrigger& trigger = static_cast<const GTrigger&>(instance);
        // The first three components are the centre; the fourth is left out.
        const UMath::Vector4& centre = trigger.mWorldTrigger.fPosRadius;
        out = direction ? trigger.mDirection : UMath::Vector3{centre.x, centre.y, centre.z};
        return true;
    }
    default:
        return false;
    }
}
}  // namespace

bool GRuntimeInstance::GetPosition(UMath::Vector3& position) const { return Placement(*this, false, position); }

bool GRuntimeInstance::GetDirection(UMath::Vector3& direction) const { return Placement(*this, true, direction); }

// ---- collection keys ----------------------------------------------------------------

GCollectionKey::GCollectionKey(const GRuntimeInstance* instance)
    : mCollectionKey(instance != nullptr ? instance->GetCollectionKey() : 0u)
{
}

// Only the key is held, so each call asks the manager again, and the key may outlive the instance
// it came from.
GRuntimeInstance* GCollectionKey::GetInstance() const { return GManagerBase::Get()->FindInstance(mCollectionKey); }
