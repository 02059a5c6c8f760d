// Texture handles following the packs of their textures.
#include "render/eTexture.h"

#include "core/Korb.hpp"
#include "render/TexturePack.h"

// Moves texture handles between two kinds of list: the eTextureList of the pack that holds their
// texture, and one shared list of waiting handles. SetNameHash picks the list, a loading pack
// claims waiting handles, and an unloading pack makes its handles look their names up again. A
// handle with a nonzero name is in exactly one list, and one named 0 is in none.
bChunkRecordList<eTexture>& eTexture::UnloadedTextureList()
{
    static bChunkRecordList<eTexture> list;
    return list;
}

void eTexture::SetNameHash(unsigned int name_hash)
{
    // Setting the same name again does no new lookup, so a forced lookup has to pass through 0.
    if (name_hash == NameHash) return;
    // A nonzero name means the handle is linked somewhere; with 0 there is nothing to unlink.
    if (NameHash != 0) Remove();
    NameHash = name_hash;
    pTextureInfo = nullptr;
    if (name_hash == 0) return;
    pTextureInfo = GetTextureInfo(name_hash, 0, 0);
    if (pTextureInfo != nullptr && pTextureInfo->pTexturePack != nullptr)
        pTextureInfo->pTexturePack->eTextureList.AddTail(this);
    else {
        // A texture without a pack (a render target) has no list to follow.
        pTextureInfo = nullptr;
        UnloadedTextureList().AddTail(this);
    }
}

void eTexture::NotifyTexturePackLoading(TexturePack* texture_pack, TextureInfo* loading_texture_info)
{
    bTList<eTexture>& waiting = UnloadedTextureList();
    for (eTexture* texture = waiting.GetHead(); texture != waiting.EndOfList();) {
        // Taken first, because AddTail below relinks the node into another list.
        eTexture* next = texture->GetNext();
        bAssertMsg(texture->pTextureInfo == nullptr, "texture->pTextureInfo == NULL");
        TextureInfo* candidate = nullptr;
        // With a given texture only its name is compared; with null the whole pack is searched.
        if (loading_texture_info != nullptr) {
            if (loading_texture_info->NameHash == texture->NameHash) candidate = loading_texture_info;
        } else {
            candidate = texture_pack->GetLoadedTexture(texture->NameHash);
        }
        if (candidate != nullptr) {
            texture->pTextureInfo = candidate;
            texture->Remove();
            texture_pack->eTextureList.AddTail(texture);
        }
        texture = next;
    }
}

void eTexture::NotifyTexturePackUnloading(TexturePack* texture_pack, TextureInfo* unloading_texture_info)
{
    bTList<eTexture>& bound = texture_pack->eTextureList;
    for (eTexture* texture = bound.GetHead(); texture != bound.EndOfList();) {
        eTexture* next = texture->GetNext();
        bAssertMsg(texture->pTextureInfo->pTexturePack == texture_pack,
                   "texture->pTextureInfo->pTexturePack == texture_pack");
        if (unloading_texture_info == nullptr || texture->pTextureInfo == unloading_texture_info) {
            const unsigned int name = texture->NameHash;
            // Clearing the name unlinks the handle and gets past the same-name return, so the
            // second call really looks again. That lookup must no longer find this pack's texture,
            // which the assertion below checks.
            texture->SetNameHash(0);
            texture->SetNameHash(name);
            bAssertMsg(texture->pTextureInfo == nullptr || texture->pTextureInfo->pTexturePack != texture_pack,
                       "texture_info->pTexturePack != texture_pack");
        }
        texture = next;
    }
}
