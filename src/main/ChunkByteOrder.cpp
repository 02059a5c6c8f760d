// The resource loader's byte-order check of a chunk stream. Off-line tools may
// write chunk headers in either byte order; the stream's own tiling tells which.
#include "main/ChunkByteOrder.h"

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/math/bEndian.h"
#include "host/os/OSReport.h"

// A header word as the other byte order reads it.
static inline u32 Swapped(u32 value)
{
    bEndianSwap32(&value);
    return value;
}

// True when the top-level headers, read as stored or byte-reversed, step from
// the start exactly onto the end. Every header read lies inside the block, and
// a negative size never tiles.
static bool ChunksTile(const bChunk* chunks, int size, bool reversed)
{
    const char* base = reinterpret_cast<const char*>(chunks);
    s64 pos = 0;
    while (pos < size) {
        if (pos + 8 > size) return false;
        const bChunk* chunk = reinterpret_cast<const bChunk*>(base + pos);
        const s32 chunkSize = reversed ? static_cast<s32>(Swapped(static_cast<u32>(chunk->Size))) : chunk->Size;
        if (chunkSize < 0) return false;
        pos += 8 + static_cast<s64>(chunkSize);
    }
    return pos == size;
}

// Lists the stream's top-level headers as stored, as far as they stay inside it.
static void PrintChunks(const bChunk* chunks, int size, const char* name)
{
    OSReport("Chunk stream %s (%d bytes) fits neither byte order:\n", name ? name : "", size);
    const char* base = reinterpret_cast<const char*>(chunks);
    s64 pos = 0;
    while (pos >= 0 && pos + 8 <= size) {
        const bChunk* chunk = reinterpret_cast<const bChunk*>(base + pos);
        OSReport("  offset 0x%08X: ID 0x%08X Size 0x%08X\n", static_cast<u32>(pos), chunk->ID,
                 static_cast<u32>(chunk->Size));
        if (chunk->Size < 0) break;
        pos += 8 + static_cast<s64>(chunk->Size);
    }
}

void EndianSwapChunksIfNeeded(bChunk* chunks, int size, const char* name)
{
    if (ChunksTile(chunks, size, false)) return;
    if (ChunksTile(chunks, size, true)) {
        EndianSwapChunkHeadersRecursive(chunks, size, name);
        return;
    }
    PrintChunks(chunks, size, name);
    bDataError(name, nullptr, "its chunks fit neither byte order");
}

void EndianSwapChunkHeadersRecursive(bChunk* start, bChunk* end, const char* name)
{
    char* const last = reinterpret_cast<char*>(end);
    char* pos = reinterpret_cast<char*>(start);
    while (pos < last) {
        if (last - pos < 8) bDataError(name, nullptr, "a chunk header lies outside its range");
        bChunk* chunk = reinterpret_cast<bChunk*>(pos);
        bEndianSwap32(&chunk->ID);
        bEndianSwap32(&chunk->Size);
        if (chunk->Size < 0 || chunk->Size > last - pos - 8)
            bDataErrorInChunk(name, chunk->ID, "the chunk runs past its range");
        char* next = pos + 8 + chunk->Size;
        if (chunk->IsContainer())
            EndianSwapChunkHeadersRecursive(reinterpret_cast<bChunk*>(pos + 8), reinterpret_cast<bChunk*>(next), name);
        pos = next;
    }
}

void EndianSwapChunkHeadersRecursive(bChunk* start, int size, const char* name)
{
    EndianSwapChunkHeadersRecursive(start, reinterpret_cast<bChunk*>(reinterpret_cast<char*>(start) + size), name);
}
