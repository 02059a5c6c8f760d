// The ground's own layers: water with two scrolling distorting layers and a
// projected specular texture, the road with its takeover mark, camera-facing
// highlight and the player car's shadow, and the tyre marks.
#include <cmath>
#include <cstring>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "host/gx/MTX.h"
#include "main/TimeManager.h"
#include "render/Profiler.h"
#include "render/RenderEngine.h"
#include "render/RenderState.h"
#include "render/Swizzle.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/VtxAttrMan.h"
#include "render/ModelSubmission.h"
#include "render/layers/LayerStages.h"
#include "render/layers/WorldLayers.h"
#include "world/CTKManager.h"

namespace Rendering {

namespace {

// The water's look: the scale of the two scrolling layers, their scroll
// rates in texture units per second, the specular projection's scale and
// the three water colours.
constexpr float kWaterScaleS = 4.0f;
constexpr float kWaterScaleT1 = 4.0f;
constexpr float kWaterScaleT2 = 3.0f;
// Rates are added after the scale, so they are whole texture repeats per second: at 0.01 the first
// layer needs 100 seconds for one repeat in s and at 0.02 it needs 50 in t. The second layer runs
// the other way in s, so the two slide across each other.
constexpr float kWaterScroll1[2] = {0.01f, 0.02f};
constexpr float kWaterScroll2[2] = {-0.015f, 0.01f};
constexpr float kWaterProjScale = 0.5f;
constexpr GXColor kWaterBase = {20, 40, 60, 160};
constexpr GXColor kWaterSpecular = {255, 255, 240, 255};
constexpr GXColor kWaterTint = {40, 60, 70, 255};

// Has to describe a position, a colour and one texture coordinate per vertex, because that is what
// PacketSkids::render sends.
constexpr u16 kSkidVertexFormat = 0x0a00;

TextureInfo* NamedTexture(const char* name, int fallback) { return GetTextureInfo(bStringHash(name), fallback, 0); }

// A colour channel truncated to a byte; a look's colour beyond 0..255 saturates.
u8 ToByte(float v) { return v <= 0.0f ? 0 : v >= 255.0f ? 255 : u8(v); }

// Loads a matrix giving s' = sx * s + tx and t' = sy * t + ty. With a scale of 4 and a rate of
// 0.01, ten seconds in, s = 0.5 becomes 2.1.
void ScrollMatrix(float sx, float sy, float tx, float ty, u32 id)
{
    // The third row only fills out the Mtx type; a GX_MTX2x4 load takes the first two rows.
    Mtx m = {{sx, 0.0f, 0.0f, tx}, {0.0f, sy, 0.0f, ty}, {0.0f, 0.0f, 1.0f, 0.0f}};
    GXLoadTexMtxImm(m, id, GX_MTX2x4);
}

}  // namespace

// ---- water

void LayerWorldWater::enterLayer()
{
    mDiffuseWaterTexture = NamedTexture("WATER_DIFF", 1);
    mSpecularWaterTexture = NamedTexture("WATER_SPEC", 1);
    shaderWater();
}

// Stages 2 to 4 hand their results on through register 1, never through the previous register.
// That register therefore still holds the light map's result when stage 5 multiplies by it; a
// stage in between writing GX_TEVPREV would lose the lighting.
void LayerWorldWater::shaderWater()
{
    const float t = TimeManager::WorldTimer.GetSeconds();
    // Map 3 is read by stage 2. Map 4 serves twice: as the colour of stage 3 and as the source of
    // the distortion.
    eSetTexture(mSpecularWaterTexture, 3);
    eSetTexture(mDiffuseWaterTexture, 4);
    PacketWorld::shaderLightmap();
    ScrollMatrix(kWaterScaleS, kWaterScaleT1, t * kWaterScroll1[0], t * kWaterScroll1[1], GX_TEXMTX3);
    ScrollMatrix(kWaterScaleS, kWaterScaleT2, t * kWaterScroll2[0], t * kWaterScroll2[1], GX_TEXMTX4);
    GXSetTexCoordGen2(GX_TEXCOORD2, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX3, GX_FALSE, GX_PTIDENTITY);
    GXSetTexCoordGen2(GX_TEXCOORD3, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX4, GX_FALSE, GX_PTIDENTITY);
    // This coordinate comes from the vertex position through GX_TEXMTX5, which updateProj loads
    // anew for each packet. It is 3x4 so that the hardware divides by the third component, as a
    // perspective projection needs.
    GXSetTexCoordGen2(GX_TEXCOORD4, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX5, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTexGens(5);
    GXSetNumChans(0);
    // The exponent 1 doubles the entries to 0.12, and their places cross the axes: s is moved by
    // the second offset component and t by the first. Signed offsets run from -128 to 127, so a
    // coordinate shifts by about 15 texels at most.
    const f32 warp[2][3] = {{0.0f, 0.06f, 0.0f}, {0.06f, 0.0f, 0.0f}};
    GXSetIndTexMtx(GX_ITM_1, warp, 1);
    // Every stage is made direct before two of them get their warp; done afterwards, this would
    // switch the distortion off again.
    for (int s = 0; s < 6; ++s) GXSetTevDirect(GXTevStageID(s));
    GXSetNumIndStages(1);
    // The distortion is looked up with the second scrolling coordinate while stage 3 takes its
    // colour with the first, so the ripples drift against the picture they bend.
    GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD3, GX_TEXMAP4);
    GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_1, GX_ITS_1);
    // Signed offsets push both ways around the regular coordinate, and the third flag being false
    // adds them to it instead of replacing it.
    GXSetTevIndWarp(GX_TEVSTAGE2, GX_INDTEXSTAGE0, GX_TRUE, GX_FALSE, GX_ITM_1);
    GXSetTevIndWarp(GX_TEVSTAGE3, GX_INDTEXSTAGE0, GX_TRUE, GX_FALSE, GX_ITM_1);
    GXSetNumTevStages(6);
    GXSetTevKColor(GX_KCOLOR0, kWaterBase);
    GXSetTevKColor(GX_KCOLOR1, kWaterSpecular);
    GXSetTevColor(GX_TEVREG2, kWaterTint);
    // Stage 2: tint plus the specular texel towards the specular colour.
    TevStage(GX_TEVSTAGE2, GX_TEXCOORD4, GX_TEXMAP3, GX_COLOR_NULL);
    GXSetTevKColorSel(GX_TEVSTAGE2, GX_TEV_KCSEL_K1);
    // Gives tint + (1 - texel) * tint + texel * specular. A black texel yields twice the tint,
    // (80, 120, 140); a white one yields tint plus specular, where red is 40 + 255 and clamps to
    // 255.
    GXSetTevColorIn(GX_TEVSTAGE2, GX_CC_C2, GX_CC_KONST, GX_CC_TEXC, GX_CC_C2);
    // The specular alpha is multiplied by itself, which thins out weak highlights: 0.5 becomes
    // 0.25 while 1 stays 1.
    GXSetTevAlphaIn(GX_TEVSTAGE2, GX_CA_ZERO, GX_CA_TEXA, GX_CA_TEXA, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
    GXSetTevAlphaOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
    // Stage 3: the distorted diffuse water over it.
    TevStage(GX_TEVSTAGE3, GX_TEXCOORD2, GX_TEXMAP4, GX_COLOR_NULL);
    // With the half subtracted by the colour op this is C1 * (1 + texel) - 0.5. For C1 = 0.5 a
    // black texel gives 0 and a white one 0.5, so the diffuse texture adds contrast as well as
    // light.
    GXSetTevColorIn(GX_TEVSTAGE3, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C1, GX_CC_C1);
    // Multiplies the diffuse alpha by the squared specular alpha; stage 4 uses the product as the
    // strength of the water over its base.
    GXSetTevAlphaIn(GX_TEVSTAGE3, GX_CA_ZERO, GX_CA_TEXA, GX_CA_A1, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_SUBHALF, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
    GXSetTevAlphaOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
    // Stage 4: onto the base colour by its strength.
    TevStage(GX_TEVSTAGE4, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevKColorSel(GX_TEVSTAGE4, GX_TEV_KCSEL_K0);
    GXSetTevKAlphaSel(GX_TEVSTAGE4, GX_TEV_KASEL_K0_A);
    // Gives base + C1 * A1, so where the strength is 0 the plain base colour (20, 40, 60) remains.
    GXSetTevColorIn(GX_TEVSTAGE4, GX_CC_ZERO, GX_CC_C1, GX_CC_A1, GX_CC_KONST);
    // Replaces register 1's alpha with the base's 160. The colour half of this stage still reads
    // the strength from stage 3, since a stage's inputs are taken before its result is written.
    GXSetTevAlphaIn(GX_TEVSTAGE4, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
    GXSetTevColorOp(GX_TEVSTAGE4, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
    GXSetTevAlphaOp(GX_TEVSTAGE4, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
    // Stage 5: lit by the light map.
    TevStage(GX_TEVSTAGE5, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE5, GX_CC_ZERO, GX_CC_C1, GX_CC_CPREV, GX_CC_ZERO);
    // Passes on the constant 160 that stage 4 stored, so the water's opacity does not follow its
    // textures.
    GXSetTevAlphaIn(GX_TEVSTAGE5, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A1);
    // The doubling makes a light map value of about 128 neutral: darker texels dim the water and
    // brighter ones raise it.
    GXSetTevColorOp(GX_TEVSTAGE5, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
}

// Runs for every packet because the matrix contains that packet's model-view matrix, and must come
// before the packet is drawn.
void LayerWorldWater::updateProj(const PacketWorldWater& packet)
{
    Mtx projection, m;
    // Scale and offset of 0.5 turn the projected range -1..1 into 0..1: a point on the view axis
    // lands at 0.5, one at the edge of the 45 degree field at 0 or 1.
    C_MTXLightPerspective(projection, 45.0f, 1.0f, kWaterProjScale, kWaterProjScale, 0.5f, 0.5f);
    // The model-view matrix applies first and the projection second; the other order would project
    // untransformed model positions.
    PSMTXConcat(projection, packet.modelViewMtx, m);
    GXLoadTexMtxImm(m, GX_TEXMTX5, GX_MTX3x4);
}

void LayerWorldWater::renderPacket(const PacketWorldWater& packet)
{
    updateProj(packet);
    packet.render(true, true, false);
}

void LayerWorldWater::leaveLayer()
{
    // Indirect state stays in the graphics processor until it is changed, so without this reset
    // the layers drawn next could sample with the water's distortion.
    GXSetNumIndStages(0);
    for (int s = 0; s <= 6; ++s) GXSetTevDirect(GXTevStageID(s));
    LayerSection("WorldWater", Profiler::eCategory_World);
}

// ---- road

LayerRoad::LayerRoad() : ToggledLayer(true, true)
{
    // A one-texel-high image still fills whole 4 x 4 tiles.
    const u32 bytes = GXGetTexBufferSize(kSpecLookupWidth, 1, GX_TF_RGBA8, GX_FALSE, 0);
    // GX needs a texture image to start on a 32-byte boundary.
    mSpecLookupImage = static_cast<u8*>(operator new(bytes, kMemCategory_Render, "SpecLookupTexture", 0, 32, 0));
    // An all-zero image adds no highlight, so the road simply lacks its shine until
    // updateSpecLookupTexture has filled the table.
    if (mSpecLookupImage != nullptr) std::memset(mSpecLookupImage, 0, bytes);
    // Clamping matters because the coordinate is a cosine: with wrapping, linear filtering near 1
    // would mix the brightest texel with the darkest.
    GXInitTexObj(&mSpecLookupTexObj, mSpecLookupImage, kSpecLookupWidth, 1, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXInitTexObjLOD(&mSpecLookupTexObj, GX_LINEAR, GX_LINEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
}

// Rewrites the image in place. The texture object keeps pointing at the same memory and needs no
// new set-up.
void LayerRoad::updateSpecLookupTexture()
{
    if (mSpecLookupImage == nullptr) return;
    const auto& colour = envVisLook.RoadSpecularColour();
    fillSpecLookup(mSpecLookupImage, envVisLook.RoadSpecularPower(), colour.x, colour.y, colour.z);
}

// Tabulates colour * cosine^power, texel i standing for the cosine i / (width - 1). With a power
// of 2 and red at 200, a cosine of 0.5 gives 0.25 * 200 = 50. The row is built in linear order
// first and then rearranged into the texture's tiles.
void LayerRoad::fillSpecLookup(u8* tiled, float power, float red, float green, float blue)
{
    u8 linear[kSpecLookupWidth * 4];
    for (int i = 0; i < kSpecLookupWidth; ++i) {
        // Dividing by the width less one makes the last texel exactly 1. A power of 0 gives 1
        // everywhere, whereas a negative one is infinite at texel 0 and breaks the range checked
        // below.
        const float highlight = std::pow(float(i) / float(kSpecLookupWidth - 1), power);
        bAssertMsg(highlight >= 0.0f && highlight <= 1.0f, "highlight >= 0.0f && highlight <= 1.0f");
        u8* texel = linear + 4 * i;
        // The bytes go alpha, red, green, blue. Alpha can stay 0 because the stages that read this
        // table take only its colour.
        texel[0] = 0;
        texel[1] = ToByte(highlight * red);
        texel[2] = ToByte(highlight * green);
        texel[3] = ToByte(highlight * blue);
    }
    eSwizzle32BitRow(tiled, linear, kSpecLookupWidth);
}

void LayerRoad::enterLayer()
{
    // Forgets the shader of the previous pass. Other layers have changed the stages since, and a
    // remembered value would make shaderFull or shaderNoShadow return early and leave their state
    // in place.
    mShader = eShaderRoad_Invalid;
    GXLightObj light;
    GXInitLightColor(&light, GXColor{255, 255, 255, 255});
    // GX lights are placed in view space, so the origin is the camera itself.
    GXInitLightPos(&light, 0.0f, 0.0f, 0.0f);
    GXLoadLightObjImm(&light, GX_LIGHT0);
    GXSetNumChans(1);
    // With black ambient, white material and no attenuation the channel is purely the clamped
    // cosine between the normal and the direction to the camera: 255 facing it, 0 edge-on or
    // turned away. The shaders use it as the coordinate into the lookup table.
    GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_CLAMP, GX_AF_NONE);
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 0, 0});
    GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 255, 255});
    GXLoadTexObj(&mSpecLookupTexObj, GX_TEXMAP4);
    eSetTexture(NamedTexture(eVisualLookText(envVisLook.RoadTexture()), 1), 5);
    GXSetTevKColor(GX_KCOLOR0, CTK::Manager::instance()->roadMark().mShaderColor);
    GXSetTevKColorSel(GX_TEVSTAGE2, GX_TEV_KCSEL_K0);
    PacketWorld::shaderLightmap();
    GXSetTexCoordGen2(GX_TEXCOORD2, GX_TG_MTX2x4, GX_TG_TEX2, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    // Stage 2: the takeover mark in the leader's colour.
    TevStage(GX_TEVSTAGE2, GX_TEXCOORD2, GX_TEXMAP5, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE2, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    // Stages 2 and 3 collect in register 2 so that the light map's result survives in the previous
    // register until stage 4.
    GXSetTevColorOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG2);
    GXSetTevAlphaOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG2);
    // Stage 3: plus the diffuse; the highlight's weight in register 2's alpha.
    TevStage(GX_TEVSTAGE3, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE3, GX_CC_C2, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    // Gives texture alpha * (1 - previous alpha), so a previous alpha of 1 removes the highlight
    // and 0 leaves it to the road texture alone.
    GXSetTevAlphaIn(GX_TEVSTAGE3, GX_CA_TEXA, GX_CA_ZERO, GX_CA_APREV, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG2);
    GXSetTevAlphaOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG2);
    // Stage 4: lit by the light map.
    TevStage(GX_TEVSTAGE4, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    // The highlight is added after this step, so the light map does not dim it.
    GXSetTevColorIn(GX_TEVSTAGE4, GX_CC_ZERO, GX_CC_C2, GX_CC_CPREV, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE4, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE4, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
}

void LayerRoad::enterView(unsigned int view)
{
    SelectPlayerView(view);
    // The views count from 0 here, and the players' shadow maps must follow one another in the
    // render texture list.
    GXLoadTexObj(&Engine::renderTexture(int(eRT_ShadowMapP1) + int(view)).mTexObj, GX_TEXMAP3);
}

void LayerRoad::renderPacket(const PacketRoad& packet)
{
    if (packet.isInShadow) {
        // Loaded for each shadowed packet, even when shaderFull finds its state already set and
        // returns at once, because the matrix belongs to the packet.
        GXLoadTexMtxImm(packet.shadowMapTexGenMatrix, GX_TEXMTX0, GX_MTX3x4);
        shaderFull();
    } else {
        shaderNoShadow();
    }
    packet.render(false, true, false);
}

// This and shaderNoShadow switch between two set-ups and skip the work when theirs is current.
// Whatever one of them changes the other must set too: the stage and coordinate counts, coordinate
// 3 and stage 5. Stage 6 and coordinate 4 are merely left out by the smaller counts.
void LayerRoad::shaderFull()
{
    if (mShader == eShaderRoad_Full) return;
    mShader = eShaderRoad_Full;
    GXSetNumTevStages(7);
    GXSetNumTexGens(5);
    GXSetTexCoordGen2(GX_TEXCOORD3, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX0, GX_FALSE, GX_PTIDENTITY);
    // Takes s and t from the lit colour's red and green. GX wants such coordinates after the ones
    // made by matrices, hence the last place.
    GXSetTexCoordGen2(GX_TEXCOORD4, GX_TG_SRTG, GX_TG_COLOR0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    // Stage 5: darkened where the shadow map holds the car.
    TevStage(GX_TEVSTAGE5, GX_TEXCOORD3, GX_TEXMAP3, GX_COLOR_NULL);
    // Gives previous * (1 - shadow texel): a texel of 0.25 leaves 75 % of the light, and a black
    // one changes nothing.
    GXSetTevColorIn(GX_TEVSTAGE5, GX_CC_CPREV, GX_CC_ZERO, GX_CC_TEXC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE5, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    // Stage 6: the highlight by the camera-facing cosine.
    TevStage(GX_TEVSTAGE6, GX_TEXCOORD4, GX_TEXMAP4, GX_COLOR0A0);
    // Adds the table's colour times register 2's alpha, the weight from stage 3. Coming after the
    // shadow stage, it is not darkened by it.
    GXSetTevColorIn(GX_TEVSTAGE6, GX_CC_ZERO, GX_CC_TEXC, GX_CC_A2, GX_CC_CPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE6, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
}

void LayerRoad::shaderNoShadow()
{
    if (mShader == eShaderRoad_NoShadow) return;
    mShader = eShaderRoad_NoShadow;
    GXSetNumTevStages(6);
    GXSetNumTexGens(4);
    // Without a shadow coordinate the lookup moves down from 4 to 3, which keeps the coordinates
    // in use contiguous.
    GXSetTexCoordGen2(GX_TEXCOORD3, GX_TG_SRTG, GX_TG_COLOR0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    TevStage(GX_TEVSTAGE5, GX_TEXCOORD3, GX_TEXMAP4, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE5, GX_CC_ZERO, GX_CC_TEXC, GX_CC_A2, GX_CC_CPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE5, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
}

void LayerRoad::leaveLayer() { LayerSection("Road", Profiler::eCategory_World); }

// ---- skids

void LayerSkids::enterView(unsigned int view)
{
    // Skid positions are in world space.
    Mtx worldView;
    // The layer's views count from 0 while the player views start at 1, so view 0 reads
    // View::Get(1).
    eToGXMtx(View::Get(int(view) + 1)->GetPlatInfo()->WorldViewMatrix, worldView);
    GXLoadPosMtxImm(worldView, GX_PNMTX0);
    SelectPlayerView(view);
}

void LayerSkids::enterLayer()
{
    GXSetNumIndStages(0);
    GXSetTevDirect(GX_TEVSTAGE0);
    GXSetNumChans(1);
    // With lighting off and the vertex as source, the vertex colour reaches the stage unchanged.
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    // The mark's opacity is vertex alpha times texture alpha. Its colour comes from the texture
    // alone, so only the alpha byte of the vertex colour has an effect.
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO);
    VtxAttrMan::instance()->setCurrent(kSkidVertexFormat);
}

void LayerSkids::renderPacket(const PacketSkids& packet) { packet.render(); }

void LayerSkids::leaveLayer() { LayerSection("Skids", Profiler::eCategory_FX); }

void PacketSkids::render() const
{
    // A terrain without a loaded skid texture leaves no mark.
    if (texture == nullptr) return;
    eSetTexture(texture, 0);
    eSetBlendMode(texture, 0);
    // The count must match the vertices sent below exactly, or the graphics processor misreads the
    // command stream. Ten entries make 20 vertices and so a strip of 18 triangles.
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, u16(2 * numSegments));
    for (int i = 0; i < numSegments; ++i) {
        for (int side = 0; side < 2; ++side) {
            const bVector3& p = pos[i][side];
            GXPosition3f32(p.x, p.y, p.z);
            GXColor1u32(alpha[i]);
            // The texture repeats once from one entry to the next along the mark and spans it once
            // from side to side.
            GXTexCoord2f32(float(i), float(side));
        }
    }
    GXEnd();
}

}  // namespace Rendering
