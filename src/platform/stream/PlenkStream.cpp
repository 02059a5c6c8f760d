// Handle-form streams: requests read into the ring, chunks cut by their own headers, filtered to taps.
#include "platform/stream/PlenkStream.h"

#include <cstring>
#include <new>

#include "core/qx/QxEndian.h"
#include "platform/file/PlenkFileSys.h"
#include "platform/stream/PlenkStreamRecords.h"
#include "platform/stream/StreamSupport.h"

namespace {

constexpr u32 kWrapType = 0xFFFFFFFFu;      // data continues at bufferstart
constexpr u32 kReleasedType = 0xFFFFFFFEu;  // released or dropped
constexpr u32 kMaxChunkSize = 0xFFFFFF;
constexpr int kMinRing = 6144;

using StreamSupport::AlignUp32;
using StreamSupport::FreeRequest;
using Lock = StreamSupport::Lock<STREAMSTRUCT>;

u32 TypeOf(const u8* p) { return static_cast<u32>(Qx::Endian::little_get(p, 4)); }
u32 SizeOf(const u8* p) { return static_cast<u32>(Qx::Endian::little_get(p + 4, 3)); }
void PutType(u8* p, u32 type)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(type >> (8 * i));
}
void PutSize(u8* p, u32 size)
{
    for (int i = 0; i < 3; ++i) p[4 + i] = static_cast<u8>(size >> (8 * i));
}

STREAMSTRUCT* StreamOf(void* handle)
{
    if (!handle) return nullptr;
    STREAMSTRUCT* s = static_cast<TAPSTRUCT*>(handle)->stream;
    return s && s->id == STREAM_ID ? s : nullptr;
}

// Walks the cut chunks from p (at position pos) to datatail in ring order,
// following wrap marks, until found(chunk, position) is true: that chunk,
// else null (mutex held).
template <class Found>
u8* FindChunk(STREAMSTRUCT* s, u8* p, u32 pos, Found found)
{
    while (p != s->datatail) {
        if (TypeOf(p) == kWrapType) {
            p = s->bufferstart;
            continue;
        }
        u32 size = SizeOf(p);
        if (size < sizeof(STREAMCHUNKHDR)) break;  // never cut so; stop rather than loop
        if (found(p, pos)) return p;
        p += size;
        pos += size;
    }
    return nullptr;
}

// Calls visit(chunk, position) for every chunk cut and not yet reclaimed,
// in ring order (mutex held).
template <class Visit>
void ForEachChunk(STREAMSTRUCT* s, Visit visit)
{
    FindChunk(s, s->datastart, s->datastartpos, [&](u8* p, u32 pos) {
        visit(p, pos);
        return false;
    });
}

// The chunk after p that waits for tap tn, or null (mutex held).
u8* NextChunkForTap(STREAMSTRUCT* s, u8* p, int tn)
{
    return FindChunk(s, p + SizeOf(p), 0, [tn](u8* q, u32) { return q[7] == tn; });
}

// Takes a chunk still waiting for its tap away from it and marks it released (mutex held).
void WithdrawChunk(STREAMSTRUCT* s, u8* p)
{
    int tn = p[7];
    TAPSTRUCT* t = &s->tap[tn - 1];
    u32 size = SizeOf(p);
    if (t->getptr == p) t->getptr = NextChunkForTap(s, p, tn);
    t->gettable -= static_cast<s32>(size);
    s->bufferusage -= static_cast<s32>(size);
    p[7] = 0;
    PutType(p, kReleasedType);
}

// Cuts the data read so far into chunks and hands them out; true when a
// chunk ended the current request.
bool ParseChunks(STREAMSTRUCT* s)
{
    for (;;) {
        Lock lock(s);
        u8* p = s->datatail;
        if (s->dataend - p < static_cast<int>(sizeof(STREAMCHUNKHDR))) return false;
        REQUESTSTRUCT* r = s->curreq;
        // Sizes come from the data: one that is not a plausible chunk, or that
        // could never fit the ring beside a read, ends the request here.
        u32 size = static_cast<u32>(Qx::Endian::little_get(p + 4, 4));
        u32 largest = static_cast<u32>(s->bufferend - s->actualbufferstart) - s->readblocksize - 64;
        if (size > kMaxChunkSize || size < sizeof(STREAMCHUNKHDR) || size > largest) {
            PutType(p, r->endtype);
            size = sizeof(STREAMCHUNKHDR);
            PutSize(p, size);
            p[7] = 0;
        }
        if (size > static_cast<u32>(s->dataend - p)) return false;  // wait for the rest

        u32 type = TypeOf(p);
        bool isEnd = type == r->endtype;
        if (isEnd) {
            // The next request's data starts 32-byte aligned.
            u8* next = AlignUp32(p + size);
            if (next <= s->bufferend - sizeof(STREAMCHUNKHDR)) size = static_cast<u32>(next - p);
            PutSize(p, size);
        }

        int tn = -1;
        // The ring's own marks cannot be handed out as data.
        if (r->state != REQUESTSTATE_CANCELED && type != kWrapType && type != kReleasedType) {
            for (int i = 0; i < s->filters; ++i) {
                if ((type & s->filter[i].mask) == s->filter[i].value) {
                    tn = s->filter[i].tapnum;
                    break;
                }
            }
        }
        if (tn <= 0) {
            PutType(p, kReleasedType);
            p[7] = 0;
        } else {
            p[7] = static_cast<u8>(tn);
            TAPSTRUCT* t = &s->tap[tn - 1];
            t->gettable += static_cast<s32>(size);
            if (!t->getptr) t->getptr = p;
            s->bufferusage += static_cast<s32>(size);
            if (s->greedystate && s->bufferusage >= s->greedylevel) s->greedystate = 0;
        }
        s->datatail = p + size;
        s->datatailpos += size;
        if (isEnd) return true;
    }
}

// Frees the oldest requests whose data has all left the ring (mutex held).
void FreeOldRequests(STREAMSTRUCT* s)
{
    while (REQUESTSTRUCT* r = s->firstreq) {
        if (r->state == REQUESTSTATE_PENDING || r->state == REQUESTSTATE_EXECUTING) return;
        REQUESTSTRUCT* n = r->prev;
        u32 end = (n && n->state != REQUESTSTATE_PENDING) ? n->datastart : s->datatailpos;
        if (static_cast<s32>(s->datastartpos - end) < 0) return;
        FreeRequest(s, r);
    }
}

// Marks where the data wrapped round to the ring's start (mutex held).
void MarkWrap(u8* p)
{
    PutType(p, kWrapType);
    PutSize(p, sizeof(STREAMCHUNKHDR));
    p[7] = 0;
}

void StartNextRequest(STREAMSTRUCT* s, int priority);
void RestartStream(STREAMSTRUCT* s, int priority);

// Bytes have landed at dataend: parse them and decide whether to read on.
// True when the caller should refill again.
bool DataArrived(STREAMSTRUCT* s, int bytes, bool exhausted)
{
    {
        Lock lock(s);
        s->foffset += bytes;
        s->dataend += bytes;
    }
    bool ended = ParseChunks(s);
    s->mutex.Lock();
    REQUESTSTRUCT* r = s->curreq;
    if (!r || r->state == REQUESTSTATE_CANCELED) {
        StreamSupport::StartNextAndUnlock(s, StartNextRequest);
        return false;
    }
    if (!exhausted && !ended) {
        s->mutex.Unlock();
        return true;
    }
    r->state = REQUESTSTATE_COMPLETED;
    int prio = s->priorityhigh;
    s->mutex.Unlock();
    StartNextRequest(s, prio);
    return false;
}

void ReadCallback(int id, int status, void* userdata)
{
    STREAMSTRUCT* s = static_cast<STREAMSTRUCT*>(userdata);
    int bytes = FILESYS_completeop(id);
    if (status < 0) bytes = 0;
    if (DataArrived(s, bytes, bytes < s->readsize)) RestartStream(s, s->priorityhigh - 1);
}

// The current request's file is open: read on.
void FileOpened(STREAMSTRUCT* s, int handle)
{
    s->fhandle = handle;
    RestartStream(s, s->priorityhigh);
}

using Files = StreamSupport::FileOps<STREAMSTRUCT, FileOpened, StartNextRequest, false>;

void StartNextRequest(STREAMSTRUCT* s, int priority)
{
    s->mutex.Lock();
    REQUESTSTRUCT* r = StreamSupport::BeginNextRequest(s);
    if (!r) return;
    r->datastart = s->datatailpos;
    s->dataend = s->datatail;
    if (r->type == MEMREAD) {
        s->foffset = 0;
        s->mutex.Unlock();
        RestartStream(s, priority);
        return;
    }
    Files::ReadRequestAndUnlock(s, r, priority, RestartStream);
}

// Reclaims space, then feeds the ring from the current request until the
// ring is full, a read is in flight or the request is done.
void RestartStream(STREAMSTRUCT* s, int priority)
{
    for (;;) {
        s->mutex.Lock();
        while (s->datastart != s->datatail) {
            u32 type = TypeOf(s->datastart);
            if (type == kWrapType) {
                s->datastart = s->bufferstart;
            } else if (type == kReleasedType) {
                u32 size = SizeOf(s->datastart);
                s->datastart += size;
                s->datastartpos += size;
            } else {
                break;
            }
        }
        FreeOldRequests(s);
        REQUESTSTRUCT* r = s->curreq;
        if (!r || r->state != REQUESTSTATE_EXECUTING) {
            StreamSupport::StartNextAndUnlock(s, StartNextRequest);
            return;
        }
        // Nothing but the partly cut bytes is live when the data start has reached them.
        int space = StreamSupport::RoomForRead(s, s->datastart == s->datatail, MarkWrap);
        if (space == 0) {
            s->state = STREAM_STOPPED;
            s->mutex.Unlock();
            return;
        }
        if (r->type == MEMREAD) {
            int left = r->parm - s->foffset;
            int n = space < left ? space : left;
            std::memcpy(s->dataend, r->address, static_cast<size_t>(n));
            r->address += n;
            s->mutex.Unlock();
            if (!DataArrived(s, n, n == left)) return;
            priority = s->priorityhigh - 1;
            continue;
        }
        StreamSupport::ReadBlockAndUnlock(s, priority, ReadCallback);
        return;
    }
}

int Queue(void* handle, int type, const char* name, const void* memory, int parm, u32 endtype)
{
    STREAMSTRUCT* s = StreamOf(handle);
    if (!s) return 0;
    s->mutex.Lock();
    REQUESTSTRUCT* r = StreamSupport::TakeFreeRequest(s, type, name, static_cast<const u8*>(memory), parm);
    if (!r) {
        s->mutex.Unlock();
        return 0;
    }
    r->endtype = endtype;
    r->datastart = 0;
    return StreamSupport::LinkNewestAndUnlock(s, r, StartNextRequest);
}

}  // namespace

int STREAM_overhead(int requests, int filters, int taps) { return requests * 292 + filters * 12 + taps * 16 + 428; }

void* STREAM_create(int requests, int filters, int taps, void* memory, int size)
{
    if (!memory || requests < 2 || requests > 256 || filters < 1 || filters > 16 || taps < 1 || taps > filters) {
        return nullptr;
    }
    int ring = size - STREAM_overhead(requests, filters, taps);
    if (ring < kMinRing) return nullptr;

    STREAMSTRUCT* s = new (memory) STREAMSTRUCT();
    u8* records = StreamSupport::LayOutRecords(s, requests, filters, taps);
    StreamSupport::OpenRing(s, records, static_cast<u8*>(memory) + size);
    // A quarter of the ring, rounded down to a power of two, at least 2048.
    s->readblocksize = StreamSupport::ReadBlockSize(ring);
    s->mutex.Create();
    s->id = STREAM_ID;
    return &s->tap[0];
}

void STREAM_setpriority(void* handle, int low, int high)
{
    if (STREAMSTRUCT* s = StreamOf(handle)) {
        Lock lock(s);
        s->prioritylow = static_cast<u8>(low);
        s->priorityhigh = static_cast<u8>(high);
    }
}

int STREAM_setfilter(void* handle, int index, u32 mask, u32 value, int tapnum)
{
    STREAMSTRUCT* s = StreamOf(handle);
    if (!s || index < 1 || index > s->filters) return 0;
    if (index == s->filters && (mask != 0 || value != 0)) return 0;
    if (tapnum == 0 || tapnum < -2 || tapnum > s->taps) return 0;
    Lock lock(s);
    if (s->state != STREAM_IDLE) return 0;
    s->filter[index - 1] = {mask, value, tapnum};
    return 1;
}

int STREAM_queuefile(void* handle, const char* name, int offset, u32 endtype)
{
    return Queue(handle, FILEREAD, name, nullptr, offset, endtype);
}

int STREAM_queuemem(void* handle, const void* memory, int length, u32 endtype)
{
    if (!memory) return 0;
    if (length == 0) {
        // Add chunk sizes up to and including the first end chunk.
        const u8* p = static_cast<const u8*>(memory);
        for (;;) {
            u32 size = SizeOf(p);
            if (size < sizeof(STREAMCHUNKHDR)) size = sizeof(STREAMCHUNKHDR);
            length += static_cast<int>(size);
            if (TypeOf(p) == endtype || static_cast<u32>(length) > kMaxChunkSize * 16) break;
            p += size;
        }
    }
    return Queue(handle, MEMREAD, nullptr, memory, length, endtype);
}

STREAMCHUNKHDR* STREAM_get(void* handle)
{
    STREAMSTRUCT* s = StreamOf(handle);
    if (!s) return nullptr;
    TAPSTRUCT* t = static_cast<TAPSTRUCT*>(handle);
    Lock lock(s);
    u8* p = t->getptr;
    if (!p) return nullptr;
    p[7] = 0;
    t->gettable -= static_cast<s32>(SizeOf(p));
    t->getptr = t->gettable > 0 ? NextChunkForTap(s, p, t->tapnum) : nullptr;
    return reinterpret_cast<STREAMCHUNKHDR*>(p);
}

void STREAM_release(void* handle, STREAMCHUNKHDR* chunk)
{
    STREAMSTRUCT* s = StreamOf(handle);
    if (!s || !chunk) return;
    u8* p = reinterpret_cast<u8*>(chunk);
    s->mutex.Lock();
    u32 type = TypeOf(p);
    if (p < s->actualbufferstart || p + sizeof(STREAMCHUNKHDR) > s->bufferend || type == kReleasedType ||
        type == kWrapType) {
        s->mutex.Unlock();
        return;
    }
    if (p[7] > s->taps) {
        s->mutex.Unlock();  // no chunk of this stream carries that tap byte
        return;
    }
    if (p[7] != 0) {
        WithdrawChunk(s, p);  // released before it was taken
    } else {
        PutType(p, kReleasedType);
        s->bufferusage -= static_cast<s32>(SizeOf(p));
    }
    StreamSupport::ReleasedAndUnlock(s, RestartStream);
}

bool STREAM_isendofstream(void* handle)
{
    STREAMSTRUCT* s = StreamOf(handle);
    if (!s) return false;
    Lock lock(s);
    return s->state == STREAM_IDLE && static_cast<TAPSTRUCT*>(handle)->gettable == 0;
}

void STREAM_cancelrequest(void* handle, int requestid)
{
    STREAMSTRUCT* s = StreamOf(handle);
    if (!s) return;
    // Withdraw the request's chunks that no tap has taken yet.
    auto withdraw = [s](REQUESTSTRUCT* r) {
        REQUESTSTRUCT* n = r->prev;
        u32 begin = r->datastart;
        u32 end = (n && n->state != REQUESTSTATE_PENDING) ? n->datastart : s->datatailpos;
        ForEachChunk(s, [&](u8* p, u32 pos) {
            if (static_cast<s32>(pos - begin) >= 0 && static_cast<s32>(pos - end) < 0 && p[7] != 0) {
                WithdrawChunk(s, p);
            }
        });
    };
    StreamSupport::CancelRequest(s, requestid, withdraw, RestartStream);
}

void STREAM_kill(void* handle)
{
    STREAMSTRUCT* s = StreamOf(handle);
    if (!s) return;
    Lock lock(s);
    bool emptied = StreamSupport::KillStream(s, [s] {
        for (int i = 0; i < s->taps; ++i) s->tap[i].getptr = nullptr;
        ForEachChunk(s, [](u8* p, u32) {
            PutType(p, kReleasedType);
            p[7] = 0;
        });
    });
    if (emptied) s->datastartpos = s->datatailpos;
}

void STREAM_destroy(void* handle)
{
    STREAMSTRUCT* s = StreamOf(handle);
    if (!s) return;
    STREAM_kill(handle);
    StreamSupport::TearDown(s);
}
