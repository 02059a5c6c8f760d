// The video interface: mode, frame buffer, black-out, gamma, retrace
// callbacks and count, and the TV settings. Settings made with VIConfigure,
// VISetNextFrameBuffer, VISetBlack and VISetGamma wait for VIFlush and take
// effect at the retrace after it. A retrace runs the pre-retrace callback
// (with the count so far), steps the count and runs the post-retrace
// callback (with the new count), both holding the interrupt lock.
//
// When retraces happen depends on the host's timing mode (GXHostTiming.h):
// deterministic, a retrace happens when the program waits for one
// (VIWaitForRetrace) or a test pumps one (VIHostRetrace); in real time a
// retrace thread runs one every 1/60 s (1/50 s for the PAL TV format).
// Every call is also recorded in the graphics call log.
#pragma once

#include "host/os/OSTypes.h"

struct GXRenderModeObj;

typedef void (*VIRetraceCallback)(u32 retraceCount);

enum VITVFormat : u32 { VI_NTSC = 0, VI_PAL = 1, VI_MPAL = 2, VI_DEBUG = 3, VI_DEBUG_PAL = 4, VI_EURGB60 = 5 };
enum VIScanMode : u32 { VI_INTERLACE = 0, VI_NON_INTERLACE = 1, VI_PROGRESSIVE = 2 };
// A render mode's TV mode: its format and scan (format × 4 + scan mode).
enum VITVMode : u32 {
    VI_TVMODE_NTSC_INT = VI_NTSC * 4 + VI_INTERLACE,
    VI_TVMODE_NTSC_PROG = VI_NTSC * 4 + VI_PROGRESSIVE,
    VI_TVMODE_PAL_INT = VI_PAL * 4 + VI_INTERLACE,
    VI_TVMODE_EURGB60_INT = VI_EURGB60 * 4 + VI_INTERLACE,
    VI_TVMODE_EURGB60_PROG = VI_EURGB60 * 4 + VI_PROGRESSIVE,
};
// Single field (one XFB line per line shown) or double field.
enum VIXFBMode : u32 { VI_XFBMODE_SF = 0, VI_XFBMODE_DF = 1 };
// Gamma in tenths: 10 is 1.0.
enum VIGamma : u32 { VI_GM_0_9 = 9, VI_GM_1_0 = 10 };

void VIInit();
void VIConfigure(const GXRenderModeObj* mode);
void VISetNextFrameBuffer(void* xfb);
void VISetBlack(BOOL black);
void VISetGamma(VIGamma gamma);
// Hands the settings made since the last flush to the next retrace.
void VIFlush();
// Install a callback (null removes it); each returns the previous one.
VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback callback);
VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback);
// Waits for the next retrace.
void VIWaitForRetrace();
u32 VIGetRetraceCount();
u32 VIGetTvFormat();
u32 VIGetScanMode();
// 1 when a cable for progressive scan is connected.
u32 VIGetDTVStatus();
// Screen dimming after a long time without input; returns the previous setting.
BOOL VIEnableDimming(BOOL enable);
// Restarts the count of time without input after which the screen dims.
BOOL VIResetDimmingCount();

// Host controls.
// One retrace: flushed settings applied, then the pre-retrace callback, the
// count steps, the post-retrace callback.
void VIHostRetrace();
void VIHostRetraces(u32 count);
// The TV settings the getters report (NTSC, interlaced, no progressive cable at start).
void VIHostSetTvFormat(u32 format);
void VIHostSetScanMode(u32 scanMode);
void VIHostSetDTVStatus(u32 status);
// What is in force since the last retrace.
bool VIHostIsBlack();
u32 VIHostGamma();
const GXRenderModeObj* VIHostMode();  // null before the first VIConfigure takes effect
// The frame on screen: the external frame buffer of the last flip, or null
// while the picture is black or nothing has been flipped yet.
const void* VIHostShownFrameBuffer();
// Flushed settings the display has taken at a retrace (each a frame shown).
u32 VIHostFlipCount();
// When the display took the last of them, in steady-clock nanoseconds (0: none yet).
s64 VIHostLastFlipTime();
// Called at the end of every retrace, on the thread that ran it: the audio
// mixer's frames of the virtual clock (null: none).
void VIHostSetAudioHook(void (*hook)());
// Called after each VIWaitForRetrace, on the waiting thread (null: none);
// the hook it replaces is returned.
using VIHostHook = void (*)();
VIHostHook VIHostSetWaitHook(VIHostHook hook);
// Called by the calls a frame's work passes through often (GXFlush,
// OSYieldThread), on the calling thread (null: none): the window shows a
// frame the display took as soon as the thread that owns it comes by.
VIHostHook VIHostSetPollHook(VIHostHook hook);
void VIHostPoll();
// Called after each retrace that took a flushed frame, on the retracing
// thread (null: none).
void VIHostSetFlipHook(void (*hook)());
bool VIHostIsDimmingEnabled();
u32 VIHostDimmingResets();       // calls of VIResetDimmingCount since the last reset
bool VIHostIsInitialised();
// The retrace period of the TV format in force, in time-base ticks.
OSTime VIHostRetracePeriod();
// Back to the start state: no callbacks, count 0, not black, dimming on,
// NTSC interlaced, no mode or frame buffer.
void VIHostReset();
// The real-time retrace thread (GXHostSetTiming starts and stops it).
void VIHostStartRetraceThread();
void VIHostStopRetraceThread();
