// Inside the graphics host: where the calls' commands go (the FIFO, or the
// display list being recorded), the open immediate primitive, the library's
// own copy of the vertex layout, and the consumer.
#pragma once

#include "host/gx/GXHostState.h"
#include "host/gx/GXStream.h"

// Sends a state command, a list call or a whole primitive to the current target.
void GXHostEmit(const GXCommand& command);
// Bytes written through the write-gather pipe: into the open primitive, else
// straight into the current target.
void GXHostEmitPipe(const void* data, u32 size);
// Bytes of an immediate vertex call; outside GXBegin/GXEnd they are dropped
// with a report.
void GXHostEmitVertex(const void* data, u32 size);
void GXHostBeginPrimitive(GXPrimitive prim, GXVtxFmt fmt, u16 count);
// Checks the open primitive against its count and sends it, or drops it
// with a report.
void GXHostEndPrimitive();

// The library's copy of the vertex layout, which sizes immediate primitives.
GXHostVtxDesc& GXHostCpuDesc();
GXHostVtxFmt& GXHostCpuFmt(u32 fmt);

// Reports a fault of the command stream through OSReport and counts it.
void GXHostFault(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Decodes the complete commands in [data, data + size): returns the bytes
// consumed. In the FIFO a command cut by the end waits for more; in a list
// it cuts the list short.
u32 GXHostConsume(const u8* data, u32 size, u32 depth);
// Writes into the FIFO ring; when it is full, hands everything over and
// waits for room (GXHostTiming.h), or drops the bytes with a report.
void GXHostFifoWrite(const u8* data, u32 size);
void GXHostResetFifo();
GXHostState& GXHostMutableState();
void GXHostResetProcessor();
void GXHostResetStream();
// The draw-sync callback, raised by the consumer.
void GXHostRaiseDrawSync(u16 token);
