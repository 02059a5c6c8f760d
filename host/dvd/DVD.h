// The game disc. On the host, a folder (--disc DIR), indexed once: names
// match without regard to case, with "\" or "/" between parts, and nothing
// outside the folder can be opened. Of names that differ only in case the
// one spelt as asked is taken; a name that matches several only without
// regard to case is refused. Links to folders inside the folder are
// followed. Reads are served asynchronously on a drive thread, by priority
// and then in order of submission.
#pragma once

#include "host/os/OSTypes.h"

// Drive states reported by DVDGetDriveStatus.
enum : s32 {
    DVD_STATE_FATAL_ERROR = -1,
    DVD_STATE_END = 0,          // idle
    DVD_STATE_BUSY = 1,
    DVD_STATE_WAITING = 2,
    DVD_STATE_COVER_CLOSED = 3,
    DVD_STATE_NO_DISK = 4,
    DVD_STATE_COVER_OPEN = 5,
    DVD_STATE_WRONG_DISK = 6,
    DVD_STATE_MOTOR_STOPPED = 7,
    DVD_STATE_PAUSING = 8,
    DVD_STATE_IGNORED = 9,
    DVD_STATE_CANCELED = 10,
    DVD_STATE_RETRY = 11,
};

enum : s32 { DVD_RESULT_GOOD = 0, DVD_RESULT_FATAL_ERROR = -1 };

struct DVDCommandBlock;
struct DVDFileInfo;
typedef void (*DVDCallback)(s32 result, DVDFileInfo* fileInfo);
typedef void (*DVDCBCallback)(s32 result, DVDCommandBlock* block);

struct DVDCommandBlock {
    DVDCommandBlock* next;
    s32 state;
    void* addr;
    u32 length;
    u32 offset;
    s32 priority;
    u32 serial;
    DVDCBCallback callback;
    void* userData;
};

struct DVDFileInfo {
    DVDCommandBlock cb;
    u32 startAddr;   // the file's place on the disc (its entry number here)
    u32 length;
    DVDCallback callback;
};

struct DVDDiskID {
    char gameName[4];
    char company[2];
    u8 diskNumber;
    u8 gameVersion;
    u8 streaming;
    u8 streamingBufSize;
    u8 padding[22];
};

// Indexes the disc folder (DVDHostSetRoot) and starts the drive thread.
void DVDInit();
s32 DVDConvertPathToEntrynum(const char* path);  // -1 when not on the disc
BOOL DVDFastOpen(s32 entrynum, DVDFileInfo* fileInfo);
BOOL DVDOpen(const char* path, DVDFileInfo* fileInfo);
BOOL DVDClose(DVDFileInfo* fileInfo);
inline u32 DVDGetLength(const DVDFileInfo* fileInfo) { return fileInfo->length; }
// Reads `length` bytes at `offset` into `addr`; all three must be multiples
// of 32. Bytes past the end of the file, up to its length rounded up to 32,
// read as zero. The callback runs on the drive thread with the byte count,
// or DVD_RESULT_FATAL_ERROR for a read beyond that.
BOOL DVDReadAsyncPrio(DVDFileInfo* fileInfo, void* addr, s32 length, s32 offset, DVDCallback callback, s32 prio);
// Blocking form: returns the byte count or DVD_RESULT_FATAL_ERROR.
s32 DVDReadPrio(DVDFileInfo* fileInfo, void* addr, s32 length, s32 offset, s32 prio);
s32 DVDGetDriveStatus();
BOOL DVDCheckDiskAsync(DVDCommandBlock* block, DVDCBCallback callback);
DVDDiskID* DVDGetCurrentDiskID();
void DVDSetAutoFatalMessaging(BOOL enable);

// Host controls.
// Sets the disc folder; returns false when it is missing or not a folder.
bool DVDHostSetRoot(const char* dir);
const char* DVDHostGetRoot();
// Whether the disc folder holds a file of this disc path, looked up without
// indexing the folder (each folder on the way is listed, within the index's
// bound), so that a folder that is no disc is found out at once.
bool DVDHostHasFile(const char* path);
u32 DVDHostGetFileCount();
// Forces a drive state (cover open, no disc, wrong disc, retry, fatal ...);
// DVD_STATE_END gives the drive back. While an error state is forced, reads
// wait in the queue.
void DVDHostSetDriveStatus(s32 status);
// Blocks until the drive has served every queued request.
void DVDHostWaitIdle();
// Whether queued reads will complete: false while a drive error state is forced.
bool DVDHostCanCompleteReads();
// Test hook: called on the drive thread for every read transfer (destination,
// length, file offset) just before its completion callback; null removes it.
typedef void (*DVDHostTransferHook)(void* addr, u32 length, u32 offset);
void DVDHostSetTransferHook(DVDHostTransferHook hook);
// Test hook: called with the path of every file the game looks up on the
// disc and finds, as the game names it; null removes it.
typedef void (*DVDHostLookupHook)(const char* path);
void DVDHostSetLookupHook(DVDHostLookupHook hook);
// How many times DVDGetDriveStatus has been asked since the program began.
u32 DVDHostGetStatusPolls();
