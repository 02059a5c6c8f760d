// The records of a handle-form stream, laid out in the owner's block ahead of the ring.
#pragma once

#include "core/CoreTypes.h"
#include "platform/stream/StreamHeads.h"

constexpr u32 STREAM_ID = StreamSupport::kStreamId;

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
struct REQUESTSTRUCT : StreamSupport::RequestHead<REQUESTSTRUCT> {
    u32 endtype;
    u32 datastart;  // position where the request's data begins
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

struct STREAMSTRUCT : StreamSupport::StreamHead<REQUESTSTRUCT, FILTERSTRUCTtag, TAPSTRUCT> {
    u32 datastartpos;
    u32 datatailpos;
};
// The header, the records and the ring's alignment fit the overhead.
static_assert(sizeof(STREAMSTRUCT) + 31 <= 428, "stream header");
