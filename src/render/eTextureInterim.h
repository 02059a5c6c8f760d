// Interim: texture handles. A handle is a list node with its texture's name
// and the texture it found; the lists exist, and the packs' notifications
// reach the handles, but no handle follows a pack yet.
#pragma once

#include "core/list/bList.hpp"

struct TextureInfo;
class TexturePack;

class eTexture : public bTNode<eTexture> {
public:
    unsigned int NameHash = 0;
    TextureInfo* pTextureInfo = nullptr;

    // The handles whose texture is not loaded.
    static bTList<eTexture>& UnloadedTextureList();
    // Interim: no handle is bound or waiting yet, so neither moves one.
    static void NotifyTexturePackLoading(TexturePack* texture_pack, TextureInfo* loading_texture_info);
    static void NotifyTexturePackUnloading(TexturePack* texture_pack, TextureInfo* unloading_texture_info);
};
