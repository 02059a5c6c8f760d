// Call log of the graphics and video recorder, and the recorder's log of
// primitives with their fetched vertices.
#include "host/gx/GXHostLog.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "host/gx/GXHostState.h"

namespace {
// Serialises appends, clears and flag changes across both logs. GXHostCalls, GXHostPrimitives,
// GXHostCount and GXHostFind read without taking it, so call them while no other thread is
// recording or clearing.
std::mutex sLogLock;
std::vector<GXHostCall> sLog;
std::vector<GXHostPrimitive> sPrimitives;
// Set under the lock, read first without it: every call is recorded through
// here, and most run with the recorder off.
std::atomic<bool> sRecording{true};
bool sOneFrame = false;
}  // namespace

void GXHostRecordv(const char* name, const double* args, size_t count) {
    if (!sRecording.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> lock(sLogLock);
    // Recording may have been switched off between the first test and taking the lock; without
    // this second test an entry could still arrive after GXHostSetRecording(false) had returned.
    if (!sRecording) return;
    // The test comes before the append, so entry 65537 empties the log and becomes index 0. The
    // primitive log counts its own entries and may restart at another moment.
    if (sOneFrame && sLog.size() >= GX_HOST_ONE_FRAME_MAX) sLog.clear();
    sLog.push_back(GXHostCall{name, std::vector<double>(args, args + count)});
}

void GXHostRecord(const char* name, std::initializer_list<double> args) {
    GXHostRecordv(name, args.begin(), args.size());
}

void GXHostRecordPrimitive(const GXHostPrimitive& primitive) {
    if (!sRecording.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> lock(sLogLock);
    if (!sRecording) return;
    if (sOneFrame && sPrimitives.size() >= GX_HOST_ONE_FRAME_MAX) sPrimitives.clear();
    sPrimitives.push_back(primitive);
}

// This is the live vector, not a snapshot: a later append may reallocate it, which invalidates
// references and iterators into it.
const std::vector<GXHostCall>& GXHostCalls() { return sLog; }
const std::vector<GXHostPrimitive>& GXHostPrimitives() { return sPrimitives; }

void GXHostClearLog() {
    std::lock_guard<std::mutex> lock(sLogLock);
    sLog.clear();
    sPrimitives.clear();
}

void GXHostSetRecording(bool on) {
    std::lock_guard<std::mutex> lock(sLogLock);
    sRecording = on;
}

void GXHostSetOneFrameLog(bool on) {
    std::lock_guard<std::mutex> lock(sLogLock);
    sOneFrame = on;
}

void GXHostRetraced() {
    std::lock_guard<std::mutex> lock(sLogLock);
    if (!sOneFrame) return;
    sLog.clear();
    sPrimitives.clear();
}

size_t GXHostCount(const char* name) {
    size_t n = 0;
    for (const GXHostCall& c : sLog)
        if (c.name == name) ++n;
    return n;
}

// To walk through repeated calls, pass the last result plus one; a start at or past the end gives
// -1.
int GXHostFind(const char* name, size_t from) {
    for (size_t i = from; i < sLog.size(); ++i)
        if (sLog[i].name == name) return static_cast<int>(i);
    return -1;
}
