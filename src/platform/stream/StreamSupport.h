// What both stream engines share: request serials and the request list, a scoped stream lock, starting,
// cancelling and killing requests, opening a request's file and tearing a stream down.
#pragma once

#include <atomic>
#include <cstring>

#include "core/CoreTypes.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileSync.h"
#include "platform/file/PlenkFileSys.h"
#include "platform/stream/StreamHeads.h"
#include "platform/stream/StreamRing.h"

namespace StreamSupport {

// Each request adds 256 (the low byte holds the record index); after
// wrapping past zero the count restarts at 256, so an id is never 0.
inline u32 NextRequestSerial()
{
    static std::atomic<u32> serial{0};
    u32 old = serial.load();
    u32 next;
    do {
        next = old + 256;
        if (next == 0) next = 256;
    } while (!serial.compare_exchange_weak(old, next));
    return next;
}

// Holds a stream's mutex for a scope.
template <typename Stream>
class Lock {
public:
    explicit Lock(Stream* s) : mS(s) { mS->mutex.Lock(); }
    ~Lock() { mS->mutex.Unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    Stream* mS;
};

// The priority of reads that are not urgent: the high one while the stream
// is greedy for data.
template <typename S>
int LowPriority(const S* s)
{
    return s->greedystate ? s->priorityhigh : s->prioritylow;
}

// Starts the next request at the priority of reads that are not urgent
// with startNext(priority) (mutex held; released).
template <typename S, typename StartNext>
void StartNextAndUnlock(S* s, StartNext startNext)
{
    int prio = LowPriority(s);
    s->mutex.Unlock();
    startNext(s, prio);
}

// The live request with this id, or null.
template <typename S>
auto FindRequest(S* s, int id) -> decltype(s->request)
{
    u32 index = static_cast<u32>(id) & 0xFF;
    if (index >= static_cast<u32>(s->requests)) return nullptr;
    auto* r = &s->request[index];
    return (r->id == static_cast<u32>(id) && r->state != REQUESTSTATE_FREE) ? r : nullptr;
}

// Unlinks a request and returns it to the free list (mutex held). A record
// that counts its bytes not yet taken counts none once free.
template <typename S, typename R>
void FreeRequest(S* s, R* r)
{
    if (r->prev) r->prev->next = r->next;
    else s->lastreq = r->next;
    if (r->next) r->next->prev = r->prev;
    else s->firstreq = r->prev;
    if (s->curreq == r) s->curreq = r->prev;
    r->state = REQUESTSTATE_FREE;
    r->id = static_cast<u32>(r - s->request);
    if constexpr (requires { r->gettable; }) r->gettable = 0;
    r->prev = nullptr;
    r->next = s->freereq;
    s->freereq = r;
}

// Takes a free request record and fills in what every request has: a new
// id, pending, the source and its parameter. Null when no record is free
// (mutex held).
template <typename S>
auto TakeFreeRequest(S* s, s32 type, const char* name, const u8* address, s32 parm) -> decltype(s->request)
{
    auto* r = s->freereq;
    if (!r) return nullptr;
    s->freereq = r->next;
    r->id = NextRequestSerial() | static_cast<u32>(r - s->request);
    r->state = REQUESTSTATE_PENDING;
    r->type = type;
    std::memset(r->fname, 0, sizeof(r->fname));
    if (name) std::strncpy(r->fname, name, 254);
    r->address = address;
    r->parm = parm;
    return r;
}

// Links a filled-in request as the newest and starts an idle stream with
// startNext(priority); releases the mutex. The request id.
template <typename S, typename R, typename StartNext>
int LinkNewestAndUnlock(S* s, R* r, StartNext startNext)
{
    r->prev = nullptr;
    r->next = s->lastreq;
    if (s->lastreq) s->lastreq->prev = r;
    s->lastreq = r;
    if (!s->firstreq) s->firstreq = r;
    if (!s->curreq) s->curreq = r;
    bool start = s->state == kStreamIdle;
    if (start) s->state = kStreamRunning;
    int id = static_cast<int>(r->id);
    int prio = LowPriority(s);
    s->mutex.Unlock();
    if (start) startNext(s, prio);
    return id;
}

// Makes the oldest pending request from the current one on the current
// request, executing (mutex held). Without one the stream goes idle and the
// mutex is released: null.
template <typename S>
auto BeginNextRequest(S* s) -> decltype(s->request)
{
    auto* r = s->curreq ? s->curreq : s->firstreq;
    while (r && r->state != REQUESTSTATE_PENDING) r = r->prev;
    if (!r) {
        s->state = kStreamIdle;
        s->mutex.Unlock();
        return nullptr;
    }
    s->curreq = r;
    r->state = REQUESTSTATE_EXECUTING;
    return r;
}

// Cancels a request: a pending one is simply freed, one unknown or already
// cancelled is left. The request now cancelled, whose data the caller
// withdraws, else null (mutex held).
template <typename S>
auto MarkCanceled(S* s, int id) -> decltype(s->request)
{
    auto* r = FindRequest(s, id);
    if (!r || r->state == REQUESTSTATE_CANCELED) return nullptr;
    if (r->state == REQUESTSTATE_PENDING) {
        FreeRequest(s, r);
        return nullptr;
    }
    r->state = REQUESTSTATE_CANCELED;
    return r;
}

// Frees every pending request and the completed ones ahead of the current
// request, and cancels the executing ones and the current one (mutex held).
template <typename S>
void CancelAllRequests(S* s)
{
    for (auto* r = s->lastreq; r;) {
        auto* older = r->next;
        if (r->state == REQUESTSTATE_PENDING) FreeRequest(s, r);
        else if (r->state == REQUESTSTATE_EXECUTING) r->state = REQUESTSTATE_CANCELED;
        r = older;
    }
    while (s->firstreq && s->firstreq != s->curreq && s->firstreq->state == REQUESTSTATE_COMPLETED) {
        FreeRequest(s, s->firstreq);
    }
    if (s->curreq) s->curreq->state = REQUESTSTATE_CANCELED;
}

// Kills a stream (mutex held): cancels its requests, zeroes what the taps
// wait for and the buffer usage, marks every chunk released with
// releaseChunks() and leaves a stopped stream idle. An idle stream has
// nothing in flight: its requests are freed and its ring emptied, so the
// next request starts aligned; true then.
template <typename S, typename ReleaseChunks>
bool KillStream(S* s, ReleaseChunks releaseChunks)
{
    CancelAllRequests(s);
    for (int i = 0; i < s->taps; ++i) s->tap[i].gettable = 0;
    s->bufferusage = 0;
    releaseChunks();
    if (s->state == kStreamStopped) s->state = kStreamIdle;
    if (s->state != kStreamIdle) return false;
    while (s->firstreq) FreeRequest(s, s->firstreq);
    s->bufferstart = s->datastart = s->datatail = s->dataend = s->actualbufferstart;
    return true;
}

// Sets a stopped stream running again and refills it with
// refill(priority) (mutex held; released).
template <typename S, typename Refill>
void RestartAndUnlock(S* s, Refill refill)
{
    bool restart = s->state == kStreamStopped;
    if (restart) s->state = kStreamRunning;
    int prio = LowPriority(s);
    s->mutex.Unlock();
    if (restart) refill(s, prio);
}

// A chunk has been released: when that brings the buffer usage below the
// greedy level the stream turns greedy and the read in flight is hurried;
// a stopped stream is refilled (mutex held; released).
template <typename S, typename Refill>
void ReleasedAndUnlock(S* s, Refill refill)
{
    if (!s->greedystate && s->bufferusage < s->greedylevel) {
        s->greedystate = 1;
        if (s->state == kStreamRunning && s->fop) FILESYS_priorityop(s->fop, s->priorityhigh);
    }
    RestartAndUnlock(s, refill);
}

// Cancels request id; its chunks still waiting for a tap are withdrawn with
// withdraw(request) and a stopped stream is refilled. A pending request is
// only freed (takes the mutex; releases it).
template <typename S, typename Withdraw, typename Refill>
void CancelRequest(S* s, int id, Withdraw withdraw, Refill refill)
{
    s->mutex.Lock();
    auto* r = MarkCanceled(s, id);
    if (!r) {
        s->mutex.Unlock();
        return;
    }
    withdraw(r);
    RestartAndUnlock(s, refill);
}

// Opening and closing the file of the current request (s->fname). Opened
// takes the handle of the file opened; StartNext runs the next request;
// kClearsOp: the engine clears s->fop once its operation has ended.
template <typename S, void (*Opened)(S*, int handle), void (*StartNext)(S*, int priority), bool kClearsOp>
struct FileOps {
    // Opening the current request's file failed: drop the request, go on.
    static void Failed(S* s)
    {
        s->mutex.Lock();
        s->fname[0] = 0;
        if constexpr (kClearsOp) s->fop = 0;
        if (s->curreq) FreeRequest(s, s->curreq);
        StartNextAndUnlock(s, StartNext);
    }

    static void OpenCallback(int id, int, void* userdata)
    {
        S* s = static_cast<S*>(userdata);
        int handle = FILESYS_completeop(id);
        if (handle == 0) {
            Failed(s);
            return;
        }
        Opened(s, handle);
    }

    static void Open(S* s, int priority)
    {
        s->fop = FILESYS_open(s->fname, 1, priority, s);
        // Without an operation record the open fails like a missing file rather
        // than leaving the stream running with nothing in flight.
        if (!s->fop) Failed(s);
        else FILESYS_callbackop(s->fop, OpenCallback);
    }

    static void CloseCallback(int id, int, void* userdata)
    {
        S* s = static_cast<S*>(userdata);
        FILESYS_completeop(id);
        Open(s, s->priorityhigh);
    }

    // Reads file request r from its start offset: the stream's file is
    // switched when r names another, else the ring is refilled at once with
    // refill(priority) (mutex held; released).
    template <typename R>
    static void ReadRequestAndUnlock(S* s, const R* r, int priority, void (*refill)(S*, int priority))
    {
        s->foffset = r->parm;
        if (std::strcmp(r->fname, s->fname) != 0) {
            SwitchAndUnlock(s, r->fname, priority);
            return;
        }
        s->mutex.Unlock();
        refill(s, priority);
    }

    // Makes a request's name field the stream's file: closes the one open, then opens it
    // (mutex held; released). A stream that keeps its file's size knows none until then.
    static void SwitchAndUnlock(S* s, const char* name, int priority)
    {
        std::memcpy(s->fname, name, sizeof(s->fname));
        if constexpr (requires { s->filesize; }) s->filesize = 0;
        int open = s->fhandle;
        s->fhandle = 0;
        s->mutex.Unlock();
        if (open) {
            s->fop = FILESYS_close(open, priority, s);
            if (s->fop) FILESYS_callbackop(s->fop, CloseCallback);
            else Open(s, priority);
        } else {
            Open(s, priority);
        }
    }
};

// Once killed: waits for the read in flight, marks the stream dead and
// closes its file.
template <typename S>
void TearDown(S* s)
{
    while (s->state == kStreamRunning) {
        SYNCTASK_run();
        THREAD_yield(0);
    }
    s->id = 0;
    s->mutex.Destroy();
    if (s->fhandle) {
        FILESYS_closesync(s->fhandle, 100);
        s->fhandle = 0;
    }
    s->fname[0] = 0;
}

}  // namespace StreamSupport
