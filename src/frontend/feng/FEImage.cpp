// The image objects, models and movies.
#include "frontend/feng/FEImage.h"

#include "core/memory/MemoryOperators.h"
#include "render/RenderFrameServices.h"

namespace {
// Gives every visual class its Clone through one template, which allocates in the FE memory
// category and runs the class's own (src, reference) constructor. Images also cache the texture
// record of their handle: setHandle fills it, ForgetTexture clears it and BoundTexture fills it
// again on demand.
template <typename T>
FEObject* FECloneAs(const T& src, bool reference)
{
    return new (kMemCategory_FE, "FEObject", 0) T(src, reference);
}
}  // namespace

void FEImage::setHandle(unsigned long handle)
{
    Handle = handle;
    pTextureInfo = GetTextureInfo(static_cast<unsigned int>(handle), 1, 0);
}

TextureInfo* FEImage::BoundTexture()
{
    // A look-up that returns null is not remembered, so the next call tries again.
    if (pTextureInfo == nullptr) pTextureInfo = GetTextureInfo(static_cast<unsigned int>(Handle), 1, 0);
    return pTextureInfo;
}

// Each class needs its own override: T is deduced from *this, so an inherited Clone would build
// the base class instead.
FEObject* FEImage::Clone(bool reference) { return FECloneAs(*this, reference); }
FEObject* FEColoredImage::Clone(bool reference) { return FECloneAs(*this, reference); }
FEObject* FEAnimImage::Clone(bool reference) { return FECloneAs(*this, reference); }
FEObject* FEMultiImage::Clone(bool reference) { return FECloneAs(*this, reference); }
FEObject* FESimpleImage::Clone(bool reference) { return FECloneAs(*this, reference); }
FEObject* FEModel::Clone(bool reference) { return FECloneAs(*this, reference); }
FEObject* FEMovie::Clone(bool reference) { return FECloneAs(*this, reference); }

FEMultiImage::FEMultiImage() : hTexture{0, 0, 0}, TextureFlags{0, 0, 0} { Type = FE_MultiImage; }

FEMultiImage::FEMultiImage(const FEMultiImage& src, bool reference) : FEImage(src, reference)
{
    for (int i = 0; i < 3; ++i) {
        hTexture[i] = src.hTexture[i];
        TextureFlags[i] = src.TextureFlags[i];
    }
}

void FEMultiImage::SetUVs(unsigned long i, FEVector2 topLeft, FEVector2 bottomRight)
{
    // i is unsigned, so a negative index arrives as a huge value and is refused too; the size test
    // keeps the write inside smaller data blocks.
    if (i > 2 || DataSize < sizeof(FEMultiImageData)) return;
    FEMultiImageData* data = reinterpret_cast<FEMultiImageData*>(pData);
    data->TopLeftUV[i] = topLeft;
    data->BottomRightUV[i] = bottomRight;
}

void FEMultiImage::GetUVs(unsigned long i, FEVector2& topLeft, FEVector2& bottomRight) const
{
    // On refusal both outputs keep their old contents, so the caller must initialise them.
    if (i > 2 || DataSize < sizeof(FEMultiImageData)) return;
    const FEMultiImageData* data = reinterpret_cast<const FEMultiImageData*>(pData);
    topLeft = data->TopLeftUV[i];
    bottomRight = data->BottomRightUV[i];
}
