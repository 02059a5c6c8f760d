// The file system's records: devices, operations, open-file handles and the global state.
#pragma once

#include "core/CoreTypes.h"
#include "platform/PlenkMutex.h"
#include "platform/PlenkSignal.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileSys.h"
#include "platform/file/PlenkListSingle.h"

namespace PlenkFile { class DeviceDriver; }

// Open flags the file system itself interprets.
constexpr int FILE_OPEN_EXISTPROBE = 0x10000;  // close again at once; only tells whether the file exists
constexpr int FILE_OPEN_INFOONLY = 0x20000;    // opened to read its information only

// The value of `filehandle` and of a driver's parent output when there is none.
#define FILESYS_NOHANDLE (reinterpret_cast<FILESYSHANDLE*>(-1))

struct FILEDEVICE;

// One numbered operation; the classes below give it its work.
struct FILEOPERATION : PlenkStd::ListNodeS {
    u32 id;
    bool cancelled;
    s8 status;
    u8 priority;
    u8 pad0;
    FILESYSHANDLE* filehandle;
    void* userdata;
    FILESYSCALLBACK callback;
    u32 pad1;
    s64 value;
    s64 amount;
    u8* data;
    u32 pad2;
    u64 totalbytes;

    virtual ~FILEOPERATION() {}
    // One execution step, on the worker thread.
    virtual void Exec() = 0;
    // The result, on the collecting thread.
    virtual s64 Complete() = 0;
    virtual void Cancel();
};
static_assert(sizeof(FILEOPERATION) == 64, "operation record");

// An open file; callers hold its address as the file handle.
struct FILESYSHANDLE : PlenkStd::ListNodeS {
    FILESYSHANDLE* pParentFile;
    s32 hFile;
    FILEDEVICE* dev;
    PlenkFile::DeviceDriver* drv;
    u32 pad0;
    s64 length;
    s64 offset;
};
static_assert(sizeof(FILESYSHANDLE) == 40, "open-file handle record");

// One device slot.
struct FILEDEVICE : PlenkStd::ListNodeS {
    volatile s32 running;
    volatile s32 terminate;
    FILEOPERATION* current;
    PlenkStd::ListSingle<FILEOPERATION> pending;
    PlenkStd::ListSingle<FILEOPERATION> completed;
    PlenkSystem::Mutex mutex;
    SIGNAL signal;
    PlenkSystem::Mutex atomic;
    THREAD deviceThread;
    void* pThreadStack;
    SIGNAL attention;
    volatile s32 minpriority;
    s32 isVirtual;
    PlenkFile::DeviceDriver* drv;

    // Starts the worker (or, for a virtual device, the driver).
    void Start();
    static int ThreadProc(void* device);
};
static_assert(sizeof(FILEDEVICE) == 984, "device record");

// The single global state, at the start of the file system's block.
struct FILESYSINFO {
    PlenkStd::ListSingle<PlenkStd::ListNodeS> FreeOps;  // free operation records hold only a bare link
    PlenkSystem::Mutex FreeOpsMutex;
    PlenkStd::ListSingle<FILESYSHANDLE> FreeFileSysHandles;
    PlenkSystem::Mutex FreeFileSysHandlesMutex;
    u32 NextOp;
    PlenkSystem::Mutex NextOpMutex;
    PlenkStd::ListSingle<FILEDEVICE> FreeDevices;
    PlenkStd::ListSingle<FILEDEVICE> AllocatedDevices;
    char** psearchpaths;
    char* searchpath;
    FILEOPERATION* OpMemory;
    FILESYSHANDLE* FileSysHandleMemory;
    FILEDEVICE* DeviceMemory;
};
static_assert(sizeof(FILESYSINFO) <= 180 - 14, "global state fits the block's fixed overhead");

extern FILESYSINFO* gpFileSysInfo;
extern FILESYSOPTS gFileSysOpts;

// The slot index of a device.
int FILE_deviceslot(FILEDEVICE* device);

// Memory of the file system, from the options' allocator (or, when the
// options carry none, from plain host storage).
void* FILE_alloc(int size, const char* name, int align, bool permanent);
void FILE_free(void* p, int size);

// The device whose queues and worker serve an operation id (slot 0 for
// operations of a virtual device); null for an id that names no slot.
FILEDEVICE* FILE_queueowner(u32 id);

// Opens name on the calling thread as the opening operations do: through
// the search path when the target is slot 0, else on the target's driver.
// Returns the driver result in found (whether any driver opened it) and the
// new handle, or null when the file was only probed or the open failed.
FILESYSHANDLE* FILE_openfile(const char* name, int flags, FILEDEVICE* target, bool* found);
// Closes a handle's driver file and returns the handle to the free list.
void FILE_releasehandle(FILESYSHANDLE* handle);

// The workers' part in settling: an operation queued, a worker taking one
// (under its device's mutex) and done with it, its callback returned.
void FILE_opqueued();
void FILE_workertook();
void FILE_workerdone();
// True while the workers may take no operation (on the virtual clock, but
// while FILE_settle runs).
bool FILE_workersheld();
// The calling thread is one of the file devices' workers.
bool FILE_onworker();
// On the virtual clock, a worker's wait for work: until the file system is
// settled and something was queued since the worker last looked (`seen`),
// or until it is to end.
void FILE_parkworker(const volatile s32* terminate, unsigned* seen);

// Longest path the opening operations build (search entry + "/" + name),
// terminator included; longer ones are refused.
constexpr int FILE_MAXPATH = 512;
