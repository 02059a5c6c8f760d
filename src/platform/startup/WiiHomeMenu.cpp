// The home-button menu: HOME watching, lockout icon and the modal menu loop.
#include "platform/startup/WiiHomeMenu.h"

#include <cstring>
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "database/memcard/MemcardManager.h"
#include "frontend/FrontendServices.h"
#include "host/gx/GX.h"
#include "host/gx/MTX.h"
#include "host/gx/TPL.h"
#include "host/os/OS.h"
#include "host/sc/SC.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "platform/gamefile/bFile.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "platform/PlenkSyncTask.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/RenderEngine.h"
#include "render/RenderServices.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"

// Watches HOME on four channels and answers a new press with either a fading lockout icon or a
// menu that blocks the game until a choice is made. ReportInput stores each channel's sample and
// cursor, Update finds the press and sets mActive, and MaybeEnterModalLoop, called separately,
// then runs ShowModal. The outcome is left in mRequestSysMenu and mRequestReset. Update, Render
// and MaybeEnterModalLoop do nothing unless the constructor got its files and heap and set
// mAvailable.
WiiHomeMenu* WiiHomeMenu::mObj = nullptr;
bool rUrFE = false;
f32 WiiHomeMenuIconX = 80, WiiHomeMenuIconY = 80, WiiHomeMenuIconW = 56, WiiHomeMenuIconH = 56, WiiHomeMenuIconZ = 0;

namespace {
constexpr u32 kHomeHeapSize = 0x80000;
constexpr u32 kSoundHeapSize = 100096;
constexpr f32 kDigitalStep = 0.03515625f;
// About kDigitalStep divided by the square root of 2, so a diagonal moves the cursor as far per
// call as a straight direction.
constexpr f32 kDigitalDiagonalStep = 0.024858983f;
// A stick at 1.0 divided by this gives 0.03515625, the same step as kDigitalStep.
constexpr f32 kAnalogScale = 28.444445f;

const char* LayoutArchive() {
    switch (SCGetLanguage()) {
    case SC_LANG_JAPANESE: return "HOMEMENU\\homeBtn.arc";
    case SC_LANG_GERMAN: return "HOMEMENU\\homeBtn_GER.arc";
    case SC_LANG_FRENCH: return "HOMEMENU\\homeBtn_FRA.arc";
    case SC_LANG_SPANISH: return "HOMEMENU\\homeBtn_SPA.arc";
    case SC_LANG_ITALIAN: return "HOMEMENU\\homeBtn_ITA.arc";
    case SC_LANG_DUTCH: return "HOMEMENU\\homeBtn_NED.arc";
    default: return "HOMEMENU\\homeBtn_ENG.arc";
    }
}

f32 Clamp1(f32 v) { return v < -1 ? -1 : v > 1 ? 1 : v; }

bool HomeDown(const KPADStatus* s) {
    return (s->hold & WPAD_BUTTON_HOME) || (s->dev_type == WPAD_DEV_CLASSIC && (s->ex_status.cl.hold & WPAD_CL_BUTTON_HOME));
}

const char kConfigText[] = "th_HomeBtn_b.brlyt,th_HomeBtn_b,1,1";

// Remote channel c is the I/O module's device c + 4.
InputDevice* RemoteDevice(int channel) { return GetIOModule()->GetDevice(channel + 4); }

void ReportToggle(bool opening) {
    if (Mosk::MoskInterface::IsConnected() && Mosk::MoskInterface::GetTelemetryPlugin())
        Mosk::ZYLWiiTelemetry::HomeMenuToggle(rUrFE, opening);
}
}  // namespace

void WiiHomeMenu::Init() {
    bAssertMsg(mObj == nullptr, "mObj == NULL");
    mObj = new (kMemCategory_System, "WiiHomeMenu", 0) WiiHomeMenu();
}

// The class declares no destructor, so Cleanup must free the files and heaps before the delete. A
// second call finds mObj null and returns.
void WiiHomeMenu::Shutdown() {
    if (mObj == nullptr) return;
    mObj->Cleanup();
    WiiHomeMenu* menu = mObj;
    mObj = nullptr;
    delete menu;
}

WiiHomeMenu::WiiHomeMenu() {
    mLastUpdateTime = OSGetTime();
    const char* names[5] = {"HOMEMENU\\homeBtnIcon.tpl", "HOMEMENU\\HomeButtonSe.arc", LayoutArchive(),
                            "HOMEMENU\\SpeakerSe.arc", "HOMEMENU\\home.csv"};
    bool loaded = true;
    for (int i = 0; i < 5; ++i) {
        mFiles[i] = bGetFile(names[i], &mFileSizes[i], kMB_ALLOW_FAIL, _kCategoryIndex_SystemMEM2, 128, 0);
        if (!mFiles[i] || mFileSizes[i] <= 0) loaded = false;
    }
    mLockIcon = static_cast<TPLPalette*>(mFiles[0]);
    mpBrsar = mFiles[1];
    void* heap = operator new(kHomeHeapSize, kMemCategory_SystemMEM2, "Home menu heap", kMB_ALLOW_FAIL, 32, 0);
    if (heap) std::memset(heap, 0, kHomeHeapSize);
    HomeButtonSoundHeap =
        operator new(kSoundHeapSize, kMemCategory_System, "Home menu sound heap", kMB_ALLOW_FAIL, 32, 0);
    mInfo.layoutBuf = mFiles[2];
    mInfo.spkSeBuf = mFiles[3];
    mInfo.msgBuf = mFiles[4];
    mInfo.configBuf = kConfigText;
    // The 35 characters of kConfigText plus its ending zero; it must change with that text.
    mInfo.configBufSize = 36;
    mInfo.mem = heap;
    mInfo.memSize = kHomeHeapSize;
    mInfo.backFlag = 1;
    mInfo.region = SCGetLanguage();
    mInfo.frameDelta = 1.0f;
    bool wide = VideoOutput::widescreen();
    // 1.3684211 is 416 / 304, the ratio of the half-widths SetMenuRenderState uses for wide and
    // 4:3 screens.
    mInfo.adjustX = wide ? 1.3684211f : 1.0f;
    mInfo.adjustY = 1.0f;
    if (loaded && heap) {
        TPLBind(mLockIcon);
        HBMCreate(&mInfo);
        HBMSetAdjustFlag(TRUE);
        mAvailable = true;
    } else {
        // mAvailable is still false here, so Cleanup skips HBMDelete. The object stays, but its
        // Update ignores HOME.
        Cleanup();
        bReleasePrintf("ERROR: Wii home menu failed to initialize\n");
    }
}

// Closes the library before freeing the buffers mInfo points to. The pointers it frees through are
// nulled, so a second run from Shutdown after a failed constructor deletes only nulls, which has
// no effect.
void WiiHomeMenu::Cleanup() {
    if (mAvailable) HBMDelete();
    for (int i = 0; i < 5; ++i) {
        delete[] static_cast<char*>(mFiles[i]);
        mFiles[i] = nullptr;
        mFileSizes[i] = 0;
    }
    operator delete(mInfo.mem);
    operator delete(HomeButtonSoundHeap);
    mInfo.mem = HomeButtonSoundHeap = nullptr;
    mLockIcon = nullptr;
    mpBrsar = nullptr;
    mAvailable = false;
    mLockoutFlags = 0;
    mLockIconState = 0;
    mLockIconAlpha = 0;
    mLastExitButton = HBM_SELECT_NULL;
}

bool WiiHomeMenu::IsLockedOut() const {
    // The flags are a bit mask: Lockout(1) and Lockout(4) give 5, and CancelLockout(1) leaves 4,
    // still locked. A busy memory card locks as well without setting a bit.
    return mLockoutFlags != 0 || (MemcardManager::spInstance && MemcardManager::spInstance->IsCardBusy());
}

void WiiHomeMenu::Update(bool inFE) {
    if (!mAvailable) return;
    rUrFE = inFE;
    OSTime now = OSGetTime();
    // The time base ticks at a quarter of the bus clock, so dt is in seconds.
    f32 dt = static_cast<f32>(now - mLastUpdateTime) / static_cast<f32>(OS_BUS_CLOCK / 4);
    mLastUpdateTime = now;
    HandleInput();
    AnimateLockoutIcon(dt);
}

void WiiHomeMenu::Render() {
    if (mAvailable) DrawLockoutIcon();
}

void WiiHomeMenu::MaybeEnterModalLoop() {
    if (!mAvailable || !mActive) return;
    ShowModal();
    // Restamps the clock so that the next Update doesn't count the time spent in the menu as one
    // huge dt.
    mLastUpdateTime = OSGetTime();
    mActive = false;
}

// A null status empties the channel's slot and centres its cursor. channel must be 0 to 3, as it
// indexes the arrays directly.
void WiiHomeMenu::ReportInput(int channel, KPADStatus* status) {
    bAssertMsg(channel < WPAD_MAX_CONTROLLERS, "index < WPAD_MAX_CONTROLLERS");
    InputDevice* device = RemoteDevice(channel);
    if (!device) return;
    bool valid = device->IsWiimotePointingPositionValid();
    HBMKPadData& con = mConData.wiiCon[channel];
    if (!status) {
        con.kpad = nullptr;
        con.posX = con.posY = 0;
        return;
    }
    // Copied because the caller's sample may be short-lived: InBootInputUpdate passes one from its
    // own stack.
    mPadStatus[channel] = *status;
    con.kpad = &mPadStatus[channel];
    con.use_devtype = status->dev_type;
    bool moved = false;
    // With no valid pointing, a classic controller pushes the cursor on from its last position, so
    // posX and posY carry over between calls. The pointer position below is used only if this
    // didn't move the cursor.
    if (!valid && status->dev_type == WPAD_DEV_CLASSIC) {
        f32 cursor[2] = {con.posX, con.posY};
        moved = calcDigitalCursorPos(status->ex_status.cl.hold, cursor);
        if (calcAnalogCursorPos(status->ex_status.cl.lstick.x, status->ex_status.cl.lstick.y, cursor)) moved = true;
        con.posX = cursor[0];
        con.posY = cursor[1];
    }
    if (!moved && status->dpd_valid_fg > 0) {
        con.posX = status->pos.x;
        con.posY = status->pos.y;
    }
}

// Moves the cursor one step for a single direction or an adjacent pair. Opposite or triple presses
// match no case and return false. Up and right from (0, 0) gives about (0.025, -0.025), as y runs
// down.
bool WiiHomeMenu::calcDigitalCursorPos(u32 buttons, f32* cursor) {
    u32 dirs = buttons & (WPAD_CL_BUTTON_UP | WPAD_CL_BUTTON_LEFT | WPAD_CL_BUTTON_DOWN | WPAD_CL_BUTTON_RIGHT);
    f32 dx = 0, dy = 0;
    switch (dirs) {
    case WPAD_CL_BUTTON_UP: dy = -kDigitalStep; break;
    case WPAD_CL_BUTTON_DOWN: dy = kDigitalStep; break;
    case WPAD_CL_BUTTON_LEFT: dx = -kDigitalStep; break;
    case WPAD_CL_BUTTON_RIGHT: dx = kDigitalStep; break;
    case WPAD_CL_BUTTON_UP | WPAD_CL_BUTTON_LEFT: dx = dy = -kDigitalDiagonalStep; break;
    case WPAD_CL_BUTTON_UP | WPAD_CL_BUTTON_RIGHT: dx = kDigitalDiagonalStep; dy = -kDigitalDiagonalStep; break;
    case WPAD_CL_BUTTON_DOWN | WPAD_CL_BUTTON_LEFT: dx = -kDigitalDiagonalStep; dy = kDigitalDiagonalStep; break;
    case WPAD_CL_BUTTON_DOWN | WPAD_CL_BUTTON_RIGHT: dx = dy = kDigitalDiagonalStep; break;
    default: return false;
    }
    cursor[0] = Clamp1(cursor[0] + dx);
    cursor[1] = Clamp1(cursor[1] + dy);
    return true;
}

bool WiiHomeMenu::calcAnalogCursorPos(f32 x, f32 y, f32* cursor) {
    f32 dx = Clamp1(x / kAnalogScale), dy = Clamp1(y / kAnalogScale);
    if (dx == 0 && dy == 0) return false;
    cursor[0] = Clamp1(cursor[0] + dx);
    // Stick up is positive while cursor y runs down, hence the subtraction: y = 0.5 moves the
    // cursor up by about 0.0176.
    cursor[1] = Clamp1(cursor[1] - dy);
    return true;
}

// Looks for a press, not a hold: a channel counts only when HOME is down now and was up when its
// last sample was checked.
void WiiHomeMenu::HandleInput() {
    bool anyStatus = false, newPress = false;
    for (int i = 0; i < WPAD_MAX_CONTROLLERS; ++i) {
        const KPADStatus* s = mConData.wiiCon[i].kpad;
        if (!s) continue;
        anyStatus = true;
        bool down = HomeDown(s);
        if (down && !mHomeButtonDown[i]) newPress = true;
        mHomeButtonDown[i] = down;
    }
    if (!anyStatus || !newPress) return;
    bool animating = mLockIconState != 0;
    if (IsLockedOut()) {
        // While the icon is still animating, a press neither restarts it nor opens the menu, even
        // if the lockout has just ended.
        if (!animating) mLockIconState = 1;
    } else if (!animating) {
        mActive = true;
        ReportToggle(true);
    }
}

void WiiHomeMenu::AnimateLockoutIcon(float dt) {
    switch (mLockIconState) {
    case 1:
        mLockIconAlpha += 4 * dt;
        if (mLockIconAlpha >= 1) {
            mLockIconState = 2;
            mLockIconShowTime = 1.0f;
        }
        break;
    case 2:
        mLockIconAlpha = 1;
        mLockIconShowTime -= dt;
        if (mLockIconShowTime <= 0) mLockIconState = 3;
        break;
    case 3:
        mLockIconAlpha -= 4 * dt;
        if (mLockIconAlpha <= 0) mLockIconState = 0;
        break;
    default:
        mLockIconAlpha = 0;
        break;
    }
    // A fade step can overshoot, and DrawLockoutIcon turns this into an 8-bit alpha, so it must
    // stay within 0 to 1.
    mLockIconAlpha = mLockIconAlpha < 0 ? 0 : mLockIconAlpha > 1 ? 1 : mLockIconAlpha;
}

void WiiHomeMenu::SetOrthoRenderState() {
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_NOOP);
    GXSetZMode(FALSE, GX_LEQUAL, FALSE);
    GXSetCullMode(GX_CULL_NONE);
    Mtx identity;
    PSMTXIdentity(identity);
    GXLoadPosMtxImm(identity, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    Mtx44 ortho;
    C_MTXOrtho(ortho, 0, 480, 0, 640, 0, 500);
    GXSetProjection(ortho, GX_ORTHOGRAPHIC);
}

// Sets the centred, y-up projection HBMDraw's coordinates expect. Half-height is 228 for an
// efbHeight of 456 and 240 for 480; half-width is 304 at viWidth 670, or 416 at 686 on wide
// screens.
void WiiHomeMenu::SetMenuRenderState() {
    Mtx identity;
    PSMTXIdentity(identity);
    GXLoadPosMtxImm(identity, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    const GXRenderModeObj* mode = VideoOutput::renderMode();
    Mtx44 ortho;
    if (VideoOutput::widescreen()) {
        f32 top = 228.0f * mode->efbHeight / 456.0f, right = 416.0f * mode->viWidth / 686.0f;
        C_MTXOrtho(ortho, top, -top, -right, right, 0, 500);
    } else {
        f32 top = 228.0f * mode->efbHeight / 456.0f, right = 304.0f * mode->viWidth / 670.0f;
        C_MTXOrtho(ortho, top, -top, -right, right, 0, 500);
    }
    GXSetProjection(ortho, GX_ORTHOGRAPHIC);
    GXSetZMode(FALSE, GX_ALWAYS, FALSE);
    GXSetCullMode(GX_CULL_NONE);
}

void WiiHomeMenu::DrawLockoutIcon() {
    if (WiiStrapScreen::mObj && WiiStrapScreen::mObj->mInitialized) return;
    u32 alpha = static_cast<u32>(mLockIconAlpha * 255.0f);
    if (alpha == 0) return;
    SetOrthoRenderState();
    GXTexObj texture;
    TPLGetGXTexObjFromPalette(mLockIcon, &texture, 0);
    GXLoadTexObj(&texture, GX_TEXMAP0);
    // A wide screen stretches the 640 units by a third, so 0.75 keeps the icon's shape: 56 becomes
    // 42.
    f32 w = WiiHomeMenuIconW * (VideoOutput::widescreen() ? 0.75f : 1.0f);
    f32 x = WiiHomeMenuIconX, y = WiiHomeMenuIconY, h = WiiHomeMenuIconH, z = WiiHomeMenuIconZ;
    u32 colour = 0xFFFFFF00u | alpha;
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition3f32(x, y, z);
    GXColor1u32(colour);
    GXTexCoord2f32(0, 0);
    GXPosition3f32(x + w, y, z);
    GXColor1u32(colour);
    GXTexCoord2f32(1, 0);
    GXPosition3f32(x + w, y + h, z);
    GXColor1u32(colour);
    GXTexCoord2f32(1, 1);
    GXPosition3f32(x, y + h, z);
    GXColor1u32(colour);
    GXTexCoord2f32(0, 1);
    GXEnd();
}

void WiiHomeMenu::ShowModal() {
    s32 discErrorFrames = g_discErrorFrames;
    bool moviePlaying = gMoviePlayer && gMoviePlayer->IsMoviePlaying();
    if (moviePlaying) gMoviePlayer->Pause();
    if (g_pZubSound) g_pZubSound->PlayUISoundFX(UISND_COMMON_TEXTDRAW_STOP);
    zyl::Audio::SoundPause::Instance().Pause(ePAUSE_ERROR, "Home menu");
    for (int i = 0; i < WPAD_MAX_CONTROLLERS; ++i) KPADEnableDPD(i);
    // Clears the last choice; otherwise HBMCalc would return it at once and close the menu.
    HBMInit();
    HBMCreateSound(mpBrsar, HomeButtonSoundHeap, kSoundHeapSize);
    HBMSelectBtnNum result;
    for (;;) {
        if (g_pZubSound) {
            g_pZubSound->Update(0.1f);
            g_pZubSound->Update(0.1f);
        }
        // The caller's loop is stalled meanwhile, so input and sync tasks are run from here;
        // HBMCalc sees only what ReportInput has stored.
        GetIOModule()->Update();
        SYNCTASK_run();
        result = HBMCalc(&mConData);
        // HBM_SELECT_NULL is -1 and keeps the menu open; the close button is 0, so the test must
        // include zero.
        if (result >= 0) break;
        __InitGXlite();
        eBeginScene();
        Rendering::Engine::setViewForFE();
        OSInitFastCast();
        SetMenuRenderState();
        HBMDraw();
        VtxAttrMan::instance()->setVtxAttrFmt();
        eEndScene();
        HBMUpdateSound();
    }
    mLastExitButton = result;
    OSReport("Select Btn:%d\n", HBMGetSelectBtnNum());
    OSReport("Reassigned:%d\n", HBMIsReassignedControllers());
    for (int i = 0; i < WPAD_MAX_CONTROLLERS; ++i) {
        KPADStatus* s = mConData.wiiCon[i].kpad;
        if (!s) continue;
        // Read before the sample is zeroed, since afterwards it would come out false for a HOME
        // still held. dev_type survives the wipe because HomeDown depends on it.
        mHomeButtonDown[i] = HomeDown(s);
        u8 devType = s->dev_type;
        std::memset(s, 0, sizeof(*s));
        s->dev_type = devType;
    }
    HBMDeleteSound();
    for (int i = 0; i < WPAD_MAX_CONTROLLERS; ++i) {
        KPADDisableDPD(i);
        if (InputDevice* device = RemoteDevice(i)) device->DisableDPD();
    }
    if (FEManager::mInstance != nullptr) FEManager::mInstance->DisconnectUnusedControllers();
    // Drops actions queued while the menu was up, before the game can act on them.
    for (ActionQueue* queue : ActionQueue::_mTable)
        if (queue->IsEnabled()) queue->Flush();
    zyl::Audio::SoundPause::Instance().Resume(ePAUSE_ERROR, "Home menu");
    // The player is tested again, as the loop ran other code meanwhile. A disc error count that
    // changed since the menu opened stops the movie instead of resuming it.
    if (moviePlaying && gMoviePlayer) {
        if (g_discErrorFrames != discErrorFrames) {
            gMoviePlayer->Stop();
            if (cFEng::mInstance) cFEng::mInstance->QueueGameMessage(0xC3960EB9u, nullptr, 0xFFFF);
        } else {
            gMoviePlayer->UnPause(false);
        }
    }
    // Both are set afresh each time, so an old request can't linger; plain closing leaves both
    // false.
    mRequestSysMenu = result == HBM_SELECT_BTN1;
    mRequestReset = result == HBM_SELECT_BTN2;
    ReportToggle(false);
}
