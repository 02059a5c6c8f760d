// Chunk loaders of the collision bounds packs.
// Interim: the loader claims its chunk type and does no work yet; the bounds
// collections come with the collision bounds.
#include "physics/BoundsChunkLoaders.h"

int LoaderBounds(bChunk* chunk) { return chunk->GetID() == 0x8003B900u; }
int UnloaderBounds(bChunk* chunk) { return chunk->GetID() == 0x8003B900u; }
