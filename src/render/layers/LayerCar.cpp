// The car layer: program choice and sort keys, per-frame textures and
// colours, the per-view reset, the sun light and the per-packet draw with
// its blending, effects and body-shop and garage variants.
#include <cstring>

#include "core/hash/bStringHash.h"
#include "host/gx/MTX.h"
#include "main/GameFlowManager.h"
#include "menus/customize/CarCustomizeManager.h"
#include "menus/garage/FeGarageMain.h"
#include "render/RenderEngine.h"
#include "render/RenderState.h"
#include "render/RenderTexture.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/eMath.h"
#include "render/layers/CarLayerHelpers.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerLighting.h"
#include "render/layers/LayerStages.h"
#include "render/DebugTool.h"

namespace Rendering {

int prevCarShader = kCarShaderNone;
u8 prevCarId = 0xFF;
// Set whenever the colour channel loses its sun set-up; lightingSetup reloads the light and clears
// it.
bool lightDirty = true;
bool forceStateUpdate = false;
// Mirrors the texture swap chosen for each stage so that repeated choices cost no GX call. It
// stays true only while changes inside the layer go through changeSwapMode and resetSwapMode.
u8 sSwapMode[16] = {};
bool sSwapDirty = false;
bool BodyShopActive = false;

namespace {

// Valid only while lightDirty is false, since it depends on the current view's matrix.
bVector3 sLightViewPosition;
// Draws every car as a black silhouette; a debug switch.
bool forceBlack = false;


bool IsBlendedMaterial(u32 hash) { return hash == ELMID_DECAL || hash == ELMID_DAMAGE || hash == ELMID_PLAINNOTHING; }

// The instance pointer is tested before its member is read, as the garage screen need not exist in
// every frontend state.
bool ShowsLockedCar()
{
    if (forceBlack) return true;
    return TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND && FeGarageMain::spInstance != nullptr &&
           FeGarageMain::spInstance->mCarShownLocked;
}

// Clamps before the cast, because converting an out-of-range float to u8 is undefined. A progress
// of 0.5 gives 127.
u8 EffectAlpha(float progress)
{
    const float a = progress * 255.0f;
    return a <= 0.0f ? 0 : a >= 255.0f ? 255 : u8(a);
}

}  // namespace

// Named materials have a fixed program whatever the distance. The rest, including the default
// material without paint, go by level of detail: 1.5 gives the full program, 2.5 the fast one, and
// 3.0 or more the super fast one.
int CarShaderFor(u32 hash, float shaderLod, bool hasPaint)
{
    switch (hash) {
    case ELMID_BRAKELIGHT: return kCarShaderBrakeLight;
    case ELMID_DECAL: return kCarShaderDecal;
    case ELMID_DAMAGE: return kCarShaderDamage;
    case ELMID_CHROME: return kCarShaderChrome;
    case ELMID_PLAINNOTHING: return kCarShaderPlain;
    case ELMID_LICENSEPLATE:
    case ELMID_MAGSILVER: return kCarShaderFast;
    case ELMID_TRAFFIC:
    case ELMID_RUBBER:
    case ELMID_DULLPLASTIC: return kCarShaderSuperFast;
    case ELMID_DEFAULT:
        if (hasPaint) return kCarShaderPaint;
        break;
    default: break;
    }
    return shaderLod < 2.0f ? kCarShaderFull : shaderLod < 3.0f ? kCarShaderFast : kCarShaderSuperFast;
}

// Paint is passed as false, so a painted default part sorts under its level-of-detail program even
// though renderPacket draws it with the paint program.
u32 CarSortCategory(u32 hash, float shaderLod)
{
    const int shader = CarShaderFor(hash, shaderLod, false);
    return u32(shader);  // the program numbers are the categories
}

void PacketCarPart::computeSortKey()
{
    // The car fills the upper half, so its parts stay together and are ordered by program within
    // it. World id 0x12 with category 3 gives 0x00120003. renderPacket reads the car back from
    // this key, so it must be computed before drawing.
    mSortKey = (carRenderParams.worldid & 0xFFFFu) << 16 | CarSortCategory(lightMaterialNameHash, shader_lod);
}

LayerCar::LayerCar() : ToggledLayer(true, true) {}

void LayerCar::changeSwapMode(int stage, GXTevSwapSel swap)
{
    if (sSwapMode[stage] == swap) return;
    sSwapMode[stage] = u8(swap);
    sSwapDirty = true;
    GXSetTevSwapMode(GXTevStageID(stage), GX_TEV_SWAP0, swap);
}

// Without force only the stages recorded as changed are written. With force all sixteen are, which
// the layer needs at its start, when the record may no longer match the hardware after other
// drawing.
void LayerCar::resetSwapMode(bool force)
{
    if (!force && !sSwapDirty) return;
    for (int stage = 0; stage < 16; ++stage) {
        if (!force && sSwapMode[stage] == 0) continue;
        GXSetTevSwapMode(GXTevStageID(stage), GX_TEV_SWAP0, GX_TEV_SWAP0);
        sSwapMode[stage] = 0;
    }
    sSwapDirty = false;
}

// Makes the channel pass on the material register unlit. This overwrites the sun's channel set-up,
// hence the dirty mark: the next lit program has to load it again.
void LayerCar::noLightingSetup()
{
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 0, 255});
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    lightDirty = true;
}

// Loads the sun only when the channel set-up was lost and otherwise returns the cached view-space
// position. The reference points to that shared cache, so its value changes with the next reload.
const bVector3& LayerCar::lightingSetup(const PacketCarPart& packet)
{
    if (lightDirty) {
        sLightViewPosition =
            SunLighting(packet.view->GetPlatInfo()->WorldViewMatrix, mSunWorldPosition, mColorFillLight, mColorKeyLight);
        GXSetChanCtrl(GX_ALPHA0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
        lightDirty = false;
    }
    return sLightViewPosition;
}

void LayerCar::enterLayer()
{
    eResetChannelSwaps(true);
    GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    // Tables 1 to 3 copy red, green or blue into alpha, which lets a stage use a single colour
    // channel of a texture as its alpha.
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_RED);
    GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_GREEN);
    GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_BLUE);
    resetSwapMode(true);
    mTextureSpecular = CarTexture("CAR_SPEC", 1);
    mTextureFresnel = CarTexture("CAR_FRESNEL", 1);
    mTextureChrome = CarTexture("CAR_CHROME", 1);
    mTextureWhite = CarTexture("WHITE", 1);
    mTextureShadow = CarTexture(eVisualLookText(envVisLook.TrackShadowTexture()), 0);
    // A look without a loaded shadow texture falls back to white, so the map is null only if that
    // is missing as well.
    if (mTextureShadow == nullptr) mTextureShadow = CarTexture("WHITE", 0);
    mColorKeyLight = Engine::colorFromTellux(envVisLook.KeyLightColour());
    mColorFillLight = Engine::colorFromTellux(envVisLook.FillLightColour());
    mColorFillLight.a = 255;
    const auto& min = envVisLook.TrackShadowMin();
    const auto& max = envVisLook.TrackShadowMax();
    mTrackShadowMin = bVector2(min.x, min.y);
    mTrackShadowMax = bVector2(max.x, max.y);
    mSunWorldPosition = bVector3(envVisLook.Sun0(), envVisLook.Sun1(), envVisLook.Sun2());
    mVisualLook = Attrib::Gen::visuallook(kCarVisualLookKey, 0);
}

void LayerCar::enterView(unsigned int view)
{
    SelectPlayerView(view);
    if (CarCustomizeManager::IsCustomizeManagerActive())
        mTextureReflection = CarTexture("GARAGE_SPHEREMAP", 1);
    else
        mTextureReflection = Engine::renderTexture(int(eRT_CarReflectionP1) + int(view)).mTexture;
    // Another view has another matrix and reflection, so nothing remembered from the previous one
    // may be reused.
    prevCarShader = kCarShaderNone;
    prevCarId = 0xFF;
    lightDirty = true;
}

void LayerCar::leaveLayer()
{
    // The layer outlives the game: held past its last draw, the look would
    // keep a collection of a database the shutdown frees.
    mVisualLook = Attrib::Gen::visuallook();
    // renderPacket leaves the last part's cull mode set.
    eSetCulling(GX_CULL_NONE);
    LayerSection("Car", Profiler::eCategory_Cars);
}

void LayerCar::renderPacket(const PacketCarPart& packet)
{
    const CarRenderParams& params = packet.carRenderParams;
    const u8 carId = u8(packet.sortKey() >> 16);
    // State is carried over only between static parts of the same car without an effect. A part
    // with its own dynamic matrix also stores 0xFF as the car, so the part after it normally
    // starts afresh too.
    if (forceStateUpdate || carId != prevCarId || params.useDynamicMatrix || params.fxIndex != 0) {
        prevCarId = params.useDynamicMatrix ? 0xFF : carId;
        prevCarShader = kCarShaderNone;
        noLightingSetup();
    }

    const u32 hash = packet.lightMaterialNameHash;
    if (hash == ELMID_DEFAULT) {
        const int mode = DebugTool::msCarDebugMode;
        TextureInfo* debug = mode == 1 ? packet.diffuseMap : mode == 2 ? packet.alphaMap : nullptr;
        // Modes 1 and 2 show a map only when its name starts with the ten characters DUMMY_SKIN;
        // mode 3 takes the paint map whatever its name.
        if (debug != nullptr && std::strncmp(debug->DebugName, "DUMMY_SKIN", 10) != 0) debug = nullptr;
        if (mode == 3) debug = packet.paintMap;
        if (debug != nullptr) PacketDebugTexture::msTexture = debug;
    }
    switch (CarShaderFor(hash, packet.shader_lod, packet.paintMap != nullptr)) {
    case kCarShaderFull: shaderFull(packet); break;
    case kCarShaderPaint: shaderPaint(packet); break;
    case kCarShaderFast: shaderFast(packet); break;
    case kCarShaderSuperFast: shaderSuperFast(packet); break;
    case kCarShaderChrome: shaderChrome(packet); break;
    case kCarShaderDamage: shaderDamage(packet); break;
    case kCarShaderDecal: shaderDecal(packet); break;
    case kCarShaderPlain: shaderPlain(packet); break;
    default: shaderBrakeLight(packet); break;
    }
    if (BodyShopActive && params.isWheel && gCarCustomizeManager.mHighlightMaskId == CARMASKID_WHEEL)
        shaderWheelSelect(packet);

    // Replaces the stages the program has just set up, so it must follow them. Colour is zero but
    // the texture's alpha is kept, so cut-out parts keep their outline.
    if (ShowsLockedCar()) {
        resetSwapMode(false);
        noLightingSetup();
        GXSetNumTexGens(1);
        GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
        GXSetNumTevStages(1);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    }

    const bool blendedMaterial = IsBlendedMaterial(hash);
    if (blendedMaterial) {
        // Depth is compared after texturing here, because the alpha test drops pixels: compared
        // earlier, a dropped pixel would still write depth. Alpha 20 is dropped and 21 is drawn.
        GXSetZCompLoc(GX_FALSE);
        eSetBlendModeSrcInvSrc();
        GXSetAlphaCompare(GX_GREATER, 20, GX_AOP_AND, GX_ALWAYS, 0);
    }
    const u8 fxA = EffectAlpha(params.fxProgress);
    // Effect 2 replaces the car's fade by its own progress: at 0.5 the part is drawn with alpha
    // 127, whatever alphaFade holds.
    const u8 alpha = params.fxIndex == 2 ? fxA : params.alphaFade;
    if (alpha < 255) eSetBlendModeSrcInvSrc();
    // Loaded for every packet, since progress and fade can differ even where the program is kept.
    // Colour 2 carries progress in its colour and, for effect 8, in its alpha too; otherwise that
    // alpha is the fade.
    GXSetTevKColor(GX_KCOLOR2, GXColor{fxA, fxA, fxA, params.fxIndex == 8 ? fxA : alpha});
    GXSetTevKColor(GX_KCOLOR3, GXColor{0, 0, 0, alpha});

    CarBind(packet.diffuseMap, 0);
    eSetCulling(packet.cullMode);
    packet.render();

    // Puts back early depth comparison, no blending and an open alpha test, or the next opaque
    // part would inherit the decal state.
    if (blendedMaterial) {
        GXSetZCompLoc(GX_TRUE);
        eSetBlendModeNone();
        GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    }
    if (params.fxIndex == 3 || params.fxIndex == 9 || params.fxIndex == 10) eSetBlendModeNone();
}

void LayerCarPreview::enterView(unsigned int view)
{
    // The base call selects the player's viewport and projection, so the preview's own must be set
    // after it.
    LayerCar::enterView(view);
    Engine::setViewport(eViewport_CarPreview);
    Engine::setProjection(eProjection_CarPreview);
    // Writes a constant alpha of 255 whatever the parts blend, so every pixel drawn is opaque in
    // the copied image. leaveView has to switch this off again.
    GXSetDstAlpha(GX_TRUE, 255);
}

void LayerCarPreview::leaveView(unsigned int)
{
    GXSetDstAlpha(GX_FALSE, 255);
    // The preview exists only in the frame buffer until this copy, which therefore comes after the
    // view's last packet.
    Engine::renderTexture(eRT_CarPreview).copyEFB();
}

}  // namespace Rendering
