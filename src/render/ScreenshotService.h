// The development screenshot service: a PC tool on the host I/O link asks,
// chunk by chunk over the mailbox, for the external or the embedded frame
// buffer of the current frame.
#pragma once

#include "host/gx/GXRenderMode.h"
#include "host/os/OSTypes.h"

// Bytes of one chunk, the size of the shared memory the PC reads.
constexpr u32 SCRNSHOT_SHARE_MEMORY_SIZE = 0x2000;
// Tries of one host write before the service gives the link up.
constexpr int SCRNSHOT_MAX_HOST_TRIES = 1000;

extern u16 s_ScreenEFBWidth;
extern u16 s_ScreenEFBHeight;
extern u32 s_ScreenEFBSize;  // width x height x 3
extern u16 s_ScreenXFBWidth;
extern u16 s_ScreenXFBHeight;
extern u32 s_ScreenXFBSize;  // width x height x 2
// Frame-buffer chunks sent so far.
extern s32 g_screenshot_count;

void SCREENSHOTSetRenderModeObj(const GXRenderModeObj* mode);
// Height first, width second.
void SCREENSHOTSetXFBSize(u16 height, u16 width);
void SCREENSHOTSetEFBSize(u16 height, u16 width);
// At the end of a frame: connects to a host device, or answers the PC's
// mails until it stops asking. The working buffer holds one chunk.
void SCREENSHOTService(void* bufferXFB, void* workingBuffer, u32 workingBufferSize);
// Whether the service holds a link to the host.
bool SCREENSHOTConnected();
// Drops the link and the sizes back to their defaults (tests start afresh).
void SCREENSHOTReset();
