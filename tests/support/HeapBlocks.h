// Test-owned blocks in MEM1 or MEM2 (where the hardware voices read), taken
// from the game's heaps on that arena and freed with the holder. The arenas
// themselves belong to the heaps once the first allocation has made them, so
// a test cannot reset them and take from them without writing over the heaps.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"

class HeapBlocks {
public:
    HeapBlocks() = default;
    HeapBlocks(const HeapBlocks&) = delete;
    HeapBlocks& operator=(const HeapBlocks&) = delete;
    ~HeapBlocks()
    {
        for (unsigned char* block : mBlocks) delete[] block;
    }
    // `size` bytes aligned to 32, in MEM2 when asked, else in MEM1.
    unsigned char* Take(size_t size, bool mem2 = false)
    {
        auto* block = new (mem2 ? kMemCategory_Audio : kMemCategory_FE_MEM1, "test block", 0, 32, 0) unsigned char[size];
        mBlocks.push_back(block);
        return block;
    }
    unsigned char* Copy(const std::vector<unsigned char>& bytes, bool mem2 = false)
    {
        unsigned char* block = Take(bytes.size(), mem2);
        std::memcpy(block, bytes.data(), bytes.size());
        return block;
    }

private:
    std::vector<unsigned char*> mBlocks;
};
