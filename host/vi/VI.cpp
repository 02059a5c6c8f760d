// The video interface stand-in: retraces carried out by the frame loop or pumped by tests.
#include "host/vi/VI.h"

#include "host/gx/GXHostLog.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"

namespace {
VIRetraceCallback sPreRetrace = nullptr;
VIRetraceCallback sPostRetrace = nullptr;
u32 sRetraceCount = 0;
bool sBlackPending = false;
bool sBlack = false;
bool sDimming = true;
bool sInitialised = false;
u32 sDimmingResets = 0;
bool sPaced = false;
OSTime sNextRetrace = 0;  // when the next paced retrace is due

// Waits for the next 1/60 s boundary; a late caller gets the retrace at
// once and the pacing restarts from now (missed retraces are not made up).
void WaitForRetraceTime()
{
    const OSTime period = OS_TIMER_CLOCK / 60;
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

VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback callback) {
    VIRetraceCallback old = sPreRetrace;
    sPreRetrace = callback;
    return old;
}

VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback) {
    GXHostRecord("VISetPostRetraceCallback", {callback ? 1.0 : 0.0});
    VIRetraceCallback old = sPostRetrace;
    sPostRetrace = callback;
    return old;
}

void VIHostRetrace() {
    if (sPreRetrace) sPreRetrace(sRetraceCount);
    GXHostRetraced();
    ++sRetraceCount;
    if (sPostRetrace) sPostRetrace(sRetraceCount);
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

void VISetBlack(BOOL black) {
    GXHostRecord("VISetBlack", {black ? 1.0 : 0.0});
    sBlackPending = black != 0;
}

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

void VIFlush() {
    GXHostRecord("VIFlush");
    sBlack = sBlackPending;
}

bool VIHostIsBlack() { return sBlack; }
bool VIHostIsDimmingEnabled() { return sDimming; }
bool VIHostIsInitialised() { return sInitialised; }
u32 VIHostDimmingResets() { return sDimmingResets; }

void VIHostSetPacedRetraces(bool on) {
    sPaced = on;
    sNextRetrace = 0;
}

void VIHostReset() {
    sPaced = false;
    sNextRetrace = 0;
    sPreRetrace = sPostRetrace = nullptr;
    sRetraceCount = 0;
    sBlackPending = sBlack = false;
    sDimming = true;
    sInitialised = false;
    sDimmingResets = 0;
}
