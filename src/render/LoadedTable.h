// Counts of loaded records per name hash, and the binary searches over the
// name-sorted tables of loaded packs (texture indexes, solid indexes,
// streaming-entry tables). Look-ups ask a table first so that names nobody
// has loaded skip the walk over the packs.
#pragma once

#include "core/CoreTypes.h"

class LoadedTable {
public:
    enum { NUM_INLINE_ENTRIES = 4500, NUM_BUCKETS = 400, MAX_COUNT = 255 };

    LoadedTable();
    ~LoadedTable();
    LoadedTable(const LoadedTable&) = delete;
    LoadedTable& operator=(const LoadedTable&) = delete;

    // One more record of this name; a count stays at 255 once there.
    void SetLoaded(unsigned int name_hash);
    // One record less; the name is forgotten at 0.
    void SetUnloaded(unsigned int name_hash);
    // The count of the name, 0 when none is loaded.
    int IsLoaded(unsigned int name_hash) const;
    // Forgets every name.
    void Clear();

    int NumLoaded;  // names with a count

private:
    struct Entry {
        unsigned int NameHash;
        u8 Count;
        bool Overflow;  // allocated beyond the inline entries
        Entry* Next;
    };
    Entry* Find(unsigned int name_hash) const;
    Entry* NewEntry();

    Entry* mBuckets[NUM_BUCKETS];
    Entry* mFree;
    Entry mEntries[NUM_INLINE_ENTRIES];
};

// Binary search of `count` records of `record_size` bytes, sorted by an
// unsigned key at byte `key_offset` of each: the first record with the key
// (stepping back over equal keys), or null; null too for a null table, a
// count of 0 or less, or a record too small to hold the key.
void* ScanHashTableKey32(unsigned int key, void* table, int count, int key_offset, int record_size);
void* ScanHashTableKey8(unsigned char key, void* table, int count, int key_offset, int record_size);
