// Interim renderer services: recorded in the graphics call log, nothing drawn.
#include "render/RenderServices.h"

#include "host/vi/VI.h"

#include "host/gx/GXHostLog.h"
#include "host/sc/SC.h"
#include "main/AutomatedTesters.h"
#include "platform/startup/WiiStrapScreen.h"

// Interim: start-up only records itself.
void Render::Init() { GXHostRecord("Render::Init"); }

void __InitGXlite() { GXHostRecord("__InitGXlite"); }
void eBeginScene() { GXHostRecord("eBeginScene"); }
void eEndScene() { GXHostRecord("eEndScene"); }

unsigned int eFrameCounter = 0;

void eDisplayFrame() {
    // A frame ends on the vertical retrace, which also drives the warning screen.
    VIWaitForRetrace();
    if (WiiStrapScreen::mObj && WiiStrapScreen::mObj->mInitialized) return;
    GXHostRecord("eDisplayFrame");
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

FrameSync* FrameSync::instance() {
    static FrameSync sFrameSync;
    return &sFrameSync;
}
void FrameSync::newFrame() { GXHostRecord("FrameSync::newFrame"); }
void FrameSync::endFrame() { GXHostRecord("FrameSync::endFrame"); }

bool VideoOutput::widescreen() { return SCGetAspectRatio() == SC_ASPECT_RATIO_16x9; }

const GXRenderModeObj* VideoOutput::renderMode() { return &GXNtsc480IntDf; }

int VideoOutput::efbSizeX() { return renderMode()->fbWidth; }
int VideoOutput::efbSizeY() { return renderMode()->efbHeight; }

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
