// Whole-file loads: a fixed table of requests, each a chain of open, size, sliced reads and close callbacks.
#include "platform/file/PlenkAsyncFile.h"

#include <cstring>

#include "platform/PlenkMutex.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileRecords.h"
#include "platform/file/PlenkFileSys.h"

// One whole-file load.
struct REQUESTSTRUCTtag {
    u32 id;
    REQUESTSTRUCTtag* nextreq;
    s32 bytesread;
    s32 releaseflag;
    s32 cancelflag;
    u8* loadaddr;  // 1: to be allocated; then the buffer; 0: the caller's buffer
    ASYNCFILECALLBACK callback;
    u32 fop;
    s32 fhandle;
    s32 foffset;
    s32 readsize;
    u8* destaddr;
};

struct REQUESTQUEUE {
    REQUESTSTRUCTtag* head;
    REQUESTSTRUCTtag* tail;
};

namespace {

u8* const kAllocateBuffer = reinterpret_cast<u8*>(1);
constexpr int kMaxRequests = 256;
constexpr int kStepPriority = 99;

REQUESTSTRUCTtag* request = nullptr;
int numrequests = 0;
REQUESTQUEUE freequeue = {nullptr, nullptr};
u32 requestidcounter = 0;
PlenkSystem::Mutex mutex;

// The request an id names while it is in use; null otherwise.
REQUESTSTRUCTtag* Lookup(int id)
{
    const u32 uid = static_cast<u32>(id);
    const u32 index = uid & 0xFF;
    if (!request || uid < 256 || index >= static_cast<u32>(numrequests)) return nullptr;
    REQUESTSTRUCTtag* req = &request[index];
    return req->id == uid ? req : nullptr;
}

// Appends a request to the free queue; the mutex is held.
void PushFree(REQUESTSTRUCTtag* req)
{
    req->nextreq = nullptr;
    if (freequeue.tail) freequeue.tail->nextreq = req;
    else freequeue.head = req;
    freequeue.tail = req;
}

// Takes a free request and gives it a new id; null when none is free.
REQUESTSTRUCTtag* TakeRequest()
{
    if (!request) return nullptr;
    mutex.Lock();
    REQUESTSTRUCTtag* req = freequeue.head;
    if (req) {
        freequeue.head = req->nextreq;
        if (!freequeue.head) freequeue.tail = nullptr;
        const u32 index = static_cast<u32>(req - request);
        requestidcounter += 256;
        if (requestidcounter == 0) requestidcounter = 256;
        std::memset(req, 0, sizeof(*req));
        req->id = requestidcounter | index;
    }
    mutex.Unlock();
    return req;
}

void ReturnRequest(REQUESTSTRUCTtag* req)
{
    mutex.Lock();
    req->fop = 0;
    req->id = static_cast<u32>(req - request);
    PushFree(req);
    mutex.Unlock();
}

void Finish(REQUESTSTRUCTtag* req)
{
    mutex.Lock();
    req->fop = 0;
    ASYNCFILECALLBACK callback = req->callback;
    const int id = static_cast<int>(req->id);
    mutex.Unlock();
    if (callback) callback(id);
}

void OpenStep(int id, int status, void* userdata);
void SizeStep(int id, int status, void* userdata);
void ReadStep(int id, int status, void* userdata);
void CloseStep(int id, int status, void* userdata);

// Makes an operation the load's next step; a step that cannot be queued
// ends the load with what it has.
void Chain(REQUESTSTRUCTtag* req, int fop, FILESYSCALLBACK step)
{
    if (!fop) {
        Finish(req);
        return;
    }
    mutex.Lock();
    req->fop = static_cast<u32>(fop);
    mutex.Unlock();
    // Runs the step at once when the operation has already finished.
    FILESYS_callbackop(fop, step);
}

void QueueClose(REQUESTSTRUCTtag* req)
{
    Chain(req, FILESYS_close(req->fhandle, kStepPriority, req), CloseStep);
}

void QueueRead(REQUESTSTRUCTtag* req)
{
    const int slice = gFileSysOpts.LargeReadSliceSize;
    const int size = (slice > 0 && req->readsize > slice) ? slice : req->readsize;
    Chain(req, FILESYS_read(req->fhandle, req->foffset, req->destaddr, size, kStepPriority, req), ReadStep);
}

void OpenStep(int id, int, void* userdata)
{
    REQUESTSTRUCTtag* req = static_cast<REQUESTSTRUCTtag*>(userdata);
    req->fhandle = FILESYS_completeop(id);
    if (!req->fhandle) {
        // A file that cannot be opened is an empty load.
        if (req->loadaddr == kAllocateBuffer) req->loadaddr = nullptr;
        Finish(req);
    } else if (req->loadaddr == kAllocateBuffer) {
        Chain(req, FILESYS_size(req->fhandle, kStepPriority, req), SizeStep);
    } else {
        QueueRead(req);
    }
}

void SizeStep(int id, int, void* userdata)
{
    REQUESTSTRUCTtag* req = static_cast<REQUESTSTRUCTtag*>(userdata);
    const int size = FILESYS_completeop(id);
    const int flags = req->readsize;
    const int align = (flags & ASYNCFILE_ALIGN) ? gFileSysOpts.AllocAlignBoundary : 0;
    u8* buffer = static_cast<u8*>(FILE_alloc(size, "ASYNCFILE BUF", align, (flags & ASYNCFILE_PERM) != 0));
    req->loadaddr = buffer;
    req->destaddr = buffer;
    if (!buffer) {
        // Nowhere to load to: close the file, the load ends empty.
        req->readsize = 0;
        QueueClose(req);
        return;
    }
    req->readsize = size;
    QueueRead(req);
}

void ReadStep(int id, int, void* userdata)
{
    REQUESTSTRUCTtag* req = static_cast<REQUESTSTRUCTtag*>(userdata);
    const int got = FILESYS_completeop(id);
    req->bytesread += got;
    req->destaddr += got;
    if (got < gFileSysOpts.LargeReadSliceSize || req->cancelflag) {
        QueueClose(req);
        return;
    }
    req->foffset += got;
    req->readsize -= got;
    QueueRead(req);
}

void CloseStep(int id, int, void* userdata)
{
    FILESYS_completeop(id);
    Finish(static_cast<REQUESTSTRUCTtag*>(userdata));
}

int StartLoad(const char* name, u8* loadaddr, u8* destaddr, int readsize)
{
    REQUESTSTRUCTtag* req = TakeRequest();
    if (!req) return 0;
    req->loadaddr = loadaddr;
    req->destaddr = destaddr;
    req->readsize = readsize;
    const int id = static_cast<int>(req->id);
    // The open runs with the default callback until the open step is
    // installed, so nothing of the chain can run before fop is set.
    const int fop = FILESYS_open(name, 1, 100, req);
    if (!fop) {
        ReturnRequest(req);
        return 0;
    }
    mutex.Lock();
    req->fop = static_cast<u32>(fop);
    mutex.Unlock();
    FILESYS_callbackop(fop, OpenStep);
    return id;
}

}  // namespace

void ASYNCFILE_init(int count, int flags)
{
    if (request || count <= 0 || count > kMaxRequests) return;
    const int align = (flags & ASYNCFILE_ALIGN) ? gFileSysOpts.AllocAlignBoundary : 0;
    REQUESTSTRUCTtag* table = static_cast<REQUESTSTRUCTtag*>(
        FILE_alloc(count * static_cast<int>(sizeof(REQUESTSTRUCTtag)), "ASYNCFILE", align, true));
    if (!table) return;
    std::memset(table, 0, static_cast<size_t>(count) * sizeof(REQUESTSTRUCTtag));
    freequeue.head = freequeue.tail = nullptr;
    for (int i = 0; i < count; ++i) {
        table[i].id = static_cast<u32>(i);
        PushFree(&table[i]);
    }
    mutex.Create();
    numrequests = count;
    request = table;
}

void ASYNCFILE_restore()
{
    if (!request) return;
    FILE_free(request, numrequests * static_cast<int>(sizeof(REQUESTSTRUCTtag)));
    request = nullptr;
    numrequests = 0;
    freequeue.head = freequeue.tail = nullptr;
    requestidcounter = 0;
    mutex.Destroy();
}

int ASYNCFILE_load(const char* name, int flags)
{
    return StartLoad(name, kAllocateBuffer, nullptr, flags);
}

int ASYNCFILE_loadat(const char* name, void* buffer, int size)
{
    return StartLoad(name, nullptr, static_cast<u8*>(buffer), size < 0 ? 0 : size);
}

void ASYNCFILE_setcallback(int id, ASYNCFILECALLBACK function)
{
    if (!request) return;
    mutex.Lock();
    REQUESTSTRUCTtag* req = Lookup(id);
    bool callNow = false;
    if (req && !req->callback) {
        req->callback = function;
        callNow = req->fop == 0;
    }
    mutex.Unlock();
    if (callNow && function) function(id);
}

int ASYNCFILE_getstatus(int id)
{
    if (!request) return -1;
    mutex.Lock();
    REQUESTSTRUCTtag* req = Lookup(id);
    const int status = req ? (req->fop == 0 ? 1 : 0) : -1;
    mutex.Unlock();
    return status;
}

int ASYNCFILE_release(int id, void** bufferOut, int* sizeOut)
{
    REQUESTSTRUCTtag* req = nullptr;
    if (request) {
        mutex.Lock();
        req = Lookup(id);
        if (req) req->releaseflag = 1;
        mutex.Unlock();
    }
    if (!req || req->cancelflag) {
        if (bufferOut) *bufferOut = nullptr;
        if (sizeOut) *sizeOut = 0;
        return -1;
    }
    for (;;) {
        mutex.Lock();
        const u32 fop = req->fop;
        mutex.Unlock();
        if (!fop) break;
        FILESYS_waitop(static_cast<int>(fop));
        // The next step is chained just after this operation shows as
        // finished; the main thread keeps its sync tasks running meanwhile.
        mutex.Lock();
        const bool same = req->fop == fop;
        mutex.Unlock();
        if (same) {
            SYNCTASK_run();
            THREAD_yield(1);
        }
    }
    u8* start = req->loadaddr ? req->loadaddr : req->destaddr - req->bytesread;
    if (bufferOut) *bufferOut = start;
    if (sizeOut) *sizeOut = req->bytesread;
    ReturnRequest(req);
    return 1;
}
