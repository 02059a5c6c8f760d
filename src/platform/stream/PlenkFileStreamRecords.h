// The records of a class-form stream, laid out in the owner's block ahead of the ring.
#pragma once

#include "core/CoreTypes.h"
#include "platform/stream/PlenkFileStream.h"
#include "platform/stream/StreamHeads.h"

namespace PlenkFile {

constexpr u32 STREAM_ID = StreamSupport::kStreamId;

enum : s32 {
    STATE_IDLE = StreamSupport::kStreamIdle,
    STATE_RUNNING = StreamSupport::kStreamRunning,
    STATE_STOPPED = StreamSupport::kStreamStopped,
};
using enum StreamSupport::RequestState;
using enum StreamSupport::RequestType;

struct REQUESTSTRUCT : StreamSupport::RequestHead<REQUESTSTRUCT> {
    u8* datastart;  // where the request's data begins in the ring
    s32 endoffile;  // all of the request's data has been read
    StreamParseFunc parsefunc;
    void* parsecontext;
    s32 gettable;  // bytes of this request's chunks not yet taken
};
static_assert(sizeof(REQUESTSTRUCT) == 304, "class stream request record");

struct FILTERSTRUCT {
    StreamFilterFunc func;
    void* context;
    s32 tapnum;
};
static_assert(sizeof(FILTERSTRUCT) == 12, "class stream filter record");

struct CHUNKSTRUCT {
    ChunkInfo ci;
    CHUNKSTRUCT* next;
    s32 status;  // ChunkStatus
    s32 tapnum;
};
static_assert(sizeof(CHUNKSTRUCT) == 24, "class stream chunk record");
static_assert(sizeof(Stream) == 16, "class stream tap record");

struct STREAMSTRUCT : StreamSupport::StreamHead<REQUESTSTRUCT, FILTERSTRUCT, Stream> {
    CHUNKSTRUCT* chunk;
    s32 chunks;
    CHUNKSTRUCT* chunkqueue;      // chunk records in data order
    CHUNKSTRUCT* chunkqueuetail;
    CHUNKSTRUCT* freechunk;
    s32 numfreechunks;
    StreamParseFunc parsefunc;    // the stream's default parser
    void* parsecontext;
    s32 filesize;
};
static_assert(sizeof(STREAMSTRUCT) <= 440, "class stream header");

}  // namespace PlenkFile
