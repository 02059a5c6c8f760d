// The game file layer: opening, reading with main-thread callbacks, cached read handles, memory files and buffered writes.
#include "platform/gamefile/bFile.h"

#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/hash/bFileNameHash.h"
#include "core/memory/MemoryOperators.h"
#include "host/dvd/DVD.h"
#include "host/os/OSTime.h"
#include "platform/MainServices.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileSync.h"
#include "platform/file/PlenkFileSys.h"

namespace {

constexpr int FILEOP_FINISHED = 1;
constexpr int kWriteBufferSize = 8192;
// AddCachedHandle compares this with the count of every cached entry, but only entries without
// references can be evicted, so the list can exceed it while handles are in use.
constexpr int kMaxIdleCachedHandles = 4;
constexpr int kDefaultPriority = 100;

// A list of T that does not own its members and can tell membership.
template <class T>
struct bFileList : public bTList<T> {
    // Walks the list node by node, so the cost grows with its length; here it serves only
    // assertions.
    bool IsInList(T* element) { return this->bList::TraversebList(bTList<T>::ToNode(element)) != 0; }
    // Leaves the members alone: they are owned elsewhere.
    ~bFileList() { this->InitList(); }
};

// Everything the layer keeps between calls. Made once in static storage and
// never destroyed, so nothing runs at program exit.
struct bFileState {
    bFileList<bFile> OpenFileList;
    int NumOpenFiles = 0;
    bFileList<bFileCallbackEntry> PendingCallbackList;
    bFileList<bFileCallbackEntry> CompletedCallbackList;
    // Counts reads from the moment they are queued until just before their callback runs, so it
    // covers both lists above. It equals zero only when nothing waits for the device or for
    // delivery.
    int TotalNumPendingCallbacks = 0;
    // Ordered by use: the head is the entry unused for longest and the first candidate for
    // eviction.
    bFileList<CachedPlenkFileHandle> CachedHandleList;
    int NumCachedHandles = 0;
    bFileList<MemoryFile> MemoryFileList;
    // The file each registered image came from, where it was named.
    struct ImageName {
        // Null marks a free slot. The pointer is used only for comparison with registered images
        // and owns nothing.
        const MemoryFile* image = nullptr;
        const char* name = nullptr;
    };
    // A ninth image still registers and serves reads, but finds no free slot, so
    // MemoryFileImageName returns null for it.
    ImageName MemoryFileNames[8];
    bool MutexCreated = false;
};

// Construction happens on the first call, so the lists are ready however early a caller arrives.
// The storage is a plain byte array and needs the explicit alignment for the placement new.
bFileState& State()
{
    alignas(bFileState) static unsigned char storage[sizeof(bFileState)];
    static bFileState* state = new (storage) bFileState;
    return *state;
}

// Guards the pending and completed lists and the handover of FileHandle between the main thread
// and the completion functions. It has to be created by bInitFileSystem before the first lock;
// bOpen takes care of that.
bMutex bFileMutex;

struct bFileLock {
    bFileLock() { bFileMutex.Lock(); }
    ~bFileLock() { bFileMutex.Unlock(); }
};

int OpenFlagsOf(int mode)
{
    switch (mode) {
    case BOPEN_MODE_READONLY: return 1;
    case BOPEN_MODE_APPEND: return 2;
    case BOPEN_MODE_WRITE: return 6;
    default: return 1;
    }
}

// Completion function that only collects the operation.
void CollectCallback(int id, int, void*) { FILESYS_completeop(id); }

// Does not wait for the close. The completion function collects the operation, so the caller may
// forget the handle at once.
void QueueClose(u32 handle)
{
    const int id = FILESYS_close(int(handle), kDefaultPriority, nullptr);
    FILESYS_callbackop(id, CollectCallback);
}

// A device that delivers fewer bytes than a read inside the file asked for
// has failed: on this host that is the fatal drive state, which the
// disc-error task shows.
void ReportReadError(const char* filename, int wanted, int got)
{
    OSReport("bFile: read error on %s: %d of %d bytes\n", filename, got, wanted);
    DVDHostSetDriveStatus(DVD_STATE_FATAL_ERROR);
}

// ---- Cached handles (main thread) ----

void DestroyCachedHandle(CachedPlenkFileHandle* cached)
{
    bFileState& s = State();
    QueueClose(cached->FileHandle);
    s.CachedHandleList.Remove(cached);
    --s.NumCachedHandles;
    delete cached;
}

// The entry of that exact name, moved to the recently used end.
CachedPlenkFileHandle* FindCachedHandle(const char* filename)
{
    bFileState& s = State();
    for (CachedPlenkFileHandle* c = s.CachedHandleList.GetHead(); c != s.CachedHandleList.EndOfList();
         c = c->GetNext()) {
        if (bStrCmp(c->Filename.c_str(), filename) == 0) {
            s.CachedHandleList.Remove(c);
            s.CachedHandleList.AddTail(c);
            return c;
        }
    }
    return nullptr;
}

// Makes room before adding. With six entries, three of them idle, the loop destroys those three
// and the new one brings the count to four. The new entry starts without references; the caller
// adds its own.
CachedPlenkFileHandle* AddCachedHandle(const char* filename, u32 handle, s32 fileSize)
{
    bFileState& s = State();
    while (s.NumCachedHandles >= kMaxIdleCachedHandles) {
        CachedPlenkFileHandle* idle = nullptr;
        // The search starts at the head, so the idle entry that was used longest ago goes first.
        for (CachedPlenkFileHandle* c = s.CachedHandleList.GetHead(); c != s.CachedHandleList.EndOfList();
             c = c->GetNext()) {
            if (c->NumReferences == 0) {
                idle = c;
                break;
            }
        }
        if (!idle) break;  // all in use: the list grows beyond four
        DestroyCachedHandle(idle);
    }
    CachedPlenkFileHandle* cached = new (kMemCategory_System, "CachedPlenkFileHandle", 0) CachedPlenkFileHandle;
    cached->NumReferences = 0;
    cached->FileHandle = handle;
    cached->FileSize = fileSize;
    cached->Filename = filename;
    s.CachedHandleList.AddTail(cached);
    ++s.NumCachedHandles;
    return cached;
}

}  // namespace

// ---- bFile ----

bFile::bFile(const char* filename, bFileOpenMode mode)
    : OpenMode(mode), FileSize(-1), Position(0), FileHandle(0), pCachedPlenkFileHandle(nullptr),
      CloseAfterCallbacks(0), NumPendingCallbacks(0), Filename(filename), WriteBufferPos(0), WriteBufferNumBytes(0),
      WriteBufferSize(0), WriteBuffer(nullptr), NumBytesShort(0)
{
    // The constructor cannot report failure. It leaves FileSize at -1 when the file is not found
    // or opened, and bOpen turns that into null.
    bFileState& s = State();
    s.OpenFileList.AddTail(this);
    ++s.NumOpenFiles;

    if (mode == BOPEN_MODE_WRITE || mode == BOPEN_MODE_APPEND) {
        // A cached entry holds the length from when its handle was opened, which writing would
        // make stale, so entries of this name go before the file is opened for writing.
        bFileFlushCacheFile(filename);
        WriteBufferSize = kWriteBufferSize;
        WriteBuffer = new (kMemCategory_System, "bFile WriteBuffer", 0) char[kWriteBufferSize];
    }

    // Sharing a cached handle needs no platform call: the length comes from the entry, and the
    // reference keeps the handle from being evicted while this file lives.
    if (CachedPlenkFileHandle* cached = FindCachedHandle(filename); cached && mode == BOPEN_MODE_READONLY) {
        ++cached->NumReferences;
        FileHandle = cached->FileHandle;
        FileSize = cached->FileSize;
        pCachedPlenkFileHandle = cached;
        return;
    }
    // The length comes from the image and no handle is opened. A read that goes beyond the part
    // held in memory opens the real file later, in ReadAsync.
    if (MemoryFileEntry* entry = FindMemoryFileEntry(filename)) {
        FileSize = entry->FileSize;
        return;
    }

    if (mode == BOPEN_MODE_WRITE || mode == BOPEN_MODE_APPEND) {
        int flags = OpenFlagsOf(mode);
        if (mode == BOPEN_MODE_APPEND) {
            // A trial open for reading tells whether the file exists, because the open flags for
            // appending differ: 0 for an existing file, the flags of the mode for a new one.
            const int existing = FILESYS_opensync(filename, 1, kDefaultPriority);
            if (existing) {
                FILESYS_closesync(existing, kDefaultPriority);
                flags = 0;
            }
        }
        OSTick start = OSGetTick();
        int id = FILESYS_open(filename, flags, kDefaultPriority, nullptr);
        // Files for writing are opened at once and the call waits, since Write and Flush need the
        // handle and have no deferred path like that of reads.
        FILESYS_waitop(id);
        const u32 handle = u32(FILESYS_completeop(id));
        gMainServices.DetectMicroPause(start, "%s - %s", "bFile FILESYS_OPEN", filename);
        if (handle) {
            FileHandle = handle;
            start = OSGetTick();
            id = FILESYS_size(int(handle), kDefaultPriority, nullptr);
            FILESYS_waitop(id);
            FileSize = FILESYS_completeop(id);
            gMainServices.DetectMicroPause(start, "%s - %s", "bFile Determine FileSize", filename);
            // Appending starts at the end: with an existing file of 300 bytes the first write goes
            // to offset 300.
            if (mode == BOPEN_MODE_APPEND) Position = FileSize;
        }
    } else {
        // Only the length now; the platform open comes with the first read.
        s64 location = 0;
        s64 length = 0;
        if (PlenkFile::GetInfoFastByName(filename, 1, &location, &length)) FileSize = s32(length);
    }
}

bFile::~bFile()
{
    // Buffered bytes must reach the file before the buffer is freed and the handle is closed.
    Flush();
    delete[] WriteBuffer;
    WriteBuffer = nullptr;
    bFileState& s = State();
    s.OpenFileList.Remove(this);
    --s.NumOpenFiles;
    // A file that was never found has no reads to check, because bReadAsync turns it away. For
    // others a pending entry would still point at this object, which is why bClose postpones the
    // deletion.
    if (FileSize >= 0) bAssert(GetNumPendingCallbacks() == 0);
    // A registered handle belongs to the cache: the file only gives back its reference and the
    // handle stays open for the next user. An unregistered handle is closed here.
    if (pCachedPlenkFileHandle) {
        --pCachedPlenkFileHandle->NumReferences;
    } else if (FileHandle) {
        QueueClose(FileHandle);
    }
    FileSize = -1;
}

// Registers this read-only file's platform handle in the cache (main thread).
void bFile::RegisterCachedHandle()
{
    // These tests make repeated calls harmless. It runs after each delivered read and does nothing
    // for files opened for writing, files already registered, or files whose open has not
    // finished.
    if (OpenMode != BOPEN_MODE_READONLY || pCachedPlenkFileHandle || !FileHandle) return;
    pCachedPlenkFileHandle = AddCachedHandle(Filename.c_str(), FileHandle, FileSize);
    ++pCachedPlenkFileHandle->NumReferences;
}

// Queues the entry's read; the caller holds bFileMutex.
void bFile::QueueRead(u32 handle, bFileCallbackEntry* entry)
{
    // Offset, buffer and length come from the entry, not from the file, whose Position has usually
    // moved on by the time the operation runs.
    const int id = FILESYS_read(int(handle), entry->Position, entry->Buf, entry->NumBytes, entry->Priority, entry);
    bAssert(id != 0);
    FILESYS_callbackop(id, CallbackFunctionRead);
}

// Clips the request to the file, copies what a memory image holds, and queues an entry for the
// rest. The entry goes through CallbackFunctionOpen if no handle exists yet, then
// CallbackFunctionRead, and HandleCompletedCallbacks finally runs the callback. The buffer must
// stay valid until then.
void bFile::ReadAsync(void* buf, int numBytes, bFileCallback callback, void* param, int priority)
{
    const OSTick start = OSGetTick();
    if (numBytes < 0 || Position < 0) numBytes = 0;
    // With 100 bytes in the file and Position at 90, a request for 20 becomes 10; with Position at
    // or past the end it becomes 0.
    if (Position + numBytes > FileSize) numBytes = FileSize > Position ? FileSize - Position : 0;
    u8* dest = static_cast<u8*>(buf);

    if (MemoryFileEntry* entry = FindMemoryFileEntry(Filename.c_str()); entry && Position < entry->MemorySize) {
        // The part the image holds is copied now; the rest, if any, is read
        // from the file itself and the callback waits for it.
        const int inMemory = numBytes < entry->MemorySize - Position ? numBytes : entry->MemorySize - Position;
        std::memcpy(dest, entry->Data + Position, size_t(inMemory));
        Position += inMemory;
        dest += inMemory;
        numBytes -= inMemory;
        if (numBytes == 0) {
            // When memory serves the whole request the callback runs right here, before ReadAsync
            // returns, so callers must have their state ready before they ask.
            if (callback) callback(param);
            return;
        }
    }

    bFileCallbackEntry* entry = new (kMemCategory_System, "bFileCallbackEntry", 0) bFileCallbackEntry;
    entry->File = this;
    entry->Buf = dest;
    entry->Position = Position;
    entry->NumBytes = numBytes;
    entry->Priority = priority;
    entry->Callback = callback;
    entry->CallbackParam = param;
    entry->FileHandleToClose = 0;
    entry->NumBytesRead = 0;
    {
        // The lock covers both listing the entry and issuing the operation. A completion function
        // on another thread may start at once, but waits for the lock and so finds the entry
        // listed and counted.
        bFileLock lock;
        bFileState& s = State();
        s.PendingCallbackList.AddTail(entry);
        ++s.TotalNumPendingCallbacks;
        ++NumPendingCallbacks;
        // Until the first open completes, each further read queues an open of its own.
        // CallbackFunctionOpen keeps the first handle and marks the others for closing.
        if (!FileHandle) {
            const int id = FILESYS_open(Filename.c_str(), OpenFlagsOf(OpenMode), kDefaultPriority, entry);
            bAssert(id != 0);
            FILESYS_callbackop(id, CallbackFunctionOpen);
            RegisterCachedHandle();
        } else {
            QueueRead(FileHandle, entry);
        }
    }
    // Position moves when the read is queued, not when it completes, so consecutive calls cover
    // consecutive ranges. It does not move back if the device delivers less.
    Position += numBytes;
    gMainServices.DetectMicroPause(start, "bFile::ReadAsync");
}

void bFile::CallbackFunctionOpen(int id, int status, void* userdata)
{
    const OSTick start = OSGetTick();
    bFileCallbackEntry* entry = static_cast<bFileCallbackEntry*>(userdata);
    const u32 handle = u32(FILESYS_completeop(id));
    bAssert(status == FILEOP_FINISHED);
    bFileLock lock;
    bFile* file = entry->File;
    if (!file->FileHandle) {
        file->FileHandle = handle;
    } else {
        entry->FileHandleToClose = handle;  // another read opened the file first
    }
    // The read uses the handle this open returned, even if it is a surplus one, which therefore
    // has to stay open until CallbackFunctionRead closes it.
    file->QueueRead(handle, entry);
    gMainServices.DetectMicroPause(start, "bFile::CallbackFunctionOpen");
}

// Only records the result and moves the entry from the pending to the completed list. The caller's
// callback is left to the main thread.
void bFile::CallbackFunctionRead(int id, int, void* userdata)
{
    const OSTick start = OSGetTick();
    bFileCallbackEntry* callback_entry = static_cast<bFileCallbackEntry*>(userdata);
    int wanted = 0;
    int got = 0;
    const char* filename = nullptr;
    {
        bFileLock lock;
        bFileState& s = State();
        bFileList<bFileCallbackEntry>& PendingCallbackList = s.PendingCallbackList;
        bAssert(PendingCallbackList.IsInList(callback_entry));
        got = FILESYS_completeop(id);
        wanted = callback_entry->NumBytes;
        callback_entry->NumBytesRead = got;
        filename = callback_entry->File->Filename.c_str();
        PendingCallbackList.Remove(callback_entry);
        s.CompletedCallbackList.AddTail(callback_entry);
        if (callback_entry->FileHandleToClose) QueueClose(callback_entry->FileHandleToClose);
        if (got != wanted) ReportReadError(filename, wanted, got);
    }
    gMainServices.DetectMicroPause(start, "bFile::CallbackFunctionRead");
}

// Counts are lowered before each callback, so a callback that asks whether its file is done no
// longer sees its own read as pending.
void bFile::HandleCompletedCallbacks()
{
    bFileLock lock;
    bFileState& s = State();
    while (!s.CompletedCallbackList.IsEmpty()) {
        bFileCallbackEntry* entry = s.CompletedCallbackList.RemoveHead();
        bFile* file = entry->File;
        --file->NumPendingCallbacks;
        --s.TotalNumPendingCallbacks;
        // A read of 10 bytes that brought 4 adds 6 here; bRead subtracts this growth from its
        // result.
        file->NumBytesShort += entry->NumBytes - entry->NumBytesRead;
        // The worker thread stored the handle without touching the cache list. It is registered
        // here because that list is used on the main thread without the lock.
        file->RegisterCachedHandle();
        // Decided before the callback, which may itself call bClose and thereby delete the file.
        // After the callback the file is touched only if it was already marked for closing.
        const bool destroy = file->CloseAfterCallbacks && file->NumPendingCallbacks == 0;
        if (entry->Callback) {
            // The callback runs without the lock, so it can start reads and close files, and
            // completion functions need not wait for it. The loop tests the list afresh afterwards
            // because both may have changed it.
            bFileMutex.Unlock();
            entry->Callback(entry->CallbackParam);
            bFileMutex.Lock();
        }
        delete entry;
        if (destroy) delete file;
    }
}

void bFile::Write(const void* data, int numBytes)
{
    if (numBytes <= 0) return;
    // The buffer holds one unbroken range. With 50 bytes buffered from offset 0 and Position moved
    // to 100 by a seek, those 50 are written out before a new range begins.
    if (WriteBufferPos + WriteBufferNumBytes != Position) Flush();
    if (WriteBufferNumBytes + numBytes > WriteBufferSize) Flush();
    // Data larger than the buffer goes straight to the file. The test above has already flushed
    // the earlier bytes, so the order of writes is kept: 9000 bytes always take this path with a
    // buffer of 8192.
    if (numBytes > WriteBufferSize) {
        if (FileHandle) FILESYS_writesync(int(FileHandle), Position, data, numBytes, kDefaultPriority);
    } else {
        if (WriteBufferNumBytes == 0) WriteBufferPos = Position;
        bAssert(WriteBufferPos + WriteBufferNumBytes == Position);
        std::memcpy(WriteBuffer + WriteBufferNumBytes, data, size_t(numBytes));
        WriteBufferNumBytes += numBytes;
    }
    Position += numBytes;
    if (Position > FileSize) FileSize = Position;
}

void bFile::Flush()
{
    if (WriteBufferNumBytes > 0 && FileHandle) {
        FILESYS_writesync(int(FileHandle), WriteBufferPos, WriteBuffer, WriteBufferNumBytes, kDefaultPriority);
    }
    WriteBufferNumBytes = 0;
    // An empty buffer begins at the current Position, so the next write continues from there.
    WriteBufferPos = Position;
}

// ---- The b functions ----

void bInitFileSystem()
{
    bFileState& s = State();
    if (s.MutexCreated) return;
    bFileMutex.Create();
    s.MutexCreated = true;
}

// The returned object belongs to the caller until bClose.
bFile* bOpen(const char* filename, int mode, int)
{
    bInitFileSystem();
    bFile* file = new (kMemCategory_System, "bFile", 0) bFile(filename, bFileOpenMode(mode));
    if (file->FileSize < 0) {
        delete file;
        return nullptr;
    }
    return file;
}

// The caller must not use the pointer afterwards in either case. With reads pending,
// HandleCompletedCallbacks deletes the object after the last of them is delivered.
void bClose(bFile* file)
{
    if (!file) return;
    {
        bFileLock lock;
        if (file->NumPendingCallbacks > 0) {
            file->CloseAfterCallbacks = 1;
            return;
        }
    }
    delete file;
}

void bReadAsync(bFile* file, void* buf, int numBytes, bFileCallback callback, void* param, int priority)
{
    // A file that is missing or was not found ignores the request, and the callback does not run.
    if (!file || file->FileSize < 0) return;
    file->ReadAsync(buf, numBytes, callback, param, priority);
}

// Repeats the clipping of ReadAsync to know what should arrive. With 10 bytes left and 20 wanted
// it expects 10; if the device delivers 4, the shortfall grows by 6 and the result is 4.
int bRead(bFile* file, void* buf, int numBytes)
{
    if (!file || file->FileSize < 0) return 0;
    int expected = numBytes;
    if (expected < 0 || file->Position < 0) expected = 0;
    if (file->Position + expected > file->FileSize) {
        expected = file->FileSize > file->Position ? file->FileSize - file->Position : 0;
    }
    const int shortBefore = file->NumBytesShort;
    bReadAsync(file, buf, numBytes, nullptr, nullptr, kDefaultPriority);
    bWaitUntilAsyncDone(file);
    return expected - (file->NumBytesShort - shortBefore);
}

// More than a query: it services the file system first, so callbacks of any file may run inside
// it. A null file asks about all reads together.
bool bIsAsyncDone(bFile* file)
{
    bServiceFileSystem();
    if (file) return file->NumPendingCallbacks == 0;
    return State().TotalNumPendingCallbacks == 0;
}

// Keeps the core loop going while it waits, and callbacks of other files may run before it
// returns.
void bWaitUntilAsyncDone(bFile* file)
{
    while (!bIsAsyncDone(file)) gMainServices.UpdateCoreLoopFromBlockingTask();
}

// Only sets Position and does not clip it: mode 1 with offset 10 in a file of 100 bytes gives 90.
// Reads already queued keep their own offset, and ReadAsync reads nothing from a negative position
// or one past the end.
void bSeek(bFile* file, int offset, int mode)
{
    if (!file) return;
    switch (mode) {
    case 0: file->Position = offset; break;
    case 1: file->Position = file->FileSize - offset; break;
    case 2: file->Position += offset; break;
    default: break;
    }
}

void bWrite(bFile* file, const void* data, int numBytes)
{
    if (file) file->Write(data, numBytes);
}

// Gives 0 for an empty file and for none at all; the overload taking a name returns -1 when the
// file cannot be opened.
int bFileSize(bFile* file) { return (file && file->FileSize >= 0) ? file->FileSize : 0; }

int bFileSize(const char* filename)
{
    bFile* file = bOpen(filename, BOPEN_MODE_READONLY);
    if (!file) return -1;
    const int size = file->FileSize;
    bClose(file);
    return size;
}

int bFileExists(const char* filename)
{
    bFile* file = bOpen(filename, BOPEN_MODE_READONLY);
    if (!file) return 0;
    // The added one keeps an empty file apart from a missing one: it yields 1, not 0.
    const int result = file->FileSize + 1;
    bClose(file);
    return result;
}

void* bGetFile(const char* filename, int* size, unsigned int allocFlags, eMemCategoryIndex category,
               unsigned int alignment, unsigned int alignmentOffset)
{
    if (size) *size = 0;
    bFile* file = bOpen(filename, BOPEN_MODE_READONLY);
    if (!file) return nullptr;
    const int bytes = file->FileSize;
    if (size) *size = bytes;
    // An empty file still gets one byte, so its result is a valid pointer with a size of 0, while
    // null stands for failure.
    char* data = new (xcore::MemCategoryID{u32(category)}, filename, allocFlags, alignment, alignmentOffset)
        char[bytes > 0 ? bytes : 1];
    const int got = data ? bRead(file, data, bytes) : 0;
    bClose(file);
    if (data && got != bytes) {
        // A read error: the caller gets nothing rather than a part of the file.
        delete[] data;
        data = nullptr;
    }
    if (!data && size) *size = 0;
    return data;
}

void bAppendToFile(const char* filename, const void* data, int numBytes)
{
    bFile* file = bOpen(filename, BOPEN_MODE_APPEND);
    if (!file) return;
    bWrite(file, data, numBytes);
    // Closing destroys the file, and the destructor flushes the buffered bytes.
    bClose(file);
}

int bFPrintf(bFile* file, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length;
    if (!file) {
        length = bVPrintf(format, args);
    } else {
        constexpr int kBufferSize = 8192;
        char* buffer = new (kMemCategory_System, "bFPrintf", 0) char[kBufferSize];
        length = bVSNPrintf(buffer, kBufferSize, format, args);
        // The formatter may report the full length of text it had to cut, so a result of 9000 is
        // lowered to 8191, the characters that fit before the terminator. A negative result writes
        // nothing.
        if (length > kBufferSize - 1) length = kBufferSize - 1;
        if (length > 0) bWrite(file, buffer, length);
        delete[] buffer;
    }
    va_end(args);
    return length;
}

namespace {

// On the virtual clock a run must not depend on how fast the drive and
// file-system threads go: every read issued so far completes before the game
// looks for finished reads, so each load finishes on the same frame in every
// run. A drive in an error state completes nothing until the game has shown
// the error, so then the game looks without waiting.
void WaitForIssuedReads()
{
    for (;;) {
        {
            // The lock is released before yielding, because CallbackFunctionRead needs it to take
            // entries off the list. An entry that still has to open its file stays listed until
            // its read is finished too.
            bFileLock lock;
            if (State().PendingCallbackList.IsEmpty()) return;
        }
        if (!DVDHostCanCompleteReads()) return;
        SYNCTASK_run();
        THREAD_yield(0);
    }
}

}  // namespace

void bServiceFileSystem()
{
    // The count includes finished reads not yet delivered, so those are still handled when the
    // device has nothing left to do.
    if (State().TotalNumPendingCallbacks > 0) {
        if (OSHostIsVirtualClock()) WaitForIssuedReads();
        SYNCTASK_run();
        bFile::HandleCompletedCallbacks();
    }
}

// ---- Memory files ----

bool AddMemoryFile(MemoryFile* memory_file, int imageSize, const char* imageName)
{
    // The image is in the platform's byte order (little-endian on this host
    // and in our data), so its fields need no swapping.
    if (imageSize < int(sizeof(MemoryFile))) {
        OSReport("AddMemoryFile: image of %d bytes has no header\n", imageSize);
        return false;
    }
    if (memory_file->Magic != MEMORY_FILE_MAGIC) {
        OSReport("AddMemoryFile: %s is no memory image (magic word 0x%08X)\n", imageName ? imageName : "the image",
                       static_cast<unsigned>(memory_file->Magic));
        return false;
    }
    const int n = memory_file->NumFileEntries;
    // The sum is made in 64 bits so that large counts cannot wrap. A header of 16 bytes and ten
    // entries of 20 need an image of at least 216 bytes.
    if (n < 0 || n > MEMORY_FILE_MAX_ENTRIES ||
        s64(sizeof(MemoryFile)) + s64(n) * s64(sizeof(MemoryFileEntry)) > s64(imageSize)) {
        OSReport("AddMemoryFile: %d entries do not fit an image of %d bytes\n", n, imageSize);
        return false;
    }
    MemoryFileEntry* entries = memory_file->GetEntries();
    for (int i = 0; i < n; ++i) {
        const MemoryFileEntry& e = entries[i];
        // An image may hold just the beginning of a file, so MemorySize can be smaller than
        // FileSize but not larger. Every entry is checked before the image is changed or listed.
        if (e.Offset < 0 || e.FileSize < 0 || e.MemorySize < 0 || e.MemorySize > e.FileSize ||
            s64(e.Offset) + s64(e.MemorySize) > s64(imageSize)) {
            OSReport("AddMemoryFile: entry %d (offset %d, %d bytes) lies outside the image of %d bytes\n", i,
                           e.Offset, e.MemorySize, imageSize);
            return false;
        }
    }
    // The pointers lead into the image itself, and its list node lies in its header, so the image
    // must stay in place and allocated until RemoveMemoryFile.
    for (int i = 0; i < n; ++i) entries[i].Data = reinterpret_cast<u8*>(memory_file) + entries[i].Offset;
    State().MemoryFileList.AddTail(memory_file);
    for (bFileState::ImageName& slot : State().MemoryFileNames)
        if (slot.image == nullptr) {
            slot = {memory_file, imageName};
            break;
        }
    return true;
}

// Takes the image off the list and frees its name slot; the memory stays with the caller. Entry
// pointers obtained from it earlier will no longer be backed by a registered image.
void RemoveMemoryFile(MemoryFile* memory_file)
{
    bFileList<MemoryFile>& MemoryFileList = State().MemoryFileList;
    bAssert(MemoryFileList.IsInList(memory_file));
    MemoryFileList.Remove(memory_file);
    for (bFileState::ImageName& slot : State().MemoryFileNames)
        if (slot.image == memory_file) slot = {};
}

namespace {
// The first registered image holding filename, with its entry; the image is
// null when none does.
MemoryFile* FindImageOf(const char* filename, MemoryFileEntry** found)
{
    *found = nullptr;
    bFileList<MemoryFile>& list = State().MemoryFileList;
    if (list.IsEmpty()) return nullptr;
    // Files are matched by hash alone, without comparing names. If two images contain the same
    // hash, the one registered first serves it.
    const u32 hash = bFileGetFilenameHash(filename);
    for (MemoryFile* image = list.GetHead(); image != list.EndOfList(); image = image->GetNext()) {
        MemoryFileEntry* entries = image->GetEntries();
        for (int i = 0; i < image->NumFileEntries; ++i) {
            if (entries[i].Hash != hash) continue;
            *found = &entries[i];
            return image;
        }
    }
    return nullptr;
}
}  // namespace

const char* MemoryFileImageName(const char* filename)
{
    MemoryFileEntry* entry = nullptr;
    const MemoryFile* image = FindImageOf(filename, &entry);
    // An image holding 64 of 100 bytes does not count, since the remaining reads come from the
    // file itself.
    if (image == nullptr || entry->MemorySize < entry->FileSize) return nullptr;
    for (const bFileState::ImageName& slot : State().MemoryFileNames)
        if (slot.image == image) return slot.name;
    return nullptr;
}

MemoryFileEntry* FindMemoryFileEntry(const char* filename)
{
    MemoryFileEntry* entry = nullptr;
    FindImageOf(filename, &entry);
    return entry;
}

// ---- Cache control ----

void bFileFlushCachedFiles()
{
    bFileState& s = State();
    CachedPlenkFileHandle* c = s.CachedHandleList.GetHead();
    while (c != s.CachedHandleList.EndOfList()) {
        // The successor is fetched first because destroying the entry frees its node. Entries with
        // references stay, as open files still read through them.
        CachedPlenkFileHandle* next = c->GetNext();
        if (c->NumReferences == 0) DestroyCachedHandle(c);
        c = next;
    }
}

void bFileFlushCacheFile(const char* filename)
{
    bFileState& s = State();
    CachedPlenkFileHandle* cached = s.CachedHandleList.GetHead();
    while (cached != s.CachedHandleList.EndOfList()) {
        CachedPlenkFileHandle* next = cached->GetNext();
        // The walk continues after a match: two files of one name opened before either had a
        // handle can each register an entry. None may still be referenced, so readers have to be
        // closed before the name is opened for writing.
        if (bStrCmp(cached->Filename.c_str(), filename) == 0) {
            bAssert(cached->NumReferences == 0);
            DestroyCachedHandle(cached);
        }
        cached = next;
    }
}

void ServiceFileStats() {}
