// The video interface: retrace callbacks, black-out, dimming and the retrace
// count. On the host a retrace happens when the frame loop waits for one
// (VIWaitForRetrace) or when a test pumps one (VIHostRetrace); every call is
// also recorded in the graphics call log. With paced retraces on, waiting
// for a retrace waits for the next 1/60 s boundary of the OS clock, as the
// display would; on the virtual clock it advances the clock to it.
#pragma once

#include "host/os/OSTypes.h"

typedef void (*VIRetraceCallback)(u32 retraceCount);

void VIInit();
// Install a callback (null removes it); each returns the previous one.
VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback callback);
VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback);
// Waits for the next retrace: on the host it carries one out.
void VIWaitForRetrace();
u32 VIGetRetraceCount();
void VISetBlack(BOOL black);
// Screen dimming after a long time without input; returns the previous setting.
BOOL VIEnableDimming(BOOL enable);
// Restarts the count of time without input after which the screen dims.
BOOL VIResetDimmingCount();
// Applies the settings made since the last flush at the next retrace.
void VIFlush();

// Host controls.
// One retrace: the pre-retrace callback, the count steps, the post-retrace
// callback (with the new count).
void VIHostRetrace();
void VIHostRetraces(u32 count);
bool VIHostIsBlack();            // the black setting applied by the last flush
bool VIHostIsDimmingEnabled();
u32 VIHostDimmingResets();       // calls of VIResetDimmingCount since the last reset
bool VIHostIsInitialised();
// Paced retraces (off at start: a retrace is carried out at once).
void VIHostSetPacedRetraces(bool on);
// Back to the start state: no callbacks, count 0, not black, dimming on.
void VIHostReset();
