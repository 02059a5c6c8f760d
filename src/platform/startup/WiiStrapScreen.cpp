// The start-up warning screen, drawn from the post-retrace callback.
#include "platform/startup/WiiStrapScreen.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "host/gx/MTX.h"
#include "host/gx/TPL.h"
#include "host/input/PAD.h"
#include "host/input/WPAD.h"
#include "host/os/OS.h"
#include "host/sc/SC.h"
#include "host/vi/VI.h"
#include "platform/BuildFlags.h"
#include "platform/PlenkSyncTask.h"
#include "platform/compress/LZCompress.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/StrapArt.h"
#include "platform/startup/WiiHomeMenu.h"
#include "render/RenderServices.h"

// Shows two warning pages at start-up, driven by the video retrace and not by a main loop. Init
// unpacks both pages and hooks BootRetraceCallback, which works out the elapsed time, steps a
// state machine through fade-in, hold, page switching and fade-out, and redraws if needed.
// InBootInputUpdate, a sync task the callback adds, sets mDismissed on a button press. The
// timetable lives in file statics that outlive the object, so WiiStrapScreenHostResetTimetable
// must run before another showing.
WiiStrapScreen* WiiStrapScreen::mObj = nullptr;

namespace {

// Retrace-callback state, for the whole run.
u32 firstRetrace = 0;
OSTime firstRetraceTime = 0;
OSTime discErrorStartTime = 0;
// Milliseconds spent in disc errors so far, taken off the elapsed time: 5000 ms since the first
// retrace with 3000 ms of errors counts as 2000.
s64 timeSkew = 0;
// 0 fades in, 1 holds, 2 switches pages and waits for dismissal, 3 fades out, 4 stays black.
int state = 0;
s64 timeShown = 0;
// -1 means not started, since 0 is a real time on this clock.
s64 syncTime = -1;
s64 startFadeTime = -1;
s64 screenSwitchTime = 0;
int screenNumber = 0;
int framesBlack = 0;
bool wasSyncTaskAdded = false;
bool wasSyncTaskRemoved = false;
// The picture on the display: page, fade and aspect it was drawn with (-1 none yet).
int drawnPage = -1, drawnFade = -1, drawnAspect = -1;
VIRetraceCallback sPrevRetrace = nullptr;

// The time base runs at a quarter of the bus clock, so this divisor is ticks per millisecond; the
// remainder is dropped.
s64 TicksToMs(OSTime ticks) { return ticks / (OS_BUS_CLOCK / 4000); }

int ArtLanguage(int page) {
    (void)page;
    switch (SCGetLanguage()) {
    case SC_LANG_ENGLISH: return ZYL::isEUBuild ? STRAP_ART_ENGLISH_EUROPE : STRAP_ART_ENGLISH;
    case SC_LANG_FRENCH: return STRAP_ART_FRENCH;
    case SC_LANG_SPANISH: return STRAP_ART_SPANISH;
    case SC_LANG_DUTCH: return STRAP_ART_DUTCH;
    case SC_LANG_GERMAN: return STRAP_ART_GERMAN;
    case SC_LANG_ITALIAN: return STRAP_ART_ITALIAN;
    case SC_LANG_JAPANESE: return STRAP_ART_JAPANESE;
    default: return ZYL::isEUBuild ? STRAP_ART_ENGLISH_EUROPE : STRAP_ART_ENGLISH;
    }
}

// Unpacks a page into a new buffer that the caller must delete, or returns null if there is no
// container, its header is invalid, or memory or unpacking fails.
TPLPalette* LoadPage(int page) {
    LZHeader* header = reinterpret_cast<LZHeader*>(StrapArtContainer(page, ArtLanguage(page)));
    if (!header) return nullptr;
    TPLPalette* bitmap = nullptr;
    LZByteSwapHeader(header);
    if (LZValidHeader(header)) {
        u8* buffer = static_cast<u8*>(operator new(header->UncompressedSize, kMemCategory_System,
                                                   "Wrist strap screen", kMB_ALLOW_FAIL, 64, 0));
        if (buffer && LZDecompress(reinterpret_cast<unsigned char*>(header), buffer) > 0) {
            bitmap = reinterpret_cast<TPLPalette*>(buffer);
            TPLBind(bitmap);
            // The graphics processor reads main memory, not the CPU cache, so the bytes must be
            // written back first.
            DCStoreRange(buffer, header->UncompressedSize);
        } else if (buffer) {
            operator delete(buffer);
        }
    }
    // Undoes the first swap on success and failure alike; a later load would otherwise swap the
    // header the wrong way.
    LZByteSwapHeader(header);
    return bitmap;
}

}  // namespace

void WiiStrapScreen::Init() {
    bAssertMsg(mObj == nullptr, "mObj == NULL");
    mObj = new (kMemCategory_System, "WiiStrapScreen", 0) WiiStrapScreen();
}

void WiiStrapScreen::Shutdown() {
    bAssertMsg(mObj != nullptr, "mObj != NULL");
    mObj->~WiiStrapScreen();
    operator delete(mObj);
    mObj = nullptr;
}

WiiStrapScreen::WiiStrapScreen() {
    // Language and aspect ratio come from these settings, so nothing goes on until they are ready.
    while (SCCheckStatus() != SC_STATUS_READY) {
    }
    mBitmapA = LoadPage(0);
    if (!mBitmapA) bReleasePrintf("ERROR: Unable to decompress wrist strap screen A\n");
    mBitmapB = LoadPage(1);
    if (!mBitmapB) bReleasePrintf("ERROR: Unable to decompress wrist strap screen B\n");
    sPrevRetrace = VISetPostRetraceCallback(BootRetraceCallback);
    // Set last: BootRetraceCallback may fire as soon as it is hooked and leaves the screen alone
    // until this is true. If a page failed to load, Render draws nothing while the timetable runs
    // on.
    mInitialized = true;
}

WiiStrapScreen::~WiiStrapScreen() {
    // Cleared first so that a retrace during destruction turns back before it can use the bitmaps
    // being freed.
    mInitialized = false;
    operator delete(mBitmapA);
    operator delete(mBitmapB);
    mBitmapA = mBitmapB = nullptr;
}

void WiiStrapScreen::ReportInput(int, KPADStatus* status) {
    if (g_discErrorOccured || !status) return;
    if (status->hold & ~WPAD_BUTTON_HOME) mDismissed = true;
    if (status->dev_type == WPAD_DEV_CLASSIC && (status->ex_status.cl.hold & ~WPAD_CL_BUTTON_HOME))
        mDismissed = true;
}

// u and v are the texture coordinates of the far corner; 0, 0 spreads the corner texel over the
// whole quad as a plain colour.
void WiiStrapScreen::DrawQuad(float x, float y, float w, float h, float u, float v, u32 colour) {
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition3f32(x, y, 0);
    GXColor1u32(colour);
    GXTexCoord2f32(0, 0);
    GXPosition3f32(x + w, y, 0);
    GXColor1u32(colour);
    GXTexCoord2f32(u, 0);
    GXPosition3f32(x + w, y + h, 0);
    GXColor1u32(colour);
    GXTexCoord2f32(u, v);
    GXPosition3f32(x, y + h, 0);
    GXColor1u32(colour);
    GXTexCoord2f32(0, v);
    GXEnd();
}

void WiiStrapScreen::Render(int screen, unsigned char fade) {
    if (!mBitmapA || !mBitmapB) return;
    __InitGXlite();
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE_VTXALPHA);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_NOOP);
    GXSetZMode(FALSE, GX_ALWAYS, FALSE);
    Mtx identity;
    PSMTXIdentity(identity);
    GXLoadPosMtxImm(identity, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    Mtx44 ortho;
    C_MTXOrtho(ortho, 0, 480, 0, 640, 0, 500);
    GXSetProjection(ortho, GX_ORTHOGRAPHIC);
    GXTexObj texture;
    TPLGetGXTexObjFromPalette(screen ? mBitmapB : mBitmapA, &texture, 0);
    GXInitTexObjFilter(&texture, GX_LINEAR, GX_LINEAR);
    GXLoadTexObj(&texture, GX_TEXMAP0);

    if (SCGetAspectRatio() == SC_ASPECT_RATIO_4x3) {
        DrawQuad(0, 0, 640, 480, 1, 1, 0xFFFFFFFFu);
    } else {
        // The image's corner colour behind, then the image squeezed into the
        // centre square, five times with sub-pixel offsets to smooth it.
        DrawQuad(0, 0, 640, 480, 0, 0, 0xFFFFFFFFu);
        // The alphas are about 255 divided by 1, 2, 3, 4 and 5, so each pass is averaged in and
        // all five end up with a fifth of the weight.
        static const struct { float dx, dy; u32 alpha; } kPasses[5] = {
            {-1.0f / 3, -1.0f / 3, 255}, {1.0f / 3, 1.0f / 3, 127}, {-1.0f / 3, 1.0f / 3, 85},
            {1.0f / 3, -1.0f / 3, 63},   {0, 0, 51}};
        for (const auto& pass : kPasses) DrawQuad(80 + pass.dx, pass.dy, 480, 480, 1, 1, 0xFFFFFF00u | pass.alpha);
    }
    // Black with alpha 255 - fade on top: fade 255 adds nothing, 200 gives alpha 55, and 0 hides
    // the picture.
    DrawQuad(0, 0, 640, 480, 1, 1, 255u - fade);
}

void BootRetraceCallback(u32 retraceCount) {
    // Passed on before any early return, so the earlier callback keeps running when the screen is
    // gone.
    if (sPrevRetrace) sPrevRetrace(retraceCount);
    WiiStrapScreen* screen = WiiStrapScreen::mObj;
    if (AbortBootRetraceCallback || !screen || !screen->mInitialized) return;
    OSTime now = OSGetTime();
    if (firstRetrace == 0) {
        firstRetrace = retraceCount;
        firstRetraceTime = now;
    }
    if (g_discErrorOccured) {
        if (discErrorStartTime == 0) discErrorStartTime = now;
        return;
    }
    if (discErrorStartTime != 0) {
        timeSkew += TicksToMs(now - discErrorStartTime);
        discErrorStartTime = 0;
    }
    s64 t = TicksToMs(now - firstRetraceTime) - timeSkew;
    s64 fade = 0;
    switch (state) {
    case 0:
        if (!wasSyncTaskAdded) {
            SYNCTASK_add(InBootInputUpdate, 60, 0, nullptr);
            wasSyncTaskAdded = true;
        }
        if (syncTime < 0) syncTime = t;
        // One level per 2 ms, so the fade-in takes 510 ms.
        fade = (t - syncTime) / 2;
        if (fade >= 255) {
            fade = 255;
            timeShown = t;
            state = 1;
        }
        break;
    case 1:
        fade = 255;
        // A press in this first second isn't lost: mDismissed stays set and state 2 acts on it.
        if (t - timeShown >= 1000) {
            state = 2;
            // With full brightness at t = 510, state 2 starts near 1510, page B appears near 5510
            // and page A returns near 10510; without a press the fade-out starts near 20510.
            screenSwitchTime = t + 4000;
        }
        break;
    case 2:
        fade = 255;
        if (screen->mDismissed || t - timeShown >= 20000) state = 3;
        if (t >= screenSwitchTime) {
            screenSwitchTime = t + 5000;
            screenNumber ^= 1;
        }
        break;
    case 3:
        if (startFadeTime < 0) startFadeTime = t;
        fade = 255 - (t - startFadeTime) / 2;
        if (fade < 0) fade = 0;
        // framesBlack is updated at the end of the callback, so three earlier black ones must have
        // passed.
        if (framesBlack > 2) state = 4;
        break;
    default:
        if (!wasSyncTaskRemoved) {
            SYNCTASK_del(InBootInputUpdate);
            wasSyncTaskRemoved = true;
        }
        fade = 0;
        // Tells the owner it may shut the screen down, once at least five black callbacks have
        // gone by.
        screen->mCanShutdown = framesBlack > 4;
        break;
    }
    // The picture depends only on the page, the fade and the screen's shape;
    // while they stay, the display keeps the frame it shows.
    const int aspect = SCGetAspectRatio();
    const bool redraw = screenNumber != drawnPage || fade != drawnFade || aspect != drawnAspect;
    if (redraw) {
        FrameSync::instance()->newFrame();
        screen->Render(screenNumber, static_cast<unsigned char>(fade));
    }
    if (WiiHomeMenu::mObj) {
        // Runs even without a redraw, so HOME presses and the icon's timing are still followed.
        WiiHomeMenu::mObj->Update(true);
        if (redraw && WiiHomeMenu::mObj->mAvailable) WiiHomeMenu::mObj->DrawLockoutIcon();
    }
    if (redraw) {
        FrameSync::instance()->endFrame();
        drawnPage = screenNumber, drawnFade = static_cast<int>(fade), drawnAspect = aspect;
    }
    framesBlack = fade == 0 ? framesBlack + 1 : 0;
}

void InBootInputUpdate(void*, int) {
    if (g_discErrorOccured) return;
    WiiStrapScreen* screen = WiiStrapScreen::mObj;
    PADStatus pads[PAD_MAX_CONTROLLERS];
    PADRead(pads);
    u32 resetMask = 0;
    for (int i = 0; i < PAD_MAX_CONTROLLERS; ++i) {
        if (pads[i].err == PAD_ERR_NO_CONTROLLER) resetMask |= PAD_CHAN0_BIT >> i;
        else if (pads[i].err == PAD_ERR_NONE && screen && screen->mInitialized && (pads[i].button & 0x1F1F))
            screen->mDismissed = true;
    }
    if (resetMask) PADReset(resetMask);
    for (int chan = 0; chan < WPAD_MAX_CONTROLLERS; ++chan) {
        KPADStatus samples[16];
        KPADStatus* status = nullptr;
        if (WPADProbe(chan, nullptr) == WPAD_ERR_NONE && KPADRead(chan, samples, 16) > 0 &&
            samples[0].wpad_err == WPAD_ERR_NONE)
            status = &samples[0];
        // A null status is passed on too: the home menu uses it to empty the channel's slot, while
        // this screen ignores it.
        if (screen && screen->mInitialized) screen->ReportInput(chan, status);
        if (WiiHomeMenu::mObj) WiiHomeMenu::mObj->ReportInput(chan, status);
    }
}

void WiiStrapScreenHostResetTimetable() {
    firstRetrace = 0;
    firstRetraceTime = discErrorStartTime = 0;
    timeSkew = 0;
    state = 0;
    timeShown = 0;
    syncTime = startFadeTime = -1;
    screenSwitchTime = 0;
    screenNumber = 0;
    framesBlack = 0;
    // Both flags must go back, or the next showing wouldn't add or remove its input task.
    wasSyncTaskAdded = wasSyncTaskRemoved = false;
    // -1 matches no page, fade or aspect, so the first frame of the next showing is drawn.
    drawnPage = drawnFade = drawnAspect = -1;
    sPrevRetrace = nullptr;
}

int WiiStrapScreenHostPage() { return screenNumber; }
int WiiStrapScreenHostState() { return state; }
