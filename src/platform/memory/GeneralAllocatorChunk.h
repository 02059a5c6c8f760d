// Chunk arithmetic shared by the general allocator's source files.
#pragma once

#include <cstdint>

#include "platform/memory/GeneralAllocator.h"

namespace Qx {
namespace Allocator {
namespace GAChunk {

typedef GeneralAllocator::Chunk Chunk;
typedef GeneralAllocator::CoreBlock CoreBlock;

constexpr size_t kSizeMask = 0x7FFFFFF8;     // bits 3..30: the chunk size
constexpr size_t kPrevInUse = 0x1;           // the previous chunk is in use
constexpr size_t kMMapped = 0x2;             // mapped memory (never created here)
constexpr size_t kFastBinFlags = 0x80000004; // the chunk sits in a fast bin
constexpr size_t kFastChunksExist = 0x1;     // mark kept in the fast-bin limit
constexpr size_t kLargeChunkSize = 512;      // smallest chunk size of the large bins
constexpr size_t kCoreFenceSize = 16;        // the double fencepost at each core's end
constexpr size_t kMaxRequest = 0x7FFF0000;   // no request at or above this can be met

// n rounded up to a multiple of `to`, a power of two.
inline size_t RoundUp(size_t n, size_t to) { return (n + to - 1) & ~(to - 1); }

inline size_t ChunkSize(const Chunk* c) { return c->mnSize & kSizeMask; }
inline Chunk* ChunkAt(const void* c, size_t offset) { return (Chunk*)((char*)c + offset); }
inline Chunk* NextChunk(const Chunk* c) { return ChunkAt(c, ChunkSize(c)); }
inline Chunk* PrevChunk(const Chunk* c) { return (Chunk*)((char*)c - c->mnPriorSize); }
inline bool PrevInUse(const Chunk* c) { return (c->mnSize & kPrevInUse) != 0; }
inline bool ChunkInUse(const Chunk* c) { return (NextChunk(c)->mnSize & kPrevInUse) != 0; }
inline bool IsFastBinned(const Chunk* c) { return (c->mnSize & 0x80000000u) != 0; }
inline bool IsFenceChunk(const Chunk* c) { return ChunkSize(c) < GeneralAllocator::kMinChunkSize; }
inline void* ChunkToPtr(const Chunk* c) { return (char*)c + 8; }
inline Chunk* PtrToChunk(const void* p) { return (Chunk*)((char*)p - 8); }

inline void Unlink(Chunk* c)
{
    c->mpPrevChunk->mpNextChunk = c->mpNextChunk;
    c->mpNextChunk->mpPrevChunk = c->mpPrevChunk;
}

inline void InsertAfter(Chunk* head, Chunk* c)
{
    c->mpPrevChunk = head;
    c->mpNextChunk = head->mpNextChunk;
    head->mpNextChunk->mpPrevChunk = c;
    head->mpNextChunk = c;
}

// End of a core's chunk area (the fenceposts take its last 16 bytes).
inline char* CoreEnd(const CoreBlock* cb) { return (char*)(((uintptr_t)cb + cb->mnSize) & ~(uintptr_t)7); }
inline Chunk* CoreFence(const CoreBlock* cb) { return (Chunk*)(CoreEnd(cb) - kCoreFenceSize); }

}  // namespace GAChunk
}  // namespace Allocator
}  // namespace Qx
