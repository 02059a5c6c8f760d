// The pushes of a clip's transform on the clip transform stack, each on top
// of the entry below it.
#include "fyt/render/FytMath.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderingContext.h"
#include "fyt/scene/FytDisplayList.h"

namespace {

constexpr float kFytClipDegToRad = 0.0174533f;

// The new top above the current one, or null when the stack is full: a
// deeper push is refused rather than written past the stack.
FytMath::ClipTransform_t* FytPushClip()
{
    FytMath::ClipTransform_t* below = FytMath::_ClipStackGetTop();
    if (!below || FytMath::m_nStackCount + 1 >= FytMath::m_nStackCapacity) return nullptr;
    ++FytMath::m_nStackCount;
    return below + 1;
}

// Multipliers multiply (over 255), offsets add; each channel kept in 0..255.
void FytComposeColour(FytMath::ClipTransform_t* top, const FytMath::ClipTransform_t* below, const FytCXForm* own)
{
    top->vColorMul4 = below->vColorMul4;
    top->vColorAdd4 = below->vColorAdd4;
    if (!own || own == &gIdentityCXForm) return;
    for (int k = 0; k < 4; ++k) {
        const auto channel = static_cast<FytColorValue>(k);
        top->vColorMul4.SetValue(channel, static_cast<long>(own->scale.GetValue(k) * below->vColorMul4.GetValue(k) / 255));
        top->vColorAdd4.SetValue(channel, static_cast<long>(own->translate.GetValue(k) + below->vColorAdd4.GetValue(k)));
    }
}

}  // namespace

bool FytDisplayList::_drawCharacterInstOpti(const FytRenderItem* item)
{
    FytMath::ClipTransform_t* top = item ? FytPushClip() : nullptr;
    if (!top) return false;
    const FytMath::ClipTransform_t* below = top - 1;
    FytMath::Mat44_t m;
    FytItemMatrix44(item, kFytClipDegToRad, &m);
    FytMath::MatMul3d(&top->Pos44, &below->Pos44, &m);
    FytComposeColour(top, below, item->GetColorMatrixConst());
    return true;
}

bool FytDisplayList::_drawCharacterInstOpti(const FytMatrix* matrix, const FytCXForm* cxform)
{
    FytMath::ClipTransform_t* top = FytPushClip();
    if (!top) return false;
    const FytMath::ClipTransform_t* below = top - 1;
    FytMath::Mat44_t m;
    FytMath::MatConvert(&m, matrix ? matrix : &gIdentityMatrix);
    top->Pos44 = below->Pos44;
    FytMath::MatMul2d(&top->Pos44, &below->Pos44, &m);
    FytComposeColour(top, below, cxform);
    return true;
}

bool FytDisplayList::_drawCharacterInstAbsoluteOpti(const FytRenderItem* item)
{
    FytMath::ClipTransform_t* top = item ? FytPushClip() : nullptr;
    if (!top) return false;
    const FytMath::ClipTransform_t* below = top - 1;
    const FytMatrix* mask = item->GetMaskMatrix();
    FytMath::MatConvert(&top->Pos44, mask ? mask : &gIdentityMatrix);
    top->Pos44.m[14] = below->Pos44.m[14];
    static const FytMath::ClipTransform_t kUnit = [] {
        FytMath::ClipTransform_t unit;
        unit.vColorMul4.mnVal = 0xFFFFFFFFu;
        unit.vColorAdd4.mnVal = 0;
        return unit;
    }();
    FytComposeColour(top, &kUnit, item->GetColorMatrixConst());
    return true;
}
