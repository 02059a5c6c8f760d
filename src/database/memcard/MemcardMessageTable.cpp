// Bounds of the save library's message table.
#include "database/memcard/MemcardMessageTable.h"

#include <cstring>

#include "core/CoreTypes.h"
#include "platform/PlenkLocale.h"

namespace {

// The bytes are copied out, so the address needs no alignment; the caller must already have shown
// that four of them lie inside the file.
u32 ReadLE32(const u8* at)
{
    u32 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

u16 ReadLE16(const u8* at)
{
    u16 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A 16-bit string at `offset` that ends inside the file.
bool StringEndsInside(const u8* bytes, u32 size, u32 offset)
{
    if (offset % 2 != 0) return false;
    // With size 10 and offset 6 the units at 6 and 8 are tested; a lone last byte is never read as
    // half a unit.
    for (u32 at = offset; at + 2 <= size; at += 2)
        if (ReadLE16(bytes + at) == 0) return true;
    return false;
}

}  // namespace

bool IsPlenkmcMessageTableSound(const void* data, int size)
{
    if (data == nullptr || size < static_cast<int>(sizeof(LOCALE_HEADER))) return false;
    const u8* bytes = static_cast<const u8*>(data);
    const u32 total = static_cast<u32>(size);
    const u32 chunkSize = ReadLE32(bytes + 4);
    const u32 flags = ReadLE32(bytes + 8);
    const u32 languages = ReadLE16(bytes + 12);
    // The count is widened to 64 bits so the product cannot wrap; two languages need 16 + 8 = 24
    // bytes.
    if (languages == 0 || 16 + 4ull * languages > total) return false;
    for (u32 l = 0; l < languages; ++l) {
        const u32 offset = ReadLE32(bytes + 16 + 4 * l);
        // The comparison with total comes first: for an offset past the end, the unsigned
        // subtraction would wrap to a huge remainder and pass.
        if (offset % 4 != 0 || offset > total || total - offset < sizeof(LOCALE_LANGUAGE)) return false;
        const u32 strings = ReadLE32(bytes + offset + 12);
        if (16 + 4ull * strings > total - offset) return false;
        for (u32 s = 0; s < strings; ++s) {
            // String offsets count from their own language chunk. The sum is 64-bit so it cannot
            // wrap, and the test against total makes the narrowing lossless.
            const u64 at = static_cast<u64>(offset) + ReadLE32(bytes + offset + 16 + 4 * s);
            if (at >= total || !StringEndsInside(bytes, total, static_cast<u32>(at))) return false;
        }
    }
    if (flags & 1) {
        // The index follows the header chunk; each entry names a string.
        if (chunkSize % 4 != 0 || chunkSize > total || total - chunkSize < 16) return false;
        const u32 entries = ReadLE32(bytes + chunkSize + 8);
        if (16 + 4ull * entries > total - chunkSize) return false;
    }
    return true;
}
