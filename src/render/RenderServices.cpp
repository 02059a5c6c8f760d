// Interim renderer services: recorded in the graphics call log, nothing drawn.
#include "render/RenderServices.h"

#include "host/vi/VI.h"

#include "anim/AnimEngine.h"
#include "devlink/MoskInterface.h"
#include "devlink/ScreenPrintf.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/sc/SC.h"
#include "main/AutomatedTesters.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/Vantor.h"
#include "render/View.h"
#include "render/VisualLook.h"

// Interim: the module's start-up (the engine's start-up brings the video
// output, the frame synchronisation and the graphics processor up and shows
// one empty frame) and the animation engine.
void Render::Init()
{
    GXHostRecord("Render::Init");
    eInitEngine();
    InitZYLAnimEngine();
}

void eBeginScene() { GXHostRecord("eBeginScene"); }
void eEndScene() { GXHostRecord("eEndScene"); }

unsigned int eFrameCounter = 0;

void eDisplayFrame() {
    // Interim: of the frame's work only the split-screen mode is applied and
    // the track's visual look bound.
    MaybeChangeViewMode();
    eSetVisualEnvironmentLook();
    // A frame ends on the vertical retrace, which also drives the warning screen.
    VIWaitForRetrace();
    if (WiiStrapScreen::mObj && WiiStrapScreen::mObj->mInitialized) return;
    GXHostRecord("eDisplayFrame");
    // Interim: no package is drawn yet; of the front end's end of drawing only
    // the debug text's package ending runs, which ages the debug lines.
    ResetScreenPrintf();
    // The developer link's picture of the frame on screen, when the tool asked for one.
    Mosk::MoskScreenshot* shot = Mosk::MoskInterface::GetScreenshotPlugin();
    if (Mosk::MoskInterface::IsConnected() && shot != nullptr && shot->mIsTakingScreenshot)
        Mosk::MoskScreenShotService(VIHostShownFrameBuffer(), VIHostMode());
    // The world-takeover tester takes its screenshots between frames.
    if (CTKTester* tester = CTKTester::getInstance()) tester->Service();
}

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
