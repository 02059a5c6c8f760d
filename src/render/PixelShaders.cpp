// The fixed pixel shaders and their last-shader cache.
#include "render/PixelShaders.h"

#include "host/gx/GX.h"
#include "render/GXLights.h"
#include "render/TexturePlatform.h"
#include "render/VideoOutput.h"
#include "render/eMath.h"

// No shader here runs under ePS_MAXNUM, so the cache check fails until one of them has been
// programmed.
eShaderMode prevPShader = ePS_MAXNUM;
// The two swap codes are sampled at different moments: the texture code before a shader programs
// its stages, the stage code after.
u64 prevTexSwaps = 0;
u64 prevStageSwaps = 0;
bool ForceFERenderStates = false;
u32 KColorOne = 0xFFFFFFFFu;
ePixelShaderLightingMode CurrentLightingMode = LM_ERROR;

u16 PaintMouseXPos = 0, PaintMouseYPos = 0;
float PaintMouseRoll = 0.0f;
TextureInfo* PaintBrushTexture = nullptr;
TextureInfo* PaintPatternTexture = nullptr;
u32 PaintBrushColor = 0xFFFFFFFFu;
float PaintBrushSize = 0.5f;

namespace {

// Red is the top byte and alpha the lowest: 0x11223344 gives red 0x11, green 0x22, blue 0x33 and
// alpha 0x44.
GXColor ColourOf(u32 rgba)
{
    return {static_cast<u8>(rgba >> 24), static_cast<u8>(rgba >> 16), static_cast<u8>(rgba >> 8),
            static_cast<u8>(rgba)};
}

// One combiner stage: result = (d + (1 - m) a + m b) x scale, clamped, for
// colour and alpha apart.
struct Stage {
    GXTexCoordID coord;
    GXTexMapID map;
    GXChannelID chan;
    // The inputs stand in the order a, b, m, d. {ZERO, RASC, TEXC, ZERO} therefore multiplies
    // vertex colour by texture, and {ZERO, ZERO, ZERO, X} passes X through.
    GXTevColorArg c[4];
    GXTevAlphaArg a[4];
    GXTevScale scale = GX_CS_SCALE_1;
    // Colour and alpha share this destination. The last active stage has to write GX_TEVPREV,
    // since that register is what leaves the combiner.
    GXTevRegID out = GX_TEVPREV;
};

constexpr GXTexCoordID kNoCoord = GX_TEXCOORD_NULL;
constexpr GXTexMapID kNoMap = GX_TEXMAP_NULL;
constexpr GXChannelID kNoChan = GX_COLOR_NULL;

// Programs a stage; `swaps` selects the map's channel swap for a textured stage.
void Program(int index, const Stage& s, bool swaps, bool order = true)
{
    const GXTevStageID stage = static_cast<GXTevStageID>(index);
    // Without the order call the stage keeps its earlier coordinate, map and channel, and those
    // fields of `s` go unused.
    if (order) GXSetTevOrder(stage, s.coord, s.map, s.chan);
    if (swaps && s.map != kNoMap) eSetChannelSwapForMap(stage, s.map);
    GXSetTevColorIn(stage, s.c[0], s.c[1], s.c[2], s.c[3]);
    GXSetTevAlphaIn(stage, s.a[0], s.a[1], s.a[2], s.a[3]);
    GXSetTevColorOp(stage, GX_TEV_ADD, GX_TB_ZERO, s.scale, GX_TRUE, s.out);
    GXSetTevAlphaOp(stage, GX_TEV_ADD, GX_TB_ZERO, s.scale, GX_TRUE, s.out);
}

// One colour channel, colour and alpha unlit, ambient and material from the vertex.
void VertexChannel()
{
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_VTX, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_CLAMP, GX_AF_NONE);
}

void TexGen(GXTexCoordID coord, GXTexGenSrc src, u32 mtx = GX_IDENTITY)
{
    GXSetTexCoordGen2(coord, GX_TG_MTX2x4, src, mtx, GX_FALSE, GX_PTIDENTITY);
}

// Steps 1 and 2 of a cached shader: false when its set-up is still in force.
bool Begin(eShaderMode mode, bool frontEnd)
{
    // ForceFERenderStates overrides the cache only for shaders that pass frontEnd; the others
    // still skip when their state matches. On false the caller must return -1 without sending
    // anything.
    if (psCheckCachedState(mode) && !(frontEnd && ForceFERenderStates)) return false;
    // The mode is recorded before any command goes out, so a caller that got true must run through
    // to End; otherwise the stage code would still describe the previous shader.
    prevPShader = mode;
    prevTexSwaps = eGetTexMapSwapCode();
    return true;
}

int End()
{
    // Read once the caller's stages have chosen their channel swaps, so that the next check
    // compares against the finished set-up.
    prevStageSwaps = eGetTevStageSwapCode();
    return 0;
}

// The single-texture shaders over a vertex channel and TEXCOORD0 from TEX0.
int VertexTextured(eShaderMode mode, bool frontEnd, const Stage* stages, int count)
{
    if (!Begin(mode, frontEnd)) return -1;
    VertexChannel();
    GXSetNumTexGens(1);
    TexGen(GX_TEXCOORD0, GX_TG_TEX0);
    // `count` must equal the number of entries in `stages`, as it sets both the active stages and
    // the loop.
    GXSetNumTevStages(static_cast<u8>(count));
    for (int i = 0; i < count; ++i) Program(i, stages[i], true);
    return End();
}

// The front end's two-map shaders: TEXCOORD0 from TEX0, TEXCOORD1 from TEX1.
void TwoMapTexGens()
{
    GXSetNumTexGens(2);
    TexGen(GX_TEXCOORD0, GX_TG_TEX0);
    TexGen(GX_TEXCOORD1, GX_TG_TEX1);
    GXSetNumTevStages(2);
}

}  // namespace

bool psCheckCachedState(eShaderMode mode)
{
    // The mode alone is not enough: the same shader is programmed again when either swap code has
    // changed since it last ran.
    return prevPShader == mode && eGetTexMapSwapCode() == prevTexSwaps && eGetTevStageSwapCode() == prevStageSwaps;
}

int psReset(PS_ResetOptions option)
{
    // This has to come before psModulate, which could otherwise find its own set-up cached and
    // send nothing.
    prevPShader = ePS_MAXNUM;
    if (option == PS_RESET_MODULATE) psModulate();
    return 0;
}

int ps_NoLighting(int fromVertex, int)
{
    // With lighting disabled a channel puts out its material colour, so `fromVertex` decides
    // whether that is the vertex colour or the material register. The second argument is ignored.
    gx_LightAmbient(0);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, fromVertex ? GX_SRC_VTX : GX_SRC_REG, GX_LIGHT_NULL, GX_DF_NONE,
                  GX_AF_NONE);
    CurrentLightingMode = fromVertex ? LM_SINGLECHANNEL_NO_LIGHT_FROMVERT : LM_SINGLECHANNEL_NO_LIGHT;
    return 0;
}

int psGouraud()
{
    if (!Begin(ePS_GOURAUD, false)) return -1;
    VertexChannel();
    GXSetNumTexGens(0);
    GXSetNumTevStages(1);
    GXSetTevKColor(GX_KCOLOR0, ColourOf(KColorOne));
    GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
    GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
    // Colour is the vertex colour times one. Only alpha uses the constant, so the colour bytes of
    // KColorOne have no effect here.
    Program(0, {kNoCoord, kNoMap, GX_COLOR0A0, {GX_CC_ZERO, GX_CC_ONE, GX_CC_RASC, GX_CC_ZERO},
                {GX_CA_ZERO, GX_CA_KONST, GX_CA_RASA, GX_CA_ZERO}}, true);
    return End();
}

int psConstantWithTexAlpha(const GXColor& colour)
{
    if (!Begin(ePS_CONSTANT_TEXA, false)) return -1;
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    TexGen(GX_TEXCOORD0, GX_TG_TEX0);
    GXSetNumTevStages(1);
    GXSetTevColor(GX_TEVREG0, colour);
    // Colour comes from the register and alpha from the texture alone, so the alpha of `colour` is
    // not used. No vertex colour is read, which is why the channel count is zero.
    Program(0, {GX_TEXCOORD0, GX_TEXMAP0, kNoChan, {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0},
                {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA}}, true);
    return End();
}

// A dependent read: map 0's colour is the coordinate into map 1.
int psGradient()
{
    // There is no cache check, so each call programs everything; the mode is still recorded so
    // that the next shader sees a change.
    prevPShader = ePS_GRADIENT;
    prevTexSwaps = eGetTexMapSwapCode();
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(2);
    TexGen(GX_TEXCOORD0, GX_TG_TEX0);
    // Both coordinates come from TEX0. This one fetches the index from map 0, the other is the
    // nominal coordinate of the stage that reads map 1.
    TexGen(GX_TEXCOORD1, GX_TG_TEX0);
    GXSetNumTevStages(1);
    GXSetNumIndStages(1);
    GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD1, GX_TEXMAP0);
    GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_1, GX_ITS_1);
    // The rows exchange the two index components: S is moved by the second and T by the first. The
    // factor is 0.999 because entries of an indirect matrix must stay below 1.
    const f32 offsets[2][3] = {{0.0f, 0.999f, 0.0f}, {0.999f, 0.0f, 0.0f}};
    GXSetIndTexMtx(GX_ITM_0, offsets, 0);
    // GX_ITW_0 wraps the stage's own coordinate to zero in both directions, so the place read in
    // map 1 depends only on the offset taken from map 0.
    GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE,
                     GX_FALSE, GX_ITBA_OFF);
    Program(0, {GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0, {GX_CC_ZERO, GX_CC_RASC, GX_CC_TEXC, GX_CC_ZERO},
                {GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO}}, false);
    return End();
}

int psModulate()
{
    // The vertex colour is doubled and clamped into register 0 before it meets the texture. A
    // vertex value of 0x80 thus leaves the texture about unchanged, 0x40 halves it, and anything
    // above 0x80 brightens it no further.
    static const Stage stages[] = {
        {kNoCoord, kNoMap, GX_COLOR0A0, {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC},
         {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}, GX_CS_SCALE_2, GX_TEVREG0},
        {GX_TEXCOORD0, GX_TEXMAP0, kNoChan, {GX_CC_ZERO, GX_CC_C0, GX_CC_TEXC, GX_CC_ZERO},
         {GX_CA_ZERO, GX_CA_A0, GX_CA_TEXA, GX_CA_ZERO}},
    };
    return VertexTextured(ePS_MODULATE, true, stages, 2);
}

int psModulateAlpha()
{
    // Stage 0 blends from white to the texture colour by texture alpha, so a texel with alpha 0
    // counts as white. The doubling comes after the product with the vertex colour, unlike in
    // psModulate: texture 0x40 with vertex 0xFF gives about 0x80 here, but 0x40 there.
    static const Stage stages[] = {
        {GX_TEXCOORD0, GX_TEXMAP0, kNoChan, {GX_CC_ONE, GX_CC_TEXC, GX_CC_TEXA, GX_CC_ZERO},
         {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA}},
        {kNoCoord, kNoMap, GX_COLOR0A0, {GX_CC_ZERO, GX_CC_CPREV, GX_CC_RASC, GX_CC_ZERO},
         {GX_CA_ZERO, GX_CA_APREV, GX_CA_RASA, GX_CA_ZERO}, GX_CS_SCALE_2},
    };
    return VertexTextured(ePS_MODULATE_ALPHA, true, stages, 2);
}

int psTint()
{
    // Texture alpha is dropped and the vertex alpha passes unchanged. Nothing is doubled, so a
    // vertex value of 0xFF is the neutral one.
    static const Stage stage = {GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0, {GX_CC_ZERO, GX_CC_RASC, GX_CC_TEXC, GX_CC_ZERO},
                                {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}};
    return VertexTextured(ePS_TINT, false, &stage, 1);
}

int psAlphaAnimColor()
{
    // The texture gives only its alpha, as a mask on the vertex alpha; its colour is never read.
    static const Stage stage = {GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0, {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC},
                                {GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO}};
    return VertexTextured(ePS_ALPHA_ANIM_COLOR, true, &stage, 1);
}

int psAlphaAnimAlpha()
{
    // Differs from psAlphaAnimColor in the colour alone, which is multiplied by the texture here.
    static const Stage stage = {GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0, {GX_CC_ZERO, GX_CC_RASC, GX_CC_TEXC, GX_CC_ZERO},
                                {GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO}};
    return VertexTextured(ePS_ALPHA_ANIM_ALPHA, true, &stage, 1);
}

// Vertex colour alone; the stage's order, the channels and texgens stay as they were.
int psVertexOnly()
{
    if (!Begin(ePS_VERTEX_ONLY, false)) return -1;
    GXSetNumTevStages(1);
    // The null coordinate, map and channel are not sent because `order` is false. The vertex
    // colour therefore arrives through the channel that stage 0 was last ordered with.
    Program(0, {kNoCoord, kNoMap, kNoChan, {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC},
                {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}}, false, false);
    return End();
}

int psMotionBlur()
{
    if (!Begin(ePS_MOTIONBLUR, false)) return -1;
    VertexChannel();
    GXSetNumTexGens(2);
    TexGen(GX_TEXCOORD0, GX_TG_TEX0);
    TexGen(GX_TEXCOORD1, GX_TG_TEX0);
    GXSetNumTevStages(2);
    // Stage 0 carries map 0's colour with zero alpha. Stage 1 keeps that colour and makes the
    // alpha from vertex alpha times map 1's alpha, so map 1 acts purely as a mask.
    Program(0, {GX_TEXCOORD0, GX_TEXMAP0, kNoChan, {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC},
                {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO}}, false);
    Program(1, {GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR0A0, {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV},
                {GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO}}, false);
    return End();
}

int psFEMultiTexture()
{
    // Cached under the minimap mask's mode. Neither this function nor TwoMapTexGens sets up a
    // colour channel, so the vertex colour depends on the channel set-up already in force.
    if (!Begin(ePS_MINIMAP_ALPHA_MASK, true)) return -1;
    TwoMapTexGens();
    Program(0, {GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0, {GX_CC_ZERO, GX_CC_RASC, GX_CC_TEXC, GX_CC_ZERO},
                {GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO}, GX_CS_SCALE_2}, true);
    // Map 1's alpha scales the colour as well as the alpha, so masked areas also darken towards
    // black.
    Program(1, {GX_TEXCOORD1, GX_TEXMAP1, kNoChan, {GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXA, GX_CC_ZERO},
                {GX_CA_ZERO, GX_CA_APREV, GX_CA_TEXA, GX_CA_ZERO}}, true);
    return End();
}

int psFEAlphaMultiTexture()
{
    if (!Begin(ePS_FE_ALPHA_MASK, true)) return -1;
    TwoMapTexGens();
    // Alpha here is twice the vertex alpha, clamped, and map 0's own alpha is ignored: 0x80
    // already gives full opacity before the mask.
    Program(0, {GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0, {GX_CC_ZERO, GX_CC_RASC, GX_CC_TEXC, GX_CC_ZERO},
                {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}, GX_CS_SCALE_2}, true);
    // The mask is read through swap table 1 whatever its format.
    eSetStageChannelSwap(1, 1);
    // `swaps` is false so that Program does not replace the swap table just chosen. Unlike
    // psFEMultiTexture, the mask leaves the colour alone.
    Program(1, {GX_TEXCOORD1, GX_TEXMAP1, kNoChan, {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV},
                {GX_CA_ZERO, GX_CA_APREV, GX_CA_TEXA, GX_CA_ZERO}}, false);
    return End();
}

void LogoPaintZoom(float size, float* zoom, float* offset)
{
    *zoom = 15.0f * (1.0f - size) + 1.0f;
    *offset = (0.5f - 0.5f * *zoom) / *zoom;
}

int ps_LogoPaint(eView*, TextureInfo* brush, unsigned int colour, TextureInfo* pattern, float size)
{
    // Programs on every call, because the cached state does not cover the cursor, roll, size or
    // colour.
    prevPShader = ePS_LOGOPAINT;
    prevTexSwaps = eGetTexMapSwapCode();
    eSetTexture(brush, 1);
    if (pattern != nullptr) {
        eSetTexture(pattern, 2);
        // With a pattern the caller's colour and alpha give way to opaque white, so the pattern
        // supplies the tint in stage 1.
        colour = 0xFFFFFFFFu;
    }

    float z, o;
    LogoPaintZoom(size, &z, &o);
    const float w = VideoOutput::widescreen() ? 1.3333333f : 1.0f;
    // The shift is negative because moving the lookup left moves the brush right. A cursor at 320,
    // 240 adds nothing; x = 448 shifts by 128 / 256 = 0.5, or about 0.667 on a wide screen.
    const float tx = o - (PaintMouseXPos - 320.0f) * w / 256.0f;
    const float ty = o - (PaintMouseYPos - 240.0f) / 256.0f;

    bMatrix4 m;
    eIdentity(&m);
    m.v0.x *= z;
    m.v1.y *= z;
    m.v2.z *= z;
    // The half-unit moves on either side of the rotation make the brush turn about its middle
    // instead of a corner.
    const bVector3 toCentre(-0.5f, -0.5f, 0.0f), back(0.5f, 0.5f, 0.0f), shift(tx, ty, 0.0f);
    eTranslate(&m, &m, &toCentre);
    // Converts degrees to 65536 steps a turn. A roll of 90 gives -16384, which the cast wraps to
    // 49152, the same angle. The product is made an int before the division, so the roll must stay
    // below 32768 degrees either way.
    const int angle = static_cast<int>(-PaintMouseRoll * 65536.0f) / 360;
    eRotateZ(&m, &m, static_cast<unsigned short>(angle));
    eTranslate(&m, &m, &back);
    bMatrix4 t;
    eCreateTranslationMatrix(&t, &shift);
    eMulMatrix(&m, &t, &m);
    float gx[3][4];
    eConvertToGX34(gx, &m);
    // Only the first two rows are loaded, since a brush lookup needs just S and T.
    GXLoadTexMtxImm(gx, GX_TEXMTX0, GX_MTX2x4);

    GXSetNumChans(0);
    GXSetTevKColor(GX_KCOLOR0, ColourOf(colour));
    GXSetNumTexGens(2);
    TexGen(GX_TEXCOORD0, GX_TG_TEX0);
    TexGen(GX_TEXCOORD1, GX_TG_TEX0, GX_TEXMTX0);
    GXSetNumTevStages(pattern != nullptr ? 2 : 1);
    GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
    GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
    // Stage 0 reads the brush through the moved coordinate and multiplies it by the constant
    // colour and alpha.
    Program(0, {GX_TEXCOORD1, GX_TEXMAP1, kNoChan, {GX_CC_ZERO, GX_CC_KONST, GX_CC_TEXC, GX_CC_ZERO},
                {GX_CA_ZERO, GX_CA_KONST, GX_CA_TEXA, GX_CA_ZERO}}, false);
    // The pattern is read through the plain TEXCOORD0, so it stays fixed to the surface while the
    // brush moves over it and cuts out its shape.
    if (pattern != nullptr)
        Program(1, {GX_TEXCOORD0, GX_TEXMAP2, kNoChan, {GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO},
                    {GX_CA_ZERO, GX_CA_TEXA, GX_CA_APREV, GX_CA_ZERO}}, false);
    return End();
}
