// Thread identity, millisecond thread time and sleeping.
#pragma once

namespace Qx {
namespace Thread {

typedef unsigned long long ThreadTime;
typedef void* ThreadId;

constexpr ThreadTime kTimeoutImmediate = 0;
constexpr ThreadTime kTimeoutNone = ~0ull;

// The calling OS thread (the address of its record).
ThreadId GetThreadId();
// OS time in milliseconds.
ThreadTime GetThreadTime();
// Sleeps the calling thread; 0 yields the processor once.
void ThreadSleep(const ThreadTime& ms);

}  // namespace Thread
}  // namespace Qx
