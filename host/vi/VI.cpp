// The video interface stand-in: settings latched at retraces, retraces
// carried out by the frame loop, by tests, or by the real-time retrace thread.
#include "host/vi/VI.h"

#include <cstdint>

#include "host/gx/GXHostLog.h"
#include "host/gx/GXRenderMode.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "host/sc/SC.h"

namespace {

// The settings the video registers hold: being written, flushed, in force.
struct Settings {
    const GXRenderModeObj* mode = nullptr;
    const void* xfb = nullptr;
    bool black = false;
    u32 gamma = VI_GM_1_0;
};
Settings sWriting, sFlushed, sShown;
bool sFlushPending = false;

VIRetraceCallback sPreRetrace = nullptr;
VIRetraceCallback sPostRetrace = nullptr;
u32 sRetraceCount = 0;
u32 sTvFormat = VI_NTSC, sScanMode = VI_INTERLACE, sDTVStatus = 0;
bool sDimming = true;
bool sInitialised = false;
u32 sDimmingResets = 0;
bool sPaced = false;
OSTime sNextRetrace = 0;  // when the next paced retrace is due

double Address(const void* p) { return double(reinterpret_cast<uintptr_t>(p)); }

// Waits for the next retrace time; a late caller gets the retrace at once
// and the pacing restarts from now (missed retraces are not made up).
void WaitForRetraceTime() {
    const OSTime period = VIHostRetracePeriod();
    OSTime now = OSGetTime();
    if (sNextRetrace == 0 || now >= sNextRetrace + period) sNextRetrace = now + period;
    if (now < sNextRetrace) {
        if (OSHostIsVirtualClock()) OSHostAdvanceClock(sNextRetrace - now);
        else OSSleepTicks(sNextRetrace - now);
    }
    sNextRetrace += period;
}
}  // namespace

void VIInit() {
    GXHostRecord("VIInit");
    sInitialised = true;
}

void VIConfigure(const GXRenderModeObj* mode) {
    GXHostRecord("VIConfigure", {Address(mode)});
    sWriting.mode = mode;
}

void VISetNextFrameBuffer(void* xfb) {
    GXHostRecord("VISetNextFrameBuffer", {Address(xfb)});
    sWriting.xfb = xfb;
}

void VISetBlack(BOOL black) {
    GXHostRecord("VISetBlack", {black ? 1.0 : 0.0});
    sWriting.black = black != 0;
}

void VISetGamma(VIGamma gamma) {
    GXHostRecord("VISetGamma", {double(gamma)});
    sWriting.gamma = gamma;
}

void VIFlush() {
    GXHostRecord("VIFlush");
    const BOOL level = OSDisableInterrupts();
    sFlushed = sWriting;
    sFlushPending = true;
    OSRestoreInterrupts(level);
}

VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback callback) {
    const BOOL level = OSDisableInterrupts();
    VIRetraceCallback old = sPreRetrace;
    sPreRetrace = callback;
    OSRestoreInterrupts(level);
    return old;
}

VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback) {
    GXHostRecord("VISetPostRetraceCallback", {callback ? 1.0 : 0.0});
    const BOOL level = OSDisableInterrupts();
    VIRetraceCallback old = sPostRetrace;
    sPostRetrace = callback;
    OSRestoreInterrupts(level);
    return old;
}

void VIHostRetrace() {
    const BOOL level = OSDisableInterrupts();
    if (sFlushPending) {
        sShown = sFlushed;
        sFlushPending = false;
    }
    if (sPreRetrace) sPreRetrace(sRetraceCount);
    GXHostRetraced();
    ++sRetraceCount;
    if (sPostRetrace) sPostRetrace(sRetraceCount);
    OSRestoreInterrupts(level);
}

void VIHostRetraces(u32 count) {
    for (u32 i = 0; i < count; ++i) VIHostRetrace();
}

void VIWaitForRetrace() {
    GXHostRecord("VIWaitForRetrace");
    if (sPaced) WaitForRetraceTime();
    VIHostRetrace();
}

u32 VIGetRetraceCount() { return sRetraceCount; }
u32 VIGetTvFormat() { return sTvFormat; }
u32 VIGetScanMode() { return sScanMode; }
u32 VIGetDTVStatus() { return sDTVStatus; }

BOOL VIEnableDimming(BOOL enable) {
    GXHostRecord("VIEnableDimming", {enable ? 1.0 : 0.0});
    BOOL old = sDimming;
    sDimming = enable != 0;
    return old;
}

BOOL VIResetDimmingCount() {
    ++sDimmingResets;
    return TRUE;
}

void VIHostSetTvFormat(u32 format) { sTvFormat = format; }
void VIHostSetScanMode(u32 scanMode) { sScanMode = scanMode; }
void VIHostSetDTVStatus(u32 status) { sDTVStatus = status; }
bool VIHostIsBlack() { return sShown.black; }
u32 VIHostGamma() { return sShown.gamma; }
const GXRenderModeObj* VIHostMode() { return sShown.mode; }
const void* VIHostShownFrameBuffer() { return sShown.black ? nullptr : sShown.xfb; }
bool VIHostIsDimmingEnabled() { return sDimming; }
bool VIHostIsInitialised() { return sInitialised; }
u32 VIHostDimmingResets() { return sDimmingResets; }

OSTime VIHostRetracePeriod() {
    // The mode in force decides; before one, the TV settings.
    bool pal = sTvFormat == VI_PAL && !SCGetEuRgb60Mode();
    if (sShown.mode) pal = sShown.mode->viTVmode / 4 == VI_PAL;
    return OS_TIMER_CLOCK / (pal ? 50 : 60);
}

void VIHostSetPacedRetraces(bool on) {
    sPaced = on;
    sNextRetrace = 0;
}

void VIHostReset() {
    sPaced = false;
    sNextRetrace = 0;
    sPreRetrace = sPostRetrace = nullptr;
    sRetraceCount = 0;
    sWriting = sFlushed = sShown = Settings();
    sFlushPending = false;
    sTvFormat = VI_NTSC;
    sScanMode = VI_INTERLACE;
    sDTVStatus = 0;
    sDimming = true;
    sInitialised = false;
    sDimmingResets = 0;
}
