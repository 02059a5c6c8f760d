// The file system's operations: numbered records, priority queues, device workers and operation control.
#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "platform/PlenkSyncTask.h"
#include "platform/file/PlenkFileDriver.h"
#include "platform/file/PlenkFileRecords.h"
#include "platform/file/PlenkFileSys.h"

namespace {

// Runs file operations on device worker threads. A FILESYS_ call takes a free record, builds an
// operation in it and queues it by priority; the worker executes it, moves it to the completed
// list and calls its callback. The record stays there until FILESYS_completeop collects the result
// and frees it, so each operation needs that final call. The device mutex guards the pending and
// completed lists and the current operation, while the free lists of records and handles have
// mutexes of their own.
typedef PlenkStd::ListSingle<FILEOPERATION> OpList;

void iDefaultFilesysCallbackFunc(int, int, void*) {}

// Queue order: ascending priority, then serial number.
u32 QueueKey(const FILEOPERATION* op)
{
    // A smaller key runs sooner: priority 100 with serial 5 gives 0x64000500, ahead of serial 6 at
    // the same priority and behind anything of priority 99. The slot byte is masked out.
    return (static_cast<u32>(op->priority) << 24) | (op->id & 0x00FFFF00u);
}

// Puts an operation into the pending queue behind every operation whose key
// is not greater; the device mutex is held by the caller.
void InsertPending(FILEDEVICE* device, FILEOPERATION* op)
{
    const u32 key = QueueKey(op);
    FILEOPERATION* previous = nullptr;
    // Passing equal keys too keeps the order of arrival; previous stays null when the operation
    // belongs at the head.
    for (FILEOPERATION* q = device->pending.head; q && QueueKey(q) <= key; q = OpList::Next(q)) previous = q;
    device->pending.InsertAfter(previous, op);
}

bool Contains(OpList& list, FILEOPERATION* op)
{
    for (FILEOPERATION* q = list.head; q; q = OpList::Next(q)) {
        if (q == op) return true;
    }
    return false;
}

FILEOPERATION* Find(OpList& list, u32 id)
{
    for (FILEOPERATION* q = list.head; q; q = OpList::Next(q)) {
        if (q->id == id) return q;
    }
    return nullptr;
}

bool IsHandle(FILESYSHANDLE* h)
{
    // Two values mean "no handle": null and FILESYS_NOHANDLE. Named operations give them different
    // meanings, so test with this where either may occur.
    return h != nullptr && h != FILESYS_NOHANDLE;
}

// --- operation classes ---

// Base of the operations that open a file by name; owns the copy of the name.
struct NamedOperation : FILEOPERATION {
    ~NamedOperation() override { ReleaseName(); }
    void ReleaseName()
    {
        // The size passed to FILE_free is recomputed from the text and has to match the allocation
        // in NewNamedOp, so the copy must not be changed in between.
        if (data) FILE_free(data, static_cast<int>(std::strlen(reinterpret_cast<char*>(data))) + 1);
        // Clearing the pointer lets Complete release the name and the destructor run afterwards
        // without freeing it twice.
        data = nullptr;
    }
    // The device the name was resolved to: the slot in the id's low byte;
    // null when the name's prefix named no device.
    FILEDEVICE* Target() { return filehandle ? &gpFileSysInfo->DeviceMemory[id & 0xFF] : nullptr; }
};

struct OpenOperation : NamedOperation {
    void Exec() override
    {
        FILEDEVICE* target = Target();
        bool found = false;
        FILESYSHANDLE* handle = target ? FILE_openfile(reinterpret_cast<char*>(data), static_cast<int>(value), target, &found) : nullptr;
        // Covers a missing file, an unknown device and a lack of free handles alike; Complete then
        // returns 0.
        if (!found) {
            status = -2;
            return;
        }
        filehandle = handle ? handle : FILESYS_NOHANDLE;
        // A probe leaves no handle; it reports that the file exists.
        amount = handle ? 0 : 1;
        status = 1;
    }
    s64 Complete() override
    {
        ReleaseName();
        if (status != 1) return 0;
        if (!IsHandle(filehandle)) return amount;
        // The cancel came while Exec was opening the file. Nobody will receive the handle, so it
        // is given back here.
        if (cancelled) {
            FILE_releasehandle(filehandle);
            return 0;
        }
        return static_cast<s64>(reinterpret_cast<intptr_t>(filehandle));
    }
};

struct ExistOperation : NamedOperation {
    void Exec() override
    {
        FILEDEVICE* target = Target();
        bool found = false;
        // The probe flag makes FILE_openfile close the file again and return no handle; the answer
        // comes through found alone.
        if (target) FILE_openfile(reinterpret_cast<char*>(data), FILE_OPEN_EXISTPROBE | FILE_OPEN_INFOONLY | 1, target, &found);
        value = found ? 1 : 0;
        status = 1;
    }
    s64 Complete() override
    {
        ReleaseName();
        return value;
    }
};

struct CloseOperation : FILEOPERATION {
    // The worker does nothing but mark the operation finished. The file is closed in Complete, on
    // the thread that collects the result, so a close that is never completed leaves the file
    // open.
    void Exec() override { status = 1; }
    s64 Complete() override
    {
        FILE_releasehandle(filehandle);
        return 1;
    }
    // Ignoring a cancel keeps the close in its queue, so the handle can still be released.
    void Cancel() override {}
};

struct ReadOperation : FILEOPERATION {
    void Exec() override { Step(0); }
    s64 Complete() override { return static_cast<s64>(totalbytes); }

    // One read step of at most the driver's optimal size (and of limit when
    // it is not 0); re-queues itself while bytes remain.
    void Step(int limit)
    {
        FILESYSHANDLE* h = filehandle;
        // The position is tracked in the parent handle, which is the handle itself unless the file
        // is served through another open file.
        FILESYSHANDLE* parent = h->pParentFile;
        PlenkFile::DeviceDriver* drv = h->drv;
        // Seeks before every step, because other operations may have moved the position since the
        // last one.
        parent->offset = drv->Seek(h->hFile, value, 0, parent->drv, parent->hFile);
        s64 step = amount;
        const int optimal = drv->GetOptimalReadSize();
        if (optimal > 0 && step > optimal) step = optimal;
        if (limit > 0 && step > limit) step = limit;
        if (step > 0x7FFFFFFF) step = 0x7FFFFFFF;
        int got = drv->Read(h->hFile, data, static_cast<int>(step), parent->drv, parent->hFile);
        // A driver never counts more than it was asked for.
        if (got < 0) got = 0;
        // Keeps data and amount inside the range the caller asked for.
        if (got > step) got = static_cast<int>(step);
        amount -= got;
        value += got;
        totalbytes += static_cast<u64>(got);
        data += got;
        parent->offset += got;
        // A full step with bytes left goes on; a short one ends the read. With an optimal size of
        // 32768, 100000 bytes take three steps of 32768 and one of 1696. Status stays 0 in
        // between, which tells the worker not to complete the operation.
        if (amount > 0 && got == step) {
            FILEDEVICE* owner = FILE_queueowner(id);
            owner->mutex.Lock();
            // The id is unchanged, so the read returns ahead of later operations of equal
            // priority, while more urgent ones can run between its steps.
            InsertPending(owner, this);
            owner->mutex.Unlock();
            SIGNAL_set(&owner->signal);
        } else {
            status = 1;
        }
    }
};

struct ReadLargeOperation : ReadOperation {
    // The slice size applies on top of the driver's own limit; the smaller one wins.
    void Exec() override { Step(gFileSysOpts.LargeReadSliceSize); }
};

struct WriteOperation : FILEOPERATION {
    void Exec() override
    {
        FILESYSHANDLE* h = filehandle;
        FILESYSHANDLE* parent = h->pParentFile;
        PlenkFile::DeviceDriver* drv = h->drv;
        // No seek is needed when the tracked position is already the wanted one, as in writes that
        // follow each other.
        if (value != parent->offset) parent->offset = drv->Seek(h->hFile, value, 0, parent->drv, parent->hFile);
        const int size = amount > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(amount);
        int wrote = size > 0 ? drv->Write(h->hFile, data, size, parent->drv, parent->hFile) : 0;
        if (wrote < 0) wrote = 0;
        if (wrote > size) wrote = size;
        // From here on amount holds the bytes written, not those requested. A short write is not
        // retried; the caller sees the smaller count.
        amount = wrote;
        parent->offset += wrote;
        status = 1;
    }
    s64 Complete() override { return amount; }
};

struct SizeOperation : FILEOPERATION {
    void Exec() override
    {
        // Reports the length stored in the handle when the file was opened, without asking the
        // driver.
        value = filehandle->length;
        status = 1;
    }
    s64 Complete() override { return value; }
};

// Records are shared by all operation classes, and FreeOp clears sizeof(FILEOPERATION) bytes
// whatever the class, so state has to go into the base's fields.
static_assert(sizeof(OpenOperation) == sizeof(FILEOPERATION) && sizeof(ReadLargeOperation) == sizeof(FILEOPERATION),
              "operation classes add no fields");

// --- building and queueing ---

// Takes a free record and places an operation of class T in it, with a new
// id for the device slot; null when no record is free.
template <class T>
T* NewOp(int slot, int priority, void* userdata)
{
    FILESYSINFO* info = gpFileSysInfo;
    if (!info) return nullptr;
    info->FreeOpsMutex.Lock();
    PlenkStd::ListNodeS* record = info->FreeOps.Pop();
    info->FreeOpsMutex.Unlock();
    if (!record) return nullptr;
    info->NextOpMutex.Lock();
    const u32 serial = info->NextOp;
    // Wraps from 0xFFFF to 1, skipping 0: serial 0 in slot 0 would give id 0, which callers take
    // as failure.
    info->NextOp = serial >= 0xFFFF ? 1 : serial + 1;
    info->NextOpMutex.Unlock();
    T* op = new (record) T();
    op->next = nullptr;
    // Serial 5 for slot 2 gives id 0x502; the low byte leads back to the device.
    op->id = (serial << 8) | static_cast<u32>(slot & 0xFF);
    op->cancelled = false;
    op->status = 0;
    // Clamped before narrowing: 300 becomes 255, where a plain cast would make it an urgent 44.
    op->priority = static_cast<u8>(priority < 0 ? 0 : (priority > 255 ? 255 : priority));
    // Not null, since NamedOperation::Target reads a null handle as "no such device".
    op->filehandle = FILESYS_NOHANDLE;
    op->userdata = userdata;
    op->callback = iDefaultFilesysCallbackFunc;
    op->value = 0;
    op->amount = 0;
    op->data = nullptr;
    op->totalbytes = 0;
    return op;
}

// Destroys an operation and returns its record, as a bare link, to the free list.
void FreeOp(FILEOPERATION* op)
{
    // The virtual destructor has to run before the bytes are cleared, as it still needs the data
    // pointer to release a name.
    op->~FILEOPERATION();
    void* record = op;
    std::memset(record, 0, sizeof(FILEOPERATION));
    gpFileSysInfo->FreeOpsMutex.Lock();
    gpFileSysInfo->FreeOps.PushTail(new (record) PlenkStd::ListNodeS());
    gpFileSysInfo->FreeOpsMutex.Unlock();
}

// Starts the device that will run the operation and queues it; its id.
int Submit(FILEOPERATION* op)
{
    // The device named by the slot and the one whose queue runs the operation may differ, so both
    // are started. The queue's mutex must exist before it is locked.
    FILEDEVICE* target = &gpFileSysInfo->DeviceMemory[op->id & 0xFF];
    if (!target->running) target->Start();
    FILEDEVICE* owner = FILE_queueowner(op->id);
    if (!owner->running) owner->Start();
    owner->mutex.Lock();
    InsertPending(owner, op);
    owner->mutex.Unlock();
    // Told once it is in the queue: a worker that looks then finds it.
    FILE_opqueued();
    SIGNAL_set(&owner->signal);
    return static_cast<int>(op->id);
}

template <class T>
int NewNamedOp(const char* name, s64 value, int priority, void* userdata)
{
    if (!gpFileSysInfo) return 0;
    if (!name) name = "";
    FILEDEVICE* target = FILE_nametodevice(name);
    // A name with an unknown prefix is still queued, on slot 0, so that its failure arrives
    // through the usual status and callback.
    T* op = NewOp<T>(target ? FILE_deviceslot(target) : 0, priority, userdata);
    if (!op) return 0;
    const int length = static_cast<int>(std::strlen(name)) + 1;
    // The operation runs later on another thread, so it needs its own copy; the caller's string
    // may go away.
    char* copy = static_cast<char*>(FILE_alloc(length, name, 0, true));
    if (!copy) {
        FreeOp(op);
        return 0;
    }
    std::memcpy(copy, name, static_cast<size_t>(length));
    op->data = reinterpret_cast<u8*>(copy);
    op->value = value;
    // No device for the name's prefix: the operation fails when it runs.
    if (!target) op->filehandle = nullptr;
    return Submit(op);
}

template <class T>
T* NewHandleOp(int handle, int priority, void* userdata)
{
    FILESYSHANDLE* h = reinterpret_cast<FILESYSHANDLE*>(handle);
    // FILE_releasehandle zeroes the record, so a handle already released has no device and is
    // refused here until the record is reused.
    if (!gpFileSysInfo || !IsHandle(h) || !h->dev) return nullptr;
    T* op = NewOp<T>(FILE_deviceslot(h->dev), priority, userdata);
    if (op) op->filehandle = h;
    return op;
}

}  // namespace

// --- opening on a device ---

FILESYSHANDLE* FILE_openfile(const char* name, int flags, FILEDEVICE* target, bool* found)
{
    // A null result has two meanings: with found set, a probe succeeded; with found clear, nothing
    // was opened or no handle record was free.
    FILESYSINFO* info = gpFileSysInfo;
    *found = false;
    if (!name) name = "";
    FILESYSHANDLE* parent = FILESYS_NOHANDLE;
    FILEDEVICE* device = nullptr;
    int hFile = -1;
    // Slot 0 tries the search paths in order up to the first null entry, and the first device that
    // opens the file wins. Other devices get the name as it is.
    if (target == &info->DeviceMemory[0]) {
        const int nameLength = static_cast<int>(std::strlen(name));
        for (int i = 0; i < gFileSysOpts.nSearchLocs && info->psearchpaths[i]; ++i) {
            const char* entry = info->psearchpaths[i];
            FILEDEVICE* d = FILE_nametodevice(entry);
            if (!d) continue;
            // A path that does not fit the buffer is refused, never cut.
            if (static_cast<int>(std::strlen(entry)) + 1 + nameLength >= FILE_MAXPATH) continue;
            if (!d->running) d->Start();
            char path[FILE_MAXPATH];
            // An entry of 4 characters and a name of 10 need 15 characters and a terminator, so
            // they pass the check above only if FILE_MAXPATH is at least 16.
            bSNPrintf(path, sizeof(path), "%s/%s", entry, name);
            // Reset for each attempt, so that a parent stored by a failed open is not carried
            // over.
            parent = FILESYS_NOHANDLE;
            hFile = d->drv->Open(path, flags, &parent);
            if (hFile != -1) {
                device = d;
                break;
            }
        }
    } else {
        hFile = target->drv->Open(name, flags, &parent);
        device = target;
    }
    if (hFile == -1) return nullptr;
    PlenkFile::DeviceDriver* drv = device->drv;
    if (flags & FILE_OPEN_EXISTPROBE) {
        drv->Close(hFile);
        *found = true;
        return nullptr;
    }
    info->FreeFileSysHandlesMutex.Lock();
    FILESYSHANDLE* handle = info->FreeFileSysHandles.Pop();
    info->FreeFileSysHandlesMutex.Unlock();
    if (!handle) {
        // No handle to keep it in: the driver's file must not stay open.
        drv->Close(hFile);
        return nullptr;
    }
    handle->hFile = hFile;
    handle->dev = device;
    handle->drv = drv;
    handle->length = drv->Getsize(hFile);
    handle->offset = 0;
    // A file of its own is its own parent, which lets reads and writes use pParentFile without a
    // test.
    handle->pParentFile = handle;
    if (IsHandle(parent)) {
        handle->pParentFile = parent;
        // Later operations are queued by dev, so they go to the parent's device, while drv still
        // names the driver that opened the file.
        handle->dev = parent->dev;
    }
    *found = true;
    return handle;
}

void FILE_releasehandle(FILESYSHANDLE* handle)
{
    if (!IsHandle(handle)) return;
    // Close comes before the clearing, which wipes hFile and drv.
    handle->drv->Close(handle->hFile);
    std::memset(static_cast<void*>(handle), 0, sizeof(FILESYSHANDLE));
    gpFileSysInfo->FreeFileSysHandlesMutex.Lock();
    gpFileSysInfo->FreeFileSysHandles.PushTail(handle);
    gpFileSysInfo->FreeFileSysHandlesMutex.Unlock();
}

// --- devices ---

void FILEDEVICE::Start()
{
    FILESYSINFO* info = gpFileSysInfo;
    // A virtual device gets no thread, mutex or signals, only its driver's Init.
    if (isVirtual) {
        if (!running) {
            running = 1;
            drv->Init();
        }
        return;
    }
    // The device's own mutex does not exist yet, so FreeOpsMutex guards the start; testing running
    // under it keeps two callers from creating two workers. Do not call Start with this mutex
    // held.
    info->FreeOpsMutex.Lock();
    if (!running) {
        mutex.Create();
        current = nullptr;
        SIGNAL_create(&signal);
        SIGNAL_create(&attention);
        atomic.Create();
        // 255 is the highest priority number, so nothing is held back at first.
        minpriority = 255;
        terminate = 0;
        drv->Init();
        pThreadStack = FILE_alloc(gFileSysOpts.ThreadStackSize, "File System", 32, true);
        if (THREAD_create(&deviceThread, ThreadProc, this, pThreadStack, gFileSysOpts.ThreadStackSize, 1)) {
            // Waits until the worker has set running, so callers that test it after Start see the
            // device as started.
            SIGNAL_wait(&attention);
        }
    }
    info->FreeOpsMutex.Unlock();
}

// The worker's loop: takes the head of the queue, executes it, and either leaves it re-queued for
// another step or publishes it as completed and reports it.
int FILEDEVICE::ThreadProc(void* param)
{
    FILEDEVICE* device = static_cast<FILEDEVICE*>(param);
    device->running = 1;
    SIGNAL_set(&device->attention);
    unsigned seen = 0;
    while (!device->terminate) {
        // On the virtual clock the worker waits off the device's mutex and
        // signal for the file system to be settled.
        if (OSHostIsVirtualClock()) FILE_parkworker(&device->terminate, &seen);
        if (device->terminate) break;
        device->mutex.Lock();
        device->current = nullptr;
        FILEOPERATION* op = device->pending.head;
        // The head has the lowest priority number, so when minpriority holds it back, everything
        // behind it is held back too.
        if (op && op->priority <= device->minpriority && !FILE_workersheld()) {
            // Moving from pending to current under the mutex means a status query finds the
            // operation in one place or the other.
            device->current = device->pending.Pop();
            FILE_workertook();
        }
        op = device->current;
        device->mutex.Unlock();
        if (!op) {
            if (!OSHostIsVirtualClock()) SIGNAL_wait(&device->signal);
            continue;
        }
        // A cancelled operation is not executed but still passes through completion, so its
        // callback runs and its record can be collected.
        if (!op->cancelled) op->Exec();
        if (op->status != 0 || op->cancelled) {
            device->mutex.Lock();
            // Goes on the completed list before the callback runs, so the callback can itself call
            // FILESYS_completeop.
            device->completed.Push(op);
            device->current = nullptr;
            // Copied under the mutex: once it is released, another thread may complete the
            // operation and free its record.
            const u32 id = op->id;
            const int status = op->cancelled ? -1 : op->status;
            void* userdata = op->userdata;
            FILESYSCALLBACK callback = op->callback;
            device->mutex.Unlock();
            // Called with the mutex released, as a callback may queue the next operation on this
            // same device.
            if (callback) callback(static_cast<int>(id), status, userdata);
            FILE_workerdone();
            SIGNAL_set(&device->attention);
        } else {
            FILE_workerdone();  // re-queued for its next step
        }
    }
    device->running = 0;
    return 0;
}

// --- operations ---

int FILESYS_open(const char* name, int flags, int priority, void* userdata)
{
    // The open flags travel in the operation's value field.
    return NewNamedOp<OpenOperation>(name, flags, priority, userdata);
}

int FILESYS_exists(const char* name, int priority, void* userdata)
{
    return NewNamedOp<ExistOperation>(name, 0, priority, userdata);
}

int FILESYS_close(int handle, int priority, void* userdata)
{
    CloseOperation* op = NewHandleOp<CloseOperation>(handle, priority, userdata);
    return op ? Submit(op) : 0;
}

int FILESYS_read(int handle, int offset, void* buffer, int size, int priority, void* userdata)
{
    ReadOperation* op = NewHandleOp<ReadOperation>(handle, priority, userdata);
    if (!op) return 0;
    // value is the file position and amount the bytes still to read; both advance with each step.
    // The buffer must stay valid until the read has finished.
    op->value = offset;
    op->amount = size;
    op->data = static_cast<u8*>(buffer);
    return Submit(op);
}

int FILESYS_readlarge(int handle, s64 offset, void* buffer, s64 size, int priority, void* userdata)
{
    ReadLargeOperation* op = NewHandleOp<ReadLargeOperation>(handle, priority, userdata);
    if (!op) return 0;
    op->value = offset;
    op->amount = size;
    op->data = static_cast<u8*>(buffer);
    return Submit(op);
}

int FILESYS_write(int handle, int offset, const void* buffer, int size, int priority, void* userdata)
{
    WriteOperation* op = NewHandleOp<WriteOperation>(handle, priority, userdata);
    if (!op) return 0;
    op->value = offset;
    op->amount = size;
    // The const is cast away only to fit the shared field; WriteOperation hands data to the
    // driver's Write, which takes it as const.
    op->data = static_cast<u8*>(const_cast<void*>(buffer));
    return Submit(op);
}

int FILESYS_size(int handle, int priority, void* userdata)
{
    SizeOperation* op = NewHandleOp<SizeOperation>(handle, priority, userdata);
    return op ? Submit(op) : 0;
}

// --- control ---

int FILESYS_opstatus(int id)
{
    FILEDEVICE* device = id ? FILE_queueowner(static_cast<u32>(id)) : nullptr;
    if (!device || !device->running) return -3;
    const u32 uid = static_cast<u32>(id);
    int result = -3;
    device->mutex.Lock();
    // All three places are searched under one lock, so an operation changing lists cannot be
    // missed.
    if ((device->current && device->current->id == uid) || Find(device->pending, uid)) {
        result = 0;
    } else if (FILEOPERATION* op = Find(device->completed, uid)) {
        result = op->cancelled ? -1 : op->status;
    }
    device->mutex.Unlock();
    return result;
}

int FILESYS_waitop(int id)
{
    FILEDEVICE* device = id ? FILE_queueowner(static_cast<u32>(id)) : nullptr;
    if (!device || !device->running) return -3;
    const bool onMain = THREAD_iscurrent(nullptr);
    for (;;) {
        const int status = FILESYS_opstatus(id);
        // Also ends the wait with -3 when the operation is gone, for instance because its callback
        // has already completed it.
        if (status != 0) return status;
        if (onMain) {
            // The main thread keeps its sync tasks (the disc-error screens
            // among them) alive while it waits.
            SYNCTASK_run();
            THREAD_yield(1);
        } else if (OSHostIsVirtualClock() && !FILE_onworker()) {
            // The workers run only while the file system is settled, and the
            // main thread may be waiting for a lock this thread holds (the
            // audio thread closing a stream in its frame): settle it here.
            FILE_settle();
            if (FILESYS_opstatus(id) == 0) OSYieldThread();
        } else {
            SIGNAL_wait(&device->attention);
        }
    }
}

s64 FILESYS_completeop64(int id)
{
    FILEDEVICE* device = id ? FILE_queueowner(static_cast<u32>(id)) : nullptr;
    if (!device || !device->running) return 0;
    device->mutex.Lock();
    FILEOPERATION* op = Find(device->completed, static_cast<u32>(id));
    // Whoever removes the operation owns it, so of two callers with the same id only one gets a
    // result. An unfinished operation is not on this list: the call returns 0 and leaves it alone.
    if (op) device->completed.Remove(op);
    device->mutex.Unlock();
    if (!op) return 0;
    // Runs outside the device mutex, because completing a close or a cancelled open calls into the
    // driver.
    const s64 result = op->Complete();
    FreeOp(op);
    return result;
}

int FILESYS_completeop(int id)
{
    // Narrows the result to int; sizes and counts above 0x7FFFFFFF need FILESYS_completeop64.
    return static_cast<int>(FILESYS_completeop64(id));
}

void FILESYS_callbackop(int id, FILESYSCALLBACK function)
{
    FILEDEVICE* device = id ? FILE_queueowner(static_cast<u32>(id)) : nullptr;
    if (!device || !device->running) return;
    const u32 uid = static_cast<u32>(id);
    device->mutex.Lock();
    // The worker copies the callback in the same locked section that moves the operation to
    // completed. A new function is therefore either installed in time or, for a finished
    // operation, called at once on this thread.
    FILEOPERATION* op = (device->current && device->current->id == uid) ? device->current : Find(device->pending, uid);
    if (op) {
        op->callback = function;
    } else if ((op = Find(device->completed, uid)) != nullptr) {
        if (function) function(id, op->cancelled ? -1 : op->status, op->userdata);
    }
    device->mutex.Unlock();
}

void FILESYS_priorityop(int id, int priority)
{
    FILEDEVICE* device = id ? FILE_queueowner(static_cast<u32>(id)) : nullptr;
    if (!device || !device->running) return;
    device->mutex.Lock();
    FILEOPERATION* op = Find(device->pending, static_cast<u32>(id));
    if (op) {
        // The queue is sorted by priority, so the operation is taken out before its key changes
        // and put back at its new place. One that is already running is not affected.
        device->pending.Remove(op);
        op->priority = static_cast<u8>(priority < 0 ? 0 : (priority > 255 ? 255 : priority));
        InsertPending(device, op);
    }
    device->mutex.Unlock();
    // The new priority may now pass the device's minpriority, so a waiting worker has to look
    // again.
    if (op) SIGNAL_set(&device->signal);
}

void FILEOPERATION::Cancel()
{
    cancelled = true;
    FILEDEVICE* device = FILE_queueowner(id);
    if (!device) return;
    device->mutex.Lock();
    const bool wasPending = Contains(device->pending, this);
    if (wasPending) {
        device->pending.Remove(this);
        // A cancelled operation still has to be collected with FILESYS_completeop, which frees its
        // record.
        device->completed.Push(this);
    }
    FILESYSCALLBACK function = callback;
    device->mutex.Unlock();
    // Reports only an operation taken from the queue here; for one being executed, the worker
    // makes the call with -1 when Exec returns.
    if (wasPending && function) function(static_cast<int>(id), -1, userdata);
}

int FILESYS_atomic(FILESYSATOMICFUNC function, FILEDEVICE* device, int priority, void* context)
{
    if (!device) return function(priority, context);
    if (!device->running) device->Start();
    // A virtual device has no worker to hold back and no atomic mutex, so slot 0 stands in for it.
    if (device->isVirtual) {
        device = &gpFileSysInfo->DeviceMemory[0];
        if (!device->running) device->Start();
    }
    device->atomic.Lock();
    const int saved = device->minpriority;
    // While function runs, the worker takes only operations with this priority number or lower:
    // with 50, one of 50 starts and one of 99 waits. An operation already running is not
    // interrupted.
    device->minpriority = priority;
    const int result = function(priority, context);
    device->minpriority = saved;
    // Operations held back meanwhile may run again, so the worker is woken.
    SIGNAL_set(&device->signal);
    device->atomic.Unlock();
    return result;
}
