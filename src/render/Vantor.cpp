// The rendering module's state, made at static initialisation in this order
// (destroyed at exit in reverse), its chunk registrations and its frame.
#include "render/Vantor.h"

#include "core/CallLog.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunkLoader.h"
#include "render/GraphicsStartUp.h"
#include "render/LightMaterial.h"
#include "render/StreamPackLoader.h"
#include "render/TextureAnim.h"
#include "render/TextureAux.h"
#include "render/TexturePack.h"
#include "render/TexturePackLoader.h"
#include "render/View.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "render/eTexture.h"

// Holds the rendering module's shared lists and flags and connects them to loading. Each
// bChunkLoader pairs a chunk id with a load and an unload function, and the two stream pack
// loaders do the same for streamed solids and textures through callbacks. Texture arrivals and
// departures are passed on by eNotifyTextureLoading, while the dirty flags wait for eFixUpTables.
// Lent textures sit in a small table searched by name hash.
int eDirtySolids = 0;
int eDirtyTextures = 0;
int eDirtyAnimations = 0;
int eDisableFixUpTables = 0;

// Two parallel arrays: index i in both describes one lent texture, and only the first numOtherTex
// entries count.
TextureInfo* OtherVantorTextures[MAX_OTHER_VANTOR_TEXTURES];
unsigned int OtherVantorTextures_name_hash[MAX_OTHER_VANTOR_TEXTURES];
int numOtherTex = 0;

bChunkRecordList<eModel> UnattachedModelList;
bChunkRecordList<eSolidListHeader> SolidListHeaderList;
bTList<eInvalidSolidNode> InvalidSolidList;
LoadedTable SolidLoadedTable;
bChunkLoader bChunkLoaderSolidList(BCHUNK_VELD_ESOLID_LIST_CHUNKS, LoaderSolidList, UnloaderSolidList);
eStreamPackLoader StreamingSolidPackLoader(32, SolidLoadedStreamingEntryCallback, SolidUnloadedStreamingEntryCallback,
                                           SolidLoadingStreamingPackPhase1, SolidLoadingStreamingPackPhase2,
                                           SolidUnloadingStreamingPack);

bTList<TexturePack> TexturePackList;
bChunkRecordList<TextureAnim> TextureAnimList;
bTList<TextureVRAMDataHeader> TextureVRAMDataHeaderList;
LoadedTable TextureLoadedTable;
// Made here, after the lists above, so that it goes before them at exit.
[[maybe_unused]] static bChunkRecordList<eTexture>& sUnloadedTextureList = eTexture::UnloadedTextureList();

bChunkLoader TexPageLoader(BCHUNK_VELD_TEXTURE_PAGE_RANGES, TexturePageLoader, TexturePageUnloader);
// These three ids are the pack list, image data and animation pack chunks of TexturePackLoader.h.
// They share one pair of functions, which receive just the chunk and so have to tell the kinds
// apart from it.
bChunkLoader bChunkLoaderTexturePackList(0xB3300000u, LoaderTexturePack, UnloaderTexturePack);
bChunkLoader bChunkLoaderVramDataChunks(0xB3320000u, LoaderTexturePack, UnloaderTexturePack);
bChunkLoader bChunkLoaderTextureAnimPack(0xB0300100u, LoaderTexturePack, UnloaderTexturePack);
bChunkLoader bChunkLoaderPcaWeights(BCHUNK_VELD_PCA_WEIGHTS, LoaderPcaWeights, UnloaderPcaWeights);

eStreamPackLoader StreamingTexturePackLoader(128, TextureLoadedStreamingEntryCallback,
                                             TextureUnloadedStreamingEntryCallback,
                                             TextureLoadingStreamingPackPhase1, TextureLoadingStreamingPackPhase2,
                                             TextureUnloadingStreamingPack);

int eInitEngine()
{
    eInitTextures();
    eInitSolids();
    // Creates the views if View::Get has not already done so, then wires them to their cameras and
    // targets; running it a second time only repeats the wiring.
    epInitViews();
    elInit();
    return eInitEnginePlat();
}

void eNotifyTextureLoading(TexturePack* pack, TextureInfo* texture, bool loading)
{
    if (loading)
        eTexture::NotifyTexturePackLoading(pack, texture);
    else
        eTexture::NotifyTexturePackUnloading(pack, texture);
    eSolidNotifyTextureLoading(pack, texture, loading);
}

void eFixUpTables()
{
    CallLog::Record("eFixUpTables");
    // While eDisableFixUpTables is nonzero the flags stay set, so a change made in that time is
    // still pending at the first call after it returns to zero.
    if (eDisableFixUpTables == 0 && (eDirtySolids != 0 || eDirtyTextures != 0)) {
        eDirtySolids = 0;
        eDirtyTextures = 0;
        eDirtyAnimations = 0;
    }
}

void eAddOtherVantorTexture(unsigned int name_hash, TextureInfo* texture)
{
    if (eGetOtherVantorTexture(name_hash) != nullptr) return;
    // The owners lend at most 30 at once; one more would write past both tables.
    if (numOtherTex >= MAX_OTHER_VANTOR_TEXTURES) {
        bReleasePrintf("[Vantor] Too many other-module textures: 0x%08X refused\n", name_hash);
        return;
    }
    OtherVantorTextures[numOtherTex] = texture;
    OtherVantorTextures_name_hash[numOtherTex] = name_hash;
    ++numOtherTex;
}

// A linear search over the entries in use; an unknown name gives null, which
// eAddOtherVantorTexture relies on to detect a new name.
TextureInfo* eGetOtherVantorTexture(unsigned int name_hash)
{
    for (int i = 0; i < numOtherTex; ++i)
        if (OtherVantorTextures_name_hash[i] == name_hash) return OtherVantorTextures[i];
    return nullptr;
}

void eRemoveOtherVantorTexture(unsigned int name_hash)
{
    for (int i = 0; i < numOtherTex; ++i) {
        if (OtherVantorTextures_name_hash[i] != name_hash) continue;
        // Closes the gap and keeps the order: removing index 1 of 5 moves entries 2, 3 and 4 down
        // to 1, 2 and 3. The j + 1 bound stops the copy from reading past a full table.
        for (int j = i; j + 1 < numOtherTex; ++j) {
            OtherVantorTextures[j] = OtherVantorTextures[j + 1];
            OtherVantorTextures_name_hash[j] = OtherVantorTextures_name_hash[j + 1];
        }
        // The last slot keeps its old values, but it now lies beyond the count and is not
        // searched.
        --numOtherTex;
        return;
    }
}
