// What each render item pushes and draws during the render walk, and the
// character drawing and bounds every item goes through.
#include <cmath>

#include "fyt/FytRuntime.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/render/FytDecoupleTraversal.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/render/FytRenderables.h"
#include "fyt/render/FytRenderingContext.h"
#include "fyt/scene/FytCIH.h"


namespace {

// Pi / 180, so 180 degrees becomes about 3.14159.
constexpr float kFytDegToRad = 0.017453292f;

// cur := m x cur: m applies first, then what is already there.
void FytApplyFirst(FytRenderingContext* ctx, const FytMath::Mat44_t& m)
{
    // The result is written over the current matrix, which is also an operand. A caller that needs
    // the old matrix back must push it first.
    FytMath::MatMul3d(&ctx->curVertexMatrix, &ctx->curVertexMatrix, &m);
}

void FytApplyFirst(FytRenderingContext* ctx, const FytMatrix& m)
{
    FytMath::Mat44_t m44;
    FytMath::MatConvert(&m44, &m);
    FytApplyFirst(ctx, m44);
}

// Truncates towards zero and clamps to 0 to 255: 191.25 gives 191, -3 gives 0 and 300 gives 255.
uint32_t FytAlphaMultiplier(float f)
{
    // The input has to fit in an int32_t, since a float outside that range has no defined
    // conversion; the clamp comes only afterwards.
    const float v = static_cast<float>(static_cast<int32_t>(f));
    return v <= 0.0f ? 0u : v >= 255.0f ? 255u : static_cast<uint32_t>(v);
}

}  // namespace

// Copies the context's current transform and colour by value, so later pushes and pops do not
// alter the result. It must therefore be called while the item's matrices are still pushed.
FytRenderInfo FytMakeRenderInfo(const FytRenderingContext* ctx, FytMaskRenderOperation op, long maskDepth)
{
    FytRenderInfo info;
    info.mTransform.Pos44 = ctx->curVertexMatrix;
    info.mTransform.vColorMul4.mnVal = ctx->curCXForm.scale.mnVal;
    info.mTransform.vColorAdd4.mnVal = ctx->curCXForm.translate.mnVal;
    info.mnLevel = FytRenderItem::suCurrentRenderAnimLevel;
    info.mnMaskDepth = static_cast<uint32_t>(maskDepth);
    info.meMaskOper = op;
    return info;
}

// ---- rendering context

void FytItemMatrix44(const FytRenderItem* item, float degToRad, FytMath::Mat44_t* out)
{
    FytMath::Mat44_t& m = *out;
    FytMath::MatConvert(&m, item->GetPositionMatrixConst());
    // The rotations below are multiplied in after the item's matrix, so they would also swing its
    // offset: an x of 100 turned 90 degrees about Y would end near 0. Saving the offset and
    // putting it back makes the item turn about its own origin.
    const float tx = m.m[12], ty = m.m[13];
    // The 3D rotations turn the item after its own matrix, before the parent's.
    if (item->GetYRotation() != 0.0f) {
        FytMath::Mat44_t r;
        FytMath::MatMakeIdentity(&r);
        FytMath::MatRotateYAxis(&r, item->GetYRotation() * degToRad);
        FytMath::MatMul3d(&m, &r, &m);
    }
    // X follows Y. Rotations do not commute, so swapping the two blocks would change every item
    // that uses both.
    if (item->GetXRotation() != 0.0f) {
        FytMath::Mat44_t r;
        FytMath::MatMakeIdentity(&r);
        FytMath::MatRotateXAxis(&r, item->GetXRotation() * degToRad);
        FytMath::MatMul3d(&m, &r, &m);
    }
    m.m[12] = tx;
    m.m[13] = ty;
    // Replaces whatever the rotations left in z; an item without 3D data gets 0.
    m.m[14] = item->GetZPosition();
}

// Adds the item's colour and placement to those of its parents and leaves one entry on each of the
// two stacks, which PopMatrices must remove.
void FytRenderingContext::PushMatrices(const FytRenderItem* item)
{
    PushCXForm();
    appendColourTransform(item->GetColorMatrixConst());
    // Pushed before the multiply because FytApplyFirst overwrites the current matrix in place.
    PushVertexMatrix();
    FytMath::Mat44_t m;
    FytItemMatrix44(item, kFytDegToRad, &m);
    FytApplyFirst(this, m);
}

// The colour still accumulates from the parents, but the vertex matrix is replaced instead of
// multiplied. The parents' placement, the item's own matrix and its 3D values have no effect here.
void FytRenderingContext::PushMatricesAbsolute(const FytRenderItem* item)
{
    PushCXForm();
    appendColourTransform(item->GetColorMatrixConst());
    PushVertexMatrix();
    const FytMatrix* mask = item->GetMaskMatrix();
    FytMath::MatConvert(&curVertexMatrix, mask ? mask : &gIdentityMatrix);
}

// Serves both kinds of push, since each leaves one colour entry and one matrix entry. The item is
// not needed to undo them.
void FytRenderingContext::PopMatrices(const FytRenderItem*)
{
    PopCXForm();
    PopVertexMatrix();
}

// ---- items

void FytRenderItem::AddElement(FytRenderingContext* ctx, FytMaskRenderOperation op, long maskDepth,
                               IFytRenderable* renderable, FytRenderableGeometry* geometry) const
{
    FytRenderList::Add(FytMakeRenderInfo(ctx, op, maskDepth), this, renderable, geometry);
}

void FytRenderItemShape::Render(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth, const FytCIH*) const
{
    // Returns before the push, so the stacks stay balanced.
    if (!mpCharacter) return;
    ctx->PushMatrices(this);
    mpCharacter->render(ctx, op, static_cast<int>(depth), this);
    ctx->PopMatrices(this);
}

void FytRenderItemShape::LoadResourcesFromCharacter() const
{
    if (mpCharacter) mpCharacter->LoadResourcesFromCharacter();
}

void FytRenderItemSprite::PushRenderFlags() const
{
    if (msRenderFlags.Size() != 0 && gFytFuncs.pfnPushRenderFlags) gFytFuncs.pfnPushRenderFlags(msRenderFlags.c_str());
}

void FytRenderItemSprite::PopRenderFlags() const
{
    if (msRenderFlags.Size() != 0 && gFytFuncs.pfnPopRenderFlags) gFytFuncs.pfnPopRenderFlags(msRenderFlags.c_str());
}

// Flags go on first and matrices second; PopRenderData undoes them in the opposite order.
void FytRenderItemSprite::PushRenderData(FytRenderingContext* ctx, FytMaskRenderOperation, long) const
{
    PushRenderFlags();
    ctx->PushMatrices(this);
}

void FytRenderItemSprite::PushRenderDataAbsolute(FytRenderingContext* ctx) const
{
    PushRenderFlags();
    ctx->PushMatricesAbsolute(this);
}

void FytRenderItemSprite::PopRenderData(FytRenderingContext* ctx, FytMaskRenderOperation, long) const
{
    ctx->PopMatrices(this);
    PopRenderFlags();
}

// Leaves the matrices out because Render pushes them; doing it here too would apply the placement
// twice to an element rendered inside this bracket.
void FytRenderItemCustomControl::PushRenderData(FytRenderingContext*, FytMaskRenderOperation, long) const
{
    PushRenderFlags();
}
void FytRenderItemCustomControl::PushRenderDataAbsolute(FytRenderingContext*) const { PushRenderFlags(); }
void FytRenderItemCustomControl::PopRenderData(FytRenderingContext*, FytMaskRenderOperation, long) const
{
    PopRenderFlags();
}

void FytRenderItemCustomControl::Render(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth,
                                        const FytCIH* cih) const
{
    // The placeholder shape is the first child; a control without one draws nothing.
    const FytCIH* child = cih ? cih->GetFirstChild() : nullptr;
    const FytRenderItem* childItem = child ? child->GetRenderItem() : nullptr;
    if (!childItem || childItem->GetCharacterType() != FytCharacterType_Shape || !childItem->GetCharacter()) return;
    // The cast is valid only because the type was checked to be a shape just above.
    const auto* shape = reinterpret_cast<const FytCharacterShape*>(childItem->GetCharacter());
    // The control's matrices go on before the child's, so a point passes through the child's
    // placement first and then the control's. The pops below run in reverse.
    ctx->PushMatrices(this);
    ctx->PushMatrices(childItem);
    // The returned handle belongs to this one element and must reach PopEffectRenderElement once
    // the element has been added.
    void* effect = PushEffectRenderElement(cih, this);
    if (mpCustomControlRender && !(gFytInitParms.bCustomControlUseZid && m_szType.Size() == 0))
        mpCustomControlRender->Set(m_szType.c_str(), m_szTarget.c_str(), m_szProperties.c_str());
    // The control is the renderable, while the placeholder shape's render unit is passed along as
    // its geometry.
    AddElement(ctx, op, depth, mpCustomControlRender, shape->pRenderUnit);
    PopEffectRenderElement(this, effect);
    ctx->PopMatrices(childItem);
    ctx->PopMatrices(this);
}

void FytRenderItemMorph::Render(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth, const FytCIH*) const
{
    if (!mpCharacter) return;
    const auto* morph = reinterpret_cast<const FytCharacterMorph*>(mpCharacter);
    // One push covers both halves: the second SetValue overwrites the first alpha, so the end
    // character does not inherit the start's fade.
    ctx->PushCXForm();
    // The two alphas are complementary. With fRatio at 0.25, 255 - 63.75 truncates to 191 here,
    // and 63.75 to 63 for the end character.
    ctx->curCXForm.scale.SetValue(FytColorValue_Alpha, FytAlphaMultiplier(255.0f - 255.0f * fRatio));
    // curCXForm is edited directly, so the host is told by hand, before the character is drawn and
    // only if the hook is installed.
    if (gFytFuncs.pfnSetColourTransform) gFytFuncs.pfnSetColourTransform(&ctx->curCXForm);
    if (morph->pStartCharacter) morph->pStartCharacter->render(ctx, op, static_cast<int>(depth), this);
    ctx->curCXForm.scale.SetValue(FytColorValue_Alpha, FytAlphaMultiplier(255.0f * fRatio));
    if (gFytFuncs.pfnSetColourTransform) gFytFuncs.pfnSetColourTransform(&ctx->curCXForm);
    if (morph->pEndCharacter) morph->pEndCharacter->render(ctx, op, static_cast<int>(depth), this);
    ctx->PopCXForm();
}

// The font a static text record names, from the movie that owns the text.
static const FytCharacterFont* FytStaticTextFont(const FytCharacter* text, int32_t id)
{
    // The font id is an index into the owning movie's character table. A missing movie, an id out
    // of range or an entry that is not a font gives null, and the caller then draws no glyphs for
    // that record.
    const FytCharacterAnimation* movie = text->pParentAnim;
    if (!movie || id < 0 || id >= movie->nCharacters) return nullptr;
    const FytCharacter* font = movie->apCharacters[id];
    return font && font->eType == FytCharacterType_Font ? reinterpret_cast<const FytCharacterFont*>(font) : nullptr;
}

void FytRenderItemStaticText::Render(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth,
                                     const FytCIH*) const
{
    if (!mpCharacter) return;
    const auto* text = reinterpret_cast<const FytCharacterStaticText*>(mpCharacter);
    ctx->PushMatrices(this);
    ctx->PushVertexMatrix();
    // Placed inside the item's matrices, so a glyph goes through its own matrix, then the text's,
    // then the item's.
    FytApplyFirst(ctx, text->matrix);
    float pen = 0.0f;
    float prevX = -100000000.0f, prevY = -100000000.0f;
    for (int32_t r = 0; r < text->nFontRecords; ++r) {
        const FytCharacterStaticTextRecords& record = text->aRecords[r];
        // Each record's colour is applied on top of the item's and popped at the end, so it does
        // not carry into the next record.
        ctx->PushCXForm();
        const FytCXForm cx(&record.cxform);
        ctx->appendColourTransform(&cx);
        const FytCharacterFont* font = FytStaticTextFont(mpCharacter, record.nFontID);
        // Records with the same offsets continue one run, so the pen is kept. If a record at x 10
        // advances the pen by 20, the next record at the same offsets starts at 30; a change in
        // either offset starts again from 0.
        if (record.fXOffset != prevX || record.fYOffset != prevY) pen = 0.0f;
        prevX = record.fXOffset;
        prevY = record.fYOffset;
        for (int32_t g = 0; g < record.nGlyphs; ++g) {
            const FytCharacterGlyphEntry& glyph = record.aGlyphs[g];
            const FytCharacter* shape =
                font && glyph.nIndex >= 0 && glyph.nIndex < font->nGlyphs ? font->apGlyphs[glyph.nIndex] : nullptr;
            // A glyph without a shape is not drawn, but the pen still advances, so the glyphs
            // after it keep their places.
            if (shape) {
                ctx->PushVertexMatrix();
                // The scale applies to the glyph's outline and not to the pen, which is part of
                // the translation.
                FytApplyFirst(ctx, FytMatrix{record.fScale, 0, 0, record.fScale, record.fXOffset + pen, record.fYOffset});
                shape->render(ctx, op, static_cast<int>(depth), this);
                ctx->PopVertexMatrix();
            }
            // Advances are stored in twentieths of a unit: 240 moves the pen by 12.
            pen += static_cast<float>(glyph.nAdvance) / 20.0f;
        }
        ctx->PopCXForm();
    }
    ctx->PopVertexMatrix();
    ctx->PopMatrices(this);
}

void FytRenderItemDynamicText::Render(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth,
                                      const FytCIH* cih) const
{
    // Laying the text out writes to the item, although Render itself is const.
    auto* self = const_cast<FytRenderItemDynamicText*>(this);
    // Any of three conditions calls for a layout: no string object, a string that is still the
    // empty asset, or bit 0 of meFlags clear.
    if (!mpRenderString || mpRenderString->mString == FytCIH::sEmptyAssetString || !(meFlags & 1)) {
        if (cih) {
            auto* field = const_cast<FytCIH*>(cih);
            FytCIH::EnsureStringAllocated(field, field->GetParent());
        } else {
            FytTextMeasures measures;  // an item drawn on its own keeps its place
            FytLayOutDynamicText(self, &measures, nullptr);
        }
    }
    // Tested again because the layout may not have produced a string; returning here leaves
    // nothing pushed.
    if (!mpRenderString || mpRenderString->mString == FytCIH::sEmptyAssetString) return;
    // Pushed only after the layout, so that any change it made to the item's placement is included
    // in the recorded transform.
    ctx->PushMatrices(this);
    void* effect = PushEffectRenderElement(cih, this);
    AddElement(ctx, op, depth, mpRenderString, nullptr);
    PopEffectRenderElement(this, effect);
    ctx->PopMatrices(this);
}

// ---- characters

void FytCharacter::render(FytRenderingContext* ctx, FytMaskRenderOperation op, int maskDepth,
                          const FytRenderItem* item) const
{
    // Only shapes are recorded; any other type is skipped without notice, so a morph end or glyph
    // that is not a shape draws nothing. The check also makes the cast below valid.
    if (eType != FytCharacterType_Shape) return;
    const auto* shape = reinterpret_cast<const FytCharacterShape*>(this);
    // The transform comes from the context, not from the item, so callers must have pushed the
    // placement already.
    FytRenderList::Add(FytMakeRenderInfo(ctx, op, maskDepth), item, shape->pRenderUnit, nullptr);
}

// Only shapes and static text contribute their bounds. For other types rect is left as it was, so
// the caller must initialise it.
void FytCharacter::GetBoundingRect(FytRenderingContext*, const FytMatrix* m, FytRect* rect) const
{
    if (eType == FytCharacterType_Shape)
        FytRenderingContext::expandBoundingRect(&reinterpret_cast<const FytCharacterShape*>(this)->rBounds, m, rect);
    else if (eType == FytCharacterType_StaticText)
        FytRenderingContext::expandBoundingRect(&reinterpret_cast<const FytCharacterStaticText*>(this)->rBounds, m,
                                                rect);
}
