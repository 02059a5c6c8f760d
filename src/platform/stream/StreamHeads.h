// The record fields both stream engines share: the head of a request record and of a stream header,
// which each engine's records extend with their own fields, and the states those records take.
#pragma once

#include "core/CoreTypes.h"
#include "platform/PlenkMutex.h"

namespace StreamSupport {

// The header word of a live stream (0 once it is destroyed).
constexpr u32 kStreamId = 0x4D525453;

// The state of a request record; each engine's records take these names.
enum RequestState : s32 {
    REQUESTSTATE_FREE = 0,
    REQUESTSTATE_PENDING = 1,
    REQUESTSTATE_EXECUTING = 2,
    REQUESTSTATE_COMPLETED = 3,
    REQUESTSTATE_CANCELED = 4,
};
// Where a request's data comes from.
enum RequestType : s32 { FILEREAD = 0, MEMREAD = 1 };
// The state of a stream; each engine gives these values its own names.
enum StreamState : s32 { kStreamIdle = 0, kStreamRunning = 1, kStreamStopped = 2 };

// What every request record starts with; R is the engine's record.
template <typename R>
struct RequestHead {
    u32 id;
    s32 state;
    R* prev;  // towards newer requests
    R* next;  // towards older requests (and along the free list)
    s32 type;
    char fname[256];
    const u8* address;  // memory requests: next byte to feed
    s32 parm;           // file: start offset; memory: length
};

// What every stream header holds: its records (R requests, F filters, T taps), the ring, the
// priorities and greed, the request list and the open file.
template <typename R, typename F, typename T>
struct StreamHead {
    u32 id;
    PlenkSystem::Mutex mutex;
    R* request;
    s32 requests;
    F* filter;
    s32 filters;
    T* tap;
    s32 taps;
    u8* actualbufferstart;
    u8* bufferstart;
    u8* bufferend;
    volatile s32 state;
    u8 prioritylow;
    u8 priorityhigh;
    u8 greedystate;
    u8 pad;
    s32 greedylevel;
    s32 bufferusage;
    u8* datastart;
    u8* datatail;
    u8* dataend;
    R* firstreq;
    R* curreq;
    R* lastreq;
    R* freereq;
    char fname[256];
    int fhandle;
    s32 foffset;
    int fop;
    s32 readsize;
    s32 readblocksize;
};

}  // namespace StreamSupport
