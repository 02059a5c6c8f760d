// Test helper: a solid list written by the solid writer and loaded from
// 32-byte aligned memory while the helper lives.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/ChunkWriter.h"
#include "lib/SolidWriter.h"
#include "render/eSolid.h"

class LoadedSolidList {
public:
    // With `load` false the list is only written to memory, so a test can look at or change the
    // bytes before calling Load().
    explicit LoadedSolidList(const SolidListWriter& list, bool load = true)
    {
        ChunkWriter out;
        list.Write(out);
        mSize = out.GetSize();
        // aligned_alloc wants a size that is a multiple of the alignment, so 300 bytes become 384;
        // mSize keeps the unpadded 300.
        mBytes = static_cast<unsigned char*>(std::aligned_alloc(128, (mSize + 127) / 128 * 128));
        std::memcpy(mBytes, out.GetBuffer().data(), mSize);
        if (load) Load();
    }
    ~LoadedSolidList()
    {
        // Unloading needs the block still allocated, so it comes before the free.
        Unload();
        std::free(mBytes);
    }
    LoadedSolidList(const LoadedSolidList&) = delete;
    LoadedSolidList& operator=(const LoadedSolidList&) = delete;

    void Load()
    {
        // mLoaded pairs each load with one unload: a repeated Load() does nothing, and the
        // destructor skips a list already unloaded.
        if (!mLoaded) LoaderSolidList(Chunk());
        mLoaded = true;
    }
    void Unload()
    {
        if (mLoaded) UnloaderSolidList(Chunk());
        mLoaded = false;
    }
    bChunk* Chunk() { return reinterpret_cast<bChunk*>(mBytes); }
    unsigned char* Bytes() { return mBytes; }
    size_t Size() const { return mSize; }

private:
    unsigned char* mBytes = nullptr;
    size_t mSize = 0;
    bool mLoaded = false;
};

// A list of one solid.
inline SolidListWriter OneSolidList(const SolidSource& solid)
{
    SolidListWriter list;
    list.Solids.push_back(solid);
    return list;
}
