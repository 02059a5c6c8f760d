// The bus's (port, kind) table: linear probing with per-home probe lengths and hole refilling on removal.
#include "events/DudazaHashMap.h"

#include "core/Korb.hpp"
#include "events/EventQueue.h"

namespace EventSys {
namespace Internal {

namespace {

const char kTableName[] = "EventSys::Internal::vechashmap64";

vechashmap64::Node* AllocTable(unsigned int size)
{
    void* block = Allocator->Alloc(size * sizeof(vechashmap64::Node), kTableName);
    bAssert(block != 0);
    vechashmap64::Node* table = static_cast<vechashmap64::Node*>(block);
    for (unsigned int i = 0; i < size; ++i) {
        // An empty node points at itself, so zeroed memory would not read as empty and each slot
        // needs this call. MakeEmpty leaves mMax alone, hence the separate reset.
        table[i].MakeEmpty();
        table[i].mMax = 0;
    }
    return table;
}

void FreeTable(vechashmap64::Node* table, unsigned int size)
{
    if (table) Allocator->Free(table, size * sizeof(vechashmap64::Node), kTableName);
}

}  // namespace

vechashmap64::vechashmap64(unsigned int size, unsigned int worstCollision)
    : mTable(AllocTable(size)), mTableSize(size), mNumEntries(0), mFixedAllocWorst(kFixedAllocBit),
      mWorstLimit(worstCollision)
{
}

vechashmap64::~vechashmap64() { FreeTable(mTable, mTableSize); }

// Brings an offset into the range 0 to mTableSize - 1, also a negative one from looking backwards:
// with 384 slots, 385 gives 1 and -2 gives 382.
unsigned int vechashmap64::Wrap(long long slot) const
{
    long long size = mTableSize;
    slot %= size;
    if (slot < 0) slot += size;
    return static_cast<unsigned int>(slot);
}

unsigned int vechashmap64::Place(unsigned long long key, Dudaza::PortMessage* ptr)
{
    const unsigned int home = HomeOf(key);
    for (unsigned int d = 0; d < mTableSize; ++d) {
        Node& node = mTable[Wrap(static_cast<long long>(home) + d)];
        if (!node.IsEmpty()) continue;
        node.mKey = key;
        node.mPtr = ptr;
        ++mNumEntries;
        // The distance is kept at the home slot, whichever entry occupies it. With home 5 and
        // slots 5 and 6 taken, the entry lands in slot 7 at d = 2 and mTable[5].mMax becomes 2.
        if (mTable[home].mMax < d) mTable[home].mMax = d;
        if (d > WorstCollision()) SetWorst(d);
        return d;
    }
    return mTableSize;  // unreachable: callers check for room first
}

void vechashmap64::insert(unsigned long long key, Dudaza::PortMessage* ptr)
{
    if (mNumEntries >= mTableSize) {
        bAssert((!"too many dudaza port/message combinations, increase EVENTSYS_USER_MAX_PORTMESSAGE_MAPS."));
    }
    // A key that is already present keeps its old pointer. Place makes no such check itself.
    if (FindSlot(key) >= 0) return;
    Place(key, ptr);
    // Checked after placing: with a limit of 32, a distance of 32 passes and 33 asserts.
    if (WorstCollision() > mWorstLimit) {
        bAssert((!"too many collisions in dudaza handler mappings, increase EVENTSYS_USER_PORTMESSAGE_MAP_WORST_COLLISION."));
    }
}

int vechashmap64::FindSlot(unsigned long long key) const
{
    const unsigned int home = HomeOf(key);
    const unsigned int max = mTable[home].mMax;
    for (unsigned int d = 0; d <= max; ++d) {
        const unsigned int slot = Wrap(static_cast<long long>(home) + d);
        const Node& node = mTable[slot];
        // Tested before the key because empty nodes hold key 0, which a search for key 0 would
        // otherwise match.
        if (node.IsEmpty()) {
            // An empty home without a probe run simply means absent.
            if (max == 0) return -1;
            bAssertMsg(false, "Invalid node found during search; table invariant is broken");
        }
        if (node.mKey == key) return static_cast<int>(slot);
    }
    return -1;
}

Dudaza::PortMessage* vechashmap64::find(unsigned long long key) const
{
    const int slot = FindSlot(key);
    return slot < 0 ? nullptr : mTable[slot].mPtr;
}

void vechashmap64::erase(unsigned long long key)
{
    const int slot = FindSlot(key);
    if (slot >= 0) RemoveAt(static_cast<unsigned int>(slot));
}

// Fills the hole with the farthest entry of the affected home, then treats that entry's old slot
// as the new hole, until no run crosses it. With A, B and C in slots 5, 6 and 7, all of home 5,
// removing A moves C to 5, cuts the run to 1 and leaves 7 empty.
void vechashmap64::RemoveAt(unsigned int slot)
{
    // Read first, since MakeEmpty clears the key and the home is computed from it.
    const unsigned long long key = mTable[slot].mKey;
    mTable[slot].MakeEmpty();
    --mNumEntries;

    unsigned int hole = slot;
    unsigned int home = HomeOf(key);
    for (;;) {
        const unsigned int worst = WorstCollision();
        if (home == hole && mTable[hole].mMax == 0) {
            // The farthest home behind the hole whose probe run covers it.
            bool covered = false;
            for (unsigned int k = worst; k >= 1; --k) {
                const unsigned int candidate = Wrap(static_cast<long long>(hole) - k);
                // A home k slots back covers the hole when its run is at least k long: home 5 with
                // mMax 2 covers slot 7.
                if (mTable[candidate].mMax >= k) {
                    home = candidate;
                    covered = true;
                    break;
                }
            }
            // No probe run passes over this slot, so it may stay empty.
            if (!covered) return;
        }

        const unsigned int max = mTable[home].mMax;
        bAssertMsg(max <= worst, "Error in table invariant.");
        const unsigned int last = Wrap(static_cast<long long>(home) + max);
        if (last != hole) {
            bAssertMsg(!mTable[last].IsEmpty() && HomeOf(mTable[last].mKey) == home,
                       "Incorrect max search length found in table.");
        }
        bAssertMsg(mTable[hole].IsEmpty(), "Free node is not invalid!");
        if (last != hole) {
            // Just the key and the pointer move; mMax describes the slot as a home and stays where
            // it is.
            mTable[hole].mKey = mTable[last].mKey;
            mTable[hole].mPtr = mTable[last].mPtr;
            mTable[last].MakeEmpty();
            bAssertMsg(mTable[last].IsEmpty(), "Freed node is not invalid!");
        }

        // The home's run now ends at its farthest remaining entry.
        unsigned int newMax = 0;
        for (unsigned int d = max; d-- > 1;) {
            const Node& node = mTable[Wrap(static_cast<long long>(home) + d)];
            if (!node.IsEmpty() && HomeOf(node.mKey) == home) {
                newMax = d;
                break;
            }
        }
        bAssertMsg(newMax <= worst, "Worst search got worse after making an improvement!");
        mTable[home].mMax = newMax;

        // The table-wide worst can drop only when a home that held it got shorter. The scan stops
        // early once another slot with the same worst turns up.
        if (max == worst && mTable[hole].mMax < worst && newMax < max) {
            unsigned int largest = 0;
            for (unsigned int i = 0; i < mTableSize && largest < worst; ++i) {
                if (mTable[i].mMax > largest) largest = mTable[i].mMax;
            }
            SetWorst(largest);
        }

        hole = last;
        home = hole;
    }
}

void vechashmap64::reserve(unsigned int size)
{
    Node* const oldTable = mTable;
    const unsigned int oldSize = mTableSize;
    bAssert(size >= mNumEntries);
    for (;;) {
        // Home slots depend on the table size, so entries are placed anew instead of being copied
        // across. The old table is kept until an attempt succeeds, since each retry reads from it.
        mTable = AllocTable(size);
        mTableSize = size;
        mNumEntries = 0;
        SetWorst(0);
        for (unsigned int i = 0; i < oldSize; ++i) {
            if (!oldTable[i].IsEmpty()) Place(oldTable[i].mKey, oldTable[i].mPtr);
        }
        if (WorstCollision() <= mWorstLimit) break;
        FreeTable(mTable, mTableSize);
        ++size;
    }
    FreeTable(oldTable, oldSize);
}

}  // namespace Internal
}  // namespace EventSys
