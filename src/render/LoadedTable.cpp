// Loaded-name counts and the name-sorted table searches.
#include "render/LoadedTable.h"

#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"

// Counts how often each name hash is loaded, in a chained hash table, and binary-searches tables
// of records sorted by key. Entries come from an inline pool first and from the allocator once
// that is empty; an entry whose count drops to zero goes to a free list for reuse. The constructor
// must null the buckets and free list before calling Clear, which walks both.
LoadedTable::LoadedTable() : mBuckets{}, mFree(nullptr) { Clear(); }

LoadedTable::~LoadedTable() { Clear(); }

void LoadedTable::Clear()
{
    // Entries beyond the inline ones go back to the allocator.
    for (Entry*& head : mBuckets) {
        // Next is read before the entry may be freed. Inline entries are part of the table and
        // must never reach operator delete, hence the Overflow test.
        for (Entry* e = head; e != nullptr;) {
            Entry* next = e->Next;
            if (e->Overflow) ::operator delete(e);
            e = next;
        }
        head = nullptr;
    }
    for (Entry* e = mFree; e != nullptr;) {
        Entry* next = e->Next;
        if (e->Overflow) ::operator delete(e);
        e = next;
    }
    mFree = nullptr;
    // Built from the back so that entry 0 is handed out first.
    for (int i = NUM_INLINE_ENTRIES - 1; i >= 0; --i) {
        mEntries[i] = {0, 0, false, mFree};
        mFree = &mEntries[i];
    }
    NumLoaded = 0;
}

LoadedTable::Entry* LoadedTable::Find(unsigned int name_hash) const
{
    for (Entry* e = mBuckets[name_hash % NUM_BUCKETS]; e != nullptr; e = e->Next)
        if (e->NameHash == name_hash) return e;
    return nullptr;
}

// A recycled entry keeps its old hash, count and link, so the caller must set all three. Overflow
// stays as it was, since Clear relies on it.
LoadedTable::Entry* LoadedTable::NewEntry()
{
    if (mFree != nullptr) {
        Entry* e = mFree;
        mFree = e->Next;
        return e;
    }
    void* block = operator new(sizeof(Entry), kMemCategory_Render, "LoadedTable", 0);
    bAssert(block != nullptr);
    Entry* e = new (block) Entry{};
    e->Overflow = true;
    return e;
}

void LoadedTable::SetLoaded(unsigned int name_hash)
{
    if (Entry* e = Find(name_hash)) {
        // Stops at MAX_COUNT so the count cannot wrap.
        if (e->Count < MAX_COUNT) ++e->Count;
        return;
    }
    Entry* e = NewEntry();
    Entry** head = &mBuckets[name_hash % NUM_BUCKETS];
    e->NameHash = name_hash;
    e->Count = 1;
    e->Next = *head;
    *head = e;
    // Counts distinct names, not loads, so only a new entry raises it.
    ++NumLoaded;
}

void LoadedTable::SetUnloaded(unsigned int name_hash)
{
    // Walks the links rather than the entries, so the head and a middle entry are unlinked the
    // same way. An unknown name changes nothing.
    for (Entry** link = &mBuckets[name_hash % NUM_BUCKETS]; *link != nullptr; link = &(*link)->Next) {
        Entry* e = *link;
        if (e->NameHash != name_hash) continue;
        if (--e->Count == 0) {
            *link = e->Next;
            // Allocated entries are kept for reuse too; only Clear returns them to the allocator.
            e->Next = mFree;
            mFree = e;
            --NumLoaded;
        }
        return;
    }
}

int LoadedTable::IsLoaded(unsigned int name_hash) const
{
    const Entry* e = Find(name_hash);
    return e != nullptr ? e->Count : 0;
}

namespace {
// Needs records in ascending key order. Among equal keys it finds the first: for keys 2, 5, 5, 9
// and key 5, hi drops to 2 and then 1, lo rises to 1, and record 1 is returned.
template <typename Key>
void* ScanHashTable(Key key, void* table, int count, int key_offset, int record_size)
{
    if (table == nullptr || count <= 0 || key_offset < 0 || record_size < key_offset + static_cast<int>(sizeof(Key)))
        return nullptr;
    unsigned char* base = static_cast<unsigned char*>(table);
    auto keyAt = [&](int i) {
        Key k;
        // Copied bytewise because a key may sit at an unaligned address.
        std::memcpy(&k, base + static_cast<size_t>(i) * record_size + key_offset, sizeof(Key));
        return k;
    };
    int lo = 0;
    int hi = count;  // first record whose key is not below the key
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (keyAt(mid) < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    // When every key is smaller, lo equals count, so it is tested before that record is read.
    if (lo >= count || keyAt(lo) != key) return nullptr;
    return base + static_cast<size_t>(lo) * record_size;
}
}  // namespace

void* ScanHashTableKey32(unsigned int key, void* table, int count, int key_offset, int record_size)
{
    return ScanHashTable<unsigned int>(key, table, count, key_offset, record_size);
}

void* ScanHashTableKey8(unsigned char key, void* table, int count, int key_offset, int record_size)
{
    return ScanHashTable<unsigned char>(key, table, count, key_offset, record_size);
}
