// The back end's graphics start-up and light reset.
#include "render/GraphicsStartUp.h"

#include "host/gx/GX.h"
#include "host/gx/MTX.h"
#include "platform/startup/ConsoleShell.h"
#include "render/FrameSync.h"
#include "render/layers/LayerManager.h"
#include "render/RenderEngine.h"
#include "render/PixelShaders.h"
#include "render/RenderFrameServices.h"
#include "render/RenderState.h"
#include "render/TextureMemory.h"
#include "render/TexturePlatform.h"
#include "render/VideoOutput.h"
#include "render/VisualLook.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"

// Brings up the graphics side in dependency order and sets the processor's default state.
// eInitEnginePlat is the entry point: video output and vertex formats first, then eInitGX, then
// textures, controllers and draw state. __InitGX sets everything including viewport and display
// copy, while __InitGXlite restores only the drawing state. The two global-chunk hooks open and
// close the visual treatment around the loaded data.
Mtx viewMOrthographicScreenQuad;
Mtx44 projMOrthographicScreenQuad;
int _GxInitialized = 0;

namespace {
// The start-up asks for the video output twice; the second finds it made.
void InitVideoOutput()
{
    if (!VideoOutput::exists()) VideoOutput::init();
}
}  // namespace

int eInitEnginePlat()
{
    InitVideoOutput();
    // Must precede eInitGX, since __InitGX uses the VtxAttrMan instance.
    VtxAttrMan::init();
    eInitGX();
    eInitTexture();
    eExStartup();
    eDrawStartup();
    SetScreenBuffers();
    return 1;
}

void eInitGX()
{
    InitVideoOutput();
    // Needs the render mode for its buffer sizes, and its constructor calls GXInit, so the GX
    // set-up below has to come after it.
    FrameSync::init();
    Rendering::TextureMemory::init();
    Rendering::Engine::init();
    Rendering::LayerManager::init();
    __InitGX();
    __InitMatrices();
    Rendering::Engine::updateViewports(false);
    Rendering::Engine::updateProjections(false, 0, 0, 0, 0);
    // One empty frame, so the screen is black until the first real one.
    FrameSync* sync = FrameSync::instance();
    sync->newFrame();
    // Besides blacking both buffers, this makes the flip of this empty frame lift the video
    // black-out.
    sync->clearXFB();
    sync->endFrame();
    _GxInitialized = 1;
}

void __InitGX()
{
    const GXRenderModeObj* mode = VideoOutput::renderMode();
    GXSetViewport(0, 0, mode->fbWidth, mode->efbHeight, 0, 1);
    GXSetScissor(0, 0, VideoOutput::efbSizeX(), VideoOutput::efbSizeY());
    GXSetDispCopySrc(0, 0, mode->fbWidth, mode->efbHeight);
    GXSetDispCopyDst(mode->fbWidth, mode->xfbHeight);
    GXSetDispCopyYScale(GXGetYScaleFactor(mode->efbHeight, mode->xfbHeight));
    GXSetCopyFilter(mode->aa, mode->samplePattern, GX_TRUE, mode->vfilter);
    GXSetPixelFmt(GX_PF_RGB8_Z24, GX_ZC_LINEAR);
    GXSetFieldMode(GX_FALSE, GX_FALSE);
    GXSetCopyClear({0, 0, 0, 255}, 0xFFFFFF);
    GXSetDispCopyGamma(0);  // gamma 1.0
    GXSetCullMode(GX_CULL_NONE);
    eSetCulling(GX_CULL_NONE);
    eSetBlendModeDirect(GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA);
    eSetColourUpdate(1, 1, true);
    eSetZBuffering(1, 1);
    VtxAttrMan::instance()->setVtxAttrFmt();
    psReset(PS_RESET_ONLY);
    ps_NoLighting(0, 0);
    psGouraud();
    GXSetMisc(GX_MT_DL_SAVE_CONTEXT, 0);
    GXSetMisc(GX_MT_XF_FLUSH, 0);
}

void __InitMatrices()
{
    PSMTXIdentity(viewMOrthographicScreenQuad);
    // Top is 0 and bottom is the buffer height, so y grows downwards and units are pixels: on a
    // 640 by 480 buffer, (0, 0) is the top left corner and (640, 480) the bottom right.
    C_MTXOrtho(projMOrthographicScreenQuad, 0.0f, static_cast<float>(VideoOutput::efbSizeY()), 0.0f,
               static_cast<float>(VideoOutput::efbSizeX()), 0.0f, -100000.0f);
}

void eDrawStartup()
{
    eLoadTevSwapTable();
    eResetChannelSwaps(true);
}

int eExStartupRead(bool (*read)())
{
    int reads = 0;
    // The limit keeps start-up from hanging when no read succeeds. Success on the third try
    // returns 3; a result of 501 may mean either outcome.
    while (reads < kExStartupMaxReads) {
        ++reads;
        if (read()) break;
    }
    return reads;
}

void eExStartup()
{
    PlatformInitJoystick();
    eExStartupRead(ActualReadJoystickData);
}

void __InitGXlite()
{
    eResetBlendMode();
    eResetAlphaTest();
    eResetCulling();
    eResetZCompLoc();
    eResetZBuffering();
    eSetColourUpdate(1, 1, true);
    eResetChannelSwaps(true);
    eResetIndirectTextureSetup();
    // Goes over all the TEV stages, so a constant selected by an earlier layer cannot leak into
    // later drawing.
    for (int stage = 0; stage < int(GX_MAX_TEVSTAGE); ++stage) {
        GXSetTevKColorSel(static_cast<GXTevStageID>(stage), GX_TEV_KCSEL_1_4);
        GXSetTevKAlphaSel(static_cast<GXTevStageID>(stage), GX_TEV_KASEL_1);
    }
    VtxAttrMan::instance()->setVtxAttrFmt();
    psReset(PS_RESET_ONLY);
    ps_NoLighting(0, 0);
    eClearCachedTextureState();
    GXSetCurrentMtx(GX_PNMTX0);
}

void ePostGlobalChunkInitPlat() { IVisualTreatmentPlat::Init(); }

void ePreGlobalChunkUnloadPlat()
{
    // Runs while the global chunks are still loaded, because both objects hold data from them.
    IVisualTreatmentPlat::Shutdown();
    envVisLook = Attrib::Gen::visuallook();
}
