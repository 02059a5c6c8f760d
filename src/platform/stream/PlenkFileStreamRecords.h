// The records of a class-form stream, laid out in the owner's block ahead of the ring.
#pragma once

#include "core/CoreTypes.h"
#include "platform/PlenkMutex.h"
#include "platform/stream/PlenkFileStream.h"
#include "platform/stream/StreamSupport.h"

namespace PlenkFile {

constexpr u32 STREAM_ID = 0x4D525453;

enum : s32 {
    STATE_IDLE = StreamSupport::kStreamIdle,
    STATE_RUNNING = StreamSupport::kStreamRunning,
    STATE_STOPPED = StreamSupport::kStreamStopped,
};
using enum StreamSupport::RequestState;
using enum StreamSupport::RequestType;

struct REQUESTSTRUCT {
    u32 id;
    s32 state;
    REQUESTSTRUCT* prev;  // towards newer requests
    REQUESTSTRUCT* next;  // towards older requests (and along the free list)
    s32 type;
    char fname[256];
    const u8* address;  // memory requests: next byte to feed
    s32 parm;           // file: start offset; memory: length
    u8* datastart;      // where the request's data begins in the ring
    s32 endoffile;      // all of the request's data has been read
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

struct STREAMSTRUCT {
    u32 id;
    PlenkSystem::Mutex mutex;
    REQUESTSTRUCT* request;
    s32 requests;
    FILTERSTRUCT* filter;
    s32 filters;
    Stream* tap;
    s32 taps;
    CHUNKSTRUCT* chunk;
    s32 chunks;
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
    REQUESTSTRUCT* firstreq;
    REQUESTSTRUCT* curreq;
    REQUESTSTRUCT* lastreq;
    REQUESTSTRUCT* freereq;
    CHUNKSTRUCT* chunkqueue;
    CHUNKSTRUCT* chunkqueuetail;
    CHUNKSTRUCT* freechunk;
    s32 numfreechunks;
    StreamParseFunc parsefunc;
    void* parsecontext;
    char fname[256];
    int fhandle;
    s32 foffset;
    int fop;
    s32 readsize;
    s32 readblocksize;
    s32 filesize;
};
static_assert(sizeof(STREAMSTRUCT) <= 440, "class stream header");

}  // namespace PlenkFile
