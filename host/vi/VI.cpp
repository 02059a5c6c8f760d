// The video interface stand-in: settings latched at retraces, retraces
// carried out by the frame loop, by tests, or by the real-time retrace thread.
#include "host/vi/VI.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostTiming.h"
#include "host/os/OSReport.h"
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
u32 sFlips = 0;
s64 sLastFlipTime = 0;
void (*sWaitHook)() = nullptr;
std::atomic<void (*)()> sPollHook{nullptr};
void (*sFlipHook)() = nullptr;
void (*volatile sAudioHook)() = nullptr;

VIRetraceCallback sPreRetrace = nullptr;
VIRetraceCallback sPostRetrace = nullptr;
u32 sRetraceCount = 0;
u32 sTvFormat = VI_NTSC, sScanMode = VI_INTERLACE, sDTVStatus = 0;
bool sDimming = true;
bool sInitialised = false;
u32 sDimmingResets = 0;
OSTime sNextRetrace = 0;  // when the next retrace of the virtual clock is due

// The real-time retrace thread, and waits for its retraces.
std::mutex sRetraceLock;
std::condition_variable sRetraced;
std::thread sRetraceThread;
bool sStopRetraces = false;

void RetraceThread() {
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(sRetraceLock);
    while (!sStopRetraces) {
        next += std::chrono::nanoseconds(OSTicksToNanoseconds(VIHostRetracePeriod()));
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;  // late: missed retraces are not made up
        if (sRetraced.wait_until(lock, next, [] { return sStopRetraces; })) break;
        if (OSHostIsVirtualClock()) continue;  // the program's own waits run the retraces then
        lock.unlock();
        VIHostRetrace();
        lock.lock();
    }
}

// Stops the thread when the program ends.
struct RetraceEnd {
    ~RetraceEnd() { VIHostStopRetraceThread(); }
} sRetraceEnd;

double Address(const void* p) { return double(reinterpret_cast<uintptr_t>(p)); }

// On the virtual clock in real-time mode: waits for the next retrace time
// by advancing the clock; a late caller gets the retrace at once
// and the pacing restarts from now (missed retraces are not made up).
// A clock started again from an earlier time (the next game started in the
// same process) restarts the pacing too, or the first wait would run the
// clock on to where the last game's retraces had got to.
void WaitForRetraceTime() {
    const OSTime period = VIHostRetracePeriod();
    OSTime now = OSGetTime();
    if (sNextRetrace == 0 || now >= sNextRetrace + period || sNextRetrace > now + period)
        sNextRetrace = now + period;
    if (now < sNextRetrace) OSHostAdvanceClock(sNextRetrace - now);
    sNextRetrace += period;
}
}  // namespace

void VIInit() {
    GXHostRecord("VIInit");
    sInitialised = true;
    // A picture flushed by a game that has since shut down is never shown
    // by the next: its first flip is its own.
    const BOOL level = OSDisableInterrupts();
    sFlushPending = false;
    OSRestoreInterrupts(level);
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
    return OSHostExchangeDisabled(sPreRetrace, callback);
}

VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback) {
    GXHostRecord("VISetPostRetraceCallback", {callback ? 1.0 : 0.0});
    return OSHostExchangeDisabled(sPostRetrace, callback);
}

void VIHostRetrace() {
    OSHostIOFence();
    const BOOL level = OSDisableInterrupts();
    const bool flipped = sFlushPending;
    if (sFlushPending) {
        sShown = sFlushed;
        sFlushPending = false;
        ++sFlips;
        sLastFlipTime = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    if (sPreRetrace) sPreRetrace(sRetraceCount);
    GXHostRetraced();
    {
        std::lock_guard<std::mutex> lock(sRetraceLock);
        ++sRetraceCount;
    }
    if (sPostRetrace) sPostRetrace(sRetraceCount);
    OSRestoreInterrupts(level);
    sRetraced.notify_all();
    if (void (*hook)() = sFlipHook; hook && flipped) hook();
    if (void (*hook)() = sAudioHook) hook();
}

void VIHostRetraces(u32 count) {
    for (u32 i = 0; i < count; ++i) VIHostRetrace();
}

void VIWaitForRetrace() {
    GXHostRecord("VIWaitForRetrace");
    if (GXHostRunsInRealTime()) {
        std::unique_lock<std::mutex> lock(sRetraceLock);
        const u32 start = sRetraceCount;
        if (!sRetraced.wait_for(lock, std::chrono::seconds(1), [&] { return sRetraceCount != start; }))
            OSReport("VI: no retrace for a second\n");
    } else {
        if (GXHostGetTiming() == GX_HOST_REAL_TIME) WaitForRetraceTime();
        GXHostRunConsumerWhileWaiting();  // the processor runs while the CPU waits
        VIHostRetrace();
    }
    if (void (*hook)() = sWaitHook) hook();
}

VIHostHook VIHostSetWaitHook(VIHostHook hook) { return std::exchange(sWaitHook, hook); }
VIHostHook VIHostSetPollHook(VIHostHook hook) { return sPollHook.exchange(hook); }
void VIHostPoll() {
    if (void (*hook)() = sPollHook.load(std::memory_order_acquire)) hook();
}
void VIHostSetAudioHook(void (*hook)()) { sAudioHook = hook; }
void VIHostSetFlipHook(void (*hook)()) { sFlipHook = hook; }
u32 VIHostFlipCount() {
    const BOOL level = OSDisableInterrupts();
    const u32 flips = sFlips;
    OSRestoreInterrupts(level);
    return flips;
}

s64 VIHostLastFlipTime() {
    const BOOL level = OSDisableInterrupts();
    const s64 at = sLastFlipTime;
    OSRestoreInterrupts(level);
    return at;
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

void VIHostStartRetraceThread() {
    if (sRetraceThread.joinable()) return;
    sStopRetraces = false;
    sNextRetrace = 0;
    sRetraceThread = std::thread(RetraceThread);
}

void VIHostStopRetraceThread() {
    {
        std::lock_guard<std::mutex> lock(sRetraceLock);
        sStopRetraces = true;
    }
    sRetraced.notify_all();
    if (sRetraceThread.joinable()) sRetraceThread.join();
}

void VIHostReset() {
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
