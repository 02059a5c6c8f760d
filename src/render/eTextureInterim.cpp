// Interim texture handles (see eTextureInterim.h).
#include "render/eTextureInterim.h"

// Supplies the waiting list, built on the first call, while both pack notifications do nothing.
bTList<eTexture>& eTexture::UnloadedTextureList()
{
    static bTList<eTexture> list;
    return list;
}

void eTexture::NotifyTexturePackLoading(TexturePack*, TextureInfo*) {}
void eTexture::NotifyTexturePackUnloading(TexturePack*, TextureInfo*) {}
