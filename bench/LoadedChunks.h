// Benchmark helper: a chunk stream built by a writer, held 16-byte aligned as
// the resource loader holds bundles, whose top-level chunks go through the
// chunk loader table and come out again when it goes.
#pragma once

#include <cstring>
#include <vector>

#include "main/ChunkLoaders.h"
#include "tools/lib/ChunkWriter.h"

class LoadedChunks {
public:
    explicit LoadedChunks(const ChunkWriter& writer)
    {
        const std::vector<unsigned char>& bytes = writer.GetBuffer();
        mMemory.assign((bytes.size() + 15) / 16, Block{});
        std::memcpy(mMemory.data(), bytes.data(), bytes.size());
        mSize = bytes.size();
        ForEach(&CallChunkLoader);
    }
    ~LoadedChunks() { ForEach(&CallChunkUnloader); }
    LoadedChunks(const LoadedChunks&) = delete;
    LoadedChunks& operator=(const LoadedChunks&) = delete;

private:
    struct alignas(16) Block {
        unsigned char bytes[16];
    };
    template <typename F>
    void ForEach(F f)
    {
        unsigned char* p = reinterpret_cast<unsigned char*>(mMemory.data());
        for (size_t at = 0; at + 8 <= mSize;) {
            bChunk* c = reinterpret_cast<bChunk*>(p + at);
            f(c);
            at += 8 + c->Size;
        }
    }
    std::vector<Block> mMemory;
    size_t mSize = 0;
};
