/*
 * Binds movie texture ids to textures in one hash map, with each lookup and change made under the
 * same mutex.
 */
#include "fyt/fytaux/TextureTables.h"

namespace Qx::fytaux::runtime {

const ITexture* TextureTableImpl::GetTexture(long id) const
{
    mTextureTableLock.Lock();
    // Uses find, not operator[], so an unbound id yields null and adds no entry.
    const auto it = mTextureTable.find(static_cast<int32_t>(id));
    const ITexture* texture = it == mTextureTable.end() ? nullptr : it->second;
    mTextureTableLock.Unlock();
    return texture;
}

void TextureTableImpl::SetTexture(long id, const ITexture* texture)
{
    mTextureTableLock.Lock();
    mTextureTable[static_cast<int32_t>(id)] = texture;
    mTextureTableLock.Unlock();
}

}  // namespace Qx::fytaux::runtime
