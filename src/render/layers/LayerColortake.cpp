// The world-takeover layers' drawing: decal surfaces (settled or wiping) and posters.
#include <algorithm>

#include "attrib/AttribHash.h"
#include "host/gx/GX.h"
#include "main/GameFlowManager.h"
#include "render/PaintTextures.h"
#include "render/RenderState.h"
#include "render/TextureInfo.h"
#include "render/TexturePlatform.h"
#include "render/VisualLook.h"
#include "render/layers/ColortakeLayers.h"
#include "render/layers/LayerStages.h"

namespace Rendering {

namespace {

// The decal's texel alone picks the gradient colour.
const f32 kDecalGradientLookup[2][3] = {{0.0f, 0.5f, 0.0f}, {0.5f, 0.0f, 0.0f}};

// Clamps, then truncates: 0.5 becomes 127, and values outside 0 to 1 end at 0 or 255.
u8 CtkByte(float v) { return u8(std::clamp(v * 255.0f, 0.0f, 255.0f)); }

// A look without the attribute gives 0. As a light map opacity this means plain white in
// CtkWeakenedLightmap(), so the light map then has no effect on the decal or poster.
float CtkLookValue(const char* name)
{
    const void* p = envVisLook.GetAttributePointer(Attrib::StringToKey(name), 0);
    return p != nullptr ? *static_cast<const float*>(p) : 0.0f;
}

// The paint shop recolours through its gradient map.
TextureInfo* CtkFrontEndGradient()
{
    // Callers take a null result to mean that the decal holds its own colours. In the front end it
    // can still be null if no gradient map is set.
    return TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND ? PaintGradientMap : nullptr;
}

void CtkOffset(const bVector2& offset, f32 m[3][4])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
    m[0][3] = offset.x;
    m[1][3] = offset.y;
}

void CtkCoord(GXTexCoordID coord, GXTexGenSrc src, u32 mtx)
{
    GXSetTexCoordGen2(coord, GX_TG_MTX2x4, src, mtx, GX_FALSE, GX_PTIDENTITY);
}




// Stage s reads the gradient map (map 1) at the offsets of indirect stage `ind`.
void CtkGradientRead(GXTevStageID s, GXIndTexStageID ind, GXTexCoordID indCoord, GXTexMapID decal)
{
    GXSetIndTexOrder(ind, indCoord, decal);
    GXSetIndTexCoordScale(ind, GX_ITS_1, GX_ITS_1);
    // Wrapping both axes to 0 discards the stage's ordinary coordinate, so the offset read from
    // the decal is the whole address in the gradient map.
    GXSetTevIndirect(s, ind, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE, GX_FALSE, GX_ITBA_OFF);
}

// Register 1 = lerp(1, light map, K0): the light map weakened towards white.
void CtkWeakenedLightmap(GXTevStageID s)
{
    // Needs the light map still in the previous register and the opacity in K0, which enterLayer()
    // sets. With K0 at 0.5 a light map value of 0.4 becomes 0.7.
    GXSetTevKColorSel(s, GX_TEV_KCSEL_K0);
    TevColour(s, GX_CC_ONE, GX_CC_CPREV, GX_CC_KONST, GX_CC_ZERO, GX_TEVREG1);
}

// Simple: the decal (stage 3 reads `decalMap`) over the lit diffuse.
void CtkSimpleStages(GXTexMapID decalMap)
{
    // Stage 3 puts the lit decal and its alpha in register 1, stage 4 the lit diffuse in register
    // 2, and stage 5 mixes them by the decal's alpha. Stages 2 to 4 must not write the previous
    // colour, because stage 4 still needs the full-strength light map there. The final alpha is
    // the diffuse texture's.
    GXSetNumChans(0);
    PacketWorld::shaderLightmap();
    GXSetNumTevStages(6);
    TevOrder(GX_TEVSTAGE2, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    CtkWeakenedLightmap(GX_TEVSTAGE2);
    TevAlpha(GX_TEVSTAGE2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_TEVREG1);
    TevOrder(GX_TEVSTAGE3, GX_TEXCOORD2, decalMap, GX_COLOR_NULL);
    TevColour(GX_TEVSTAGE3, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C1, GX_CC_ZERO, GX_TEVREG1, GX_TEV_ADD, GX_CS_SCALE_2);
    TevAlpha(GX_TEVSTAGE3, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_TEVREG1);
    TevOrder(GX_TEVSTAGE4, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    TevColour(GX_TEVSTAGE4, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO, GX_TEVREG2, GX_TEV_ADD, GX_CS_SCALE_2);
    TevAlpha(GX_TEVSTAGE4, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_TEVPREV);
    TevOrder(GX_TEVSTAGE5, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    TevColour(GX_TEVSTAGE5, GX_CC_C2, GX_CC_C1, GX_CC_A1, GX_CC_ZERO, GX_TEVPREV);
    TevAlpha(GX_TEVSTAGE5, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEVPREV);
}

// Transition: the wipe by the mask against progStart (register 0 alpha) and
// the glow band below progEnd (constant 1 alpha). Stages 4 and 5 read the
// current and previous decals from `currMap` and `prevMap`; stage 9 reads the
// current decal at `glowCoord`.
void CtkTransitionStages(GXTexMapID currMap, GXTexMapID prevMap, GXTexCoordID glowCoord)
{
    // For each pixel the mask picks one decal, which is lit and laid over the lit diffuse, and the
    // glow is added last. With progStart 0.5 and progEnd 0.6, a mask of 0.4 shows the current
    // decal, 0.55 the previous one with glow, and 0.8 the previous one without.
    GXSetNumChans(0);
    PacketWorld::shaderLightmap();
    GXSetNumTevStages(11);
    TevOrder(GX_TEVSTAGE2, GX_TEXCOORD2, GX_TEXMAP3, GX_COLOR_NULL);
    CtkWeakenedLightmap(GX_TEVSTAGE2);
    TevAlpha(GX_TEVSTAGE2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_TEVPREV);
    // Register 1 alpha: 1 where the mask is still ahead of the wipe.
    TevOrder(GX_TEVSTAGE3, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevKAlphaSel(GX_TEVSTAGE3, GX_TEV_KASEL_1);
    TevColour(GX_TEVSTAGE3, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C1, GX_TEVREG1);
    // Compares the mask in the previous alpha with progStart in register 0 and yields 1 or 0, so
    // the wipe has a hard edge. Stage 5 uses the result to choose between the decals.
    TevAlpha(GX_TEVSTAGE3, GX_CA_APREV, GX_CA_A0, GX_CA_KONST, GX_CA_ZERO, GX_TEVREG1, GX_TEV_COMP_A8_GT);
    TevOrder(GX_TEVSTAGE4, GX_TEXCOORD3, currMap, GX_COLOR_NULL);
    TevColour(GX_TEVSTAGE4, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC, GX_TEVREG2);
    TevAlpha(GX_TEVSTAGE4, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_TEVREG2);
    TevOrder(GX_TEVSTAGE5, GX_TEXCOORD4, prevMap, GX_COLOR_NULL);
    // Register 1 alpha is exactly 0 or 1 here, so this lerp is a choice: 0 keeps the current decal
    // from stage 4, 1 replaces it with the previous one.
    TevColour(GX_TEVSTAGE5, GX_CC_C2, GX_CC_TEXC, GX_CC_A1, GX_CC_ZERO, GX_TEVREG2);
    TevAlpha(GX_TEVSTAGE5, GX_CA_A2, GX_CA_TEXA, GX_CA_A1, GX_CA_ZERO, GX_TEVREG2);
    // Previous alpha: the glow band, mask in (progStart, progEnd).
    TevOrder(GX_TEVSTAGE6, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevKAlphaSel(GX_TEVSTAGE6, GX_TEV_KASEL_K1_A);
    TevColour(GX_TEVSTAGE6, GX_CC_ZERO, GX_CC_C2, GX_CC_C1, GX_CC_ZERO, GX_TEVREG2, GX_TEV_ADD, GX_CS_SCALE_2);
    // progEnd above the mask passes on stage 3's result and anything else gives 0, so both limits
    // of the band are met at once.
    TevAlpha(GX_TEVSTAGE6, GX_CA_KONST, GX_CA_APREV, GX_CA_A1, GX_CA_ZERO, GX_TEVPREV, GX_TEV_COMP_A8_GT);
    // The glow's strength: min(1, 16 (1 - progStart)) inside the band.
    TevOrder(GX_TEVSTAGE7, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    TevColour(GX_TEVSTAGE7, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO, GX_TEVPREV, GX_TEV_ADD, GX_CS_SCALE_2);
    // Outside the band the subtraction goes below zero and clamps to 0. Inside, this stage and the
    // next each multiply by 4, so the glow stays full until progStart passes 0.9375 and then
    // fades: 0.98 leaves about 0.32.
    TevAlpha(GX_TEVSTAGE7, GX_CA_A0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEVREG1, GX_TEV_SUB, GX_CS_SCALE_4);
    TevOrder(GX_TEVSTAGE8, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    TevColour(GX_TEVSTAGE8, GX_CC_CPREV, GX_CC_C2, GX_CC_A2, GX_CC_ZERO, GX_TEVPREV);
    TevAlpha(GX_TEVSTAGE8, GX_CA_ZERO, GX_CA_A1, GX_CA_APREV, GX_CA_ZERO, GX_TEVREG1, GX_TEV_ADD, GX_CS_SCALE_4);
    TevOrder(GX_TEVSTAGE9, glowCoord, GX_TEXMAP4, GX_COLOR_NULL);
    // The glow colour is halfway between white and the decal, and stage 10 adds it on top of the
    // finished surface.
    TevColour(GX_TEVSTAGE9, GX_CC_ONE, GX_CC_TEXC, GX_CC_HALF, GX_CC_ZERO, GX_TEVREG1);
    // Doubled, so the glow reaches full strength wherever the decal's alpha is a half or more.
    TevAlpha(GX_TEVSTAGE9, GX_CA_ZERO, GX_CA_A1, GX_CA_TEXA, GX_CA_ZERO, GX_TEVPREV, GX_TEV_ADD, GX_CS_SCALE_2);
    TevOrder(GX_TEVSTAGE10, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    TevColour(GX_TEVSTAGE10, GX_CC_ZERO, GX_CC_C1, GX_CC_APREV, GX_CC_CPREV, GX_TEVPREV);
    TevAlpha(GX_TEVSTAGE10, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_TEVPREV);
}

}  // namespace

float ColortakeDecalLightmapOpacity() { return CtkLookValue("DecalLightmapOpacity"); }
float ColortakePosterLightmapOpacity() { return CtkLookValue("PosterLightmapOpacity"); }

void PacketColortake::computeSortKey()
{
    // The base key has to come first, as the top bit is then replaced. A settled surface with key
    // 0x12345678 sorts as 0x92345678. The test is the same exact comparison renderPacket() uses,
    // so surfaces sharing a stage set-up sit together and the mShader check can skip repeats.
    PacketWorld::computeSortKey();
    // Settled surfaces after every surface in transition.
    mSortKey &= 0x7FFFFFFFu;
    if (progStart == progEnd) mSortKey |= 0x80000000u;
}

void LayerColortake::enterLayer()
{
    // Layers drawn in between may have changed the stages, so the first packet must set them up
    // again.
    mShader = eShaderCTK_Invalid;
    const u8 k = CtkByte(ColortakeDecalLightmapOpacity());
    GXSetTevKColor(GX_KCOLOR0, GXColor{k, k, k, k});
}

void LayerColortake::leaveLayer() { LayerSection("Colortake", Profiler::eCategory_World); }

void LayerColortake::shaderSimple()
{
    // Only the stage set-up is skipped here. Textures and the decal offset in TEXMTX3 change per
    // packet and are loaded by renderPacket().
    if (mShader == eShaderCTK_Simple) return;
    mShader = eShaderCTK_Simple;
    GXSetNumTexGens(3);
    CtkCoord(GX_TEXCOORD2, GX_TG_TEX2, GX_TEXMTX3);
    CtkSimpleStages(GX_TEXMAP3);
}

void LayerColortake::shaderSimpleFE()
{
    // Not remembered, because renderPacket() resets the indirect set-up after each front end
    // packet and it has to be rebuilt for the next one.
    mShader = eShaderCTK_Invalid;
    GXSetNumTexGens(4);
    CtkCoord(GX_TEXCOORD2, GX_TG_TEX2, GX_TEXMTX3);
    // The same coordinate as 2, but used by the indirect stage to read the decal. Coordinate 2
    // only feeds the gradient read, which wraps it to 0.
    CtkCoord(GX_TEXCOORD3, GX_TG_TEX2, GX_TEXMTX3);
    CtkSimpleStages(GX_TEXMAP1);
    GXSetNumIndStages(1);
    // The exponent 1 doubles the 0.5 entries to 1, so a decal component moves the gradient read by
    // that many texels. The entries are crossed: the first component moves t and the second moves
    // s.
    GXSetIndTexMtx(GX_ITM_0, kDecalGradientLookup, 1);
    CtkGradientRead(GX_TEVSTAGE3, GX_INDTEXSTAGE0, GX_TEXCOORD3, GX_TEXMAP3);
}

void LayerColortake::shaderTransition()
{
    if (mShader == eShaderCTK_Transition) return;
    mShader = eShaderCTK_Transition;
    GXSetNumTexGens(5);
    // The mask has its own untransformed coordinates and stays put on the surface. The two decals
    // share one coordinate set and differ only in their offset matrices.
    CtkCoord(GX_TEXCOORD2, GX_TG_TEX3, GX_IDENTITY);
    CtkCoord(GX_TEXCOORD3, GX_TG_TEX2, GX_TEXMTX3);
    CtkCoord(GX_TEXCOORD4, GX_TG_TEX2, GX_TEXMTX4);
    CtkTransitionStages(GX_TEXMAP4, GX_TEXMAP5, GX_TEXCOORD3);
}

void LayerColortake::shaderTransitionFE()
{
    mShader = eShaderCTK_Invalid;
    GXSetNumTexGens(7);
    CtkCoord(GX_TEXCOORD2, GX_TG_TEX3, GX_IDENTITY);
    CtkCoord(GX_TEXCOORD3, GX_TG_TEX2, GX_TEXMTX3);
    CtkCoord(GX_TEXCOORD4, GX_TG_TEX2, GX_TEXMTX4);
    CtkCoord(GX_TEXCOORD5, GX_TG_TEX2, GX_TEXMTX3);
    CtkCoord(GX_TEXCOORD6, GX_TG_TEX2, GX_TEXMTX4);
    // Both decals take their colour from the gradient on map 1. What tells them apart is the
    // indirect stage: TEV stage 4 looks up through the current decal on map 4, stage 5 through the
    // previous one on map 5.
    CtkTransitionStages(GX_TEXMAP1, GX_TEXMAP1, GX_TEXCOORD2);
    GXSetNumIndStages(2);
    GXSetIndTexMtx(GX_ITM_0, kDecalGradientLookup, 1);
    CtkGradientRead(GX_TEVSTAGE4, GX_INDTEXSTAGE0, GX_TEXCOORD5, GX_TEXMAP4);
    CtkGradientRead(GX_TEVSTAGE5, GX_INDTEXSTAGE1, GX_TEXCOORD6, GX_TEXMAP5);
}

void LayerColortake::renderPacket(const PacketColortake& packet)
{
    f32 current[3][4], previous[3][4];
    CtkOffset(packet.currDecalOffset, current);
    CtkOffset(packet.prevDecalOffset, previous);
    TextureInfo* gradient = CtkFrontEndGradient();
    // Equal progress values mean no wipe is running. The comparison is exact, so whoever ends a
    // transition must set both to the same value.
    if (packet.progStart == packet.progEnd) {
        if (gradient != nullptr) {
            shaderSimpleFE();
            eSetTexture(gradient, 1);
        } else {
            shaderSimple();
        }
        const bool showPrevious = showsPreviousDecal(packet);
        if (TextureInfo* decal = showPrevious ? packet.prevDecal : packet.currDecal) eSetTexture(decal, 3);
        // The offset must follow the same choice as the texture, or the decal would sit at the
        // other one's place.
        GXLoadTexMtxImm(showPrevious ? previous : current, GX_TEXMTX3, GX_MTX2x4);
    } else {
        if (gradient != nullptr) {
            shaderTransitionFE();
            eSetTexture(gradient, 1);
        } else {
            shaderTransition();
        }
        if (packet.texInfoMask != nullptr) eSetTexture(packet.texInfoMask, 3);
        if (packet.currDecal != nullptr) eSetTexture(packet.currDecal, 4);
        if (packet.prevDecal != nullptr) eSetTexture(packet.prevDecal, 5);
        // Stages 2 to 10 read only the alpha of these two: progStart for the wipe edge, progEnd
        // for the far side of the glow band.
        GXSetTevColor(GX_TEVREG0, GXColor{255, 255, 0, CtkByte(packet.progStart)});
        GXSetTevKColor(GX_KCOLOR1, GXColor{0, 0, 0, CtkByte(packet.progEnd)});
        GXLoadTexMtxImm(current, GX_TEXMTX3, GX_MTX2x4);
        GXLoadTexMtxImm(previous, GX_TEXMTX4, GX_MTX2x4);
    }
    packet.render(true, true, false);
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND) eResetIndirectTextureSetup();
}

void LayerColortakePoster::enterLayer()
{
    // The stages are the same for each poster, so they are built once here, and renderPacket()
    // changes only the matrix and the texture.
    const u8 k = CtkByte(ColortakePosterLightmapOpacity());
    GXSetTevKColor(GX_KCOLOR0, GXColor{k, k, k, k});
    TextureInfo* gradient = CtkFrontEndGradient();
    GXSetNumChans(0);
    PacketWorld::shaderLightmap();
    GXSetNumTevStages(4);
    TevOrder(GX_TEVSTAGE2, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevKColorSel(GX_TEVSTAGE2, GX_TEV_KCSEL_K0);
    TevColour(GX_TEVSTAGE2, GX_CC_ONE, GX_CC_CPREV, GX_CC_KONST, GX_CC_ZERO, GX_TEVPREV);
    TevAlpha(GX_TEVSTAGE2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_TEVPREV);
    // Poster coordinates pass through TEXMTX0, which holds the scale of the current packet.
    CtkCoord(GX_TEXCOORD0, GX_TG_TEX0, GX_TEXMTX0);
    if (gradient != nullptr) {
        eSetTexture(gradient, 1);
        GXSetNumTexGens(3);
        // A second copy of the scaled coordinate for the indirect read, so the poster grows the
        // same way with or without the gradient.
        CtkCoord(GX_TEXCOORD2, GX_TG_TEX0, GX_TEXMTX0);
        TevOrder(GX_TEVSTAGE3, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL);
        GXSetNumIndStages(1);
        GXSetIndTexMtx(GX_ITM_0, kDecalGradientLookup, 1);
        CtkGradientRead(GX_TEVSTAGE3, GX_INDTEXSTAGE0, GX_TEXCOORD2, GX_TEXMAP3);
    } else {
        GXSetNumTexGens(2);
        TevOrder(GX_TEVSTAGE3, GX_TEXCOORD0, GX_TEXMAP3, GX_COLOR_NULL);
    }
    TevColour(GX_TEVSTAGE3, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO, GX_TEVPREV, GX_TEV_ADD, GX_CS_SCALE_2);
    TevAlpha(GX_TEVSTAGE3, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_TEVPREV);
    eSetBlendModeNone();
    // Cuts the poster out without blending: alpha 20 is dropped, 21 is drawn solid.
    GXSetAlphaCompare(GX_GREATER, 20, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
    // Depth must be tested after the alpha cut. Tested earlier, the dropped pixels would still
    // write depth and hide what lies behind the poster.
    GXSetZCompLoc(GX_FALSE);
}

void LayerColortakePoster::leaveLayer()
{
    // The paint shop's indirect read must not reach the layers that follow.
    if (CtkFrontEndGradient() != nullptr) eResetIndirectTextureSetup();
    LayerSection("ColortakePoster", Profiler::eCategory_World);
}

void LayerColortakePoster::renderPacket(const PacketColortakePoster& packet)
{
    // Scaled about the texture centre: one to one at 0.95.
    const float scale = 1.0f / (packet.progression + 0.05f);
    const float shift = (1.0f - scale) * 0.5f;
    const f32 m[3][4] = {{scale, 0.0f, 0.0f, shift}, {0.0f, scale, 0.0f, shift}, {0.0f, 0.0f, 1.0f, 0.0f}};
    GXLoadTexMtxImm(m, GX_TEXMTX0, GX_MTX2x4);
    if (packet.texPoster != nullptr) eSetTexture(packet.texPoster, 3);
    packet.render(false, false, false);
}

}  // namespace Rendering
