// Key-to-object table (the database's classes, each class's collections):
// open addressing with home = key mod size and back-filling removal.
#pragma once

#include "attrib/AttribAlloc.h"
#include "attrib/HashMap.h"
#include "attrib/HashProbe.h"

#include <new>

namespace Attrib {

// Table policy: how a table that owns its objects destroys them on Clear.
template <typename T>
struct VecHashMapDeletePolicy {
    // The map itself never calls delete: Clear goes through Policy::Destroy, so a table whose
    // objects must be torn down another way supplies its own policy with this one function.
    static void Destroy(T* object) { delete object; }
};

template <typename KeyT, typename T, typename Policy, bool DeleteOnClear, unsigned int MaxSearch>
class VecHashMap {
public:
    // A slot is empty when mPtr points at the slot itself, so the mark depends on the node's own
    // address. Zero-filled or byte-copied nodes would read as occupied; new slots must therefore
    // be constructed in place and entries moved with Move.
    struct Node {
        Node() : mKey(0), mPtr(reinterpret_cast<T*>(this)), mMax(0) {}
        bool IsValid() const { return mPtr != reinterpret_cast<const T*>(this); }
        KeyT GetKey() const { return IsValid() ? mKey : 0; }
        // mMax stays as it is, because it belongs to the slot's place in the table and not to the
        // entry that leaves.
        void Invalidate()
        {
            mKey = 0;
            mPtr = reinterpret_cast<T*>(this);
        }
        // The source must be an occupied slot other than this one. An empty source would hand over
        // its own address, which here reads as a stored object, and moving a node onto itself
        // would erase it.
        void Move(Node& source)
        {
            mKey = source.mKey;
            mPtr = source.mPtr;
            source.Invalidate();
        }
        KeyT mKey;
        T* mPtr;
        unsigned int mMax;
    };
    static_assert(sizeof(Node) == 12);

    explicit VecHashMap(unsigned int size = 0)
        : mTable(nullptr), mTableSize(0), mNumEntries(0), mFixedAlloc(0), mWorstCollision(0)
    {
        if (size != 0) RebuildTable(size);
    }
    ~VecHashMap()
    {
        if (mTable != nullptr && mFixedAlloc == 0) FreeTable(mTable, mTableSize);
    }
    VecHashMap(const VecHashMap&) = delete;
    VecHashMap& operator=(const VecHashMap&) = delete;

    // Key 23 in a table of 10 slots has home 3. The table must have slots, as a size of 0 would
    // divide by zero.
    unsigned int Home(KeyT key) const { return static_cast<unsigned int>(key) % mTableSize; }

    unsigned int FindIndex(KeyT key) const { return ProbeFindIndex(*this, key); }
    T* Find(KeyT key) const
    {
        unsigned int i = FindIndex(key);
        return ValidIndex(i) ? mTable[i].mPtr : nullptr;
    }
    bool ValidIndex(unsigned int i) const { return i < mTableSize && mTable[i].IsValid(); }
    // Pass -1 to begin, then the last index returned to go on. The result equals mTableSize when
    // no occupied slot is left.
    unsigned int GetNextValidIndex(int i) const
    {
        if (mTable == nullptr) return mTableSize;
        for (unsigned int n = static_cast<unsigned int>(i + 1); n < mTableSize; ++n)
            if (mTable[n].IsValid()) return n;
        return mTableSize;
    }
    unsigned int Size() const { return mNumEntries; }

    // False means that nothing was stored. On success the table may have been rebuilt to bring the
    // probe distance back within MaxSearch, so slot indexes and Node pointers taken earlier no
    // longer hold.
    bool Add(KeyT key, T* object)
    {
        if (!InternalAdd(key, object)) return false;
        if (mWorstCollision > MaxSearch) RebuildTable(NONDEBUG_USER_ATTRIB_GROWTABLE(mTableSize, 1));
        return true;
    }
    bool InternalAdd(KeyT key, T* object)
    {
        // A table without slots also passes this test (0 == 0), so it grows before Home divides by
        // the size.
        if (mNumEntries == mTableSize) RebuildTable(NONDEBUG_USER_ATTRIB_GROWTABLE(mTableSize, 0));
        unsigned int home = Home(key);
        unsigned int distance = 0;
        unsigned int i = ProbeFreeSlot(*this, key, home, distance);
        if (i == ~0u) return false;
        mTable[i].mKey = key;
        mTable[i].mPtr = object;
        RecordProbe(*this, home, distance);
        return true;
    }

    // The object is handed back undestroyed, and the caller decides what becomes of it; null means
    // the key was not found.
    T* Remove(KeyT key)
    {
        unsigned int i = FindIndex(key);
        if (!ValidIndex(i)) return nullptr;
        T* object = mTable[i].mPtr;
        RemoveIndex(i);
        return object;
    }
    void RemoveIndex(unsigned int hole)
    {
        // Taken before Invalidate zeroes it, since the back-filling starts from the removed key's
        // home.
        KeyT key = mTable[hole].mKey;
        mTable[hole].Invalidate();
        --mNumEntries;
        unsigned int r = UpdateSearchLength(Home(key), hole);
        while (r < mTableSize) r = UpdateSearchLength(r, r);
    }

    // A size of 0 only releases an empty table that the map allocated itself. Any other n is a
    // starting point: with MaxSearch 4, a rebuild at 20 slots that leaves a worst collision of 6
    // is repeated at 21, 22 and so on until it is 4 or less.
    void RebuildTable(unsigned int n)
    {
        if (n == 0) {
            if (mFixedAlloc == 0 && mNumEntries == 0 && mTable != nullptr) {
                FreeTable(mTable, mTableSize);
                mTable = nullptr;
                mTableSize = 0;
                mWorstCollision = 0;
            }
            return;
        }
        do {
            Node* old = mTable;
            unsigned int oldSize = mTableSize;
            Rehash(AllocTable(n), n, old, oldSize);
            if (old != nullptr && mFixedAlloc == 0) FreeTable(old, oldSize);
            // From here on the slots come from AllocTable, so a further pass, Clear or the
            // destructor must free them even if the first table was caller storage.
            mFixedAlloc = 0;
            ++n;
        } while (mWorstCollision > MaxSearch);
    }
    void Reserve(unsigned int size) { RebuildTable(size); }

    // The table moves into caller storage (bytes / 12 slots), or with a null
    // buffer into an allocation of that many slots.
    void SetTableBuffer(void* buffer, unsigned int bytes)
    {
        // Rounds down: 100 bytes give 8 slots and the last 4 bytes stay unused.
        unsigned int n = bytes / sizeof(Node);
        Node* old = mTable;
        unsigned int oldSize = mTableSize;
        // Saved before mFixedAlloc is overwritten below, because it decides whether the old slots
        // are ours to free.
        bool oldFixed = mFixedAlloc != 0;
        Node* table = nullptr;
        if (buffer != nullptr) {
            table = static_cast<Node*>(buffer);
            for (unsigned int i = 0; i < n; ++i) new (&table[i]) Node();
        } else if (n != 0) {
            table = AllocTable(n);
        }
        Rehash(table, n, old, oldSize);
        mFixedAlloc = buffer != nullptr ? 1 : 0;
        if (old != nullptr && !oldFixed) FreeTable(old, oldSize);
    }

    void Clear()
    {
        if constexpr (DeleteOnClear) {
            // Destroying an object may remove it from this table (and pull
            // others back), so take the first valid slot afresh each time.
            for (unsigned int i = GetNextValidIndex(-1); i < mTableSize; i = GetNextValidIndex(-1)) {
                T* object = mTable[i].mPtr;
                Policy::Destroy(object);
                // If destroying the object already took it out, this slot is empty or holds an
                // entry pulled back into it, which must not be removed undestroyed. Only the
                // pointer value is compared; the object is gone.
                if (ValidIndex(i) && mTable[i].mPtr == object) RemoveIndex(i);
            }
        }
        if (mTable != nullptr && mFixedAlloc == 0) FreeTable(mTable, mTableSize);
        mTable = nullptr;
        mTableSize = 0;
        mNumEntries = 0;
        mFixedAlloc = 0;
        mWorstCollision = 0;
    }

    Node* mTable;
    u16 mTableSize;
    u16 mNumEntries;
    // Non-zero while the slots lie in caller storage, which the map never frees and which must
    // outlive its use here.
    u16 mFixedAlloc;
    u16 mWorstCollision;

private:
    static Node* AllocTable(unsigned int n)
    {
        Node* table = static_cast<Node*>(Alloc(n * sizeof(Node), "Attrib::CollectionHashMap"));
        for (unsigned int i = 0; i < n; ++i) new (&table[i]) Node();
        return table;
    }
    static void FreeTable(Node* table, unsigned int n) { Free(table, n * sizeof(Node), "Attrib::CollectionHashMap"); }

    // Takes `table` (n slots, all empty) and re-adds the old valid nodes.
    void Rehash(Node* table, unsigned int n, Node* old, unsigned int oldSize)
    {
        mTable = table;
        // The size is kept in 16 bits, so n may be at most 65535.
        mTableSize = static_cast<u16>(n);
        // The counters restart because re-adding the entries counts them again against the new
        // size.
        mNumEntries = 0;
        mWorstCollision = 0;
        for (unsigned int i = 0; i < oldSize; ++i)
            if (old[i].IsValid()) InternalAdd(old[i].mKey, old[i].mPtr);
    }

    unsigned int UpdateSearchLength(unsigned int start, unsigned int hole) { return BackFillStep(*this, start, hole); }
};

}  // namespace Attrib
