// Texture packs: the run-time pack over a pack's header chunks, its sorted
// index of names, the attaching of records and the assigning of image data,
// and the look-up of a texture by name hash with its cache and default.
#pragma once

#include <cstddef>

#include "core/list/bList.hpp"
#include "render/LoadedTable.h"
#include "render/TextureInfo.h"
#include "render/eTexture.h"

// A row of a pack's index, sorted by name hash.
struct TextureIndexEntry {
    unsigned int NameHash;
    TextureInfo* pTextureInfo;  // 0 in the file; the attached record
};
static_assert(sizeof(TextureIndexEntry) == 8);

struct eStreamingEntry;

// The pack-information record of a pack's header chunks.
struct TexturePackHeader {
    enum { VERSION = 8 };
    int Version;
    char Name[28];
    char Filename[64];
    unsigned int FilenameHash;  // pairs the pack with its image data
    unsigned int PermChunkByteOffset;
    unsigned int PermChunkByteSize;
    int EndianSwapped;
    TexturePack* pTexturePack;
    TextureIndexEntry* TextureIndexEntryTable;
    eStreamingEntry* TextureStreamEntryTable;
};
static_assert(sizeof(TexturePackHeader) == 124);
static_assert(offsetof(TexturePackHeader, FilenameHash) == 96 && offsetof(TexturePackHeader, EndianSwapped) == 108 &&
              offsetof(TexturePackHeader, pTexturePack) == 112 &&
              offsetof(TexturePackHeader, TextureStreamEntryTable) == 120);

class TexturePack : public bTNode<TexturePack> {
public:
    // Appends the pack to TexturePackList. Names default to the header's.
    TexturePack(TexturePackHeader* header, int num_textures, const char* name, const char* filename);
    // Its handles have left it by then, rebound or waiting.
    ~TexturePack();
    TexturePack(const TexturePack&) = delete;
    TexturePack& operator=(const TexturePack&) = delete;

    TextureIndexEntry* GetTextureIndexEntry(unsigned int name_hash);
    // The entry's record, loaded or not.
    TextureInfo* GetTexture(unsigned int name_hash);
    // The entry's record while its data is in memory.
    TextureInfo* GetLoadedTexture(unsigned int name_hash);

    void AttachTextureTable(TextureInfo* texture_info_table, TextureInfoPlatInfo* plat_info_table,
                            int num_texture_info);
    void UnattachTextureTable(TextureInfo* texture_info_table, TextureInfoPlatInfo* plat_info_table);
    void AttachTextureInfo(TextureInfo* texture, TextureInfoPlatInfo* plat, TextureIndexEntry* entry);
    void UnattachTextureInfo(TextureInfo* texture, TextureInfoPlatInfo* plat, TextureIndexEntry* entry);
    // Gives the block's image and palette data to the attached textures
    // whose data lies in it (-1 bytes: every texture counts as assigned).
    void AssignTextureData(char* texture_data, int begin_pos, int num_bytes);
    void UnAssignTextureData(int begin_pos, int num_bytes);

    char* Name;
    char* Filename;
    unsigned int NameHash;
    TexturePackHeader* pPackHeader;
    int NumTextures;
    int TextureDataSize;  // image bytes assigned from a resident pack's data
    bTList<eTexture> eTextureList;  // texture handles bound to the pack's textures

private:
    TextureIndexEntry* FindEntry(TextureInfo* texture, TextureIndexEntry* entry);
};

extern bTList<TexturePack> TexturePackList;
extern LoadedTable TextureLoadedTable;
extern TextureInfo* TextureInfoCache[256];
extern unsigned int TextureInfoCacheSafety[256];
extern TextureInfo* DefaultTextureInfo;

// Name hash of the pack texture that serves as the default ("DEFAULTALPHA").
constexpr unsigned int kDefaultTextureNameHash = 0x66994F4Au;

// The texture of that name: from the cache, then the packs (front first,
// only loaded ones unless include_unloaded_textures), then render targets
// and other modules' textures; else the default texture when asked, or null.
TextureInfo* GetTextureInfo(unsigned int name_hash, int return_default_texture_if_not_found,
                            int include_unloaded_textures);
// The replacement for a texture reference after `pack` gained or lost data.
TextureInfo* FixupTextureInfo(TextureInfo* texture_info, unsigned int name_hash, TexturePack* pack, bool loading);
inline TextureInfo* FixupTextureInfoLoading(TextureInfo* texture_info, unsigned int name_hash, TexturePack* pack)
{
    return texture_info == DefaultTextureInfo ? FixupTextureInfo(texture_info, name_hash, pack, true) : texture_info;
}
inline TextureInfo* FixupTextureInfoUnloading(TextureInfo* texture_info, unsigned int name_hash, TexturePack* pack)
{
    return texture_info != nullptr && texture_info->pTexturePack == pack
               ? FixupTextureInfo(texture_info, name_hash, pack, false)
               : texture_info;
}
void eInitTextures();
void MaybePrintUnusedTextures();
