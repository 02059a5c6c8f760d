// Drawing one world packet: matrices, vertex arrays, light map, per-group
// textures and display lists, the optimised display-list path and the debug
// views; the world sort keys; the light-map shader every world layer uses.
#include "render/layers/WorldPackets.h"

#include "core/Korb.hpp"
#include "host/gx/GX.h"
#include "main/GameFlowManager.h"
#include "render/RenderState.h"
#include "render/TextureInfo.h"
#include "render/TexturePlatform.h"
#include "render/Vantor.h"
#include "render/VtxAttrMan.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "render/eSolidPlat.h"
#include "render/layers/LayerStages.h"
#include "render/DebugTool.h"

namespace Rendering {

namespace {


// The view-space depth of the solid's box centre.
float CentreDepth(const PacketWorld& p)
{
    const float* c = p.solid->AABBCenter;
    const float* row = p.modelViewMtx[2];
    // The third row of the model-view matrix times the centre, plus its translation. Points ahead
    // of the camera come out negative, which is why computeSortKey() flips the sign.
    return row[0] * c[0] + row[1] * c[1] + row[2] * c[2] + row[3];
}

void IdentityTexCoords(int count)
{
    for (int i = 0; i < count; ++i)
        GXSetTexCoordGen2(GXTexCoordID(GX_TEXCOORD0 + i), GX_TG_MTX2x4, GXTexGenSrc(GX_TG_TEX0 + i), GX_IDENTITY,
                          GX_FALSE, GX_PTIDENTITY);
}

void VertexArrays(const eSolidPlatInfo* plat, u16 format)
{
    u8* base = plat->StripDataStart;
    VtxAttrMan::instance()->setCurrent(format);
    if ((format & kStripHasNormals) != 0) GXSetArray(GX_VA_NRM, base + plat->DataOffset1, 4);
    // The four texture coordinate sets share one array; each set picks its entry through its own
    // index.
    for (int i = 0; i < 4; ++i) GXSetArray(GXAttr(GX_VA_TEX0 + i), base + plat->DataOffset3, 4);
    GXSetArray(GX_VA_POS, base + plat->DataOffset0, (format & 7) == 1 ? 12 : 6);
}

bool OptimisedPathAllowed()
{
    return TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING;
}

}  // namespace

void PacketWorld::computeSortKey()
{
    // Behind the camera sorts first; beyond the key's range, last.
    const float z = -CentreDepth(*this);
    // 4294967040 is the largest float below 2^32; converting anything from 2^32 up to u32 would be
    // undefined. Fractions are cut off, so depths of 12.2 and 12.9 share key 12.
    mSortKey = z > 0.0f ? (z < 4294967040.0f ? u32(z) : 0xFFFFFFFFu) : 0u;
}

void PacketWorldAlpha::computeSortKey()
{
    PacketWorld::computeSortKey();
    // Inverting the key reverses the order, so the farthest is drawn first, as blending needs:
    // depth 100 becomes 0xFFFFFF9B.
    mSortKey = ~mSortKey;
}

void PacketWorld::render(bool useTextureBlend, bool useGDOpt, bool useTextureAnim) const
{
    switch (DebugTool::msWorldTextureMode) {
    case 1:
        shaderDebugDiffuse();
        break;
    case 2:
        shaderDebugAlpha();
        // Keeps the per-texture blend modes and the recorded lists below from replacing the debug
        // set-up.
        useTextureBlend = useGDOpt = false;
        break;
    case 3:
        // Packets without a light map are drawn in the normal way.
        if (textureLightmap != nullptr) {
            shaderDebugLightmap();
            useTextureBlend = useGDOpt = false;
        }
        break;
    case 4:
        if (textureLightmap != nullptr) shaderDebugLightmapNoDecal();
        break;
    case 5:
        // Fog would change the fixed amount that each surface adds.
        GXSetFog(GX_FOG_NONE, 0.0f, 1.0f, 0.0f, 1.0f, GXColor{0, 0, 0, 0});
        shaderDebugOverdraw(useTextureBlend);
        // Cleared after the call above, which still needs the packet's own blend flag to choose
        // its alpha test.
        useTextureBlend = useGDOpt = false;
        break;
    default:
        break;
    }
    const eSolidPlatInfo* plat = solid->PlatInfo;
    const eStripEntry* strip = plat->StripEntryTable;
    // Every condition must hold; otherwise the textures and arrays are set directly.
    const bool optimised = useGDOpt && model != nullptr && model->UseGDOpt && OptimisedPathAllowed();

    GXLoadPosMtxImm(modelViewMtx, GX_PNMTX0);
    if ((strip->VtxDescAndFmt & kStripHasNormals) != 0) GXLoadNrmMtxImm(modelViewMtx, GX_PNMTX0);

    if (optimised) {
        GXFlush();
        // These recorded lists stand in for the light-map and vertex-array set-up of the other
        // branch.
        GXCallDisplayList(model->GDOptDLLmap, kGDOptLmapListSize);
        GXCallDisplayList(model->GDOptDLVtx, kGDOptListSize);
    } else {
        // Without its own light map the packet draws with maps 6 and 7 as they are.
        if (textureLightmap != nullptr) eSetTextureLightmap(textureLightmap, 6, 7);
        VertexArrays(plat, strip->VtxDescAndFmt);
    }

    // strip stands on the first entry of each group, and that entry's list draws the whole group.
    // Groups of 3 and 2 entries draw entries 0 and 3.
    for (int i = 0; i < plat->PolygroupNum; ++i) {
        bAssert(strip->TextureNumber >= 0 && strip->TextureNumber < solid->NumTextureTableEntries);
        TextureInfo* texture = solid->pTextureTable[strip->TextureNumber].pTextureInfo;
        // A texture not loaded yet leaves map 0 as it is.
        if (useTextureBlend && texture != nullptr) eSetBlendMode(texture, 0);
        if (useTextureAnim && texture != nullptr) eSetTextureAnimation(texture, 0);
        // A group without its own recorded list falls back to binding its texture directly, even
        // on the optimised path.
        if (optimised && strip->GDOptDLDiffuse != nullptr) {
            GXFlush();
            GXCallDisplayList(strip->GDOptDLDiffuse, kGDOptListSize);
        } else if (texture != nullptr) {
            eSetTexture(texture, 0);
            eSetCulling(texture != nullptr && (texture->Flags & kTextureTwoSided) != 0 ? GX_CULL_NONE : GX_CULL_FRONT);
        }
        bAssertMsg((strip->DataOffset & 0x1f) == 0, "(stripEntry->DataOffset & 0x1f) == 0");
        bAssertMsg((strip->DataDisplayListSize & 0x1f) == 0, "(stripEntry->DataDisplayListSize & 0x1f) == 0");
        if (strip->DataDisplayListSize != 0)
            GXCallDisplayList(reinterpret_cast<const void*>(uintptr_t(strip->DataOffset)), strip->DataDisplayListSize);
        // One display list covers the whole group.
        strip += plat->PolygroupSizeDataList[i];
    }
}

// Sets up three stages but neither the stage count nor the number of texture coordinates; the
// caller sets those and so decides how far the chain runs.
void PacketWorld::shaderLightmap()
{
    IdentityTexCoords(2);
    GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    // Red stays red while green takes the texel's alpha, so one lookup yields two light channels.
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_ALPHA, GX_CH_ALPHA, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA);
    // Serves as a mask: stage 0 keeps red and green where it is 255, and stage 1 adds its texel
    // only where it is 0.
    GXSetTevColor(GX_TEVREG0, GXColor{255, 255, 0, 0});
    // Stage 0: palette 0's intensity and alpha into red and green.
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD1, GX_TEXMAP6, GX_COLOR_NULL);
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP1);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    // Stage 1: palette 1's intensity into blue, its alpha kept.
    GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD1, GX_TEXMAP7, GX_COLOR_NULL);
    GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP2);
    // Computes texel * (1 - C0) + previous. Red and green pass through unchanged, and blue, still
    // 0 after stage 0, takes the texel.
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_TEXC, GX_CC_ZERO, GX_CC_C0, GX_CC_CPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
    GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    // Stage 2: diffuse times light map, doubled.
    GXSetTevOrder(GX_TEVSTAGE2, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevSwapMode(GX_TEVSTAGE2, GX_TEV_SWAP0, GX_TEV_SWAP0);
    GXSetTevColorIn(GX_TEVSTAGE2, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE2, GX_CA_ZERO, GX_CA_TEXA, GX_CA_APREV, GX_CA_ZERO);
    // Doubling lets the light map brighten as well as darken: light near 128 leaves the diffuse as
    // it is, and diffuse 100 with light 192 gives about 151. Results clamp at 255. Alpha is not
    // doubled.
    GXSetTevColorOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

void PacketWorld::shaderDebugDiffuse()
{
    GXSetNumTevStages(1);
    TextureStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
}

void PacketWorld::shaderDebugAlpha()
{
    GXSetNumTevStages(1);
    TextureStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
    // Feeds the texel's alpha into all three colour channels, so it shows as grey.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXA);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
}

void PacketWorld::shaderDebugLightmap()
{
    GXSetNumTexGens(2);
    shaderLightmap();
    // Stopping after two stages leaves out the diffuse multiply, so the light map shows by itself.
    GXSetNumTevStages(2);
}

void PacketWorld::shaderDebugLightmapNoDecal()
{
    GXSetNumChans(0);
    GXSetNumTexGens(2);
    GXSetNumTevStages(3);
    shaderLightmap();
}

void PacketWorld::shaderDebugOverdraw(bool useTextureBlend)
{
    if (useTextureBlend)
        GXSetAlphaCompare(GX_GREATER, 20, GX_AOP_AND, GX_ALWAYS, 0);
    else
        GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    // The depth test has to wait for the alpha test; otherwise cut-out texels would still write
    // depth and hide what lies behind them.
    GXSetZCompLoc(GX_FALSE);
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_NOOP);
    // Each surface drawn adds 40 to blue: three layers give 120, and the seventh saturates.
    GXSetTevColor(GX_TEVREG0, GXColor{0, 0, 40, 0});
    GXSetNumTevStages(1);
    TextureStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
    // The colour ignores the texture, which still supplies the alpha for the test above.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0);
}

}  // namespace Rendering
