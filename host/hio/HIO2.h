// Host I/O of the development hardware: device enumeration, a 32-bit mailbox
// in each direction and a shared memory window. On this host the far end is a
// PC tool simulated in-process: it writes the files it is sent into the output
// folder (HIOHostSetOutputDir), and names never leave that folder. A file
// opened with a made-up name takes the next free "hio%04d.bin", or, when the
// console's name is a pattern with one "%d", that name with the next free number.
#pragma once

#include "host/os/OSTypes.h"

typedef s32 HIO2DeviceType;
enum : s32 {
    HIO2_DEVICE_INVALID = -1,
    HIO2_DEVICE_EXI2USB_0 = 0,
    HIO2_DEVICE_EXI2USB_1 = 1,
    HIO2_DEVICE_MRG = 2,
};

typedef s32 HIO2Handle;
constexpr HIO2Handle HIO2_HANDLE_INVALID = -1;

// Size of the shared window, in bytes.
constexpr u32 HIO2_WINDOW_SIZE = 0x4000;

// Called once per device found; return FALSE to stop enumerating.
typedef BOOL (*HIO2EnumCallback)(HIO2DeviceType type);
// Mail from the PC has arrived: read it with HIO2ReadMailbox. On this host it
// runs on the thread whose message the PC tool is answering.
typedef void (*HIO2ReceiveCallback)(HIO2Handle handle);
typedef void (*HIO2DisconnectCallback)(HIO2Handle handle);

// Starts the host-I/O library; FALSE when there is no host-I/O hardware.
BOOL HIO2Init();
// FALSE when there is no host-I/O hardware.
BOOL HIO2EnumDevices(HIO2EnumCallback callback);
// Opens the channel of a device; HIO2_HANDLE_INVALID on failure.
HIO2Handle HIO2Open(HIO2DeviceType type, HIO2ReceiveCallback receive, HIO2DisconnectCallback disconnect);
// Takes the PC's last message; FALSE when none is waiting.
BOOL HIO2ReadMailbox(HIO2Handle handle, u32* mail);
// Posts a message to the PC; FALSE when the channel is not open.
BOOL HIO2WriteMailbox(HIO2Handle handle, u32 mail);
// Copies bytes into the shared window at `addr`; FALSE when the channel is
// not open or the range does not fit the window.
BOOL HIO2Write(HIO2Handle handle, u32 addr, const void* buffer, s32 size);
BOOL HIO2Close(HIO2Handle handle);

// ---- Host controls -------------------------------------------------------------

// The folder the PC tool writes into (default "build/out"); made on first use.
void HIOHostSetOutputDir(const char* dir);
const char* HIOHostGetOutputDir();
// Whether host-I/O hardware is present (default: yes).
void HIOHostSetEnabled(bool enabled);
// Whether a PC tool answers messages (default: yes). A tool that is not alive
// reads nothing and answers nothing.
void HIOHostSetToolAlive(bool alive);
// Replaces the tool's answer to "is the file open?" (a negative value gives
// back the tool's own answer: 32 when open, 0 when not).
void HIOHostSetOpenAnswer(s32 answer);
// Sizes of the data blocks the tool has received since the last reset, in
// order; returns how many there were (at most `max` are copied).
int HIOHostGetBlockSizes(u32* sizes, int max);
// The path of the file the tool last opened, or "" when none.
const char* HIOHostGetLastPath();
// Whether the tool has received the console's crash warning.
bool HIOHostCrashWarningSeen();
// A PC program of the test's own, beside the file tool: it sees each console
// mail the file tool does not answer, with the window and the size of the
// console's last window write, and may post the next mail (true, `next`).
typedef bool (*HIOHostPeer)(u32 mail, const u8* window, u32 lastWriteSize, u32* next);
void HIOHostSetPeer(HIOHostPeer peer);
// Posts a mail from the PC; the console's receive callback runs. False when
// the channel is not open.
bool HIOHostPostMail(u32 mail);
// Every console write (window and mailbox) fails while set, as with a PC
// that stopped answering; the attempts are counted.
void HIOHostSetWritesFail(bool fail);
int HIOHostGetFailedWrites();
// Closes the channel and the tool's file and restores every control but the
// output folder to its default.
void HIOHostReset();
