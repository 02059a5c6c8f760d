// The platform file system: options, start-up, devices and asynchronous numbered file operations.
#pragma once

#include "core/CoreTypes.h"

namespace Qx { namespace Allocator { class IAllocator; } }
namespace PlenkFile { class DeviceDriver; }
struct FILEDEVICE;
struct FILESYSHANDLE;

// The options record; the caller sets `size` to the bytes of the record it knows.
struct FILESYSOPTS {
    s32 size;
    Qx::Allocator::IAllocator* allocator;
    s32 MaxOpenFiles;
    s32 MaxFileOps;
    s32 nSearchLocs;
    s32 nSearchPathLength;
    s32 MaxDevices;
    s32 ThreadStackSize;
    void* decompresssize;
    void* decompress;
    s32 LargeReadSliceSize;
    s32 AllocAlignBoundary;
    s32 mErrorRetryCount;
};
static_assert(sizeof(FILESYSOPTS) == 52, "file system options record");

// Completion callback: (operation id, status, userdata); on the device's worker.
typedef void (*FILESYSCALLBACK)(int id, int status, void* userdata);
// Function run inside a priority fence: (priority, context).
typedef int (*FILESYSATOMICFUNC)(int priority, void* context);

// Options and life cycle.
int FILE_getopts(FILESYSOPTS* opts);
int FILE_setopts(FILESYSOPTS* opts);
int FILE_overhead();
int FILE_init(void* memory, int size);
void FILE_restore();
// The device that serves a name; null when its prefix names no device.
FILEDEVICE* FILE_nametodevice(const char* name);

namespace PlenkFile {
// Registers a driver in a free device slot (bit 0 of flags: virtual); the
// slot index, or -1 when every slot is taken.
int AddDevice(DeviceDriver* driver, int flags);
void RemoveDevice(int slot);
// Paths separated by ";".
void SetSearchPath(const char* text);
// Opens directly on the calling thread; 1 with the location and length of
// the file, 0 (both 0) when it cannot be opened.
int GetInfoFastByName(const char* name, int flags, s64* location, s64* length);
int GetInfoFastByHandle(int handle, s64* location, s64* length);
}  // namespace PlenkFile

// Operations: each returns an operation id at once (0: no operation record
// free). priority 0 is the most urgent, 255 the least. A file handle is the
// address of the file's FILESYSHANDLE.
int FILESYS_open(const char* name, int flags, int priority, void* userdata);
int FILESYS_close(int handle, int priority, void* userdata);
int FILESYS_read(int handle, int offset, void* buffer, int size, int priority, void* userdata);
int FILESYS_readlarge(int handle, s64 offset, void* buffer, s64 size, int priority, void* userdata);
int FILESYS_write(int handle, int offset, const void* buffer, int size, int priority, void* userdata);
int FILESYS_size(int handle, int priority, void* userdata);
int FILESYS_exists(const char* name, int priority, void* userdata);

// Operation control.
// 0 busy, 1 finished, -1 cancelled, -2 open failed, -3 unknown id.
int FILESYS_opstatus(int id);
// Blocks until the operation is no longer busy; its status.
int FILESYS_waitop(int id);
// Collects a finished operation's result and releases it; 0 when the id is
// not among the finished operations.
s64 FILESYS_completeop64(int id);
int FILESYS_completeop(int id);
void FILESYS_callbackop(int id, FILESYSCALLBACK function);
void FILESYS_priorityop(int id, int priority);
// Runs function(priority, context) while the device's worker only takes
// operations of that priority or more urgent ones; the function's result.
int FILESYS_atomic(FILESYSATOMICFUNC function, FILEDEVICE* device, int priority, void* context);

// On the virtual clock the workers take no operation but while the main
// thread settles the file system: every operation queued so far runs, its
// callback returns, and so do those the callbacks queue. The host calls it
// at the retraces and around the audio frames, the main thread in its
// waits. Off the virtual clock the workers run freely and it does nothing.
void FILE_settle();
