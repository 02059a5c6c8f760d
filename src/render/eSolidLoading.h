// The solid loader's steps that the list chunks and the streaming packs share.
#pragma once

#include <cstdint>

#include "core/chunk/bChunk.h"

class eSolid;
struct eSolidListHeader;

eSolidListHeader* InternalLoaderSolidHeaderChunks(bChunk* chunk);
eSolidListHeader* InternalUnloaderSolidHeaderChunks(bChunk* chunk);
eSolid* InternalLoaderSolidChunks(bChunk* chunk, eSolidListHeader* header);
void InternalUnloaderSolidChunks(bChunk* chunk, eSolidListHeader* header);
// Takes the invalid solids lying in [begin, end) off the invalid list.
void eForgetInvalidSolidsIn(const void* begin, const void* end);

// True when every sub-chunk of the container lies inside it, so that a walk
// reads only its bytes. Sub-chunks may sit at any byte: their headers are read
// byte-safe and records are taken from aligned payload addresses.
inline bool eSolidChunksFit(bChunk* container)
{
    char* const end = reinterpret_cast<char*>(container->GetNext());
    for (bChunk* sub = container->GetFirstChunk(); reinterpret_cast<char*>(sub) < end; sub = sub->GetNext()) {
        const intptr_t room = end - reinterpret_cast<char*>(sub);
        if (room < 8 || sub->GetSize() < 0 || sub->GetSize() > room - 8) return false;
    }
    return true;
}
