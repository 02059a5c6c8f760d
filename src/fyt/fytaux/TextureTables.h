// The texture tables of movies: one per movie package, binding the movie's
// texture ids to the game's textures, and one around a single texture.
#pragma once

#include <unordered_map>

#include "core/thread/Mutex.h"
#include "fyt/fytaux/CoreContainers.h"
#include "fyt/fytaux/ITexture.h"

namespace Qx::fytaux::runtime {

class TextureTableImpl : public TextureTable {
public:
    const ITexture* GetTexture(long id) const override;
    long GetMultiTextureCount() const override { return 1; }
    // A second binding of an id replaces the first.
    void SetTexture(long id, const ITexture* texture);

private:
    std::unordered_map<int32_t, const ITexture*, std::hash<int32_t>, std::equal_to<int32_t>,
                       CoreStdAllocator<std::pair<const int32_t, const ITexture*>>>
        mTextureTable;
    mutable Qx::Thread::Mutex mTextureTableLock;
};

class SingleTextureTable : public TextureTable {
public:
    explicit SingleTextureTable(ITexture* texture) : mpTexture(texture) {}
    const ITexture* GetTexture(long) const override { return mpTexture; }
    long GetMultiTextureCount() const override { return 1; }

private:
    ITexture* mpTexture;
};

}  // namespace Qx::fytaux::runtime
