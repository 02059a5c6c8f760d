// Chunk loaders of the collision bounds packs.
#include "physics/BoundsChunkLoaders.h"

#include "core/memory/MemoryOperators.h"
#include "physics/BoundsPack.h"

using CollisionGeometry::BoundsPack;

int LoaderBounds(bChunk* chunk)
{
    if (chunk->GetID() != CollisionGeometry::kBoundsPackChunk) return false;
    BoundsPack* pack = new (kMemCategory_Physics, "CollisionGeometry::BoundsPack", 0) BoundsPack(chunk);
    if (pack) CollisionGeometry::Collections.AddHead(pack);
    return true;
}

int UnloaderBounds(bChunk* chunk)
{
    if (chunk->GetID() != CollisionGeometry::kBoundsPackChunk) return false;
    // The collections stay in the chunk's memory; only the pack goes.
    for (BoundsPack* pack = CollisionGeometry::Collections.GetHead(); pack != CollisionGeometry::Collections.EndOfList();
         pack = pack->GetNext()) {
        if (pack->mChunk == chunk) {
            CollisionGeometry::Collections.Remove(pack);
            delete pack;
            break;
        }
    }
    return true;
}
