// Texture pack chunks: the loaders that turn a pack's header chunks and image
// data into a TexturePack with attached records and assigned data, the
// streamed-pack callbacks, and the texture-streaming entry points.
#pragma once

#include "core/chunk/bChunk.h"
#include "core/list/bList.hpp"
#include "core/memory/MemCategory.h"
#include "render/StreamPackLoader.h"
#include "render/TexturePack.h"

enum {
    BCHUNK_VELD_TEXTURE_PACK_LIST_CHUNKS = 0xB3300000u,
    BCHUNK_VELD_TEXTURE_PACK_HEADER_CHUNKS = 0xB3310000u,
    BCHUNK_VELD_TEXTURE_PACK_INFO = 0x33310001u,
    BCHUNK_VELD_TEXTURE_PACK_INDEX = 0x33310002u,
    BCHUNK_VELD_TEXTURE_PACK_STREAM_ENTRIES = 0x33310003u,
    BCHUNK_VELD_TEXTURE_PACK_TEXTURES = 0x33310004u,
    BCHUNK_VELD_TEXTURE_PACK_PLAT_INFO = 0x33310005u,
    BCHUNK_VELD_TEXTURE_ANIM_LIST_CHUNKS = 0xB3312000u,
    BCHUNK_VELD_TEXTURE_VRAM_DATA_CHUNKS = 0xB3320000u,
    BCHUNK_VELD_TEXTURE_VRAM_DATA_HEADER = 0x33320001u,
    BCHUNK_VELD_TEXTURE_VRAM_DATA = 0x33320002u,
    BCHUNK_VELD_TEXTURE_VRAM_DATA_ALT = 0x33320003u,
    BCHUNK_VELD_TEXTURE_ANIM_PACK = 0xB0300100u,
    BCHUNK_NULL = 0,
};

// Bytes of a streamed texture entry's trailing record and platform record.
constexpr int kStreamedTextureTrailer = static_cast<int>(sizeof(TextureInfo) + sizeof(TextureInfoPlatInfo));
// Image data starts at the first boundary of this many bytes in its chunk.
constexpr int kTextureDataAlignment = 128;

// The header of a pack's image data, waiting for its pack.
struct TextureVRAMDataHeader : public bTNode<TextureVRAMDataHeader> {
    enum { VERSION = 1 };
    int Version;
    unsigned int FilenameHash;
    int EndianSwapped;
    bChunk* VRAMDataChunk;
};
static_assert(sizeof(TextureVRAMDataHeader) == 24);

extern bTList<TextureVRAMDataHeader> TextureVRAMDataHeaderList;

int LoaderTexturePack(bChunk* chunk);
int UnloaderTexturePack(bChunk* chunk);
TexturePackHeader* InternalLoadTexturePackHeaderChunks(bChunk* chunk);
void InternalUnloadTexturePackHeaderChunks(bChunk* chunk);
TextureVRAMDataHeader* InternalLoadVRAMDataChunks(bChunk* chunk);
TextureVRAMDataHeader* FindVRAMData(unsigned int filename_hash);

void TextureLoadingStreamingPackPhase1(eStreamingPackHeaderLoadingInfoPhase1* info);
void TextureLoadingStreamingPackPhase2(eStreamingPackHeaderLoadingInfoPhase2* info);
void TextureLoadedStreamingEntryCallback(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack);
void TextureUnloadedStreamingEntryCallback(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack);
void TextureUnloadingStreamingPack(eStreamingPack* pack);

void eLoadStreamingTexture(unsigned int* name_hashes, int count, void (*callback)(void*), void* param,
                           eMemCategoryIndex category, unsigned long flags);
void eUnloadStreamingTexture(unsigned int* name_hashes, int count);
void eWaitForStreamingTexturePackLoading(const char* filename);
void eUnloadAllStreamingTextures(const char* filename);
int eIsStreamingTexturePackLoading(const char* filename);
int eIsStreamingTexturePackLoaded(const char* filename);
int eLoadStreamingTexturePack(const char* filename, void (*callback)(void*), void* param, eMemCategoryIndex category,
                              unsigned long flags);
int eUnloadStreamingTexturePack(const char* filename);
