// The attribute table: insertion with probe bounds, growth, lookup bounded
// by the home slot's search length, and removal that back-fills holes.
#include "attrib/HashMap.h"

#include "attrib/AttribAlloc.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/HashProbe.h"

#include <new>

namespace Attrib {

namespace {

// Longest probe distance Add accepts before it grows the table: 16 is kept, 17 triggers a rebuild.
constexpr unsigned int kProbeBound = 16;
const char kTableTag[] = "Attrib::HashMapTable";

unsigned int Rotl(unsigned int key, unsigned int shift)
{
    shift &= 31;
    // A zero shift is split off because key >> 32 is undefined for a 32-bit value.
    return shift == 0 ? key : (key << shift) | (key >> (32 - shift));
}

}  // namespace

Node::Node(unsigned int key, unsigned int typeKey, void* data, bool makeRelative, unsigned int flags,
           const void* base)
    : mMax(0)
{
    Set(key, typeKey, data, makeRelative, flags, base);
}

// mMax is left alone because it belongs to the slot as a home position, not to the entry stored
// there; resetting it would hide entries that probed onward from this slot.
void Node::Set(unsigned int key, unsigned int typeKey, void* data, bool makeRelative, unsigned int flags,
               const void* base)
{
    mKey = key;
    mPtr = data;
    mTypeIndex = static_cast<u16>(TypeIndexOf(typeKey));
    mFlags = static_cast<u8>(flags | kFlag_Valid);
    // Turns an address into an offset: data at base + 0x20 stores 0x20. Without makeRelative the
    // word is kept as given, so a layout or static node must then be passed its offset in data.
    if (makeRelative && (flags & (kFlag_Layout | kFlag_Static)) != 0)
        mOffset = static_cast<unsigned int>(static_cast<const char*>(data) - static_cast<const char*>(base));
}

void Node::Move(Node& source)
{
    mKey = source.mKey;
    mPtr = source.mPtr;
    mTypeIndex = source.mTypeIndex;
    mFlags = source.mFlags;
    source.Invalidate();
}

void Node::Invalidate()
{
    mKey = 0;
    mPtr = this;
    mFlags = 0;
}

void* Node::GetPointer(const void* layout, const Collection* owner) const
{
    // Tested first because a by-value word is the value itself and must not be read as an offset
    // or pointer.
    if (mFlags & kFlag_ByValue) return const_cast<unsigned int*>(&mValue);
    return GetArray(layout, owner);
}

Array* Node::GetArray(const void* layout, const Collection* owner) const
{
    if (mFlags & kFlag_Layout) return reinterpret_cast<Array*>(const_cast<char*>(static_cast<const char*>(layout)) + mOffset);
    if (mFlags & kFlag_Static) {
        char* data = static_cast<char*>(owner->mClass->StaticData());
        return reinterpret_cast<Array*>(data + mOffset);
    }
    return mArray;
}

HashMap::HashMap(unsigned int size, unsigned int keyShift, bool exact)
    : mTable(nullptr), mTableSize(0), mNumEntries(0), mRefCount(0), mWorstCollision(0),
      mKeyShift(static_cast<u8>(keyShift))
{
    // The growth formula gets size - 1 so that a fitting size is not enlarged: 8 gives 8, while 9
    // gives 12.
    if (size != 0)
        RebuildTable(exact ? size : static_cast<unsigned int>(NONDEBUG_USER_ATTRIB_GROWTABLE(static_cast<int>(size) - 1)));
}

HashMap::~HashMap()
{
    // Releases only the slot array; values the nodes own are not freed here.
    if (mTable != nullptr) Free(mTable, mTableSize * sizeof(Node), kTableTag);
}

// The modulo needs a nonzero mTableSize. Example: key 0x80000001 rotated by 4 is 0x18, or 24,
// which in 20 slots is home 4.
unsigned int HashMap::Home(unsigned int key) const { return Rotl(key, mKeyShift) % mTableSize; }

unsigned int HashMap::FindIndex(unsigned int key) const { return ProbeFindIndex(*this, key); }

Node* HashMap::Find(unsigned int key) const
{
    unsigned int i = FindIndex(key);
    // An empty slot reports key 0, so a search for key 0 can end on one; ValidIndex turns that
    // into nullptr.
    return ValidIndex(i) ? &mTable[i] : nullptr;
}

unsigned int HashMap::GetNextValidIndex(int i) const
{
    for (unsigned int n = static_cast<unsigned int>(i + 1); n < mTableSize; ++n)
        if (mTable[n].IsValid()) return n;
    return mTableSize;
}

unsigned int HashMap::PreFlightAdd(unsigned int key, unsigned int home, unsigned int& distance) const
{
    return ProbeFreeSlot(*this, key, home, distance);
}

void HashMap::PostFlightAdd(unsigned int home, unsigned int distance) { RecordProbe(*this, home, distance); }

bool HashMap::Add(unsigned int key, unsigned int typeKey, void* data, bool makeRelative, unsigned int flags,
                  bool noGrow, const void* base)
{
    // Growing a full table first guarantees a free slot, without which the probe for a new key
    // would never end. It also takes an empty table from 0 slots to 1, so Home can divide.
    if (mNumEntries == mTableSize) RebuildTable(static_cast<unsigned int>(NONDEBUG_USER_ATTRIB_GROWTABLE(mTableSize, 0)));
    unsigned int home = Home(key);
    unsigned int distance = 0;
    unsigned int target = PreFlightAdd(key, home, distance);
    // A duplicate key yields ~0u, and the existing entry stays unchanged.
    if (target >= mTableSize) return false;
    mTable[target].Set(key, typeKey, data, makeRelative, flags, base);
    PostFlightAdd(home, distance);
    // The entry is already stored, so the rebuild carries it along. noGrow suppresses only this
    // growth, not the one for a full table.
    if (mWorstCollision > kProbeBound && !noGrow)
        RebuildTable(static_cast<unsigned int>(NONDEBUG_USER_ATTRIB_GROWTABLE(mTableSize, 1)));
    return true;
}

void HashMap::Transfer(Node& node)
{
    unsigned int home = Home(node.mKey);
    unsigned int distance = 0;
    unsigned int target = PreFlightAdd(node.mKey, home, distance);
    mTable[target].Move(node);
    PostFlightAdd(home, distance);
}

// Homes depend on the table size, so entries are probed afresh rather than copied by position.
// Slots move, so Node pointers and addresses of by-value words taken earlier become invalid.
void HashMap::RebuildTable(unsigned int size)
{
    if (size == 0) return;
    Node* old = mTable;
    unsigned int oldSize = mTableSize;
    mTable = static_cast<Node*>(Alloc(size * sizeof(Node), kTableTag));
    for (unsigned int i = 0; i < size; ++i) new (&mTable[i]) Node();
    mTableSize = static_cast<u16>(size);
    // Both counters restart because Transfer counts each entry again through PostFlightAdd.
    mNumEntries = 0;
    mWorstCollision = 0;
    for (unsigned int i = 0; i < oldSize; ++i) {
        if (!old[i].IsValid()) continue;
        old[i].mMax = 0;
        Transfer(old[i]);
    }
    if (old != nullptr) Free(old, oldSize * sizeof(Node), kTableTag);
}

void* HashMap::Remove(Node* node, const void* layout, const Collection* owner, bool rehash)
{
    // The address must be taken before Invalidate, which clears the flags that select where the
    // value lives.
    void* value = node->GetPointer(layout, owner);
    unsigned int key = node->mKey;
    unsigned int hole = static_cast<unsigned int>(node - mTable);
    node->Invalidate();
    --mNumEntries;
    if (!rehash) {
        node->mMax = 0;
        return value;
    }
    // The first step starts at the removed key's home. Each move opens a new hole, which is then
    // both start and hole, until no search length reaches over it and ~0u ends the loop.
    unsigned int r = UpdateSearchLength(Home(key), hole);
    while (r < mTableSize) r = UpdateSearchLength(r, r);
    return value;
}

unsigned int HashMap::UpdateSearchLength(unsigned int start, unsigned int hole)
{
    return BackFillStep(*this, start, hole);
}

bool HashMap::Release()
{
    if (mRefCount > 1) {
        --mRefCount;
        return false;
    }
    // A count already at 0 stays there and returns false, so teardown is signalled once.
    bool wasOne = mRefCount == 1;
    mRefCount = 0;
    return wasOne;
}

unsigned int HashMap::CountSearchCacheLines(unsigned int key, unsigned int lineShift) const
{
    if (mNumEntries == 0 || key == 0) return 0;
    unsigned int i = Home(key);
    unsigned int n = mTable[i].mMax;
    unsigned int lines = 1;
    unsigned int line = reinterpret_cast<unsigned int>(&mTable[i]) >> lineShift;
    for (unsigned int k = 0; k < n; ++k) {
        if (mTable[i].GetKey() == key) break;
        i = (i + 1) % mTableSize;
        unsigned int next = reinterpret_cast<unsigned int>(&mTable[i]) >> lineShift;
        if (next != line) {
            ++lines;
            line = next;
        }
    }
    return lines;
}

}  // namespace Attrib
