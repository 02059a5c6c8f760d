// The ring buffer both stream engines read into: laying out a stream's block, free space, wrapping
// the bytes not yet cut round to the ring's start, and reading the next block into it.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/CoreTypes.h"
#include "platform/file/PlenkFileSys.h"
#include "platform/stream/StreamHeads.h"

namespace StreamSupport {

inline u8* AlignUp32(u8* p) { return reinterpret_cast<u8*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t(31)); }
inline u8* AlignDown32(u8* p) { return reinterpret_cast<u8*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(31)); }

// The read block for a ring of ring bytes: a quarter of it, rounded down to
// a power of two, at least 2048.
inline int ReadBlockSize(long long ring)
{
    int log2 = 0;
    while ((ring >> (log2 + 1)) != 0) ++log2;
    return 1 << ((log2 > 13 ? log2 : 13) - 2);
}

// Lays out the records behind the header at s: the request records (all
// free, with index ids), the filters (each {0, 0, tap 1}) and the taps
// (numbered from 1, nothing waiting). The first byte after the taps.
template <typename S>
u8* LayOutRecords(S* s, int requests, int filters, int taps)
{
    s->request = reinterpret_cast<decltype(s->request)>(s + 1);
    s->requests = requests;
    s->filter = reinterpret_cast<decltype(s->filter)>(s->request + requests);
    s->filters = filters;
    s->tap = reinterpret_cast<decltype(s->tap)>(s->filter + filters);
    s->taps = taps;
    for (int i = requests - 1; i >= 0; --i) {
        auto* r = &s->request[i];
        std::memset(static_cast<void*>(r), 0, sizeof(*r));
        r->id = static_cast<u32>(i);
        r->next = s->freereq;
        s->freereq = r;
    }
    for (int i = 0; i < filters; ++i) {
        s->filter[i] = {};
        s->filter[i].tapnum = 1;
    }
    using Tap = std::remove_pointer_t<decltype(s->tap)>;
    for (int i = 0; i < taps; ++i) new (&s->tap[i]) Tap{s, i + 1, 0, nullptr};
    return reinterpret_cast<u8*>(s->tap + taps);
}

// An empty ring from the first 32-byte boundary at or after `from` to
// `end`; the stream idle at priorities 150 (low) and 50 (high).
template <typename S>
void OpenRing(S* s, u8* from, u8* end)
{
    s->actualbufferstart = AlignUp32(from);
    s->bufferend = end;
    s->bufferstart = s->datastart = s->datatail = s->dataend = s->actualbufferstart;
    s->state = kStreamIdle;
    s->prioritylow = 150;
    s->priorityhigh = 50;
}

// Bytes that may be read at dataend: up to the data start once the data
// end has wrapped behind it, else up to the end of the ring, less margins.
template <typename S>
int FreeSpace(const S* s)
{
    if (s->dataend < s->datastart) return static_cast<int>(s->datastart - s->dataend) - 33;
    return static_cast<int>(s->bufferend - s->dataend) - 32;
}

// Moves the bytes read but not yet cut to the start of the ring, placed so
// that the next read of a file lands 32-byte aligned, and passes the old
// data tail to markWrap. `empty`: nothing but those bytes is live. False
// when the ring has already wrapped or there is no room (mutex held).
template <typename S, typename MarkWrap>
bool WrapRing(S* s, bool empty, MarkWrap markWrap)
{
    if (s->dataend < s->datastart) return false;  // already wrapped
    int partial = static_cast<int>(s->dataend - s->datatail);
    int lead = s->curreq->type == FILEREAD ? ((partial + 31) & ~31) - partial : 0;
    u8* newtail = s->actualbufferstart + lead;
    u8* newend = newtail + partial;
    if (!empty && newend + 33 > s->datastart) return false;
    if (newend + 32 > s->bufferend) return false;
    std::memmove(newtail, s->datatail, static_cast<size_t>(partial));
    markWrap(s->datatail);
    if (empty) s->datastart = newtail;
    s->bufferstart = newtail;
    s->datatail = newtail;
    s->dataend = newend;
    return true;
}

// The free space for the next read, wrapping the ring (WrapRing) when too
// little is left at its end; 0 when a read block does not fit even then
// (mutex held).
template <typename S, typename MarkWrap>
int RoomForRead(S* s, bool empty, MarkWrap markWrap)
{
    int space = FreeSpace(s);
    if (space >= s->readblocksize) return space;
    if (!WrapRing(s, empty, markWrap)) return 0;
    space = FreeSpace(s);
    return space >= s->readblocksize ? space : 0;
}

// Reads one block of the open file at foffset into dataend, completing in
// `done`. Without an operation record free the stream stops until a
// release or cancel tries again (mutex held; released).
template <typename S>
void ReadBlockAndUnlock(S* s, int priority, FILESYSCALLBACK done)
{
    s->readsize = s->readblocksize;
    u8* dst = s->dataend;
    int offset = s->foffset;
    int handle = s->fhandle;
    s->mutex.Unlock();
    int fop = FILESYS_read(handle, offset, dst, s->readsize, priority, s);
    s->fop = fop;
    if (!fop) {
        s->mutex.Lock();
        s->state = kStreamStopped;
        s->mutex.Unlock();
        return;
    }
    FILESYS_callbackop(fop, done);
}

}  // namespace StreamSupport
