// Call log of the graphics and video recorder: every graphics and video call
// is kept with its arguments so that tests can read what was drawn.
#pragma once

#include <string>
#include <vector>

struct GXHostCall {
    std::string name;
    std::vector<double> args;
};

// Appends one call (at most 8 arguments are kept).
void GXHostRecord(const char* name, std::initializer_list<double> args = {});
const std::vector<GXHostCall>& GXHostCalls();
void GXHostClearLog();
// Stops or restarts recording (the log stays as it is while off).
void GXHostSetRecording(bool on);
// Number of calls of that name in the log.
size_t GXHostCount(const char* name);
// Index of the first call of that name at or after `from`, or -1.
int GXHostFind(const char* name, size_t from = 0);
