// Streams of chunked data read continuously into a ring buffer and routed to consumers ("taps"), handle form.
#pragma once

#include "core/CoreTypes.h"

// A chunk as it lies in the ring: a little-endian 4-byte type, a 3-byte
// total size (header included) and, while it waits for its consumer, the
// consumer's tap number.
struct STREAMCHUNKHDR {
    u8 type[4];
    u8 size[3];
    u8 tap;
};
static_assert(sizeof(STREAMCHUNKHDR) == 8, "stream chunk header");

// Bytes a stream needs besides its ring buffer.
int STREAM_overhead(int requests, int filters, int taps);
// Builds a stream in the caller's block; the handle of tap 1, or null when
// the ring would be smaller than 6144 bytes or a count is out of range
// (requests 2..256, filters 1..16, taps 1..filters).
void* STREAM_create(int requests, int filters, int taps, void* memory, int size);
void STREAM_setpriority(void* handle, int low, int high);
// Routes chunks with (type & mask) == value to tapnum (-1 or -2: dropped).
// The last filter must stay the catch-all (mask and value 0); only while
// the stream is idle. 1 when set, else 0.
int STREAM_setfilter(void* handle, int index, u32 mask, u32 value, int tapnum);
// Queues a file read from offset up to a chunk of type endtype; the request
// id, 0 when no request record is free.
int STREAM_queuefile(void* handle, const char* name, int offset, u32 endtype);
// Queues a block of chunks in memory; length 0 means up to and including
// the first chunk of type endtype.
int STREAM_queuemem(void* handle, const void* memory, int length, u32 endtype);
// The tap's next chunk, or null when none is waiting.
STREAMCHUNKHDR* STREAM_get(void* handle);
void STREAM_release(void* handle, STREAMCHUNKHDR* chunk);
// True when nothing is left to read and the tap has nothing waiting.
bool STREAM_isendofstream(void* handle);
void STREAM_cancelrequest(void* handle, int requestid);
void STREAM_kill(void* handle);
void STREAM_destroy(void* handle);
