// The calls the stand-in services of unfinished subsystems received, in the
// order they came, so the order in which the game drives those subsystems can
// be read back. The list keeps the first kCapacity calls after a Clear and
// drops later ones: it never grows, and costs one check once full.
// Main thread only.
#pragma once

namespace CallLog {

constexpr int kCapacity = 256;
constexpr int kEntrySize = 80;

// Appends one call, formatted as printf does (cut to kEntrySize - 1 characters).
void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
int Count();
// The i-th call kept (0 the oldest), or "" out of range.
const char* Get(int i);
// True when calls were dropped since the last Clear.
bool Overflowed();
void Clear();

}  // namespace CallLog
