// Whole-file loads: open, size, sliced reads and close chained by completion callbacks.
#pragma once

#include "core/CoreTypes.h"

// Load flags of allocating loads.
constexpr int ASYNCFILE_ALIGN = 0x400;  // align the buffer to AllocAlignBoundary
constexpr int ASYNCFILE_PERM = 0x100;   // allocate the buffer as permanent memory

typedef void (*ASYNCFILECALLBACK)(int id);

// Creates the table of count requests (at most 256) once.
void ASYNCFILE_init(int count, int flags);
// Frees the table (no load may be in flight); the next ASYNCFILE_init starts
// the ids afresh.
void ASYNCFILE_restore();
// Loads a whole file into memory the layer allocates; the request id, 0 when
// no request or operation was free.
int ASYNCFILE_load(const char* name, int flags);
// Loads at most size bytes of a file into the caller's buffer.
int ASYNCFILE_loadat(const char* name, void* buffer, int size);
void ASYNCFILE_setcallback(int id, ASYNCFILECALLBACK function);
// 1 finished, 0 loading, -1 id not in use.
int ASYNCFILE_getstatus(int id);
// Waits for the load, hands out its buffer and size and frees the request;
// 1, or -1 for an id not in use.
int ASYNCFILE_release(int id, void** bufferOut, int* sizeOut);
