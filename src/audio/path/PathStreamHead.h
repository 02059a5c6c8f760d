// The head of a music stream file: from byte 8, 12-byte entries {unused,
// position of the sample's header inside the head, byte position in the
// stream}, in stream order, then the sample headers. The head carries no
// entry count: an entry of three 0xFFFFFFFF words ends the table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Path {

constexpr uint32_t kStreamHeadTableStart = 8;
constexpr uint32_t kStreamHeadEntryBytes = 12;
constexpr uint32_t kStreamHeadEnd = 0xFFFFFFFFu;
// Room a sample header may take (a packed header with an 'H' chunk prefix).
constexpr uint32_t kStreamHeadHeaderRoom = 24;

struct StreamHeadEntry {
    uint32_t unused;
    uint32_t headerPos;  // inside the head
    uint32_t streamPos;  // in the stream file
};

// The entry that plays the stream from `position`: the first whose stream
// position is at least it (the search also stops at the first whose header
// position is). Searches only the `size` bytes given; false when the table
// ends first or the entry's header does not lie whole inside them.
bool FindStreamHeadEntry(const uint8_t* head, size_t size, uint32_t position, StreamHeadEntry* out);

}  // namespace Path
