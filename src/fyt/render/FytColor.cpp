// Colour transform copies and the shared identities.
#include "fyt/render/FytColor.h"

#include "fyt/FytPool.h"

FytMatrix gIdentityMatrix = {1, 0, 0, 1, 0, 0};

// Each product is cut down, not rounded, and channel 0 (alpha) goes in the top byte. {1, 1, 0.5,
// 0} gives 255, 255, 127 and 0, packed as 0xFFFF7F00.
void FytColorHelper::CopyFromFloatArray(const float* f)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= (static_cast<uint32_t>(255.0f * f[i]) & 0xFFu) << Shift(i);
    mnVal = v;
}

void FytCXForm::FytCXFormCopy(const FytCXForm* other)
{
    if (!other) return;
    scale.mnVal = other->scale.mnVal;
    translate.mnVal = other->translate.mnVal;
}

void FytCXForm::FytFloatArrayCXFormCopy(const FytFloatArrayCXForm* other)
{
    if (!other) return;
    scale.CopyFromFloatArray(other->scale);
    translate.CopyFromFloatArray(other->translate);
}

void FytCXForm::FytUint32CXFormCopy(const FytUint32CXForm* other)
{
    if (!other) return;
    scale.mnVal = other->nScale;
    translate.mnVal = other->nBias;
}

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, so callers must test for it.
void* FytCXForm::operator new(std::size_t size) noexcept
{
    return gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(size) : nullptr;
}

void FytCXForm::operator delete(void* p, std::size_t size)
{
    if (p) gpNonGCPoolManager->Deallocate(p, size);
}

// Goes through a temporary FytCXForm, so it packs exactly as the runtime's own copy does.
FytUint32CXForm FytPackFloatCXForm(const FytFloatArrayCXForm& cxform)
{
    FytCXForm packed(&cxform);
    return {packed.scale.mnVal, packed.translate.mnVal};
}
