// Call log of the graphics and video recorder: every graphics and video call
// is kept with all its arguments (arrays and matrices included, pointers as
// addresses) so that tests can read what was drawn. The log is for tests;
// the game program turns it off.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct GXHostCall {
    std::string name;
    std::vector<double> args;
};
struct GXHostPrimitive;

void GXHostRecord(const char* name, std::initializer_list<double> args = {});
void GXHostRecordv(const char* name, const double* args, size_t count);
// A pointer as the log keeps it: its address.
inline double GXHostAddress(const void* p) { return double(reinterpret_cast<uintptr_t>(p)); }
const std::vector<GXHostCall>& GXHostCalls();
// Empties the call log and the recorder's log of primitives.
void GXHostClearLog();
// Stops or restarts recording (the logs stay as they are while off).
void GXHostSetRecording(bool on);
// With one-frame logging on, every retrace starts the log afresh (after the
// pre-retrace callback, which still sees the frame's calls), so it holds the
// calls since the last retrace; a screen drawn in a loop of its own, which
// waits for no retrace (the disc-error screen), starts it afresh every
// GX_HOST_ONE_FRAME_MAX calls. So the log stays bounded however long the
// game runs. Off at start: the log keeps every call until cleared.
constexpr size_t GX_HOST_ONE_FRAME_MAX = 1u << 16;
void GXHostSetOneFrameLog(bool on);
// Called by the video interface at each retrace.
void GXHostRetraced();
// Number of calls of that name in the log.
size_t GXHostCount(const char* name);
// Index of the first call of that name at or after `from`, or -1.
int GXHostFind(const char* name, size_t from = 0);
// The recorder back end's entry: keeps the primitive while recording.
void GXHostRecordPrimitive(const GXHostPrimitive& primitive);
