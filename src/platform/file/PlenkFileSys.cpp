// The file system's options, its block of fixed pools, device slots, the search path and direct opens.
#include "platform/file/PlenkFileSys.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/qx/QxAllocator.h"
#include "host/os/OSTime.h"
#include "platform/PlenkExit.h"
#include "platform/file/PlenkFileDriver.h"
#include "platform/file/PlenkFileRecords.h"

// Carves one memory block into pools of operation records, file handles and device slots, sized by
// the options, and lists each pool as free. Start-up publishes the global state before it
// registers drivers and sets the search path, since both steps work through that pointer. Names
// then resolve to a slot by prefix, by the first search entry, or to slot 0. Shutdown runs the
// other way: devices and their workers go first, then leftover operations, the mutexes and finally
// the block. The counts in the options must stay as they were at start-up until shutdown has
// finished, because both walk the pools by them.
FILESYSINFO* gpFileSysInfo = nullptr;

FILESYSOPTS gFileSysOpts = {
    52,       // size
    nullptr,  // allocator
    8,        // MaxOpenFiles
    128,      // MaxFileOps
    2,        // nSearchLocs
    1024,     // nSearchPathLength
    3,        // MaxDevices
    4096,     // ThreadStackSize
    nullptr,  // decompresssize
    nullptr,  // decompress
    32768,    // LargeReadSliceSize
    128,      // AllocAlignBoundary
    0,        // mErrorRetryCount
};

namespace {

// Allocation tags the allocator reads.
constexpr unsigned kTagName = 1;
constexpr unsigned kTagAlign = 2;
constexpr unsigned kTagFlags = 4;

bool gInitialised = false;
void* gAllocatedBlock = nullptr;  // the block FILE_init allocated itself
int gAllocatedSize = 0;

PlenkFile::NullFileDriver gNullDriver;

// Plain host storage for when the options name no allocator: start-up hands
// in the System category's allocator, tools and tests may give none.
void* PlainAlloc(int size, int align)
{
    // posix_memalign rejects an alignment below pointer size, so the 0 that FILE_init passes is
    // raised here. Larger values must already be powers of two.
    if (align < static_cast<int>(sizeof(void*))) align = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, static_cast<size_t>(align), size > 0 ? static_cast<size_t>(size) : 1) != 0) return nullptr;
    return p;
}

// Moves a pointer forward by 0 to 7 bytes: 0x1005 becomes 0x1008, while 0x1008 stays.
char* AlignUp8(char* p)
{
    return reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + 7) & ~uintptr_t(7));
}

// Case-blind comparison of a device prefix with a device name.
bool SameDeviceName(const char* prefix, const char* name)
{
    // Only ASCII letters are folded. When one string ends first, its terminator differs from the
    // other's character, so the loop returns before reading past either end.
    for (;; ++prefix, ++name) {
        char a = *prefix, b = *name;
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
        if (a == 0) return true;
    }
}

// The registered device whose name is the prefix of text up to and
// including its first colon; null when the prefix is too long or unknown.
FILEDEVICE* DeviceOfPrefix(const char* text)
{
    const char* colon = std::strchr(text, ':');
    if (!colon) return nullptr;
    // The length counts the colon, so "dvd:/a.bin" gives 4 and the prefix "dvd:"; a driver's
    // GetName must therefore include the colon to match. With the terminator, 15 characters are
    // the most that fit.
    const int length = static_cast<int>(colon - text) + 1;
    char prefix[16];
    if (length >= static_cast<int>(sizeof(prefix))) return nullptr;
    bSNPrintf(prefix, sizeof(prefix), "%.*s", length, text);
    for (FILEDEVICE* d = gpFileSysInfo->AllocatedDevices.head; d; d = PlenkStd::ListSingle<FILEDEVICE>::Next(d)) {
        if (d->drv && SameDeviceName(prefix, d->drv->GetName())) return d;
    }
    return nullptr;
}

// True when the record is on the free list, so no operation lives in it.
bool IsFreeRecord(const FILESYSINFO* info, const void* record)
{
    // Compares addresses only and never reads the record itself, as a free one holds no operation
    // to look into. The cost is one walk of the free list per call.
    for (const PlenkStd::ListNodeS* n = info->FreeOps.head; n; n = n->next) {
        if (n == record) return true;
    }
    return false;
}

}  // namespace

void* FILE_alloc(int size, const char* name, int align, bool permanent)
{
    Qx::Allocator::IAllocator* allocator = gFileSysOpts.allocator;
    if (!allocator) return PlainAlloc(size, align);
    Qx::TagValuePair flags(kTagFlags, permanent ? 1 : 0);
    Qx::TagValuePair alignment(kTagAlign, align);
    Qx::TagValuePair tagName(kTagName, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(name)));
    // The tags form a chain of name, alignment, flags. They live on this stack frame, so the chain
    // is valid only during the Alloc call.
    tagName.mNext = &alignment;
    alignment.mNext = &flags;
    return allocator->Alloc(static_cast<size_t>(size), tagName);
}

void FILE_free(void* p, int size)
{
    // The block goes back to whichever allocator the options name now, so that must be the one, or
    // the same absence of one, that it came from.
    if (!p) return;
    if (gFileSysOpts.allocator) gFileSysOpts.allocator->Free(p, static_cast<size_t>(size));
    else std::free(p);
}

int FILE_getopts(FILESYSOPTS* opts)
{
    const int known = static_cast<int>(sizeof(FILESYSOPTS));
    const int size = opts->size;
    // A caller with a larger record gets zeros in the fields unknown here: with size 60, the last
    // 8 bytes are 0. With size 20 only the first five fields are written, and a negative size
    // copies nothing. The caller's size is put back afterwards because the copy overwrites it.
    if (size > known) std::memset(opts, 0, static_cast<size_t>(size));
    const int copy = size < known ? (size < 0 ? 0 : size) : known;
    std::memcpy(opts, &gFileSysOpts, static_cast<size_t>(copy));
    opts->size = size;
    return 1;
}

int FILE_setopts(FILESYSOPTS* opts)
{
    const int known = static_cast<int>(sizeof(FILESYSOPTS));
    int size = opts->size;
    // Fields a shorter record does not reach become 0 rather than keeping their old values. A
    // record of size 20 thus leaves MaxDevices at 0, which FILE_init refuses.
    if (size < known) std::memset(&gFileSysOpts, 0, sizeof(gFileSysOpts));
    if (size > known) size = known;
    if (size > 0) std::memcpy(&gFileSysOpts, opts, static_cast<size_t>(size));
    return 1;
}

int FILE_overhead()
{
    const FILESYSOPTS& o = gFileSysOpts;
    // The 180 bytes cover the global state, at most 166, and two alignment gaps of up to 7 each.
    // The 4 per search entry is the pointer size the record asserts imply. With the default
    // options the sum is 2955 + 8 + 320 + 8192 + 1024 + 180 = 12679 bytes.
    return o.MaxDevices * (static_cast<int>(sizeof(FILEDEVICE)) + 1) + o.nSearchLocs * 4 +
           o.MaxOpenFiles * static_cast<int>(sizeof(FILESYSHANDLE)) +
           o.MaxFileOps * static_cast<int>(sizeof(FILEOPERATION)) + o.nSearchPathLength + 180;
}

int FILE_deviceslot(FILEDEVICE* device)
{
    return static_cast<int>(device - gpFileSysInfo->DeviceMemory);
}

FILEDEVICE* FILE_queueowner(u32 id)
{
    if (!gpFileSysInfo) return nullptr;
    // The low byte of an id is its slot: 0x0502 belongs to slot 2. With three devices, a low byte
    // of 3 or more gives null.
    const int slot = static_cast<int>(id & 0xFF);
    if (slot >= gFileSysOpts.MaxDevices) return nullptr;
    FILEDEVICE* device = &gpFileSysInfo->DeviceMemory[slot];
    return device->isVirtual ? &gpFileSysInfo->DeviceMemory[0] : device;
}

int FILE_init(void* memory, int size)
{
    // A repeated call succeeds without looking at its arguments; the first block stays in use.
    if (gInitialised) return 1;
    const FILESYSOPTS& o = gFileSysOpts;
    // Every count must be usable: device slots also number the ids' low byte.
    if (o.MaxDevices < 1 || o.MaxDevices > 256 || o.MaxFileOps < 0 || o.MaxOpenFiles < 0 || o.nSearchLocs < 0 ||
        o.nSearchPathLength < 0)
        return 0;
    const int overhead = FILE_overhead();
    if (memory) {
        // A block smaller than the pools would be written past its end.
        if (size < overhead) return 0;
        gAllocatedBlock = nullptr;
    } else {
        memory = FILE_alloc(overhead, "File System", 0, true);
        if (!memory) return 0;
        gAllocatedBlock = memory;
        gAllocatedSize = overhead;
    }
    std::memset(memory, 0, static_cast<size_t>(overhead));

    char* p = static_cast<char*>(memory);
    FILESYSINFO* info = new (p) FILESYSINFO();
    // Published this early because AddDevice, SetSearchPath and DeviceOfPrefix below all read it.
    gpFileSysInfo = info;
    p += sizeof(FILESYSINFO);
    info->psearchpaths = reinterpret_cast<char**>(p);
    p += o.nSearchLocs * sizeof(char*);
    info->searchpath = p;
    p += o.nSearchPathLength;
    p = AlignUp8(p);
    info->OpMemory = reinterpret_cast<FILEOPERATION*>(p);
    p += o.MaxFileOps * sizeof(FILEOPERATION);
    p = AlignUp8(p);
    info->FileSysHandleMemory = reinterpret_cast<FILESYSHANDLE*>(p);
    p += o.MaxOpenFiles * sizeof(FILESYSHANDLE);
    // No rounding is needed here: the handles start on an 8-byte boundary and take 40 bytes each,
    // so they also end on one.
    info->DeviceMemory = reinterpret_cast<FILEDEVICE*>(p);
    p += o.MaxDevices * sizeof(FILEDEVICE);
    bAssert(p <= static_cast<char*>(memory) + overhead);

    info->FreeOpsMutex.Create();
    info->FreeFileSysHandlesMutex.Create();
    // Operation records are placed when they are used; free ones are bare list nodes.
    for (int i = 0; i < o.MaxFileOps; ++i) {
        void* record = reinterpret_cast<char*>(info->OpMemory) + i * sizeof(FILEOPERATION);
        info->FreeOps.PushTail(new (record) PlenkStd::ListNodeS());
    }
    for (int i = 0; i < o.MaxOpenFiles; ++i) info->FreeFileSysHandles.PushTail(new (&info->FileSysHandleMemory[i]) FILESYSHANDLE());
    for (int i = 0; i < o.MaxDevices; ++i) info->FreeDevices.PushTail(new (&info->DeviceMemory[i]) FILEDEVICE());
    info->NextOp = 1;
    info->NextOpMutex.Create();

    // Registered before the disc so that the null driver gets the first slot handed out.
    PlenkFile::AddDevice(&gNullDriver, 0);
    if (PlenkFile::DeviceDriver* disc = PlenkFile::GetDiscDriver()) PlenkFile::AddDevice(disc, 0);
    PlenkFile::SetSearchPath("dvd:");
    // Only the device of the first search entry starts now. If no registered driver answers to
    // that prefix, start-up still succeeds.
    if (o.nSearchLocs > 0 && info->psearchpaths[0]) {
        if (FILEDEVICE* first = DeviceOfPrefix(info->psearchpaths[0])) first->Start();
    }
    SYSTEM_addexit(FILE_restore);
    OSHostSetIOFence(FILE_settle);
    gInitialised = true;
    return 1;
}

void FILE_restore()
{
    // Makes a second call harmless, such as the exit hook running after an explicit shutdown.
    if (!gInitialised) return;
    // The host must stop calling FILE_settle before the devices and the state it walks disappear.
    OSHostSetIOFence(nullptr);
    FILESYSINFO* info = gpFileSysInfo;
    // This ends the workers, so none can still be executing an operation when the records are
    // destroyed below.
    for (int i = 0; i < gFileSysOpts.MaxDevices; ++i) PlenkFile::RemoveDevice(i);
    // Operations never collected still own their name copies: every record
    // off the free list holds one.
    for (int i = 0; i < gFileSysOpts.MaxFileOps; ++i) {
        FILEOPERATION* op = &info->OpMemory[i];
        // The destructor is virtual, and a free record is a bare list node with no operation
        // behind it, so calling it there would go through meaningless memory.
        if (!IsFreeRecord(info, op)) op->~FILEOPERATION();
    }
    info->FreeOpsMutex.Destroy();
    info->FreeFileSysHandlesMutex.Destroy();
    info->NextOpMutex.Destroy();
    info->~FILESYSINFO();
    gpFileSysInfo = nullptr;
    if (gAllocatedBlock) FILE_free(gAllocatedBlock, gAllocatedSize);
    gAllocatedBlock = nullptr;
    gInitialised = false;
}

FILEDEVICE* FILE_nametodevice(const char* name)
{
    if (!gpFileSysInfo) return nullptr;
    if (!name) name = "";
    // A colon anywhere counts as a prefix: "/a:b" looks up a device called "/a:". Without one,
    // "/x" goes to the device of the first search entry, and "x", an empty name or null goes to
    // slot 0.
    if (std::strchr(name, ':')) return DeviceOfPrefix(name);
    if (name[0] == '/' || name[0] == '\\') {
        if (gFileSysOpts.nSearchLocs < 1 || !gpFileSysInfo->psearchpaths[0]) return nullptr;
        return DeviceOfPrefix(gpFileSysInfo->psearchpaths[0]);
    }
    return &gpFileSysInfo->DeviceMemory[0];
}

namespace PlenkFile {

int AddDevice(DeviceDriver* driver, int flags)
{
    FILESYSINFO* info = gpFileSysInfo;
    if (!info || !driver) return -1;
    FILEDEVICE* device = info->FreeDevices.Pop();
    if (!device) return -1;
    // Only the pointer is kept, so the driver must outlive its registration. The device is not
    // started here.
    device->drv = driver;
    device->isVirtual = (flags & 1) ? 1 : 0;
    info->AllocatedDevices.PushTail(device);
    return FILE_deviceslot(device);
}

void RemoveDevice(int slot)
{
    FILESYSINFO* info = gpFileSysInfo;
    if (!info || slot < 0 || slot >= gFileSysOpts.MaxDevices) return;
    FILEDEVICE* device = &info->DeviceMemory[slot];
    // Fails for a slot that is not registered, which lets FILE_restore pass every slot index.
    if (!info->AllocatedDevices.Remove(device)) return;
    const bool wasRunning = device->running != 0;
    if (wasRunning && !device->isVirtual) {
        // The flag must be set before the signal, so that the woken worker finds it. Waiting for
        // the thread to exit has to come before its signals, stack and mutexes are released. A
        // virtual device has no worker and skips all this.
        device->terminate = 1;
        SIGNAL_set(&device->signal);
        THREAD_waitexit(&device->deviceThread, 0);
        SIGNAL_destroy(&device->signal);
        SIGNAL_set(&device->attention);
        SIGNAL_destroy(&device->attention);
        FILE_free(device->pThreadStack, gFileSysOpts.ThreadStackSize);
        device->mutex.Destroy();
        device->atomic.Destroy();
    }
    if (wasRunning) device->drv->Restore();
    // The queues only hold records of the pools: unlink them with the slot.
    device->pending.Clear();
    device->completed.Clear();
    device->~FILEDEVICE();
    // Wipes the slot so that its next user does not inherit the running and terminate values of
    // the old worker.
    std::memset(static_cast<void*>(device), 0, sizeof(FILEDEVICE));
    info->FreeDevices.PushTail(new (device) FILEDEVICE());
}

void SetSearchPath(const char* text)
{
    FILESYSINFO* info = gpFileSysInfo;
    if (!info) return;
    const int locs = gFileSysOpts.nSearchLocs;
    const int length = gFileSysOpts.nSearchPathLength;
    // Unused entries must read as null, since FILE_init and FILE_nametodevice test the first one.
    std::memset(info->psearchpaths, 0, static_cast<size_t>(locs) * sizeof(char*));
    if (length <= 0) return;
    std::memset(info->searchpath, 0, static_cast<size_t>(length));
    // A text longer than the buffer is cut to fit.
    bSNPrintf(info->searchpath, length, "%s", text ? text : "");
    char* entry = info->searchpath;
    // Entries point into the searchpath buffer, which is cut up in place. With two locations,
    // "dvd:/data/;host:" gives "dvd:/data" and "host:". Entries beyond the configured number are
    // dropped, and a trailing ";" adds none.
    for (int i = 0; i < locs && *entry; ++i) {
        char* end = std::strchr(entry, ';');
        char* next = end ? end + 1 : entry + std::strlen(entry);
        if (end) *end = 0;
        const size_t n = std::strlen(entry);
        // An empty entry, as in ";dvd:", has no last character; the length test keeps the index
        // from going below the buffer.
        if (n > 0 && (entry[n - 1] == '/' || entry[n - 1] == '\\')) entry[n - 1] = 0;
        info->psearchpaths[i] = entry;
        entry = next;
    }
}

int GetInfoFastByName(const char* name, int flags, s64* location, s64* length)
{
    *location = 0;
    *length = 0;
    FILEDEVICE* target = FILE_nametodevice(name);
    if (!target) return 0;
    if (!target->running) target->Start();
    bool found = false;
    // The probe flag is cleared because a probing open returns no handle to read from: 0x10000
    // becomes 0x20001.
    FILESYSHANDLE* handle = FILE_openfile(name, (flags | FILE_OPEN_INFOONLY | 1) & ~FILE_OPEN_EXISTPROBE, target, &found);
    if (!handle) return 0;
    *location = handle->drv->QueryLocation(handle->hFile);
    *length = handle->length;
    // The length and location are read before this, as the handle then returns to the free list
    // and may be reused.
    FILE_releasehandle(handle);
    return 1;
}

int GetInfoFastByHandle(int handle, s64* location, s64* length)
{
    // The integer is the record's address. Only 0 and -1 are recognised as no file; any other
    // value is dereferenced and must belong to a handle that is still open.
    FILESYSHANDLE* h = reinterpret_cast<FILESYSHANDLE*>(handle);
    if (h == nullptr || h == FILESYS_NOHANDLE) {
        *location = 0;
        *length = 0;
        return 0;
    }
    *location = h->drv->QueryLocation(h->hFile);
    *length = h->length;
    return 1;
}

}  // namespace PlenkFile
