// Draw sync, sync points, counters and the host's reset of the processor.
#include <cstdint>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostTiming.h"
#include "host/gx/GXHostWrite.h"
#include "host/gx/GXRaster.h"
#include "host/os/OSInterrupt.h"

namespace {
// Puts sync and miscellaneous commands into the stream, answers counter reads with zeros and
// brings the graphics host back to its starting state. The state held here is one callback
// pointer, which the setter exchanges, GXHostRaiseDrawSync calls and the reset clears.
GXDrawSyncCallback sDrawSyncCallback = nullptr;
}  // namespace

// A token raised while no callback is set is dropped, not kept for later.
void GXHostRaiseDrawSync(u16 token) {
    if (!sDrawSyncCallback) return;
    // The callback runs with interrupts disabled, and the earlier level is put back afterwards, so
    // a caller that had them disabled already keeps them so.
    const BOOL level = OSDisableInterrupts();
    sDrawSyncCallback(token);
    OSRestoreInterrupts(level);
}

// The token travels in the stream as a 16-bit field, in order with the drawing around it.
void GXSetDrawSync(u16 token) {
    GXHostRecord("GXSetDrawSync", {double(token)});
    GXHostEmit(GXEncode(GX_OP_DRAWSYNC, {token}));
}

GXDrawSyncCallback GXSetDrawSyncCallback(GXDrawSyncCallback callback) {
    // The log notes only whether a callback was given, as 1 or 0, not its address.
    GXHostRecord("GXSetDrawSyncCallback", {callback ? 1.0 : 0.0});
    return OSHostExchangeDisabled(sDrawSyncCallback, callback);
}

void GXPixModeSync() {
    GXHostRecord("GXPixModeSync");
    GXHostEmit(GXEncode(GX_OP_PIXMODESYNC, {}));
}

void GXTexModeSync() {
    GXHostRecord("GXTexModeSync");
    GXHostEmit(GXEncode(GX_OP_TEXMODESYNC, {}));
}

void GXSetMisc(GXMiscToken token, u32 value) {
    GXHostRecord("GXSetMisc", {double(token), double(value)});
    GXHostEmit(GXEncode(GX_OP_MISC, {token, value}));
}

// Counters: the host keeps none, so every read gives 0.
void GXSetGPMetric(GXPerf0 perf0, GXPerf1 perf1) { GXHostRecord("GXSetGPMetric", {double(perf0), double(perf1)}); }
void GXClearGPMetric() { GXHostRecord("GXClearGPMetric"); }
void GXReadGPMetric(u32* count0, u32* count1) {
    GXHostRecord("GXReadGPMetric");
    // Either pointer may be null when the caller wants just one counter.
    if (count0) *count0 = 0;
    if (count1) *count1 = 0;
}
void GXSetVCacheMetric(GXVCachePerf attr) { GXHostRecord("GXSetVCacheMetric", {double(attr)}); }
void GXClearVCacheMetric() { GXHostRecord("GXClearVCacheMetric"); }
void GXReadVCacheMetric(u32* check, u32* miss, u32* stall) {
    GXHostRecord("GXReadVCacheMetric");
    for (u32* p : {check, miss, stall})
        if (p) *p = 0;
}
void GXClearPixMetric() { GXHostRecord("GXClearPixMetric"); }
void GXReadPixMetric(u32* topIn, u32* topOut, u32* bottomIn, u32* bottomOut, u32* clearIn, u32* copyClocks) {
    GXHostRecord("GXReadPixMetric");
    for (u32* p : {topIn, topOut, bottomIn, bottomOut, clearIn, copyClocks})
        if (p) *p = 0;
}

void GXHostResetTextureCallbacks();

void GXHostReset() {
    GXHostSetTiming(GX_HOST_DETERMINISTIC);
    GXHostResetStream();
    GXHostResetProcessor();
    GXHostResetTextureCallbacks();
    GXHostClearReadableRanges();
    GXHostSetBackEnd(nullptr);
    // The rasteriser draws what it kept back and forgets the textures it
    // decoded (its frame buffer stays).
    GXHostSetHeadless(false);
    GXHostSetDrawing(true);
    GXHostForgetTextures();
    // After a reset, tokens reach nobody until a callback is set again.
    sDrawSyncCallback = nullptr;
}
