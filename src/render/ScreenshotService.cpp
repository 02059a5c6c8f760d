// The screenshot service. Mailbox word from the PC: bits 16-23 the command,
// bits 0-15 the option (a chunk number). Every command it knows is answered
// by echoing the word after the data.
#include "render/ScreenshotService.h"

#include <cstring>

#include "host/gx/GX.h"
#include "host/hio/HIO2.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"

u16 s_ScreenEFBWidth = 640;
u16 s_ScreenEFBHeight = 480;
u32 s_ScreenEFBSize = 640 * 480 * 3;
u16 s_ScreenXFBWidth = 640;
u16 s_ScreenXFBHeight = 480;
u32 s_ScreenXFBSize = 640 * 480 * 2;
s32 g_screenshot_count = 0;

namespace {

enum : u32 { kPing = 1, kXFBChunk = 2, kEFBChunk = 3, kSizes = 4 };
constexpr s64 kQuietSeconds = 3;

bool sConnected = false;
HIO2DeviceType sDeviceType = HIO2_DEVICE_INVALID;
HIO2Handle sHandle = HIO2_HANDLE_INVALID;
volatile bool sMailWaiting = false;

BOOL EnumCallback(HIO2DeviceType type)
{
    sDeviceType = type;
    return FALSE;  // the first device will do
}

void ReceiveCallback(HIO2Handle) { sMailWaiting = true; }
void DisconnectCallback(HIO2Handle) { sConnected = false; }

void Connect()
{
    sDeviceType = HIO2_DEVICE_INVALID;
    HIO2EnumDevices(EnumCallback);
    if (sDeviceType == HIO2_DEVICE_INVALID) return;
    sHandle = HIO2Open(sDeviceType, ReceiveCallback, DisconnectCallback);
    if (sHandle == HIO2_HANDLE_INVALID) return;
    u32 dropped;
    HIO2ReadMailbox(sHandle, &dropped);
    sConnected = true;
}

// A PC that stops taking data would otherwise hold the game here for good:
// after a bounded number of tries the link is given up.
void GiveUp(const char* what)
{
    OSReport("SCREENSHOTService: the host took no %s after %d tries; link closed\n", what, SCRNSHOT_MAX_HOST_TRIES);
    HIO2Close(sHandle);
    sHandle = HIO2_HANDLE_INVALID;
    sConnected = false;
}

bool WriteData(const void* data, u32 size)
{
    for (int i = 0; i < SCRNSHOT_MAX_HOST_TRIES; ++i)
        if (HIO2Write(sHandle, 0, data, s32(size))) return true;
    GiveUp("data");
    return false;
}

bool Reply(u32 mail)
{
    for (int i = 0; i < SCRNSHOT_MAX_HOST_TRIES; ++i)
        if (HIO2WriteMailbox(sHandle, mail)) return true;
    GiveUp("reply");
    return false;
}

// The EFB as 24-bit RGB from byte `offset`; a chunk may start or end inside
// a pixel. Bytes past the image are zero.
void CopyoutPortionEFB(u8* out, u32 offset, u32 count)
{
    u32 o = offset;
    for (u32 i = 0; i < count;) {
        if (o >= s_ScreenEFBSize || s_ScreenEFBWidth == 0) {
            std::memset(out + i, 0, count - i);
            return;
        }
        const u32 p = o / 3;
        u32 argb = 0;
        GXPeekARGB(u16(p % s_ScreenEFBWidth), u16(p / s_ScreenEFBWidth), &argb);
        const u8 rgb[3] = {u8(argb >> 16), u8(argb >> 8), u8(argb)};
        for (u32 c = o - 3 * p; c < 3 && i < count; ++c, ++i, ++o) out[i] = rgb[c];
    }
}

// The status of the last chunk of a stream is 0, so the PC's loop ends there.
u32 ChunkStatus(u32 option, u32 size)
{
    const u32 last = (size + SCRNSHOT_SHARE_MEMORY_SIZE - 1) / SCRNSHOT_SHARE_MEMORY_SIZE - 1;
    return option >= last ? 0 : 1;
}

// Serves one mail; the status: 1 keeps the loop waiting for the next.
u32 Serve(u32 mail, const u8* bufferXFB, u8* work)
{
    const u32 command = (mail >> 16) & 0xFF, option = mail & 0xFFFF;
    const u32 offset = option * SCRNSHOT_SHARE_MEMORY_SIZE;
    u32 status = 0;
    switch (command) {
    case kPing: break;
    case kXFBChunk: {
        // Only bytes inside the frame buffer are sent; the rest is zero.
        const u32 inside = offset < s_ScreenXFBSize ? s_ScreenXFBSize - offset : 0;
        const u32 n = inside < SCRNSHOT_SHARE_MEMORY_SIZE ? inside : SCRNSHOT_SHARE_MEMORY_SIZE;
        if (n) std::memcpy(work, bufferXFB + offset, n);
        std::memset(work + n, 0, SCRNSHOT_SHARE_MEMORY_SIZE - n);
        DCFlushRange(work, SCRNSHOT_SHARE_MEMORY_SIZE);
        if (!WriteData(work, SCRNSHOT_SHARE_MEMORY_SIZE)) return 0;
        ++g_screenshot_count;
        status = ChunkStatus(option, s_ScreenXFBSize);
        break;
    }
    case kEFBChunk: {
        // The last chunk is shorter; one past the end is a chunk of zeros.
        const u32 inside = offset < s_ScreenEFBSize ? s_ScreenEFBSize - offset : 0;
        const u32 n = inside == 0 || inside > SCRNSHOT_SHARE_MEMORY_SIZE ? SCRNSHOT_SHARE_MEMORY_SIZE : inside;
        CopyoutPortionEFB(work, offset, n);
        DCFlushRange(work, n);
        if (!WriteData(work, n)) return 0;
        ++g_screenshot_count;
        status = ChunkStatus(option, s_ScreenEFBSize);
        break;
    }
    case kSizes: {
        std::memset(work, 0, 32);
        const u16 sizes[4] = {s_ScreenEFBWidth, s_ScreenEFBHeight, s_ScreenXFBWidth, s_ScreenXFBHeight};
        for (int i = 0; i < 4; ++i) work[2 * i] = u8(sizes[i] >> 8), work[2 * i + 1] = u8(sizes[i]);
        DCFlushRange(work, 32);
        if (!WriteData(work, 32)) return 0;
        break;
    }
    default: return 0;  // not a command: no answer, and the loop ends
    }
    return Reply(mail) ? status : 0;
}

void CheckMail(const u8* bufferXFB, u8* work)
{
    u32 status = 1;
    OSTime start = OSGetTime();
    do {
        u32 mail;
        if (sMailWaiting && HIO2ReadMailbox(sHandle, &mail)) {
            sMailWaiting = false;
            status = Serve(mail, bufferXFB, work);
            start = OSGetTime();
        }
    } while (status == 1 && sConnected && OSTicksToSeconds(OSGetTime() - start) <= kQuietSeconds);
}

}  // namespace

void SCREENSHOTSetXFBSize(u16 height, u16 width)
{
    s_ScreenXFBWidth = width, s_ScreenXFBHeight = height;
    s_ScreenXFBSize = u32(width) * height * 2;
}

void SCREENSHOTSetEFBSize(u16 height, u16 width)
{
    s_ScreenEFBWidth = width, s_ScreenEFBHeight = height;
    s_ScreenEFBSize = u32(width) * height * 3;
}

void SCREENSHOTSetRenderModeObj(const GXRenderModeObj* mode)
{
    SCREENSHOTSetXFBSize(mode->xfbHeight, mode->fbWidth);
    SCREENSHOTSetEFBSize(mode->efbHeight, mode->fbWidth);
}

void SCREENSHOTService(void* bufferXFB, void* workingBuffer, u32 workingBufferSize)
{
    if (workingBufferSize < SCRNSHOT_SHARE_MEMORY_SIZE)
        OSPanic(__FILE__, __LINE__, "SCREENSHOTService: Argument workingBufferSize must be >= SCRNSHOT_SHARE_MEMORY_SIZE\n");
    if (!sConnected) {
        Connect();
        return;
    }
    if (sMailWaiting) CheckMail(static_cast<const u8*>(bufferXFB), static_cast<u8*>(workingBuffer));
}

bool SCREENSHOTConnected() { return sConnected; }

void SCREENSHOTReset()
{
    if (sHandle != HIO2_HANDLE_INVALID) HIO2Close(sHandle);
    sHandle = HIO2_HANDLE_INVALID;
    sConnected = false;
    sMailWaiting = false;
    sDeviceType = HIO2_DEVICE_INVALID;
    g_screenshot_count = 0;
    SCREENSHOTSetXFBSize(480, 640);
    SCREENSHOTSetEFBSize(480, 640);
}
