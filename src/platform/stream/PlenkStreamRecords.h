// The records of a handle-form stream, laid out in the owner's block ahead of the ring.
#pragma once

#include "core/CoreTypes.h"
#include "platform/PlenkMutex.h"
#include "platform/stream/StreamSupport.h"

constexpr u32 STREAM_ID = 0x4D525453;

enum : s32 {
    STREAM_IDLE = StreamSupport::kStreamIdle,
    STREAM_RUNNING = StreamSupport::kStreamRunning,
    STREAM_STOPPED = StreamSupport::kStreamStopped,
};
using enum StreamSupport::RequestState;
using enum StreamSupport::RequestType;

struct STREAMSTRUCT;

// Positions in the data ("pos" fields) count bytes since the stream was
// built, so that regions can be ordered however the ring has wrapped.
struct REQUESTSTRUCT {
    u32 id;
    s32 state;
    REQUESTSTRUCT* prev;  // towards newer requests
    REQUESTSTRUCT* next;  // towards older requests (and along the free list)
    s32 type;
    char fname[256];
    const u8* address;  // memory requests: next byte to feed
    s32 parm;           // file: start offset; memory: length
    u32 endtype;
    u32 datastart;      // position where the request's data begins
};
static_assert(sizeof(REQUESTSTRUCT) == 292, "stream request record");

struct FILTERSTRUCTtag {
    u32 mask;
    u32 value;
    s32 tapnum;
};
static_assert(sizeof(FILTERSTRUCTtag) == 12, "stream filter record");

struct TAPSTRUCT {
    STREAMSTRUCT* stream;
    s32 tapnum;
    s32 gettable;
    u8* getptr;
};
static_assert(sizeof(TAPSTRUCT) == 16, "stream tap record");

struct STREAMSTRUCT {
    u32 id;
    PlenkSystem::Mutex mutex;
    REQUESTSTRUCT* request;
    s32 requests;
    FILTERSTRUCTtag* filter;
    s32 filters;
    TAPSTRUCT* tap;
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
    u32 datastartpos;
    u32 datatailpos;
    REQUESTSTRUCT* firstreq;
    REQUESTSTRUCT* curreq;
    REQUESTSTRUCT* lastreq;
    REQUESTSTRUCT* freereq;
    char fname[256];
    int fhandle;
    s32 foffset;
    int fop;
    s32 readsize;
    s32 readblocksize;
};
// The header, the records and the ring's alignment fit the overhead.
static_assert(sizeof(STREAMSTRUCT) + 31 <= 428, "stream header");
