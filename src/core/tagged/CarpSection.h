// Fix-up of a CARP section: the tagged group image that follows a bChunkCarpHeader inside a chunk.
#pragma once

#include "core/chunk/bChunk.h"
#include "core/tagged/UGroup.h"

namespace CARP {

// Our tools write section headers in the platform's byte order, so the swap
// of a fresh header is skipped; a file of the other byte order would need it.
constexpr bool kCarpHeaderInPlatformOrder = true;

// Fixes up in place the section at the chunk's 16-byte aligned payload, each
// time the chunk is loaded: a fresh section is resolved from its offsets, a
// moved one by the distance moved, an unmoved one is left alone. Returns the
// root group; halts with a message when the section does not fit its chunk.
UGroup* FixupSection(bChunk* chunk);

}  // namespace CARP
