// Where commands go: the FIFO ring, or the display list being recorded; the
// immediate primitive is held until GXEnd so a wrong vertex count can be
// dropped whole.
#include "host/gx/GXHostWrite.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/os/OSReport.h"

namespace {

// The list being recorded: a refused begin records into nothing.
bool sRecordingList = false;
u8* sList = nullptr;
u32 sListSize = 0, sListPos = 0;
// Latches once the list overflows, is refused or is begun twice. From then on its commands are
// swallowed until GXEndDisplayList, which returns 0.
bool sListFailed = false;

bool sPrimOpen = false;
GXCommand sPrimHead;
// Vertex bytes GXBegin promised, without the command head, which is kept apart in sPrimHead.
u32 sPrimExpected = 0;
std::vector<u8> sPrim;

GXHostVtxDesc sCpuDesc;
GXHostVtxFmt sCpuFmt[GX_MAX_VTXFMT];
u32 sFaults = 0;

// The one place that chooses between FIFO and list. Moving sRecordingList at the wrong moment
// therefore sends bytes to the wrong target.
void TargetWrite(const u8* data, u32 size) {
    if (!sRecordingList) {
        GXHostFifoWrite(data, size);
        return;
    }
    if (sListFailed) return;
    // With 60 of 64 bytes used, a 5-byte write fails the list. A 4-byte write after it would fit
    // but is dropped too, since the list would otherwise run on with a command missing.
    if (sListPos + size > sListSize) {
        sListFailed = true;  // overflow: nothing more is written
        return;
    }
    std::memcpy(sList + sListPos, data, size);
    sListPos += size;
}

}  // namespace

GXHostVtxDesc& GXHostCpuDesc() { return sCpuDesc; }
// The mask wraps the index instead of reporting it: format 9 gives entry 1.
GXHostVtxFmt& GXHostCpuFmt(u32 fmt) { return sCpuFmt[fmt & 7]; }

void GXHostFault(const char* format, ...) {
    ++sFaults;
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 255 characters; the fault is counted either way.
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OSReport("%s\n", text);
}

u32 GXHostFaultCount() { return sFaults; }

void GXHostEmit(const GXCommand& command) {
    if (sPrimOpen) {
        // The open primitive goes out ahead of this command if its byte count is right, so stream
        // order holds. If the count is wrong, it is dropped and a second fault is counted.
        GXHostFault("GX: a command before GXEnd ends the open primitive");
        GXHostEndPrimitive();
    }
    TargetWrite(command.bytes, command.size);
}

void GXHostEmitPipe(const void* data, u32 size) {
    const u8* p = static_cast<const u8*>(data);
    // Nothing is checked here while a primitive is open; too many or too few bytes show up in
    // GXHostEndPrimitive.
    if (sPrimOpen) sPrim.insert(sPrim.end(), p, p + size);
    else TargetWrite(p, size);
}

void GXHostEmitVertex(const void* data, u32 size) {
    if (!sPrimOpen) {
        GXHostFault("GX: vertex data outside GXBegin/GXEnd dropped");
        return;
    }
    const u8* p = static_cast<const u8*>(data);
    sPrim.insert(sPrim.end(), p, p + size);
}

void GXHostBeginPrimitive(GXPrimitive prim, GXVtxFmt fmt, u16 count) {
    if (sPrimOpen) {
        GXHostFault("GX: GXBegin before GXEnd ends the open primitive");
        GXHostEndPrimitive();
    }
    sPrimOpen = true;
    sPrimHead = GXEncodePrimitive(prim, fmt, count);
    // The size is fixed from the layout as it stands now, so the layout must be set before
    // GXBegin. Three vertices of 12 bytes expect 36; a count of 0 expects none and sends the head
    // alone.
    sPrimExpected = count * GXHostVertexSize(sCpuDesc, sCpuFmt[fmt & 7]);
    sPrim.clear();
}

void GXHostEndPrimitive() {
    if (!sPrimOpen) return;
    sPrimOpen = false;
    if (sPrim.size() != sPrimExpected) {
        GXHostFault("GX: GXBegin announced %u vertex bytes, %u were written; primitive dropped", sPrimExpected,
                    static_cast<u32>(sPrim.size()));
        return;
    }
    // The head goes in after the size check, which covers vertex bytes alone. Sending head and
    // vertices in one write means a list without room refuses the primitive whole instead of
    // keeping part of it.
    sPrim.insert(sPrim.begin(), sPrimHead.bytes, sPrimHead.bytes + sPrimHead.size);
    TargetWrite(sPrim.data(), static_cast<u32>(sPrim.size()));
}

void GXHostResetStream() {
    GXHostResetFifo();
    sRecordingList = sListFailed = false;
    sList = nullptr;
    sListSize = sListPos = 0;
    sPrimOpen = false;
    sPrim.clear();
    sCpuDesc = GXHostVtxDesc();
    for (GXHostVtxFmt& f : sCpuFmt) f = GXHostVtxFmt();
    sFaults = 0;
}

// --- display lists ---------------------------------------------------------------------

void GXBeginDisplayList(void* list, u32 size) {
    GXHostRecord("GXBeginDisplayList", {double(reinterpret_cast<uintptr_t>(list)), double(size)});
    // Done before the target changes, so a primitive begun for the FIFO still goes there and not
    // into the new list.
    if (sPrimOpen) GXHostEndPrimitive();
    if (sRecordingList) {
        GXHostFault("GX: GXBeginDisplayList while a list is recording; that list is lost");
        sListFailed = true;
        return;
    }
    sRecordingList = true;
    sListPos = 0;
    // The low five bits must be clear in both values: a size of 48 leaves 16 and is refused, 64
    // passes. The padding in GXEndDisplayList relies on this.
    if (!list || (reinterpret_cast<uintptr_t>(list) & 31) || size == 0 || (size & 31)) {
        GXHostFault("GX: GXBeginDisplayList refused: the list must be 32-byte aligned and a multiple of 32 bytes");
        sList = nullptr;
        sListSize = 0;
        sListFailed = true;
        return;
    }
    sList = static_cast<u8*>(list);
    sListSize = size;
    sListFailed = false;
}

u32 GXEndDisplayList() {
    GXHostRecord("GXEndDisplayList");
    // Without a recording there is nothing to end: nothing is written.
    if (!sRecordingList) return 0;
    // Must come before sRecordingList is cleared, or the primitive would go to the FIFO, and
    // before the failure test, because this last write can itself overflow the list.
    if (sPrimOpen) GXHostEndPrimitive();
    sRecordingList = false;
    if (sListFailed) return 0;
    while (sListPos & 31) sList[sListPos++] = GX_OP_NOP;  // fits: the size is a multiple of 32
    // The padded length: 70 bytes written return 96. An empty list returns 0, just as a failed one
    // does.
    return sListPos;
}

void GXCallDisplayList(const void* list, u32 size) {
    GXHostRecord("GXCallDisplayList", {double(reinterpret_cast<uintptr_t>(list)), double(size)});
    GXHostEmit(GXEncodeCall(list, size));
}

// --- the write-gather pipe -------------------------------------------------------------

GXWGPipe GXWGFifo;

// Assigning stores nothing in the pipe object; it passes on the value's raw bytes in the host's
// byte order, as many as the type is wide.
void GXWGPipe::U8::operator=(::u8 v) const { GXHostEmitPipe(&v, 1); }
void GXWGPipe::S8::operator=(::s8 v) const { GXHostEmitPipe(&v, 1); }
void GXWGPipe::U16::operator=(::u16 v) const { GXHostEmitPipe(&v, 2); }
void GXWGPipe::S16::operator=(::s16 v) const { GXHostEmitPipe(&v, 2); }
void GXWGPipe::U32::operator=(::u32 v) const { GXHostEmitPipe(&v, 4); }
void GXWGPipe::S32::operator=(::s32 v) const { GXHostEmitPipe(&v, 4); }
void GXWGPipe::F32::operator=(::f32 v) const { GXHostEmitPipe(&v, 4); }
