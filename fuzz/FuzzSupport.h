// Shared pieces of the fuzz targets: failed assertions as rejections, exact-size
// aligned copies of an input, and little helpers to read the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/qx/QxAllocator.h"

// Thrown by the assertion and data-error sinks while a target runs: a loader
// that stops with a message has rejected its input, which is the wanted
// outcome for damage.
struct FuzzRejected {
    char text[400];  // a copy: the sink's text lives on a stack the throw unwinds
};

// Installs the throwing sinks; every target calls it first.
void FuzzInit();
// Runs body(data, size) on the fuzz worker thread and waits for it; a
// rejection is caught there. Targets that set up game services do that on
// the worker too, so it is the game's main thread. Under user-mode emulation
// the address sanitizer cannot find the main thread's stack (after an
// exception unwinds there it reports stale stack poison), and signal
// handlers, which run on the main thread only, can move thread-local storage.
int FuzzRun(void (*body)(const uint8_t* data, size_t size), const uint8_t* data, size_t size);
// Prints the text of a rejection when FUZZ_VERBOSE is set (replaying one input).
void FuzzReport(const FuzzRejected& rejected);

// A heap block of exactly `size` bytes at an `alignment`-byte boundary (a copy
// of `data`, or left as it comes when `data` is null), so the
// address sanitizer catches any read or write past the end.
class FuzzBuffer {
public:
    FuzzBuffer(const void* data, size_t size, size_t alignment = 32);
    ~FuzzBuffer();
    FuzzBuffer(const FuzzBuffer&) = delete;
    FuzzBuffer& operator=(const FuzzBuffer&) = delete;

    unsigned char* Data() { return mData; }
    size_t Size() const { return mSize; }

private:
    unsigned char* mData;
    size_t mSize;
};

struct bChunk;

// The top-level chunks that lie whole inside the block, in order, up to
// `max`; how many were listed. The walk stops at the first that runs past it.
int FuzzTopChunks(unsigned char* block, size_t size, bChunk** chunks, int max);

// Reads a little-endian word at the front of the input and moves past it;
// 0 when fewer than four bytes are left.
inline uint32_t FuzzTakeWord(const uint8_t*& data, size_t& size)
{
    uint32_t v = 0;
    if (size < 4) return 0;
    std::memcpy(&v, data, 4);
    data += 4;
    size -= 4;
    return v;
}

// Hands each top-level chunk that lies whole inside the block to `use`, in
// order; a rejection is reported and ends the walk.
template <typename Use>
void FuzzEachTopChunk(unsigned char* block, size_t size, Use use)
{
    bChunk* chunks[64];
    const int n = FuzzTopChunks(block, size, chunks, 64);
    try {
        for (int i = 0; i < n; ++i) use(chunks[i]);
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
}

// Loads the top-level chunks of `block` in order (`load`), then runs
// `explore`; a rejection is reported. Then every chunk a load reached, the
// one a rejection stopped in included, is unloaded newest first (`unload`;
// a rejection there is ignored), since what was loaded points into the block.
template <typename Load, typename Explore, typename Unload>
void FuzzLoadTopChunks(unsigned char* block, size_t size, Load load, Explore explore, Unload unload)
{
    bChunk* chunks[64];
    const int n = FuzzTopChunks(block, size, chunks, 64);
    int loaded = 0;
    try {
        for (; loaded < n; ++loaded) load(chunks[loaded]);
        explore();
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
    for (int i = (loaded < n ? loaded : n - 1); i >= 0; --i) {
        try {
            unload(chunks[i]);
        } catch (const FuzzRejected&) {
        }
    }
}

// An allocator straight on the C heap, so the address sanitizer watches each block.
class FuzzMallocHeap : public Qx::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char*, unsigned int) override { return std::malloc(size); }
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int, unsigned int) override
    {
        return Alloc(size, name, flags);
    }
    void Free(void* p, size_t) override { std::free(p); }
};
