// Interim renderer services: recorded in the graphics call log, nothing drawn.
#include "render/RenderServices.h"

#include "host/vi/VI.h"

#include "anim/AnimEngine.h"
#include "devlink/ScreenPrintf.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/sc/SC.h"
#include "main/AutomatedTesters.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/Vantor.h"
#include "render/View.h"

namespace {
// The whole frame buffer copied to an external frame buffer of the mode's size.
void SetDisplayCopy(const GXRenderModeObj* mode)
{
    GXSetDispCopySrc(0, 0, mode->fbWidth, mode->efbHeight);
    GXSetDispCopyDst(mode->fbWidth, mode->xfbHeight);
    GXSetDispCopyYScale(GXGetYScaleFactor(mode->efbHeight, mode->xfbHeight));
}
}  // namespace

// Interim: start-up records itself, starts the video output and the frame
// synchronisation, sets the frame buffer up for the render mode (viewport,
// scissor, display copy, pixel format, clear colour, no culling or blending,
// depth on) and shows one empty frame, so that the warning screen draws.
void Render::Init()
{
    GXHostRecord("Render::Init");
    eInitEngine();
    VideoOutput::init();
    FrameSync::init();
    const GXRenderModeObj* mode = VideoOutput::renderMode();
    GXSetViewport(0, 0, mode->fbWidth, mode->efbHeight, 0, 1);
    GXSetScissor(0, 0, mode->fbWidth, mode->efbHeight);
    SetDisplayCopy(mode);
    GXSetPixelFmt(GX_PF_RGB8_Z24, GX_ZC_LINEAR);
    GXSetCopyClear({0, 0, 0, 255}, 0xFFFFFF);
    GXSetCullMode(GX_CULL_NONE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    GXSetColorUpdate(GX_TRUE);
    GXSetAlphaUpdate(GX_TRUE);
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
    FrameSync* sync = FrameSync::instance();
    sync->newFrame();
    sync->clearXFB();
    sync->endFrame();
    InitZYLAnimEngine();
}

void __InitGXlite() { GXHostRecord("__InitGXlite"); }
void eBeginScene() { GXHostRecord("eBeginScene"); }
void eEndScene() { GXHostRecord("eEndScene"); }

unsigned int eFrameCounter = 0;

void eDisplayFrame() {
    // Interim: of the frame's work only the split-screen mode is applied.
    MaybeChangeViewMode();
    // A frame ends on the vertical retrace, which also drives the warning screen.
    VIWaitForRetrace();
    if (WiiStrapScreen::mObj && WiiStrapScreen::mObj->mInitialized) return;
    GXHostRecord("eDisplayFrame");
    // Interim: no package is drawn yet; of the front end's end of drawing only
    // the debug text's package ending runs, which ages the debug lines.
    ResetScreenPrintf();
    // The world-takeover tester takes its screenshots between frames.
    if (CTKTester* tester = CTKTester::getInstance()) tester->Service();
}

void VtxAttrMan::setVtxAttrFmt() { GXHostRecord("VtxAttrMan::setVtxAttrFmt"); }
void Rendering::Engine::setViewForFE() { GXHostRecord("Rendering::Engine::setViewForFE"); }
void Rendering::LayerManager::update() { GXHostRecord("Rendering::LayerManager::update"); }

namespace {
Rendering::LayerText sTextLayer;
}

Rendering::LayerText* Rendering::LayerManager::get(LayerType type) {
    return type == LAYER_TEXT ? &sTextLayer : nullptr;
}

void Rendering::PacketText::setText(const unsigned short* text) { mText = text; }

Rendering::PacketText* Rendering::LayerText::createPacket(int) {
    mPacket.mText = nullptr;
    return &mPacket;
}

void Rendering::LayerText::render() {
    size_t n = 0;
    if (mPacket.mText)
        for (; n + 1 < sizeof(mLastRendered) / sizeof(mLastRendered[0]) && mPacket.mText[n]; ++n)
            mLastRendered[n] = mPacket.mText[n];
    mLastRendered[n] = 0;
    GXHostRecord("Rendering::LayerText::render", {double(n)});
}

void Rendering::PacketDisplayList::swapPool() {}

void eSetCopyFilter(int filter, bool verticalFilter) { GXHostRecord("eSetCopyFilter", {double(filter), double(verticalFilter)}); }

Rendering::EngineObject* Rendering::Engine::get()
{
    static EngineObject sEngine;
    return &sEngine;
}

void Rendering::LayerManager::enterTrack()
{
    GXHostRecord("Rendering::LayerManager::enterTrack");
    CallLog::Record("Rendering::LayerManager::enterTrack");
}
void Rendering::LayerManager::leaveTrack()
{
    GXHostRecord("Rendering::LayerManager::leaveTrack");
    CallLog::Record("Rendering::LayerManager::leaveTrack");
}
void Rendering::LayerManager::renderScreenshot() { GXHostRecord("Rendering::LayerManager::renderScreenshot"); }

Rendering::LayerMemory* Rendering::LayerMemory::instance()
{
    static LayerMemory sMemory;
    return &sMemory;
}
