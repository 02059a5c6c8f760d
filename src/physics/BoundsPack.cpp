// Loaded bounds packs and the look-up of collections by name.
#include "physics/BoundsPack.h"

#include <algorithm>
#include <cstdio>

#include "core/DataError.h"
#include "host/os/OSReport.h"

namespace CollisionGeometry {

// Keeps the loaded packs in a list and answers name queries across them. A pack is built from one
// container chunk: its sub-chunks are checked, resolved where they lie and entered in a table
// sorted by name, which Find searches by bisection. Lookup asks the packs from the head of the
// list, so a newer pack hides a collection of the same name in an older one. The table points into
// the chunk's memory, so the chunk has to outlive its pack.
bTList<BoundsPack> Collections;

namespace {

bool NameLess(const BoundsPack::Pair& pair, UCrc32 name) { return pair.Name < name; }

}  // namespace

BoundsPack::BoundsPack(bChunk* chunk) : mChunk(chunk)
{
    std::snprintf(mFileName, sizeof(mFileName), "%s", bDataFileBeingLoadedName());
    int count = 0;
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext()) ++count;
    // The count includes sub-chunks that may be rejected, so it is an upper bound and the inserts
    // below stay within the reserved room.
    mTable.reserve(count);

    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext()) {
        if (sub->GetID() != kBoundsCollectionChunk) {
            OSReport("%s: CollisionGeometry: bounds pack sub-chunk 0x%08x rejected: not a collection\n",
                     bDataFileBeingLoadedName(), sub->GetID());
            continue;
        }
        const int size = sub->GetAlignedSize(16);
        Collection* collection = reinterpret_cast<Collection*>(sub->GetAlignedData(16));
        const unsigned int name = size >= 4 ? collection->fNameHash.GetValue() : 0u;  // little-endian, as on disc
        // Validate has to come before Init, which walks the data by its own counts and writes
        // pointers into it.
        if (const char* fault = Collection::Validate(collection, size)) {
            OSReport("%s: chunk 0x%08X: CollisionGeometry: collection 0x%08x rejected: %s\n", bDataFileBeingLoadedName(),
                     sub->GetID(), name, fault);
            continue;
        }
        // Inserting at the lower bound keeps the order Find depends on: names 0x30, 0x10, 0x20 end
        // up as 0x10, 0x20, 0x30.
        auto at = std::lower_bound(mTable.begin(), mTable.end(), UCrc32(name), NameLess);
        if (at != mTable.end() && at->Name == UCrc32(name)) continue;  // the first of a name wins
        collection->Init();
        mTable.insert(at, Pair{UCrc32(name), collection});
    }
}

Collection* BoundsPack::Find(UCrc32 name) const
{
    auto at = std::lower_bound(mTable.begin(), mTable.end(), name, NameLess);
    return at != mTable.end() && at->Name == name ? at->Collection : nullptr;
}

Collection* Lookup(UCrc32 name)
{
    for (BoundsPack* pack = Collections.GetHead(); pack != Collections.EndOfList(); pack = pack->GetNext()) {
        if (Collection* found = pack->Find(name)) return found;
    }
    return nullptr;
}

const char* LookupFileName()
{
    // On an empty list the head equals the end marker, which is not a pack and has no file name to
    // read.
    BoundsPack* pack = Collections.GetHead();
    return pack != Collections.EndOfList() ? pack->mFileName : "the bounds packs";
}

}  // namespace CollisionGeometry
