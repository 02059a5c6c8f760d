// The disc device: path opens, per-file read positions and the aligned transfer machine behind Read.
#include "platform/file/RevDvdFileDeviceDriver.h"

#include <cstring>
#include <new>

#include "host/os/OSMessage.h"
#include "host/os/OSReport.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "platform/file/PlenkFileRecords.h"

namespace {

enum FileReadStateEnum { START = 0, SMALL_FILE = 1, ALIGN_THE_START = 2, ALIGN_READ = 3, NONALIGN_READ = 4, DONE = 5 };

constexpr s32 kDiscPriority = 2;
constexpr s32 kStagedPart = 16384;  // largest transfer staged through Data
constexpr s32 kMsgSlots = 32;

// The one read in progress. Destination addresses are kept as integers so
// that they can be rounded to 32 bytes.
struct ReadStatus {
    FileReadStateEnum CurState;
    DVDFileInfo* File;
    uintptr_t MemBase;  // next destination address
    s32 FileBase;       // next file offset
    s32 Size;           // bytes requested
    uintptr_t MBS, MSA, ME, MEA;
    s32 FBS, FSA, FE, FEA;
    s32 SD, TA;
    alignas(32) u8 Data[32768];
};

ReadStatus gCurRead;
OSMessageQueue ReadFileThreadMsgQ;
OSMessage gReadFileThreadMsgs[kMsgSlots];

// The disc device outlives the program's statics: the file system's threads
// still run while those are destroyed at exit, and may close a disc file then.
struct LastingDvdDriver {
    alignas(RevDvdFileDeviceDriver) unsigned char storage[sizeof(RevDvdFileDeviceDriver)];
    LastingDvdDriver() { new (storage) RevDvdFileDeviceDriver(); }
} sDvdDriver;

constexpr s32 RoundUp32(s32 v) { return (v + 31) & ~31; }
constexpr uintptr_t RoundUp32(uintptr_t v) { return (v + 31) & ~uintptr_t(31); }
constexpr uintptr_t RoundDown32(uintptr_t v) { return v & ~uintptr_t(31); }

void PostReadMessage() { OSSendMessage(&ReadFileThreadMsgQ, nullptr, OS_MESSAGE_BLOCK); }

// The result of a transfer does not matter: each completion only advances the machine.
void ReadDoneCallback(s32, DVDFileInfo*) { PostReadMessage(); }

void Transfer(uintptr_t addr, s32 length, s32 offset)
{
    DVDReadAsyncPrio(gCurRead.File, reinterpret_cast<void*>(addr), length, offset, ReadDoneCallback, kDiscPriority);
}

void StartAlignedRead()
{
    ReadStatus& r = gCurRead;
    r.CurState = ALIGN_READ;
    Transfer(r.MemBase, static_cast<s32>(r.MEA - r.MemBase), r.FileBase);
}

void StartStagedRead()
{
    ReadStatus& r = gCurRead;
    r.CurState = NONALIGN_READ;
    s32 length = static_cast<s32>(RoundUp32(r.ME - r.MemBase));
    Transfer(reinterpret_cast<uintptr_t>(r.Data), length < kStagedPart ? length : kStagedPart, r.FileBase);
}

void FinishRead()
{
    gCurRead.CurState = DONE;
    PostReadMessage();
}

void StartReadMachine(DVDFileInfo* file, void* dest, s32 fileOffset, s32 count)
{
    ReadStatus& r = gCurRead;
    r.File = file;
    if (count == 0) {
        FinishRead();
        return;
    }
    uintptr_t m = reinterpret_cast<uintptr_t>(dest);
    r.MemBase = m;
    r.FileBase = fileOffset;
    r.Size = count;
    r.MBS = RoundDown32(m);
    r.MSA = RoundUp32(m);
    r.ME = m + static_cast<uintptr_t>(count);
    r.MEA = RoundDown32(r.ME);
    r.FBS = fileOffset & ~31;
    r.FSA = RoundUp32(fileOffset);
    r.FE = fileOffset + count;
    r.FEA = r.FE & ~31;
    r.SD = fileOffset - r.FBS;
    r.TA = 32 - r.SD;

    if (count < 32) {
        r.CurState = SMALL_FILE;
        Transfer(reinterpret_cast<uintptr_t>(r.Data), RoundUp32(r.FE - r.FBS), r.FBS);
    } else if (fileOffset & 31) {
        r.CurState = ALIGN_THE_START;
        Transfer(reinterpret_cast<uintptr_t>(r.Data), 32, r.FBS);
    } else if ((m & 31) == 0 && m < r.MEA) {
        StartAlignedRead();
    } else {
        StartStagedRead();
    }
}

// Takes in the transfer that just completed, starts the next one (or ends
// the read) and returns the bytes it placed in the destination.
s32 StepReadMachine()
{
    ReadStatus& r = gCurRead;
    s32 delivered = 0;
    switch (r.CurState) {
    case SMALL_FILE:
        std::memcpy(reinterpret_cast<void*>(r.MemBase), r.Data + r.SD, static_cast<size_t>(r.Size));
        FinishRead();
        return r.Size;
    case ALIGN_THE_START:
        delivered = r.TA;
        std::memcpy(reinterpret_cast<void*>(r.MemBase), r.Data + r.SD, static_cast<size_t>(delivered));
        break;
    case ALIGN_READ:
        delivered = static_cast<s32>(r.MEA - r.MemBase);
        DCInvalidateRange(reinterpret_cast<void*>(r.MemBase), static_cast<u32>(delivered));
        break;
    case NONALIGN_READ: {
        s32 left = static_cast<s32>(r.ME - r.MemBase);
        delivered = left < kStagedPart ? left : kStagedPart;
        std::memcpy(reinterpret_cast<void*>(r.MemBase), r.Data, static_cast<size_t>(delivered));
        break;
    }
    default:
        return 0;
    }
    r.MemBase += static_cast<uintptr_t>(delivered);
    r.FileBase += delivered;

    if (r.MemBase == r.MSA && r.MemBase < r.MEA) {
        StartAlignedRead();  // destination and file offset now share their alignment
    } else if (r.MemBase < r.ME) {
        StartStagedRead();
    } else {
        FinishRead();
    }
    return delivered;
}

// The disc library's idle, busy and pausing states; any other is a drive error.
bool DriveUsable(s32 status)
{
    return status == DVD_STATE_END || status == DVD_STATE_BUSY || status == DVD_STATE_PAUSING;
}

DvdFileHandle* HandleOf(int handle) { return reinterpret_cast<DvdFileHandle*>(handle); }

}  // namespace

RevDvdFileDeviceDriver::RevDvdFileDeviceDriver() : PlenkFile::DeviceDriver("dvd:")
{
    if (!PlenkFile::GetDiscDriver()) PlenkFile::SetDiscDriver(this);  // the static instance comes first
}

RevDvdFileDeviceDriver::~RevDvdFileDeviceDriver()
{
    if (PlenkFile::GetDiscDriver() == this) PlenkFile::SetDiscDriver(nullptr);
}

int RevDvdFileDeviceDriver::Init()
{
    FILESYSOPTS opts;
    opts.size = sizeof(opts);
    FILE_getopts(&opts);
    mHandleCount = opts.MaxOpenFiles;
    size_t bytes = sizeof(DvdFileHandle) * static_cast<size_t>(mHandleCount);
    mFileHandleMemory = static_cast<DvdFileHandle*>(FILE_alloc(static_cast<int>(bytes), "DVD File Handles", 32, true));
    std::memset(static_cast<void*>(mFileHandleMemory), 0, bytes);
    mFreeHandleMutex.Create();
    mFreeHandleQueue.Clear();
    for (int i = 0; i < mHandleCount; ++i) mFreeHandleQueue.Push(&mFileHandleMemory[i]);
    OSInitMessageQueue(&ReadFileThreadMsgQ, gReadFileThreadMsgs, kMsgSlots);
    return 1;
}

void RevDvdFileDeviceDriver::Restore()
{
    mFreeHandleQueue.Clear();
    if (mFileHandleMemory) FILE_free(mFileHandleMemory, static_cast<int>(sizeof(DvdFileHandle)) * mHandleCount);
    mFileHandleMemory = nullptr;
    mHandleCount = 0;
}

int RevDvdFileDeviceDriver::Open(const char* name, int, FILESYSHANDLE**)
{
    mFreeHandleMutex.Lock();
    DvdFileHandle* h = mFreeHandleQueue.Pop();
    mFreeHandleMutex.Unlock();
    if (!h) return -1;
    int handle = static_cast<int>(reinterpret_cast<intptr_t>(h));

    // Names come from data: one that does not fit the path buffer is refused
    // rather than cut or overrun.
    char path[MaxPathLength + 1];
    size_t length = name ? strnlen(name, MaxPathLength + 1) : MaxPathLength + 1;
    if (length > static_cast<size_t>(MaxPathLength)) {
        Close(handle);
        return -1;
    }
    for (size_t i = 0; i <= length; ++i) path[i] = name[i] == '\\' ? '/' : name[i];

    // The disc library takes paths relative to the disc root: drop the
    // device prefix and the separator after it (or the leading "/" of an
    // absolute name).
    const char* relative = path;
    if (std::strncmp(relative, "dvd:", 4) == 0) relative += 4;
    if (*relative == '/') ++relative;

    s32 entry = DVDConvertPathToEntrynum(relative);
    if (entry == -1 || !DVDFastOpen(entry, &h->fileInfo)) {
        Close(handle);
        return -1;
    }
    h->size = static_cast<s32>(h->fileInfo.length);
    return handle;
}

void RevDvdFileDeviceDriver::Close(int handle)
{
    DvdFileHandle* h = HandleOf(handle);
    DVDClose(&h->fileInfo);
    std::memset(static_cast<void*>(h), 0, sizeof(*h));
    mFreeHandleMutex.Lock();
    mFreeHandleQueue.Push(h);
    mFreeHandleMutex.Unlock();
}

int RevDvdFileDeviceDriver::Read(int handle, void* buffer, int size, PlenkFile::DeviceDriver*, int)
{
    DvdFileHandle* h = HandleOf(handle);
    s32 count = h->offset < h->size ? h->size - h->offset : 0;
    if (size < count) count = size < 0 ? 0 : size;

    StartReadMachine(&h->fileInfo, buffer, h->offset, count);
    OSMessage msg;
    OSReceiveMessage(&ReadFileThreadMsgQ, &msg, OS_MESSAGE_BLOCK);
    s32 total = 0;
    while (gCurRead.CurState != DONE) {
        total += StepReadMachine();
        OSReceiveMessage(&ReadFileThreadMsgQ, &msg, OS_MESSAGE_BLOCK);
    }

    // A drive error stalls the disc queue here until the drive recovers.
    while (!DriveUsable(DVDGetDriveStatus())) OSSleepTicks(OSMillisecondsToTicks(100));

    h->offset += total;
    return total;
}

s64 RevDvdFileDeviceDriver::Seek(int handle, s64 offset, int whence, PlenkFile::DeviceDriver*, int)
{
    DvdFileHandle* h = HandleOf(handle);
    s32 low = static_cast<s32>(offset);
    switch (whence) {
    case 0: h->offset = low; break;
    case 1: h->offset += low; break;
    case 2: h->offset = static_cast<s32>(Getsize(handle)) - low; break;
    default: break;
    }
    return offset;
}

s64 RevDvdFileDeviceDriver::Getsize(int handle) { return HandleOf(handle)->size; }

s64 RevDvdFileDeviceDriver::QueryLocation(int) { return 0; }
