// Playing a recorded element back to the host. Every optional slot is tested,
// the effect calls included: a host may supply an effect factory alone.
#include "fyt/FytUserFunctions.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/render/FytRenderables.h"

void FytRenderElement::Render(unsigned levelMask)
{
    // Runs before the level test, so items on levels left out of the mask load their resources
    // too.
    if (mpRenderItem) mpRenderItem->LoadResourcesFromCharacter();
    // An element with neither renderable nor geometry marks an effect boundary: Add pushes, any
    // other operation pops. The level mask is not consulted, so pushes and pops stay paired
    // whatever levels are drawn.
    if (!mpRenderable && !mpGeometry) {
        if (mInfo.meMaskOper == FytMaskRenderOperation_Add) {
            if (gFytFuncs.pfnPushEffect) gFytFuncs.pfnPushEffect(mInfo);
        } else if (gFytFuncs.pfnPopEffect) {
            gFytFuncs.pfnPopEffect(mInfo);
        }
        return;
    }
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined. Level
    // 3 is drawn when the mask has bit 0x8.
    if (!mpRenderable || mInfo.mnLevel >= 32 || !(levelMask & (1u << mInfo.mnLevel))) return;
    // Colour and matrix are host state, so both are set before the draw call that uses them.
    if (gFytFuncs.pfnSetColourTransform) {
        FytCXForm cx;
        cx.scale.mnVal = mInfo.mTransform.vColorMul4.mnVal;
        cx.translate.mnVal = mInfo.mTransform.vColorAdd4.mnVal;
        gFytFuncs.pfnSetColourTransform(&cx);
    }
    if (gFytFuncs.pfnSetVertexMatrix) gFytFuncs.pfnSetVertexMatrix(&mInfo.mTransform.Pos44);
    mpRenderable->Render(mInfo, mpGeometry);
}

void FytRenderableGeometry::Render(const FytRenderInfo& info, FytRenderableGeometry*)
{
    if (gFytFuncs.pfnDrawRenderingUnit) gFytFuncs.pfnDrawRenderingUnit(mRenderUnit, const_cast<FytRenderInfo*>(&info));
}

void FytRenderableString::Render(const FytRenderInfo& info, FytRenderableGeometry*)
{
    if (gFytFuncs.pfnDrawString) gFytFuncs.pfnDrawString(mString, const_cast<FytRenderInfo*>(&info));
}

void FytRenderableCustomControl::Render(const FytRenderInfo& info, FytRenderableGeometry* geometry)
{
    // A control may come without geometry; the host then gets a null unit.
    void* unit = geometry ? geometry->mRenderUnit : nullptr;
    auto* pInfo = const_cast<FytRenderInfo*>(&info);
    // The Z-id has priority. Without a Z-id, or without the host's call for it, the control is
    // drawn by type name.
    if (mZid && gFytFuncs.pfnCustomControlRenderWithZid)
        gFytFuncs.pfnCustomControlRenderWithZid(mZid, unit, pInfo);
    else if (mszType && gFytFuncs.pfnCustomControlRender)
        gFytFuncs.pfnCustomControlRender(mszType, mszTarget, unit, mszProperties, pInfo);
}
