/*
 * Walks the entry table at the start of a stream file's loaded head and copies out the entry from
 * which playback at a position starts.
 */
#include "audio/path/PathStreamHead.h"

#include <cstring>

namespace Path {

bool FindStreamHeadEntry(const uint8_t* head, size_t size, uint32_t position, StreamHeadEntry* out)
{
    // Also keeps `size - kStreamHeadHeaderRoom` below from wrapping under zero.
    if (!head || size < kStreamHeadHeaderRoom) return false;
    for (size_t at = kStreamHeadTableStart; at + kStreamHeadEntryBytes <= size; at += kStreamHeadEntryBytes) {
        // Copied out because `head` may not be aligned for 32-bit reads.
        StreamHeadEntry e;
        std::memcpy(&e, head + at, sizeof(e));
        if (e.headerPos == kStreamHeadEnd && e.streamPos == kStreamHeadEnd) return false;
        if (e.streamPos < position && e.headerPos < position) continue;
        // The header must lie inside the loaded head, past the table.
        if (e.headerPos < at + kStreamHeadEntryBytes || e.headerPos > size - kStreamHeadHeaderRoom) return false;
        *out = e;
        return true;
    }
    return false;
}

}  // namespace Path
