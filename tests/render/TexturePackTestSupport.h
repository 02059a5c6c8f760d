// Test helpers for texture packs: small textures, chunk streams loaded from
// 128-byte aligned memory as the resource loader holds them, and a scope that
// leaves the look-up as it found it.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/chunk/bChunkLoader.h"
#include "lib/ChunkWriter.h"
#include "lib/TexturePackWriter.h"
#include "render/TexturePackLoader.h"
#include "render/Vantor.h"

// A plain RGBA8 texture of w x h texels filled with `fill`.
inline TextureSource SmallTexture(const std::string& name, int w = 4, int h = 4, u8 fill = 0x11)
{
    TextureSource t;
    t.Name = name;
    t.Width = w;
    t.Height = h;
    t.Format = GX_TF_RGBA8;
    t.Image.assign(static_cast<size_t>(4 * w * h), fill);
    return t;
}

// A palettised C8 texture with a 256-entry palette.
inline TextureSource PalettedTexture(const std::string& name)
{
    TextureSource t = SmallTexture(name, 8, 4);
    t.Format = GX_TF_C8;
    t.Image.assign(32, 1);
    t.Palette.assign(512, 0x22);
    return t;
}

// Bytes held at a 128-byte aligned address, `offset` bytes past it.
class AlignedBytes {
public:
    explicit AlignedBytes(const std::vector<unsigned char>& bytes, size_t offset = 0)
        : mBlock(static_cast<unsigned char*>(std::aligned_alloc(128, (bytes.size() + offset + 127) / 128 * 128 + 128))),
          mOffset(offset), mSize(bytes.size())
    {
        std::memcpy(mBlock.get() + offset, bytes.data(), bytes.size());
    }
    unsigned char* Data() { return mBlock.get() + mOffset; }
    bChunk* Chunk(size_t at = 0) { return reinterpret_cast<bChunk*>(Data() + at); }
    size_t Size() const { return mSize; }

private:
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char, Free> mBlock;
    size_t mOffset;
    size_t mSize;
};

// The top-level chunks of a stream, loaded through the registered loaders in
// order and unloaded in reverse when the stream goes.
class LoadedChunkStream {
public:
    explicit LoadedChunkStream(const std::vector<unsigned char>& bytes) : mBytes(bytes)
    {
        for (size_t at = 0; at < mBytes.Size(); at += 8 + mBytes.Chunk(at)->GetSize()) {
            bChunk* chunk = mBytes.Chunk(at);
            if (chunk->GetID() == 0) continue;
            bChunkLoader* loader = bChunkLoader::FindLoader(chunk->GetID());
            if (loader != nullptr && loader->LoaderFunction(chunk) != 0) mLoaded.push_back(chunk);
        }
    }
    ~LoadedChunkStream()
    {
        for (auto it = mLoaded.rbegin(); it != mLoaded.rend(); ++it)
            bChunkLoader::FindLoader((*it)->GetID())->UnloaderFunction(*it);
    }
    LoadedChunkStream(const LoadedChunkStream&) = delete;
    LoadedChunkStream& operator=(const LoadedChunkStream&) = delete;

    unsigned char* Data() { return mBytes.Data(); }

private:
    AlignedBytes mBytes;
    std::vector<bChunk*> mLoaded;
};

// A pack of the given textures written into one chunk stream.
inline std::vector<unsigned char> PackStream(const std::string& name, const std::vector<TextureSource>& textures,
                                             TextureDataPlace data = TextureDataPlace::Inside)
{
    TexturePackWriter pack(name);
    for (const TextureSource& t : textures) pack.Add(t);
    ChunkWriter out;
    pack.Write(out, data);
    return out.GetBuffer();
}

// Empties the look-up cache and the other modules' table before and after.
struct TextureLookupScope {
    TextureLookupScope() { Reset(); }
    ~TextureLookupScope() { Reset(); }
    static void Reset()
    {
        std::memset(TextureInfoCache, 0, sizeof(TextureInfoCache));
        std::memset(TextureInfoCacheSafety, 0, sizeof(TextureInfoCacheSafety));
        numOtherTex = 0;
    }
};

// Takes a pack a data error left half-open off its loader's list by hand:
// its entries and the load tables freed of it, its texture pack destroyed,
// and an entry the loader had counted as read (the error came after) taken
// off its counts.
inline void DropRefusedStreamingPack(eStreamPackLoader& loader, const char* filename)
{
    eStreamingPack* pack = loader.GetLoadedStreamingPack(filename);
    if (pack == nullptr) return;
    for (int i = 0; i < pack->StreamingEntryNumEntries; ++i) {
        eStreamingEntry& entry = pack->StreamingEntryTable[i];
        const bool counted = entry.ChunkData != nullptr && (entry.Flags & (ESTREAMENTRY_LOADING | ESTREAMENTRY_FAILED)) == 0;
        if (counted) {
            --loader.NumLoadedStreamingEntries;
            loader.NumLoadedBytes -= entry.ChunkByteSize;
        }
        entry.RefCount = 0;
        entry.ChunkData = nullptr;
        entry.Flags = 0;
    }
    pack->NumLoadsPending = 0;
    for (eStreamingPackLoadTable& table : QueuedLoadingTables) table = {};
    if (pack->pTexturePackHeader != nullptr) {
        delete pack->pTexturePackHeader->pTexturePack;
        pack->pTexturePackHeader = nullptr;
    }
    loader.LoadedStreamingPackList.Remove(pack);
    --loader.NumLoadedStreamingPacks;
}
