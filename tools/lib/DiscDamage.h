// Damaged copies of a disc's files, as a careless or hostile user might make
// them: the variants of one file, listed by kind, and written into a copy of
// the disc one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class DamageKind {
    Emptied,        // the file holds nothing
    Truncated,      // cut short
    RandomFile,     // every byte random, the size kept
    RandomBytes,    // a few bytes random
    ChunkSizeHuge,  // a chunk's size 0x7FFFFFFF
    ChunkSizeNegative,
    ChunkSizePast,  // a chunk's size running a word past its container
    ChunkIdUnknown,
    ChunkIdSwapped,  // another chunk's id: the data goes to the wrong loader
    WordHuge,        // a word of a header or record (a count, an offset, a size) 0x7FFFFFFF
    WordNegative,
    WordRecordSize,  // 0x00FFFFFF
    ShortField,      // a 16-bit field 0, 1000 or 32767
    FloatField,      // a float NaN or +-1e30
    PathName,        // a name field holding a path
    ScriptLoop,      // a script's text an endless loop
    ScriptError,     // a script's text no Lua
    ScriptMemory,    // a script's text allocating without end
    LinkOut,         // the file a link out of the disc folder
    CaseDuplicate,   // a second file whose name differs only in case
    Count
};

const char* DamageKindName(DamageKind kind);
// The kind of a name DamageKindName gives; false when there is none.
bool DamageKindFromName(const std::string& name, DamageKind& kind);

struct DamageVariant {
    std::string file;  // disc path, '/' between parts, spelt as on the disc
    DamageKind kind = DamageKind::Emptied;
    size_t offset = 0;   // where the damage starts, in the file or in its LZ container's contents
    bool inner = false;  // offset into the contents of the file's LZ container
    uint32_t value = 0;  // value written, length cut or seed, by kind
    std::string where;   // the place in words: "chunk 0x0003B901 +12"
};

// The disc's files, '/' between parts, in name order.
std::vector<std::string> ListDiscFiles(const std::string& discDir);

// The variants of one disc file, at most perKind of each kind, spread over
// the places the kind can damage; the same list for the same file every time.
std::vector<DamageVariant> ListDamageVariants(const std::string& discDir, const std::string& file, int perKind);

// Writes the variant into discDir, a copy of the good disc; outsideDir is a
// folder beside it for the targets of links out. False when it cannot.
bool ApplyDamage(const std::string& discDir, const std::string& outsideDir, const DamageVariant& variant);

// The chunks of a chunk stream, containers first; empty when the bytes are
// no stream of whole chunks.
struct ChunkPlace {
    size_t offset;  // of the header
    uint32_t id;
    int32_t size;
    bool container;
};
std::vector<ChunkPlace> WalkChunks(const std::vector<unsigned char>& bytes);
