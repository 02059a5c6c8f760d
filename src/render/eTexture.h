// Texture handles: an owner holds a handle by name; the handle finds the
// texture when its pack arrives, follows it as packs come and go, and is
// empty meanwhile.
#pragma once

#include "core/list/bChunkRecordList.h"
#include "core/list/bList.hpp"

struct TextureInfo;
class TexturePack;

class eTexture : public bTNode<eTexture> {
public:
    explicit eTexture(unsigned int name_hash = 0) { SetNameHash(name_hash); }
    ~eTexture() { SetNameHash(0); }
    eTexture(const eTexture&) = delete;
    eTexture& operator=(const eTexture&) = delete;

    void SetNameHash(unsigned int name_hash);

    unsigned int NameHash = 0;
    TextureInfo* pTextureInfo = nullptr;

    // The handles whose texture is not loaded (their owners keep them).
    static bChunkRecordList<eTexture>& UnloadedTextureList();
    static void NotifyTexturePackLoading(TexturePack* texture_pack, TextureInfo* loading_texture_info);
    static void NotifyTexturePackUnloading(TexturePack* texture_pack, TextureInfo* unloading_texture_info);
};
