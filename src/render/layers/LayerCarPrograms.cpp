// The car layer's stage programs and timed effect stages. Each program binds
// the part's own textures and matrices on every packet, and programs the
// stages only when its state is not the one loaded.
#include <cmath>

#include "core/hash/bStringHash.h"
#include "host/gx/MTX.h"
#include "render/RenderEngine.h"
#include "render/RenderState.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/View.h"
#include "render/ModelSubmission.h"
#include "render/eMath.h"
#include "render/layers/CarLayerHelpers.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerLighting.h"
#include "render/DebugTool.h"

namespace Rendering {

namespace {

// Builds a car part's look out of TEV stages. In the longer programs lit colour, diffuse and
// shadow are multiplied in the PREV register, while the highlights wait in register 2 until the
// mask in alpha weights them in. K0 carries the lod fade, K1 the effect colour and K3's alpha the
// final opacity. applyCarEffects appends its stages after a program's own and returns the new
// count, which the caller hands to GXSetNumTevStages. Code that alters the stages outside a
// program has to clear prevCarShader, or Cached will take the old state as still loaded.
constexpr float kPi = 3.14159265f;

GXTevStageID S(int s) { return GXTevStageID(s); }

// Stage s reads that coordinate, map and channel; results add, clamped, into `dest`.
void Stage(int s, GXTexCoordID coord, GXTexMapID map, GXChannelID chan, GXTevRegID dest = GX_TEVPREV)
{
    GXSetTevOrder(S(s), coord, map, chan);
    // Each stage computes d + (1 - c) * a + c * b from the inputs given to Colour and Alpha. Both
    // ops are rewritten on every call, which clears a scale or compare op an effect left in that
    // stage; a caller wanting another op must set it after Stage.
    GXSetTevColorOp(S(s), GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, dest);
    GXSetTevAlphaOp(S(s), GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, dest);
}
void Colour(int s, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d)
{
    GXSetTevColorIn(S(s), a, b, c, d);
}
void Alpha(int s, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d)
{
    GXSetTevAlphaIn(S(s), a, b, c, d);
}
// lerp(fill, key, lit) from the lit channel, alpha 0.
void LitStage(int s, GXTexCoordID coord = GX_TEXCOORD_NULL, GXTexMapID map = GX_TEXMAP_NULL)
{
    Stage(s, coord, map, GX_COLOR0A0);
    // Per component, a lit channel of 0 gives register 0's colour and 255 gives register 1's, so
    // unlit areas keep the fill rather than turning black.
    Colour(s, GX_CC_C0, GX_CC_C1, GX_CC_RASC, GX_CC_ZERO);
    Alpha(s, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
}
void KAlpha(int s, GXTevKAlphaSel sel) { GXSetTevKAlphaSel(S(s), sel); }
void KColour(int s, GXTevKColorSel sel) { GXSetTevKColorSel(S(s), sel); }

// Stages s and s + 1: the reflection map modulated by the Fresnel map, alpha 0.
void ReflectionStages(int s, GXTexMapID reflection, GXTexMapID fresnel)
{
    Stage(s, GX_TEXCOORD2, reflection, GX_COLOR_NULL);
    Colour(s, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    Alpha(s, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    Stage(s + 1, GX_TEXCOORD2, fresnel, GX_COLOR_NULL);
    Colour(s + 1, GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXC, GX_CC_ZERO);
    Alpha(s + 1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
}

// Stages s and s + 1: the sun lighting with the mask's green as alpha, then
// times the diffuse colour and alpha.
void LitDiffuseStages(int s, GXTexMapID mask)
{
    LitStage(s, GX_TEXCOORD0, mask);
    LayerCar::changeSwapMode(s, GX_TEV_SWAP2);
    // Must follow LitStage, which sets this alpha to 0. The next stage multiplies in the diffuse
    // alpha: a green of 128 under a diffuse alpha of 128 leaves about 64 as the specular weight.
    Alpha(s, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
    Stage(s + 1, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    Colour(s + 1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    Alpha(s + 1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_APREV, GX_CA_ZERO);
}

// Stage s: darkened by the track shadow; stage s + 1: the specular in R2
// added by the alpha, which becomes the part's opacity.
void ShadowAndSpecularStages(int s, GXTexCoordID coord, GXTexMapID shadow)
{
    Stage(s, coord, shadow, GX_COLOR_NULL);
    Colour(s, GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXC, GX_CC_ZERO);
    // The mask is carried through because the next stage weights R2 by it. That stage then outputs
    // K3's alpha instead, so a zero mask removes the highlight without making the part
    // transparent.
    Alpha(s, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
    Stage(s + 1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    KAlpha(s + 1, GX_TEV_KASEL_K3_A);
    Colour(s + 1, GX_CC_ZERO, GX_CC_C2, GX_CC_APREV, GX_CC_CPREV);
    Alpha(s + 1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
}

// Whether the program's state is the one loaded; when not, it becomes so.
bool Cached(int shader)
{
    // A false return commits the caller to programming the whole state, since the number is
    // already recorded. The swap reset runs only on that path, so a program's swap changes have to
    // come after this call.
    if (!forceStateUpdate && prevCarShader == shader) return true;
    prevCarShader = shader;
    LayerCar::resetSwapMode(false);
    return false;
}

void GXColourFromLook(unsigned int packed, GXColor* out) { *out = Engine::colorFromTellux(packed); }


}  // namespace

// ---- per-part coordinates

void LayerCar::texGenSpecular(const PacketCarPart& packet, GXTexCoordID coord)
{
    bMatrix4 objectView;
    eMulMatrix(&objectView, &packet.localToWorld, &packet.view->GetPlatInfo()->WorldViewMatrix);
    // Normals are directions: the translation is dropped so that the part's position cannot shift
    // the highlight.
    objectView.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    Mtx m;
    SpecularBasis(lightingSetup(packet), objectView, m);
    GXLoadTexMtxImm(m, GX_TEXMTX0, GX_MTX3x4);
    // Maps a normalised component from -1..1 to 0..1: -1 gives 0 and 0 gives 0.5. The last row
    // yields 1 for every input, so the projective divide leaves s and t alone.
    Mtx post = {{0.5f, 0.0f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    GXLoadTexMtxImm(post, GX_PTTEXMTX0, GX_MTX3x4);
    GXSetTexCoordGen2(coord, GX_TG_MTX3x4, GX_TG_NRM, GX_TEXMTX0, GX_TRUE, GX_PTTEXMTX0);
}

void LayerCar::texGenReflection(const PacketCarPart& packet, GXTexCoordID coord, bool flipT)
{
    Mtx rotation;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) rotation[r][c] = packet.modelViewMtx[r][c];
        rotation[r][3] = 0.0f;
    }
    GXLoadTexMtxImm(rotation, GX_TEXMTX1, GX_MTX3x4);
    const float t = flipT ? -0.5f : 0.5f;
    Mtx post = {{0.5f, 0.0f, 0.0f, 0.5f}, {0.0f, t, 0.0f, 0.5f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    // A post matrix takes three rows, hence the step of 3 to the second slot. The first belongs to
    // texGenSpecular, and shaderFull and shaderPaint use both at once.
    GXLoadTexMtxImm(post, GXPTTexMtx(GX_PTTEXMTX0 + 3), GX_MTX3x4);
    GXSetTexCoordGen2(coord, GX_TG_MTX3x4, GX_TG_NRM, GX_TEXMTX1, GX_TRUE, GXPTTexMtx(GX_PTTEXMTX0 + 3));
}

void LayerCar::texGenTrackShadow(const PacketCarPart& packet, GXTexCoordID coord)
{
    const bMatrix4 scaleOffset = TrackShadowScaleOffset(mTrackShadowMin, mTrackShadowMax);
    bMatrix4 toShadow;
    // No view matrix takes part: vertices go to world space and are then scaled and offset by the
    // shadow bounds, so the shadow stays put when the camera moves.
    eMulMatrix(&toShadow, &packet.localToWorld, &scaleOffset);
    Mtx m;
    eToGXMtx(toShadow, m);
    GXLoadTexMtxImm(m, GX_TEXMTX2, GX_MTX2x4);
    GXSetTexCoordGen2(coord, GX_TG_MTX2x4, GX_TG_POS, GX_TEXMTX2, GX_FALSE, GX_PTIDENTITY);
}

void LayerCar::lodFadeConstant(const PacketCarPart& packet)
{
    // Only the fraction counts: a lod of 2.25 gives a quarter of 255 in all four components, a
    // whole number gives 0. shaderFull fades the reflection with it, shaderFast the specular.
    const float fraction = packet.shader_lod - std::floor(packet.shader_lod);
    const u8 k = CarByte(fraction * 255.0f);
    GXSetTevKColor(GX_KCOLOR0, GXColor{k, k, k, k});
}

// ---- programs

void LayerCar::shaderFull(const PacketCarPart& packet)
{
    CarBind(mTextureSpecular, 1);
    CarBind(mTextureReflection, 2);
    CarBind(mTextureFresnel, 3);
    CarBind(mTextureShadow, 4);
    CarBind(packet.alphaMap != nullptr ? packet.alphaMap : mTextureWhite, 5);
    lightingSetup(packet);
    texGenSpecular(packet, GX_TEXCOORD1);
    texGenReflection(packet, GX_TEXCOORD2, true);
    texGenTrackShadow(packet, GX_TEXCOORD3);
    lodFadeConstant(packet);
    if (Cached(kCarShaderFull)) return;
    CarModelCoord(GX_TEXCOORD0);
    ReflectionStages(0, GX_TEXMAP2, GX_TEXMAP3);
    Stage(2, GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR_NULL, GX_TEVREG2);
    KColour(2, GX_TEV_KCSEL_K0);
    KAlpha(2, GX_TEV_KASEL_1);
    // R2 = specular + reflection * (1 - K0): at a fraction of 0 the reflection counts in full,
    // near 1 little but the specular is left. It goes to R2 because the next stages overwrite
    // PREV. The alpha of 1 is read back as A2 by effects 7 and 8.
    Colour(2, GX_CC_CPREV, GX_CC_ZERO, GX_CC_KONST, GX_CC_TEXC);
    Alpha(2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
    LitDiffuseStages(3, GX_TEXMAP5);
    ShadowAndSpecularStages(5, GX_TEXCOORD3, GX_TEXMAP4);
    const int stages = applyCarEffects(packet, GX_TEXMAP6, GX_TEXCOORD4, 7, false);
    GXSetNumTexGens(stages > 7 ? 5 : 4);
    GXSetNumTevStages(u8(stages));

    // The debug tool's texture modes show one term of the program alone.
    const int mode = DebugTool::msCarTextureMode;
    if (mode == 0) return;
    // The stages set below no longer match the full program, so the record is cleared and the next
    // part reprograms everything. Mode 5 keeps stages 0 and 1 as they stand, reflection times
    // Fresnel.
    prevCarShader = kCarShaderNone;
    GXSetNumTevStages(mode == 5 ? 2 : 1);
    switch (mode) {
    case 1: Stage(0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL); Colour(0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC); break;
    case 2: LitStage(0); break;
    case 3:
        Stage(0, GX_TEXCOORD0, packet.alphaMap != nullptr ? GX_TEXMAP5 : GX_TEXMAP0, GX_COLOR_NULL);
        changeSwapMode(0, packet.alphaMap != nullptr ? GX_TEV_SWAP2 : GX_TEV_SWAP0);
        Colour(0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXA);
        break;
    case 4: Stage(0, GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR_NULL); Colour(0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC); break;
    case 6: Stage(0, GX_TEXCOORD3, GX_TEXMAP4, GX_COLOR_NULL); Colour(0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC); break;
    default: break;
    }
}

void LayerCar::shaderPaint(const PacketCarPart& packet)
{
    CarBind(mTextureSpecular, 1);
    CarBind(mTextureReflection, 2);
    CarBind(mTextureFresnel, 3);
    CarBind(packet.paintMap, 5);
    CarBind(packet.alphaMap != nullptr ? packet.alphaMap : mTextureWhite, 6);
    CarBind(packet.maskMap != nullptr ? packet.maskMap : mTextureWhite, 7);
    lightingSetup(packet);
    texGenSpecular(packet, GX_TEXCOORD1);
    texGenReflection(packet, GX_TEXCOORD2, false);
    // Tested for its own number but never kept: the paint is set up per part.
    if (Cached(kCarShaderPaint)) return;
    prevCarShader = kCarShaderNone;
    CarModelCoord(GX_TEXCOORD0);
    CarModelCoord(GX_TEXCOORD3);
    GXSetNumTexGens(4);
    GXSetNumTevStages(8);
    ReflectionStages(0, GX_TEXMAP2, GX_TEXMAP3);
    Stage(2, GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR_NULL, GX_TEVREG2);
    Colour(2, GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    Alpha(2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    LitDiffuseStages(3, GX_TEXMAP6);
    Stage(5, GX_TEXCOORD0, GX_TEXMAP5, GX_COLOR_NULL);
    Colour(5, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    Alpha(5, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
    // The mask's red is the region kept at full colour; the rest is darkened
    // to 75 % (lifted by a quarter in the body shop instead).
    Stage(6, GX_TEXCOORD3, GX_TEXMAP7, GX_COLOR_NULL);
    changeSwapMode(6, GX_TEV_SWAP1);
    Colour(6, GX_CC_ZERO, GX_CC_C2, GX_CC_APREV, GX_CC_CPREV);
    // Outside the body shop the alpha becomes 3/4 of A0 plus the mask's red, clamped: with A0
    // full, a red of 0 gives 0.75 and one of 0.25 or more gives 1. Stage 7 multiplies the colour
    // by it.
    KAlpha(6, GX_TEV_KASEL_3_4);
    if (BodyShopActive)
        Alpha(6, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
    else
        Alpha(6, GX_CA_ZERO, GX_CA_A0, GX_CA_KONST, GX_CA_TEXA);
    Stage(7, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    // In the body shop stage 6 leaves just the mask's red in alpha, and this quarter is added in
    // proportion to it: a red of 1 adds 0.25, a red of 0 nothing.
    KColour(7, GX_TEV_KCSEL_1_4);
    if (BodyShopActive)
        Colour(7, GX_CC_ZERO, GX_CC_KONST, GX_CC_APREV, GX_CC_CPREV);
    else
        Colour(7, GX_CC_ZERO, GX_CC_CPREV, GX_CC_APREV, GX_CC_ZERO);
    Alpha(7, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
}

void LayerCar::shaderFast(const PacketCarPart& packet)
{
    CarBind(mTextureSpecular, 1);
    CarBind(mTextureShadow, 2);
    CarBind(packet.alphaMap != nullptr ? packet.alphaMap : mTextureWhite, 3);
    lightingSetup(packet);
    texGenSpecular(packet, GX_TEXCOORD1);
    texGenTrackShadow(packet, GX_TEXCOORD2);
    lodFadeConstant(packet);
    if (Cached(kCarShaderFast)) return;
    CarModelCoord(GX_TEXCOORD0);
    Stage(0, GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR_NULL, GX_TEVREG2);
    KColour(0, GX_TEV_KCSEL_K0);
    KAlpha(0, GX_TEV_KASEL_1);
    // Specular times (1 - K0) with no reflection term: at a fraction of 0 this matches what
    // shaderFull is left with as its own fraction nears 1.
    Colour(0, GX_CC_TEXC, GX_CC_ZERO, GX_CC_KONST, GX_CC_ZERO);
    Alpha(0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
    LitDiffuseStages(1, GX_TEXMAP3);
    ShadowAndSpecularStages(3, GX_TEXCOORD2, GX_TEXMAP2);
    const int stages = applyCarEffects(packet, GX_TEXMAP4, GX_TEXCOORD3, 5, true);
    GXSetNumTexGens(stages > 5 ? 4 : 3);
    GXSetNumTevStages(u8(stages));
}

void LayerCar::shaderSuperFast(const PacketCarPart& packet)
{
    CarBind(mTextureShadow, 1);
    lightingSetup(packet);
    texGenTrackShadow(packet, GX_TEXCOORD1);
    if (Cached(kCarShaderSuperFast)) return;
    CarModelCoord(GX_TEXCOORD0);
    GXSetNumTexGens(2);
    GXSetNumTevStages(3);
    LitStage(0);
    Stage(1, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    Colour(1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    Alpha(1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
    Stage(2, GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR_NULL);
    KAlpha(2, GX_TEV_KASEL_K3_A);
    Colour(2, GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXC, GX_CC_ZERO);
    Alpha(2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
}

void LayerCar::shaderChrome(const PacketCarPart& packet)
{
    CarBind(mTextureChrome, 1);
    CarBind(mTextureShadow, 2);
    lightingSetup(packet);
    // The chrome map is looked up by the view-space normal, not the model's coordinates, and takes
    // the diffuse's place in the product.
    texGenReflection(packet, GX_TEXCOORD0, false);
    texGenTrackShadow(packet, GX_TEXCOORD1);
    if (Cached(kCarShaderChrome)) return;
    GXSetNumTexGens(2);
    GXSetNumTevStages(3);
    LitStage(0);
    Stage(1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL);
    Colour(1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    Alpha(1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    Stage(2, GX_TEXCOORD1, GX_TEXMAP2, GX_COLOR_NULL);
    KAlpha(2, GX_TEV_KASEL_K3_A);
    Colour(2, GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXC, GX_CC_ZERO);
    Alpha(2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
}

namespace {
// Lit colour times the diffuse; alpha the diffuse alpha times a constant's alpha.
void LitDiffuse(GXTevKAlphaSel constant)
{
    CarModelCoord(GX_TEXCOORD0);
    GXSetNumTexGens(1);
    GXSetNumTevStages(2);
    LitStage(0);
    Stage(1, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    KAlpha(1, constant);
    Colour(1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    Alpha(1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_ZERO);
}

// The diffuse alone, alpha by the part's opacity.
void Unlit()
{
    // The coordinate and stage counts are left to the caller, since shaderBrakeLight knows them
    // only once applyCarEffects has returned.
    LayerCar::noLightingSetup();
    CarModelCoord(GX_TEXCOORD0);
    Stage(0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    KAlpha(0, GX_TEV_KASEL_K3_A);
    Colour(0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    Alpha(0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_ZERO);
}
}  // namespace

void LayerCar::shaderDamage(const PacketCarPart& packet)
{
    lightingSetup(packet);
    if (Cached(kCarShaderDamage)) return;
    // Opacity comes from K2's alpha here and from K3's in shaderDecal. The stages are otherwise
    // the same, but a shared number would draw one with the other's constant.
    LitDiffuse(GX_TEV_KASEL_K2_A);
}

void LayerCar::shaderDecal(const PacketCarPart& packet)
{
    lightingSetup(packet);
    if (Cached(kCarShaderDecal)) return;
    LitDiffuse(GX_TEV_KASEL_K3_A);
}

void LayerCar::shaderPlain(const PacketCarPart&)
{
    if (Cached(kCarShaderPlain)) return;
    Unlit();
    GXSetNumTexGens(1);
    GXSetNumTevStages(1);
}

void LayerCar::shaderBrakeLight(const PacketCarPart& packet)
{
    if (Cached(kCarShaderBrakeLight)) return;
    Unlit();
    // No earlier stage fills R2 here, yet effects read it: fromAlpha makes A2 the base colour of
    // 3, 7, 8 and 9, and 7 and 8 also output A2 where their test passes. Without this line they
    // would use whatever an earlier part left.
    GXSetTevColor(GX_TEVREG2, GXColor{255, 255, 255, 255});
    const int stages = applyCarEffects(packet, GX_TEXMAP1, GX_TEXCOORD1, 1, true);
    GXSetNumTexGens(stages > 1 ? 2 : 1);
    GXSetNumTevStages(u8(stages));
}

void LayerCar::shaderWheelSelect(const PacketCarPart& packet)
{
    lightingSetup(packet);
    if (Cached(kCarShaderWheelSelect)) return;
    LitDiffuse(GX_TEV_KASEL_K3_A);
    KColour(1, GX_TEV_KCSEL_1_4);
    // Has to follow LitDiffuse, which sets stage 1's colour inputs itself. A quarter is added to
    // the lit texture, clamped, so black comes out at 0.25.
    Colour(1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_KONST);
}

// ---- effects

int LayerCar::applyCarEffects(const PacketCarPart& packet, GXTexMapID map, GXTexCoordID coord, int stage,
                              bool fromAlpha)
{
    const CarRenderParams& params = packet.carRenderParams;
    // Index 0, an index over 10 or no progress adds nothing: the count comes back unchanged and
    // neither constants nor blend mode are touched.
    if (params.fxIndex == 0 || params.fxIndex > 10 || params.fxProgress <= 0.0f) return stage;
    const float progress = params.fxProgress;
    const GXTevColorArg base = fromAlpha ? GX_CC_A2 : GX_CC_C2;
    const char* texture = nullptr;
    switch (params.fxIndex) {
    case 3: case 9: texture = "SFX_SPAWN"; break;
    case 4: texture = "SFX_PICKUP"; break;
    case 5: texture = "SFX_BRIBE"; break;
    case 7: case 8: texture = "SFX_REPAIR"; break;
    default: break;
    }
    if (texture != nullptr) {
        CarBind(GetTextureInfo(bStringHash(texture), 1, 0), map);
        if (params.fxIndex == 4 || params.fxIndex == 5) {
            // Shifts t by 2 * progress - 1, which is -0.5 at a progress of 0.25, 0 at 0.5 and 1 at
            // 1.
            Mtx scroll = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 2.0f * progress - 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
            GXLoadTexMtxImm(scroll, GX_TEXMTX3, GX_MTX2x4);
            GXSetTexCoordGen2(coord, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX3, GX_FALSE, GX_PTIDENTITY);
        } else {
            CarModelCoord(coord);
        }
    }
    GXColor k1 = {0, 0, 0, 0};
    switch (params.fxIndex) {
    case 1:
    case 6: {
        GXColor glow;
        GXColourFromLook(mVisualLook.GlowPulseColour(), &glow);
        // Each unit of rate is half a sine wave: at rate 2 the pulse peaks at a progress of 0.25
        // and is back to 0 at 0.5. The absolute value stays within 0..1, so the scaled components
        // fit a byte.
        const float pulse = std::fabs(std::sin(kPi * mVisualLook.GlowPulseRate() * progress));
        k1 = GXColor{u8(glow.r * pulse), u8(glow.g * pulse), u8(glow.b * pulse), 0};
        GXSetTevKColor(GX_KCOLOR1, k1);
        Stage(stage, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
        KColour(stage, GX_TEV_KCSEL_K1);
        KAlpha(stage, GX_TEV_KASEL_K3_A);
        Colour(stage, GX_CC_KONST, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
        Alpha(stage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
        return stage + 1;
    }
    case 2: return stage;
    case 3:
    case 9:
    case 7:
    case 8: {
        GXColourFromLook(mVisualLook.RepairEffectColour(), &k1);
        GXSetTevKColor(GX_KCOLOR1, k1);
        // The reverse of the usual factors: the part is weighted by 1 - alpha and the frame by
        // alpha.
        if (params.fxIndex == 3 || params.fxIndex == 9) eSetBlendModeDirect(GX_BM_BLEND, GX_BL_INVSRCALPHA, GX_BL_SRCALPHA);
        // R2 = 2 (k1 + base); the effect's alpha where the texture's and the
        // progress disagree.
        Stage(stage, coord, map, GX_COLOR_NULL, GX_TEVREG2);
        GXSetTevColorOp(S(stage), GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVREG2);
        // K2's red is the effect's progress as a byte.
        KColour(stage, GX_TEV_KCSEL_K1);
        KAlpha(stage, GX_TEV_KASEL_K2_R);
        Colour(stage, GX_CC_KONST, GX_CC_ZERO, GX_CC_ZERO, base);
        if (params.fxIndex == 7 || params.fxIndex == 8) {
            GXSetTevAlphaOp(S(stage), GX_TEV_COMP_A8_GT, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG2);
            // The compare op gives c where a > b, else 0. With progress at 128, a texel alpha of
            // 100 yields A2 and one of 200 yields 0, so the passing area grows with progress.
            Alpha(stage, GX_CA_KONST, GX_CA_TEXA, GX_CA_A2, GX_CA_ZERO);
        } else {
            GXSetTevAlphaOp(S(stage), GX_TEV_COMP_A8_GT, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG2);
            // The test is turned round: against a progress of 128 a texel alpha of 200 passes and
            // yields 128, one of 100 yields 0, so the passing area shrinks.
            Alpha(stage, GX_CA_TEXA, GX_CA_KONST, GX_CA_KONST, GX_CA_ZERO);
        }
        Stage(stage + 1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
        KColour(stage + 1, GX_TEV_KCSEL_K2);
        KAlpha(stage + 1, GX_TEV_KASEL_K3_A);
        if (params.fxIndex == 3 || params.fxIndex == 9) {
            Colour(stage + 1, GX_CC_CPREV, GX_CC_C2, GX_CC_KONST, GX_CC_ZERO);
            Alpha(stage + 1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
        } else if (params.fxIndex == 7) {
            Colour(stage + 1, GX_CC_CPREV, GX_CC_C2, GX_CC_APREV, GX_CC_ZERO);
            Alpha(stage + 1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
        } else {
            Colour(stage + 1, GX_CC_C2, GX_CC_CPREV, GX_CC_APREV, GX_CC_ZERO);
            Alpha(stage + 1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
        }
        return stage + 2;
    }
    case 4:
    case 5: {
        GXColourFromLook(params.fxIndex == 4 ? mVisualLook.PickupEffectColour() : mVisualLook.BribeEffectColour(), &k1);
        GXSetTevKColor(GX_KCOLOR1, k1);
        // Writes to R2 so that PREV still holds the finished part, to which the next stage adds K1
        // weighted by the texture's alpha. Any specular in R2 has been added in by then and can be
        // overwritten.
        Stage(stage, coord, map, GX_COLOR_NULL, GX_TEVREG2);
        KColour(stage, GX_TEV_KCSEL_K1);
        Colour(stage, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST);
        Alpha(stage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        Stage(stage + 1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
        KAlpha(stage + 1, GX_TEV_KASEL_K3_A);
        Colour(stage + 1, GX_CC_ZERO, GX_CC_C2, GX_CC_A2, GX_CC_CPREV);
        Alpha(stage + 1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
        return stage + 2;
    }
    case 10: {
        eSetBlendModeSrcInvSrc();
        const float pulse = std::fabs(std::sin(kPi * mVisualLook.OpacityPulseRate() * progress + kPi / 2.0f));
        // The quarter turn starts the pulse at 1; at rate 1 it falls to 0 at a progress of 0.5.
        // The sum runs from 64 to 260, past a byte's 255, so its top end depends on CarByte.
        k1 = GXColor{0, 0, 0, CarByte(64.0f + 196.0f * pulse)};
        GXSetTevKColor(GX_KCOLOR1, k1);
        Stage(stage, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
        KAlpha(stage, GX_TEV_KASEL_K1_A);
        Colour(stage, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
        // Scales the opacity already in APREV rather than replacing it: 128 at the pulse's low
        // point of 64 gives about 32.
        Alpha(stage, GX_CA_ZERO, GX_CA_APREV, GX_CA_KONST, GX_CA_ZERO);
        return stage + 1;
    }
    default: return stage;
    }
}

}  // namespace Rendering
