// The objects the UI runtime holds for a movie's shapes, bitmaps and
// effects, and their factories. Shapes draw their elements; bitmaps are not
// drawn through these objects (textured shapes find their textures by name);
// effects hand every item to its own drawing and change nothing.
#pragma once

#include "fyt/fytaux/IEffect.h"
#include "fyt/fytaux/ITexture.h"
#include "fyt/render/FytRenderInfo.h"

// Declares the adapter objects through which the runtime reaches shapes, textures and effects,
// each made by a small factory that implements the matching runtime interface. A geometry or
// texture is built from one asset and then answers the runtime's queries from its own fields,
// while bounds and drawing of a geometry are implemented out of line. An effect is built from a
// blend mode number and gets the render calls for geometry, strings and custom controls. The
// objects share no state with one another; what links them is the runtime, which passes a geometry
// to an effect as an argument.
class FytShape;

class FytGeometry : public Qx::fytaux::runtime::IGeometry {
public:
    // Takes the asset; a shape asset gives the shape, any other none.
    explicit FytGeometry(Qx::fytaux::runtime::IAsset* asset);
    ~FytGeometry() override;

    // The flag is stored and reported back; setting it neither frees nor takes over anything here.
    void SetPackageAsOwner(bool owner) override { mOwner = owner; }
    bool IsPackageOwner() const override { return mOwner; }
    long GetAssetID() const override { return mAssetId; }
    unsigned long GetSize() const override { return mSize; }
    bool IsTextured() const override { return mIsTextured; }
    void GetBounds(Qx::fytaux::runtime::BoundsRect& bounds) const override;
    // Keeps the bare pointer without copying the table, so the table must outlive its use by this
    // geometry. Null is the starting value.
    void SetTextureTable(const Qx::fytaux::runtime::TextureTable* table) override { mTextureTable = table; }
    void Render(const Qx::fytaux::runtime::BaseRenderParams& params) const override;
    void ForceDispatch() override {}

    bool mOwner = true;
    // This pointer and the id below have no default, so a constructor must set both; the other
    // fields start with usable values.
    Qx::fytaux::runtime::IAsset* mAsset;
    long mAssetId;
    unsigned long mSize = 16;
    bool mIsTextured = false;
    const Qx::fytaux::runtime::TextureTable* mTextureTable = nullptr;
    FytShape* mShape = nullptr;
    Qx::fytaux::runtime::BoundsRect* mBounds = nullptr;
};

class FytGeometryFactory : public Qx::fytaux::runtime::IGeometryFactory {
public:
    Qx::fytaux::runtime::IGeometry* CreateGeometry(Qx::fytaux::runtime::IAsset* asset) const override;
};

class FytTexture : public Qx::fytaux::runtime::ITexture {
public:
    explicit FytTexture(Qx::fytaux::runtime::IAsset* asset);
    ~FytTexture() override;

    void SetPackageAsOwner(bool owner) override { mOwner = owner; }
    bool IsPackageOwner() const override { return mOwner; }
    long GetAssetID() const override { return mAssetId; }
    unsigned long GetSize() const override { return mSize; }
    // Zero means that no size is known here. Code that needs a texture's real size takes it from
    // the TextureInfo, as FytTextureElement does when it scales its coordinates.
    unsigned long GetRuntimeWidth() const override { return 0; }
    unsigned long GetRuntimeHeight() const override { return 0; }
    float GetScaleFactorX() const override { return mScaleFactor; }
    float GetScaleFactorY() const override { return mScaleFactor; }
    // Both overloads give null, so a caller gets no platform texture handle from this object.
    void* GetOpaqueData() override { return nullptr; }
    const void* GetOpaqueData() const override { return nullptr; }

    bool mOwner = true;
    Qx::fytaux::runtime::IAsset* mAsset;
    long mAssetId;
    unsigned long mSize = 0;
    float mScaleFactor = 1.0f;
};

class FytTextureFactory : public Qx::fytaux::runtime::ITextureFactory {
public:
    Qx::fytaux::runtime::ITexture* CreateTexture(Qx::fytaux::runtime::IAsset* asset) const override;
};


// Blend modes and filters have no visible effect: each item draws itself.
class FytEffect : public Qx::fytaux::runtime::IEffect {
public:
    // The number is cast straight to the enum, with no table in between, so the two numberings
    // have to stay equal.
    explicit FytEffect(unsigned int blendMode) : mBlendMode(static_cast<FytEffectBlendMode>(blendMode)) {}
    bool RenderGeometry(Qx::fytaux::runtime::BaseRenderParams& params, Qx::fytaux::runtime::IGeometry* geometry,
                        const FytRenderInfo* info) override;
    bool RenderString(Qx::fytaux::runtime::BaseRenderParams& params, Qx::fytaux::runtime::IString* string,
                      const FytRenderInfo* info) override;
    bool RenderCustomControl(Qx::fytaux::runtime::BaseRenderParams& params, Qx::fytaux::runtime::IGeometry* geometry,
                             Qx::fytaux::runtime::ICustomControl* control, const FytRenderInfo* info) override;
    // No render state is set here, so there is none for Unapply to put back.
    void Apply(const FytRenderInfo*) override {}
    void Unapply(const FytRenderInfo*) override {}

    FytEffectBlendMode mBlendMode;
};

class FytEffectFactory : public Qx::fytaux::runtime::IEffectFactory {
public:
    Qx::fytaux::runtime::IEffect* CreateEffect(const FytEffectData& data,
                                                Qx::fytaux::runtime::IEffect* existing) override;
    // The factory declares no fields of its own, so neither release has anything to let go of.
    void RenderRelease() override {}
    void SimulationRelease() override {}
};
