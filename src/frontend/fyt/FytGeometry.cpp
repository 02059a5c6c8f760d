// Geometry, texture and effect objects of the UI runtime, and their factories.
#include "frontend/fyt/FytGeometry.h"

#include <cfloat>

#include "core/memory/MemoryOperators.h"
#include "frontend/fyt/FytAssetPackage.h"
#include "frontend/fyt/FytRendering.h"
#include "fyt/fytaux/IString.h"
#include "fyt/render/FytRenderInfo.h"

using namespace Qx::fytaux::runtime;

// Wraps assets in the objects the runtime draws with, and supplies the factories that make them. A
// geometry takes its shape from its asset, gathers bounds and a textured flag once at
// construction, and draws by passing the render parameters to the shape's elements in order. The
// effect sits above that: it forwards geometry, strings and custom controls to their own Render.
// Geometry and texture objects delete the asset they were given.
FytGeometry::FytGeometry(IAsset* asset) : mAsset(asset), mAssetId(asset != nullptr ? asset->GetAssetID() : -1)
{
    // The cast gives null for a null asset or one of another class; mShape is then not set here,
    // and the loops test it before use.
    const auto* own = dynamic_cast<const FytAsset*>(asset);
    if (own != nullptr && own->mBufferIsShape) mShape = static_cast<FytShape*>(own->mBufferBase);
    mBounds = new (kMemCategory_FE_Fyt, "BoundsRect", 0) BoundsRect;
    if (mBounds == nullptr) return;
    // Starting inside out lets the first element's bounds replace every side: a left of 10 is
    // below FLT_MAX, and a later left of 4 replaces the 10. If no element has bounds, the
    // rectangle stays inverted, with left greater than right.
    mBounds->mfLeft = mBounds->mfTop = FLT_MAX;
    mBounds->mfRight = mBounds->mfBottom = -FLT_MAX;
    for (int i = 0; mShape != nullptr && i < mShape->mNumElements; ++i) {
        const FytRenderingElement* e = mShape->GetRenderingElement(i);
        if (e == nullptr) continue;
        // Taken before the bounds test, so an element without bounds still counts as textured.
        mIsTextured = mIsTextured || e->IsTextured();
        if (e->mBounds == nullptr) continue;
        if (e->mBounds->mfLeft < mBounds->mfLeft) mBounds->mfLeft = e->mBounds->mfLeft;
        if (e->mBounds->mfTop < mBounds->mfTop) mBounds->mfTop = e->mBounds->mfTop;
        if (e->mBounds->mfRight > mBounds->mfRight) mBounds->mfRight = e->mBounds->mfRight;
        if (e->mBounds->mfBottom > mBounds->mfBottom) mBounds->mfBottom = e->mBounds->mfBottom;
    }
}

// The asset owns the shape: deleting it destroys the shape and releases the package.
FytGeometry::~FytGeometry()
{
    delete mAsset;
    delete mBounds;
}

void FytGeometry::GetBounds(BoundsRect& bounds) const
{
    // If the rectangle could not be allocated, the caller's bounds are left unchanged, so they
    // should be set beforehand.
    if (mBounds != nullptr) bounds = *mBounds;
}

void FytGeometry::Render(const BaseRenderParams& params) const
{
    // Elements draw in table order, so later ones come after earlier ones; null entries are
    // skipped.
    for (int i = 0; mShape != nullptr && i < mShape->mNumElements; ++i)
        if (FytRenderingElement* e = mShape->GetRenderingElement(i)) e->Render(params);
}

IGeometry* FytGeometryFactory::CreateGeometry(IAsset* asset) const
{
    return new (kMemCategory_FE, "FytGeometry", 0) FytGeometry(asset);
}

FytTexture::FytTexture(IAsset* asset) : mAsset(asset), mAssetId(asset != nullptr ? asset->GetAssetID() : -1) {}

// The texture owns its asset, as a geometry does, so the asset must not be deleted elsewhere.
FytTexture::~FytTexture() { delete mAsset; }

ITexture* FytTextureFactory::CreateTexture(IAsset* asset) const
{
    return new (kMemCategory_FE_Fyt, "FytTexture", 0) FytTexture(asset);
}

bool FytEffect::RenderGeometry(BaseRenderParams& params, IGeometry* geometry, const FytRenderInfo*)
{
    if (geometry != nullptr) geometry->Render(params);
    // Reports true even when there was nothing to draw, as the other two render methods do.
    return true;
}

bool FytEffect::RenderString(BaseRenderParams& params, IString* string, const FytRenderInfo*)
{
    if (string != nullptr) string->Render(params);
    return true;
}

bool FytEffect::RenderCustomControl(BaseRenderParams& params, IGeometry* geometry, ICustomControl* control,
                                    const FytRenderInfo*)
{
    // The control gets the geometry and decides whether to draw it; the effect does not draw it as
    // well.
    if (control != nullptr) control->Render(params, geometry);
    return true;
}

IEffect* FytEffectFactory::CreateEffect(const FytEffectData& data, IEffect* existing)
{
    // An effect passed in is reused as it is; the blend mode in data is read only for a new one.
    if (existing != nullptr) return existing;
    return new (kMemCategory_FE_Fyt, "@FytEffect", 0) FytEffect(data.mnBlendMode);
}
