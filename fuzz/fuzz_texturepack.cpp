// Fuzz target: texture pack chunks and their image data, loaded, every
// texture of every pack looked up, then unloaded in reverse order.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "render/TexturePackLoader.h"

namespace {

unsigned int sSum = 0;

void LookUpEverything()
{
    // A look-up moves the pack it finds to the front, so the packs are
    // listed first: walking the list while looking up would never end.
    TexturePack* packs[64];
    int count = 0;
    for (TexturePack* pack = TexturePackList.GetHead(); pack != TexturePackList.EndOfList() && count < 64;
         pack = pack->GetNext())
        packs[count++] = pack;
    for (int p = 0; p < count; ++p) {
        TexturePack* pack = packs[p];
        for (int i = 0; i < pack->NumTextures && i < 256; ++i) {
            const unsigned int name = pack->pPackHeader->TextureIndexEntryTable[i].NameHash;
            if (TextureInfo* t = GetTextureInfo(name, 1, 1)) sSum += static_cast<unsigned int>(t->Width);
        }
    }
}

void Unload(bChunk* chunk)
{
    try {
        UnloaderTexturePack(chunk);
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
}

}  // namespace

// Input: a chunk stream of texture packs and image data.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 128);
    bChunk* chunks[64];
    const int n = FuzzTopChunks(block.Data(), size, chunks, 64);
    int loaded = 0;
    try {
        for (; loaded < n; ++loaded) LoaderTexturePack(chunks[loaded]);
        LookUpEverything();
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
    // The packs point into the block, which goes now.
    if (loaded < n) Unload(chunks[loaded]);  // the one a rejection stopped in
    for (int i = loaded - 1; i >= 0; --i) Unload(chunks[i]);
    for (unsigned int& slot : TextureInfoCacheSafety) slot = 0;
    for (TextureInfo*& slot : TextureInfoCache) slot = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
