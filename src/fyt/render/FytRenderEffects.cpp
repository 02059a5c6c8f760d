// Effect elements: a clip with a blend mode or filters asks the host for an
// effect and brackets its subtree with push and pop elements.
#include "fyt/FytUserFunctions.h"
#include "fyt/render/FytDecoupleTraversal.h"
#include "fyt/render/FytMath.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytStringPool.h"

// Queues one element that carries the host's effect handle, with Add to open the effect and
// Subtract to close it. Both public functions end here. The caller keeps the handle from
// PushEffectRenderElement and gives it to PopEffectRenderElement after the subtree, so that the
// two elements enclose it; a null handle queues nothing on either side.
static void FytAddEffectElement(const FytRenderItem* item, void* effect, FytMaskRenderOperation op)
{
    FytRenderInfo info;
    if (const FytMath::ClipTransform_t* top = FytMath::_ClipStackGetTop()) info.mTransform = *top;
    info.mnLevel = FytRenderItem::suCurrentRenderAnimLevel;
    info.mnMaskDepth = 0;
    info.meMaskOper = op;
    info.mpEffect = effect;
    FytRenderList::Add(info, item, nullptr, nullptr);
}

void* PushEffectRenderElement(const FytCIH* cih, const FytRenderItem* item)
{
    if (!cih || !(cih->GetHasBlendMode() || cih->GetHasFilters())) return nullptr;
    FytEffectData data;
    data.mnBlendMode = cih->GetCharacterInst() ? cih->GetCharacterInst()->GetBlendMode() : 0;
    const FytNativeHash* hash = cih->GetNativeHash();
    // Stays null for a clip that has only a blend mode.
    data.pFiltersArray = hash ? hash->Lookup(&StringPool::GetString(SC_filters)) : nullptr;
    if (!gFytFuncs.pfnCreateEffect) return nullptr;
    void* effect = gFytFuncs.pfnCreateEffect(data, const_cast<FytCIH*>(cih));
    // An element is queued only once the host has returned a handle, so an effect it declines
    // needs no closing element.
    if (effect) FytAddEffectElement(item, effect, FytMaskRenderOperation_Add);
    return effect;
}

void PopEffectRenderElement(const FytRenderItem* item, void* pEffect)
{
    if (pEffect) FytAddEffectElement(item, pEffect, FytMaskRenderOperation_Subtract);
}
