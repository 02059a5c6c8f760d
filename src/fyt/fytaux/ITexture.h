// The game's textures and geometry made from a movie's assets, and the table
// through which geometry finds its movie's textures while drawing.
#pragma once

#include "fyt/fytaux/BaseRenderParams.h"
#include "fyt/fytaux/ITrackedObject.h"

namespace Qx::fytaux::runtime {

class IAsset;

class ITexture : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "ITexture"; }
    // The core sets false on every texture it makes: it destroys them itself.
    virtual void SetPackageAsOwner(bool owner) = 0;
    virtual bool IsPackageOwner() const = 0;
    virtual long GetAssetID() const = 0;
    virtual unsigned long GetSize() const = 0;
    virtual unsigned long GetRuntimeWidth() const = 0;
    virtual unsigned long GetRuntimeHeight() const = 0;
    virtual float GetScaleFactorX() const = 0;
    virtual float GetScaleFactorY() const = 0;
    virtual void* GetOpaqueData() = 0;
    virtual const void* GetOpaqueData() const = 0;
};

class ITextureFactory : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "ITextureFactory"; }
    // The texture takes the asset; null on failure.
    virtual ITexture* CreateTexture(IAsset* asset) const = 0;
};

// Texture ids of a movie to the game's textures.
class TextureTable {
public:
    virtual ~TextureTable() = default;
    // Null when the id is not bound.
    virtual const ITexture* GetTexture(long id) const = 0;
    virtual long GetMultiTextureCount() const = 0;
};

class IGeometry : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IGeometry"; }
    virtual void SetPackageAsOwner(bool owner) = 0;
    virtual bool IsPackageOwner() const = 0;
    virtual long GetAssetID() const = 0;
    virtual unsigned long GetSize() const = 0;
    // When true the core gives it its movie's texture table.
    virtual bool IsTextured() const = 0;
    virtual void GetBounds(BoundsRect& bounds) const = 0;
    // Null clears it.
    virtual void SetTextureTable(const TextureTable* table) = 0;
    virtual void Render(const BaseRenderParams& params) const = 0;
    // Flushes what was batched so far; called before a texture swap.
    virtual void ForceDispatch() = 0;
};

class IGeometryFactory : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IGeometryFactory"; }
    virtual IGeometry* CreateGeometry(IAsset* asset) const = 0;
};

}  // namespace Qx::fytaux::runtime
