// Call log of the graphics and video recorder.
#include "host/gx/GXHostLog.h"

#include <cstring>
#include <mutex>

namespace {
std::mutex sLogLock;
std::vector<GXHostCall> sLog;
bool sRecording = true;
bool sOneFrame = false;
}  // namespace

void GXHostRecord(const char* name, std::initializer_list<double> args) {
    std::lock_guard<std::mutex> lock(sLogLock);
    if (!sRecording) return;
    if (sOneFrame && sLog.size() >= GX_HOST_ONE_FRAME_MAX) sLog.clear();
    sLog.push_back(GXHostCall{name, std::vector<double>(args)});
}

const std::vector<GXHostCall>& GXHostCalls() { return sLog; }

void GXHostClearLog() {
    std::lock_guard<std::mutex> lock(sLogLock);
    sLog.clear();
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
    if (sOneFrame) sLog.clear();
}

size_t GXHostCount(const char* name) {
    size_t n = 0;
    for (const GXHostCall& c : sLog)
        if (c.name == name) ++n;
    return n;
}

int GXHostFind(const char* name, size_t from) {
    for (size_t i = from; i < sLog.size(); ++i)
        if (sLog[i].name == name) return static_cast<int>(i);
    return -1;
}
