// The layer manager: making the layers, the per-frame reset and the draw orders.
#include "render/layers/LayerManager.h"

#include <new>

#include "core/CallLog.h"

#include "core/memory/MemoryOperators.h"
#include "frontend/FEManager.h"
#include "render/Profiler.h"
#include "render/RenderEngine.h"
#include "render/StampManager.h"
#include "render/TextureMemory.h"
#include "render/layers/CarLayers.h"
#include "render/layers/ColortakeLayers.h"
#include "render/layers/LayerCarStamping.h"
#include "render/layers/LayerMemory.h"
#include "render/layers/LayerText.h"
#include "render/layers/LayerMotionBlur.h"
#include "render/layers/LayersAntiAliasing.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/layers/LayersPostEffects.h"
#include "render/layers/LayersScreenTint.h"
#include "render/layers/WorldLayers.h"
#include "host/gx/GXRaster.h"
#include "host/os/OSInterrupt.h"

namespace Rendering {

namespace {

// Separates allocation from construction so that the block is booked to the render category under
// the layer's name.
template <typename L>
LayerInterface* MakeLayer(const char* name)
{
    void* block = operator new(sizeof(L), kMemCategory_Render, name, 0);
    return new (block) L();
}

// An empty slot is skipped, so a draw order may name a type that has no layer.
void RenderLayer(LayerType type)
{
    if (LayerInterface* layer = LayerManager::msLayers[type]) layer->render();
}

// Draws strictly in the order given; later layers go over or blend with what earlier ones left in
// the frame buffer.
void RenderLayers(std::initializer_list<LayerType> order)
{
    for (LayerType type : order) RenderLayer(type);
}

}  // namespace

void LayerManager::init()
{
    // The game starts the graphics once; a restart (the tests make one)
    // keeps the memory and the layers it made and starts them empty.
    if (!LayerMemory::instanceExists()) LayerMemory::init();
    // The world layer stands for the whole set: if it exists, the others were made with it. A
    // restart therefore ends here and runs neither the layers' init nor DebugTool::init again.
    if (msLayers[LAYER_WORLD] != nullptr) {
        purgeAll();
        return;
    }
    for (LayerInterface*& slot : msLayers) slot = nullptr;
    msLayers[LAYER_CAR_SHADOW] = MakeLayer<LayerCarShadow>("LayerCarShadow");
    msLayers[LAYER_WORLD] = MakeLayer<LayerWorld>("LayerWorld");
    msLayers[LAYER_COLORTAKE] = MakeLayer<LayerColortake>("LayerColortake");
    msLayers[LAYER_COLORTAKE_POSTER] = MakeLayer<LayerColortakePoster>("LayerColortakePoster");
    msLayers[LAYER_WORLD_REFLECTION] = MakeLayer<LayerWorldReflection>("LayerWorldReflection");
    msLayers[LAYER_WORLD_ALPHA] = MakeLayer<LayerWorldAlpha>("LayerWorldAlpha");
    msLayers[LAYER_WORLD_WATER] = MakeLayer<LayerWorldWater>("LayerWorldWater");
    msLayers[LAYER_ROAD] = MakeLayer<LayerRoad>("LayerRoad");
    msLayers[LAYER_SKIDS] = MakeLayer<LayerSkids>("LayerSkids");
    msLayers[LAYER_PICKUP] = MakeLayer<LayerPickUp>("LayerPickUp");
    msLayers[LAYER_SMACKABLE] = MakeLayer<LayerSmackable>("LayerSmackable");
    msLayers[LAYER_INDICATOR] = MakeLayer<LayerIndicator>("LayerIndicator");
    msLayers[LAYER_SKY] = MakeLayer<LayerSky>("LayerSky");
    msLayers[LAYER_SCREEN_TINT] = MakeLayer<LayerScreenTint>("LayerScreenTint");
    msLayers[LAYER_CAR] = MakeLayer<LayerCar>("LayerCar");
    msLayers[LAYER_CAR_MIRROR] = MakeLayer<LayerCarMirror>("LayerCarMirror");
    msLayers[LAYER_CAR_CONTACT_SHADOW] = MakeLayer<LayerCarContactShadow>("LayerCarContactShadow");
    msLayers[LAYER_CAR_PREVIEW] = MakeLayer<LayerCarPreview>("LayerCarPreview");
    msLayers[LAYER_CAR_PICKING] = MakeLayer<LayerCarPicking>("LayerCarPicking");
    msLayers[LAYER_CAR_STAMPING] = MakeLayer<LayerCarStamping>("LayerCarStamping");
    msLayers[LAYER_CAR_BOOST] = MakeLayer<LayerCarBoost>("LayerCarBoost");
    msLayers[LAYER_CAR_REFLECTION] = MakeLayer<LayerCarReflection>("LayerCarReflection");
    msLayers[LAYER_PARTICLE] = MakeLayer<LayerParticle>("LayerParticle");
    msLayers[LAYER_LIGHT_FLARE] = MakeLayer<LayerLightFlare>("LayerLightFlare");
    msLayers[LAYER_SUN] = MakeLayer<LayerSun>("LayerSun");
    msLayers[LAYER_MOTION_BLUR] = MakeLayer<LayerMotionBlur>("LayerMotionBlur");
    msLayers[LAYER_ANTI_ALIASING] = MakeLayer<LayerAntiAliasing>("LayerAntiAliasing");
    msLayers[LAYER_BLOOM] = MakeLayer<LayerBloom>("LayerBloom");
    msLayers[LAYER_COLOR_CORRECTION] = MakeLayer<LayerColorCorrection>("LayerColorCorrection");
    msLayers[LAYER_FLASH] = MakeLayer<LayerFlash>("LayerFlash");
    msLayers[LAYER_MOVIE] = MakeLayer<LayerMovie>("LayerMovie");
    msLayers[LAYER_FENG] = MakeLayer<LayerFEng>("LayerFEng");
    msLayers[LAYER_FYT] = MakeLayer<LayerFyt>("LayerFyt");
    msLayers[LAYER_FEAA] = MakeLayer<LayerFEAA>("LayerFEAA");
    msLayers[LAYER_DEBUG_TEXTURE] = MakeLayer<LayerDebugTexture>("LayerDebugTexture");
    msLayers[LAYER_TEXT] = MakeLayer<LayerText>("LayerText");
    // Runs only after every layer has been made, so a layer's init can already find the others
    // through get. Each layer also learns its own slot number here.
    for (int slot = 0; slot < LAYER_COUNT; ++slot) {
        if (msLayers[slot] == nullptr) continue;
        msLayers[slot]->init();
        msLayers[slot]->setType(slot);
    }
    DebugTool::init();
}

// Accepts values cast from outside the enumeration: anything below 0 or from LAYER_COUNT up gives
// null instead of reading past the table. The typed variant passes that null on.
LayerInterface* LayerManager::get(LayerType type)
{
    if (type < 0 || type >= LAYER_COUNT) return nullptr;
    return msLayers[type];
}

// Frame start, and the order matters. Resetting the packet memory makes last frame's storage
// available again, so the layers must drop their packets before anything new is allocated over
// them. Only then may they update, as packets queued earlier would be emptied at once.
void LayerManager::update()
{
    if (TextureMemory::exists()) TextureMemory::instance()->update();
    // Needs init to have run, since instance() asserts that the packet memory exists.
    LayerMemory::instance()->purge();
    purgeAll();
    for (LayerInterface* layer : msLayers)
        if (layer != nullptr) layer->update();
}

// Empties the layers but leaves the packet memory's cursor alone; update resets both together.
void LayerManager::purgeAll()
{
    for (LayerInterface* layer : msLayers)
        if (layer != nullptr) layer->purge();
}

// Goes through the layers in slot order, which is not the order in which they are drawn.
void LayerManager::enterTrack()
{
    CallLog::Record("Rendering::LayerManager::enterTrack");
    for (LayerInterface* layer : msLayers)
        if (layer != nullptr) layer->enterTrack();
}

void LayerManager::leaveTrack()
{
    CallLog::Record("Rendering::LayerManager::leaveTrack");
    // Stamps queued for the track that goes are never drawn.
    eGetStampManager()->mNbStamp = 0;
    for (LayerInterface* layer : msLayers)
        if (layer != nullptr) layer->leaveTrack();
}

void LayerManager::renderInGame()
{
    // A run that draws nothing (zyl --no-draw) leaves the race's layers out:
    // their commands would only be dropped. The packets were still made and
    // are emptied next frame; nothing of the race or its sound is read from
    // what the layers draw.
    if (!GXHostDrawing()) return;
    // The layers of the 3D scene. All of them, the flash included, end up in the screen copy taken
    // below, which LayerMotionBlur averages into its blur.
    RenderLayers({LAYER_CAR_SHADOW, LAYER_CAR_REFLECTION, LAYER_ROAD, LAYER_WORLD, LAYER_WORLD_REFLECTION,
                  LAYER_COLORTAKE, LAYER_COLORTAKE_POSTER, LAYER_WORLD_WATER, LAYER_SKIDS, LAYER_SKY,
                  LAYER_CAR_CONTACT_SHADOW, LAYER_CAR, LAYER_SMACKABLE, LAYER_WORLD_ALPHA, LAYER_PICKUP,
                  LAYER_INDICATOR, LAYER_CAR_BOOST, LAYER_PARTICLE, LAYER_LIGHT_FLARE, LAYER_SUN, LAYER_FLASH});
    // The post effects read the finished 3D picture.
    Engine::renderTexture(eRT_ScreenBlur).copyEFB();
    {
        // The profiler section is closed with interrupts held off. The earlier level is restored
        // rather than interrupts simply enabled, so a caller that had them off keeps them off.
        const BOOL level = OSDisableInterrupts();
        if (Profiler::exists()) Profiler::instance()->finishSection("RenderTexture", Profiler::eCategory_PostFX);
        OSRestoreInterrupts(level);
    }
    // Bloom comes before motion blur, which stores its averaged copies in the eRT_Bloom texture
    // and so overwrites what that held. The movie and interface layers follow the effects and are
    // not blurred or colour corrected.
    RenderLayers({LAYER_BLOOM, LAYER_MOTION_BLUR, LAYER_ANTI_ALIASING, LAYER_COLOR_CORRECTION, LAYER_SCREEN_TINT,
                  LAYER_MOVIE, LAYER_FYT, LAYER_FENG, LAYER_DEBUG_TEXTURE});
}

// Without a world to show, only the flat layers at the end are drawn.
void LayerManager::renderFE()
{
    if (FEManager::mInstance != nullptr && FEManager::mInstance->mRequireWorld) {
        // The 3D scene is drawn in tiles, each at full frame-buffer size, for
        // the front end's anti-aliasing.
        const int nx = LayerFEAA::getNumRectX(), ny = LayerFEAA::getNumRectY();
        // Counts through the render textures from eRT_FEAA1, one a tile, row by row. With 2 by 2
        // tiles, (0, 0), (1, 0), (0, 1) and (1, 1) take the offsets 0 to 3, so at least nx * ny
        // such textures must be consecutive.
        int rt = eRT_FEAA1;
        for (int y = 0; y < ny; ++y) {
            for (int x = 0; x < nx; ++x) {
                // Has to precede the drawing, as it narrows the projection to this tile's part of
                // the picture.
                Engine::updateProjections(true, nx, ny, x, y);
                // The same packets are drawn once for each tile, so rendering a layer must not use
                // them up.
                RenderLayers({LAYER_WORLD, LAYER_COLORTAKE, LAYER_COLORTAKE_POSTER, LAYER_CAR, LAYER_CAR_MIRROR,
                              LAYER_WORLD_ALPHA, LAYER_CAR_CONTACT_SHADOW, LAYER_LIGHT_FLARE});
                // The tile must be copied out before the next one is drawn into the same frame
                // buffer.
                Engine::renderTexture(rt++).copyEFB();
            }
        }
        // Returns from the last tile's projection to the whole picture; otherwise what follows
        // would be drawn with that tile's section.
        Engine::updateProjections(true, 0, 0, 0, 0);
        LayerInterface* feaa = msLayers[LAYER_FEAA];
        // Emptying first leaves exactly one packet, made here rather than during update, and its
        // render follows the last tile copy.
        feaa->purge();
        feaa->createPacket(0);
        feaa->render();
        // Applied once to the assembled picture, not to each tile.
        RenderLayer(LAYER_COLOR_CORRECTION);
    }
    RenderLayers({LAYER_MOVIE, LAYER_FYT, LAYER_FENG, LAYER_DEBUG_TEXTURE});
}

// Close to the race order but with differences to keep in mind: the road comes after the world and
// water, and the smackables come before the sky. The flash, the screen copy and the post effects
// are left out, while the interface layers LAYER_FYT and LAYER_FENG are kept.
void LayerManager::renderScreenshot()
{
    RenderLayers({LAYER_CAR_SHADOW, LAYER_CAR_REFLECTION, LAYER_WORLD, LAYER_WORLD_REFLECTION, LAYER_COLORTAKE,
                  LAYER_COLORTAKE_POSTER, LAYER_WORLD_WATER, LAYER_ROAD, LAYER_SKIDS, LAYER_SMACKABLE, LAYER_SKY,
                  LAYER_CAR_CONTACT_SHADOW, LAYER_CAR, LAYER_WORLD_ALPHA, LAYER_PICKUP, LAYER_INDICATOR,
                  LAYER_CAR_BOOST, LAYER_PARTICLE, LAYER_LIGHT_FLARE, LAYER_SUN, LAYER_FYT, LAYER_FENG});
}

}  // namespace Rendering
