// Test helper: a chunk stream built by a writer, held 16-byte aligned as the
// resource loader holds bundles, whose top-level chunks go through the chunk
// loader table and come out again when it goes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "main/ChunkLoaders.h"
#include "tools/lib/ChunkWriter.h"

class TrackChunkMemory {
public:
    // Copies the stream, lets `corrupt` change it, and loads every top-level chunk.
    void Load(const ChunkWriter& writer, const std::function<void(std::vector<unsigned char>&)>& corrupt = nullptr)
    {
        std::vector<unsigned char> bytes = writer.GetBuffer();
        if (corrupt) corrupt(bytes);
        mMemory.assign((bytes.size() + 15) / 16, Block{});
        std::memcpy(mMemory.data(), bytes.data(), bytes.size());
        mSize = static_cast<int>(bytes.size());
        ForEachChunk([](bChunk* c) { EXPECT_TRUE(CallChunkLoader(c)) << std::hex << c->GetID(); });
    }
    void Unload()
    {
        ForEachChunk([](bChunk* c) { EXPECT_TRUE(CallChunkUnloader(c)) << std::hex << c->GetID(); });
        mSize = 0;
    }
    ~TrackChunkMemory() { Unload(); }
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(mMemory.data()); }

private:
    struct alignas(16) Block {
        unsigned char bytes[16];
    };
    void ForEachChunk(void (*f)(bChunk*))
    {
        char* p = reinterpret_cast<char*>(mMemory.data());
        for (char* end = p + mSize; p < end; p = reinterpret_cast<char*>(reinterpret_cast<bChunk*>(p)->GetNext()))
            f(reinterpret_cast<bChunk*>(p));
    }

    std::vector<Block> mMemory;
    int mSize = 0;
};
