// Class-form streams: files read into the ring, cut into chunks by parse functions, filtered to taps.
#include "platform/stream/PlenkFileStream.h"

#include <new>

#include "platform/file/PlenkFileSys.h"
#include "platform/stream/PlenkFileStreamRecords.h"
#include "platform/stream/StreamSupport.h"

namespace PlenkFile {

namespace {

constexpr unsigned int kDefaultChunk = 2048;
// Bytes kept free around the ring's data: 32 behind the data end, one more
// when the data end has wrapped behind the data start.
constexpr int kMargin = 64;

using StreamSupport::AlignDown32;
using StreamSupport::AlignUp32;
using StreamSupport::FindRequest;
using StreamSupport::FreeRequest;
using Lock = StreamSupport::Lock<STREAMSTRUCT>;

// The first chunk after c (or from the queue head) still waiting for tap tn.
CHUNKSTRUCT* NextGettable(CHUNKSTRUCT* c, int tn)
{
    for (; c; c = c->next) {
        if (c->status == GETTABLE && c->tapnum == tn) return c;
    }
    return nullptr;
}

// Takes a chunk still waiting for its tap away from it and marks it
// released; the tap's next chunk is left to the caller (mutex held).
void Withdraw(STREAMSTRUCT* s, CHUNKSTRUCT* c)
{
    Stream* t = &s->tap[c->tapnum - 1];
    t->gettable -= static_cast<s32>(c->ci.size);
    s->bufferusage -= static_cast<s32>(c->ci.size);
    if (REQUESTSTRUCT* r = FindRequest(s, c->ci.reqId)) r->gettable -= static_cast<s32>(c->ci.size);
    c->status = RELEASED;
}

void ReseatTaps(STREAMSTRUCT* s)
{
    for (int i = 0; i < s->taps; ++i) s->tap[i].gettablechunk = NextGettable(s->chunkqueue, i + 1);
}

// Returns released records at the head of the chunk queue to the free list
// and moves datastart to the oldest byte still in use (mutex held).
void Reclaim(STREAMSTRUCT* s)
{
    while (CHUNKSTRUCT* c = s->chunkqueue) {
        if (c->status != RELEASED) break;
        s->chunkqueue = c->next;
        if (!s->chunkqueue) s->chunkqueuetail = nullptr;
        c->next = s->freechunk;
        s->freechunk = c;
        ++s->numfreechunks;
    }
    s->datastart = s->chunkqueue ? static_cast<u8*>(s->chunkqueue->ci.pData) : AlignDown32(s->datatail);
}

// Frees the oldest finished requests no chunk in the ring belongs to any
// more (mutex held). Chunks lie in request order, so the queue head tells.
void FreeOldRequests(STREAMSTRUCT* s)
{
    while (REQUESTSTRUCT* r = s->firstreq) {
        if (r->state != REQUESTSTATE_COMPLETED && r->state != REQUESTSTATE_CANCELED) return;
        if (s->chunkqueue && s->chunkqueue->ci.reqId == static_cast<s32>(r->id)) return;
        FreeRequest(s, r);
    }
}

enum ParseResult { kParseMore, kParseEnded, kParseNoRecords };

// Records a chunk of size bytes at datatail for tap tn and moves datatail
// past it; a chunk for no tap (or of a cancelled request) is dropped
// (mutex held).
void CutChunk(STREAMSTRUCT* s, REQUESTSTRUCT* r, u32 size, int tn)
{
    if (tn > 0 && tn <= s->taps && r->state != REQUESTSTATE_CANCELED) {
        CHUNKSTRUCT* c = s->freechunk;
        s->freechunk = c->next;
        --s->numfreechunks;
        c->ci.reqId = static_cast<s32>(r->id);
        c->ci.size = size;
        c->ci.pData = s->datatail;
        c->next = nullptr;
        c->status = GETTABLE;
        c->tapnum = tn;
        if (s->chunkqueuetail) s->chunkqueuetail->next = c;
        else s->chunkqueue = c;
        s->chunkqueuetail = c;
        Stream* t = &s->tap[tn - 1];
        t->gettable += static_cast<s32>(size);
        if (!t->gettablechunk) t->gettablechunk = c;
        r->gettable += static_cast<s32>(size);
        s->bufferusage += static_cast<s32>(size);
        if (s->greedystate && s->bufferusage >= s->greedylevel) s->greedystate = 0;
    }
    s->datatail += size;
}

// The parse met the end of the request: it is completed under the same lock
// that cut its last chunk, so a consumer never holds that chunk while the
// request still looks executing (mutex held).
ParseResult EndRequest(REQUESTSTRUCT* r)
{
    r->state = REQUESTSTATE_COMPLETED;
    return kParseEnded;
}

// Cuts the data read so far into chunks, asking each filter in turn through
// the request's parse function.
ParseResult Parse(STREAMSTRUCT* s)
{
    for (;;) {
        Lock lock(s);
        REQUESTSTRUCT* r = s->curreq;
        if (!r || r->state != REQUESTSTATE_EXECUTING) return kParseMore;
        u32 avail = static_cast<u32>(s->dataend - s->datatail);
        if (avail == 0) return r->endoffile ? EndRequest(r) : kParseMore;
        if (!s->freechunk) return kParseNoRecords;
        ParseReturnValue ret = PARSE_RETURN_MORE_DATA_NEEDED;
        unsigned int size = 0;
        int tn = 1;
        for (int i = 0; i < s->filters; ++i) {
            FILTERSTRUCT* f = &s->filter[i];
            size = 0;
            ret = r->parsefunc(s->datatail, avail, static_cast<int>(r->id), r->parsecontext, f->func, f->context, &size);
            if (ret == PARSE_RETURN_CHUNK || ret == PARSE_RETURN_CHUNK_END_REQ) {
                tn = f->tapnum;
                break;
            }
            ret = PARSE_RETURN_MORE_DATA_NEEDED;
        }
        if (ret == PARSE_RETURN_MORE_DATA_NEEDED) {
            if (!r->endoffile) return kParseMore;
            // The data is exhausted: what is left is the last chunk, for tap 1.
            size = avail;
            tn = 1;
            ret = PARSE_RETURN_CHUNK_END_REQ;
        } else if (size == 0 || size > avail) {
            // A size the data read cannot back ends the request here.
            s->dataend = s->datatail;
            return EndRequest(r);
        }
        CutChunk(s, r, size, tn);
        if (ret == PARSE_RETURN_CHUNK_END_REQ) return EndRequest(r);
    }
}

void StartNextRequest(STREAMSTRUCT* s, int priority);
void Refill(STREAMSTRUCT* s, int priority);

// Acts on a parse: true when the refill should read on; otherwise the
// request is finished (the next one started) or the stream stopped.
bool AfterParse(STREAMSTRUCT* s, ParseResult result, int nextPriority)
{
    s->mutex.Lock();
    REQUESTSTRUCT* r = s->curreq;
    if (result == kParseEnded && r && r->state == REQUESTSTATE_COMPLETED) {
        s->mutex.Unlock();
        StartNextRequest(s, nextPriority);
        return false;
    }
    if (!r || r->state != REQUESTSTATE_EXECUTING) {
        // Cancelled since the parse.
        StreamSupport::StartNextAndUnlock(s, StartNextRequest);
        return false;
    }
    if (result == kParseNoRecords) {
        // A release may have come since the parse looked: check again under
        // the same lock that stops the stream.
        Reclaim(s);
        bool stop = s->freechunk == nullptr;
        if (stop) s->state = STATE_STOPPED;
        s->mutex.Unlock();
        return !stop;
    }
    s->mutex.Unlock();
    return true;
}

void ReadCallback(int id, int status, void* userdata)
{
    STREAMSTRUCT* s = static_cast<STREAMSTRUCT*>(userdata);
    int bytes = FILESYS_completeop(id);
    if (status < 0 || bytes < 0) bytes = 0;
    {
        Lock lock(s);
        s->fop = 0;
        if (s->curreq && bytes < s->readsize) s->curreq->endoffile = 1;
        s->foffset += bytes;
        s->dataend += bytes;
    }
    if (AfterParse(s, Parse(s), s->priorityhigh)) Refill(s, s->priorityhigh - 1);
}

// The current request's file is open: note its size and read on.
void FileOpened(STREAMSTRUCT* s, int handle)
{
    s64 location = 0;
    s64 length = 0;
    GetInfoFastByHandle(handle, &location, &length);
    {
        Lock lock(s);
        s->fop = 0;
        s->fhandle = handle;
        s->filesize = static_cast<s32>(length);
    }
    Refill(s, s->priorityhigh);
}

using Files = StreamSupport::FileOps<STREAMSTRUCT, FileOpened, StartNextRequest, true>;

void StartNextRequest(STREAMSTRUCT* s, int priority)
{
    s->mutex.Lock();
    REQUESTSTRUCT* r = StreamSupport::BeginNextRequest(s);
    if (!r) return;
    s->state = STATE_RUNNING;
    r->endoffile = 0;
    u8* tail = AlignUp32(s->datatail);
    if (tail > s->bufferend) tail = s->bufferend;
    s->datatail = s->dataend = r->datastart = tail;
    Files::ReadRequestAndUnlock(s, r, priority, Refill);
}

// Reads the next block of the current request into free space, wrapping
// round the ring when the end has no room (the parse is done).
void ReadNext(STREAMSTRUCT* s, int priority)
{
    s->mutex.Lock();
    Reclaim(s);
    FreeOldRequests(s);
    REQUESTSTRUCT* r = s->curreq;
    if (!r || r->state != REQUESTSTATE_EXECUTING) {
        // Cancelled since the parse.
        StreamSupport::StartNextAndUnlock(s, StartNextRequest);
        return;
    }
    // With no chunk held nothing but the uncut bytes is live; the ring has no wrap marks.
    if (StreamSupport::RoomForRead(s, s->chunkqueue == nullptr, [](u8*) {}) == 0) {
        if (!s->chunkqueue) {
            // Nothing is held, yet the uncut bytes leave no room for a read:
            // the parse function asks for more than the ring can hold.
            r->state = REQUESTSTATE_COMPLETED;
            s->dataend = s->datatail;
            StreamSupport::StartNextAndUnlock(s, StartNextRequest);
            return;
        }
        s->state = STATE_STOPPED;
        s->mutex.Unlock();
        return;
    }
    StreamSupport::ReadBlockAndUnlock(s, priority, ReadCallback);
}

// Refill: reclaims released chunks, cuts what was read already, then reads on.
void Refill(STREAMSTRUCT* s, int priority)
{
    {
        Lock lock(s);
        Reclaim(s);
        if (!s->freechunk) {
            s->state = STATE_STOPPED;
            return;
        }
    }
    if (AfterParse(s, Parse(s), priority)) ReadNext(s, priority);
}

// A field of request `id`, read under the lock; 0 for a dead stream or an unknown request.
template <typename Field>
int RequestField(STREAMSTRUCT* s, int id, Field field)
{
    if (s->id != STREAM_ID) return 0;
    Lock lock(s);
    REQUESTSTRUCT* r = FindRequest(s, id);
    return r ? field(r) : 0;
}

}  // namespace

ParseReturnValue stream_default_parser(void*, unsigned int bytesAvailable, int, void*, StreamFilterFunc, void*,
                                       unsigned int* chunkSizeOut)
{
    if (bytesAvailable < kDefaultChunk) return PARSE_RETURN_MORE_DATA_NEEDED;
    *chunkSizeOut = kDefaultChunk;
    return PARSE_RETURN_CHUNK;
}

Stream* Stream::Create(int requests, int filters, int taps, int chunks, void* memory, int size,
                       StreamParseFunc parsefunc, void* parsecontext)
{
    // Request ids keep the record index in their low 8 bits.
    if (!memory || requests < 1 || requests > 256 || filters < 1 || taps < 1 || chunks < 1) return nullptr;
    long long overhead = 440LL + requests * 304LL + filters * 12LL + taps * 16LL + chunks * 24LL;
    long long ring = size - overhead;
    if (ring < static_cast<long long>(kDefaultChunk) + kMargin + 31) return nullptr;

    STREAMSTRUCT* s = new (memory) STREAMSTRUCT();
    s->chunk = reinterpret_cast<CHUNKSTRUCT*>(StreamSupport::LayOutRecords(s, requests, filters, taps));
    s->chunks = chunks;
    for (int i = chunks - 1; i >= 0; --i) {
        CHUNKSTRUCT* c = &s->chunk[i];
        *c = {{0, 0, nullptr}, s->freechunk, RELEASED, 0};
        s->freechunk = c;
    }
    s->numfreechunks = chunks;
    s->parsefunc = parsefunc ? parsefunc : stream_default_parser;
    s->parsecontext = parsecontext;
    StreamSupport::OpenRing(s, reinterpret_cast<u8*>(s->chunk + chunks), static_cast<u8*>(memory) + size);
    // A quarter of the block past the records, rounded down to a power of
    // two, at least 2048; the ring always holds one read besides its margins.
    int block = StreamSupport::ReadBlockSize(ring);
    while (block > static_cast<int>(kDefaultChunk) && s->bufferend - s->actualbufferstart < block + kMargin) block >>= 1;
    s->readblocksize = block;
    s->mutex.Create();
    s->id = STREAM_ID;
    return &s->tap[0];
}

Stream* Stream::TapHandle(int n)
{
    if (stream->id != STREAM_ID || n < 1 || n > stream->taps) return nullptr;
    return &stream->tap[n - 1];
}

void Stream::SetFilter(int index, int tapnum, StreamFilterFunc func, void* context)
{
    STREAMSTRUCT* s = stream;
    if (s->id != STREAM_ID || index < 1 || index > s->filters) return;
    Lock lock(s);
    s->filter[index - 1] = {func, context, tapnum};
}

int Stream::QueueFile(const char* name, int offset, StreamParseFunc parsefunc, void* parsecontext)
{
    STREAMSTRUCT* s = stream;
    if (s->id != STREAM_ID || !name) return 0;
    s->mutex.Lock();
    REQUESTSTRUCT* r = StreamSupport::TakeFreeRequest(s, FILEREAD, name, nullptr, offset);
    if (!r) {
        s->mutex.Unlock();
        return 0;
    }
    r->datastart = nullptr;
    r->endoffile = 0;
    r->parsefunc = parsefunc ? parsefunc : s->parsefunc;
    r->parsecontext = parsefunc ? parsecontext : s->parsecontext;
    r->gettable = 0;
    return StreamSupport::LinkNewestAndUnlock(s, r, StartNextRequest);
}

ChunkInfo* Stream::GetChunk()
{
    STREAMSTRUCT* s = stream;
    if (s->id != STREAM_ID) return nullptr;
    Lock lock(s);
    CHUNKSTRUCT* c = gettablechunk;
    if (!c) return nullptr;
    c->status = RECEIVED;
    gettable -= static_cast<s32>(c->ci.size);
    if (REQUESTSTRUCT* r = FindRequest(s, c->ci.reqId)) r->gettable -= static_cast<s32>(c->ci.size);
    gettablechunk = NextGettable(c->next, tapnum);
    return &c->ci;
}

void Stream::ReleaseChunk(ChunkInfo* chunkinfo)
{
    STREAMSTRUCT* s = stream;
    if (s->id != STREAM_ID || !chunkinfo) return;
    // Only the records of this stream, and each only once.
    uintptr_t at = reinterpret_cast<uintptr_t>(chunkinfo) - reinterpret_cast<uintptr_t>(s->chunk);
    if (at >= static_cast<uintptr_t>(s->chunks) * sizeof(CHUNKSTRUCT) || at % sizeof(CHUNKSTRUCT) != 0) return;
    CHUNKSTRUCT* c = reinterpret_cast<CHUNKSTRUCT*>(chunkinfo);
    s->mutex.Lock();
    if (c->status == RELEASED) {
        s->mutex.Unlock();
        return;
    }
    if (c->status == GETTABLE) {
        // Released before it was taken: its tap no longer waits for it.
        Withdraw(s, c);
        Stream* t = &s->tap[c->tapnum - 1];
        if (t->gettablechunk == c) t->gettablechunk = NextGettable(c->next, t->tapnum);
    } else {
        c->status = RELEASED;
        s->bufferusage -= static_cast<s32>(c->ci.size);
    }
    StreamSupport::ReleasedAndUnlock(s, Refill);
}

int Stream::Gettable()
{
    if (stream->id != STREAM_ID) return 0;
    Lock lock(stream);
    return gettable;
}

int Stream::Gettable(int requestid)
{
    return RequestField(stream, requestid, [](const REQUESTSTRUCT* r) { return r->gettable; });
}

int Stream::GetState() { return stream->id == STREAM_ID ? stream->state : STATE_IDLE; }

int Stream::GetRequestState(int requestid)
{
    return RequestField(stream, requestid, [](const REQUESTSTRUCT* r) { return r->state; });
}

int Stream::GetFileSize()
{
    if (stream->id != STREAM_ID) return 0;
    Lock lock(stream);
    return stream->filesize;
}

void Stream::CancelRequest(int requestid)
{
    STREAMSTRUCT* s = stream;
    if (s->id != STREAM_ID) return;
    // Withdraw the request's chunks that no tap has taken yet.
    auto withdraw = [s](REQUESTSTRUCT* r) {
        for (CHUNKSTRUCT* c = s->chunkqueue; c; c = c->next) {
            if (c->ci.reqId == static_cast<s32>(r->id) && c->status == GETTABLE) Withdraw(s, c);
        }
        ReseatTaps(s);
    };
    StreamSupport::CancelRequest(s, requestid, withdraw, Refill);
}

void Stream::Kill()
{
    STREAMSTRUCT* s = stream;
    if (s->id != STREAM_ID) return;
    Lock lock(s);
    bool emptied = StreamSupport::KillStream(s, [s] {
        for (int i = 0; i < s->taps; ++i) s->tap[i].gettablechunk = nullptr;
        for (REQUESTSTRUCT* r = s->lastreq; r; r = r->next) r->gettable = 0;
        for (CHUNKSTRUCT* c = s->chunkqueue; c; c = c->next) c->status = RELEASED;
    });
    // The released chunk records go back to the free list.
    if (emptied) Reclaim(s);
}

void Stream::Destroy()
{
    STREAMSTRUCT* s = stream;
    if (s->id != STREAM_ID) return;
    Kill();
    StreamSupport::TearDown(s);
}

}  // namespace PlenkFile
