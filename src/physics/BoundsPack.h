// Loaded bounds packs: each holds the collections of one pack chunk, found
// by name, the most recently loaded pack first.
#pragma once

#include "core/chunk/bChunk.h"
#include "core/containers/XVector.h"
#include "core/list/bList.hpp"
#include "core/memory/MemCategory.h"
#include "physics/CollisionGeometry.h"

namespace CollisionGeometry {

// Chunk ids of a pack: the container and the sub-chunk of one collection.
constexpr unsigned int kBoundsPackChunk = 0x8003B900u;
constexpr unsigned int kBoundsCollectionChunk = 0x0003B901u;

class BoundsPack : public bTNode<BoundsPack> {
public:
    struct Pair {
        UCrc32 Name;
        CollisionGeometry::Collection* Collection;
    };

    // Resolves the collections of the container chunk in place. A sub-chunk
    // that is not a sound collection is reported and left out.
    explicit BoundsPack(bChunk* chunk);

    // The collection of that name in this pack, or null.
    Collection* Find(UCrc32 name) const;

    bChunk* mChunk;
    char mFileName[64];  // the disc file the pack came in, for messages
    xcore::xvector<Pair, _kCategoryIndex_Physics, MEM_PERM> mTable;  // ascending by name
};

// The loaded packs, most recently loaded first.
extern bTList<BoundsPack> Collections;

// The collection of that name from the most recently loaded pack that holds one.
Collection* Lookup(UCrc32 name);
// The file of the most recently loaded pack, where a missing collection was
// looked for last; "the bounds packs" when none is loaded.
const char* LookupFileName();

}  // namespace CollisionGeometry
