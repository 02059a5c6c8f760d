// Checks that the sub-chunks of a track container tile it: each header and
// payload lies inside the container, so a walk of its sub-chunks reads only
// the container's bytes. Loaders of outside data check this before their walk;
// a null `what` checks without a message (an unloader finding a refused chunk).
#pragma once

#include <cstdint>

#include "core/chunk/bChunk.h"
#include "host/os/OSReport.h"

inline bool TrackSubChunksFit(bChunk* container, const char* what)
{
    char* const end = reinterpret_cast<char*>(container->GetNext());
    for (bChunk* sub = container->GetFirstChunk(); reinterpret_cast<char*>(sub) < end; sub = sub->GetNext()) {
        const intptr_t room = end - reinterpret_cast<char*>(sub);
        if (room < 8 || (reinterpret_cast<uintptr_t>(sub) & 3u) != 0 || sub->GetSize() < 0 ||
            sub->GetSize() > room - 8) {
            if (what != nullptr)
                OSReport("%s: chunk 0x%08x refused: a sub-chunk runs past the container\n", what, container->GetID());
            return false;
        }
    }
    return true;
}
