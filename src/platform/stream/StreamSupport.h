// Small helpers shared by both stream engines: request serials, a scoped
// stream lock and 32-byte alignment of ring positions.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/CoreTypes.h"

namespace StreamSupport {

// Each request adds 256 (the low byte holds the record index); after
// wrapping past zero the count restarts at 256, so an id is never 0.
inline u32 NextRequestSerial()
{
    static std::atomic<u32> serial{0};
    u32 old = serial.load();
    u32 next;
    do {
        next = old + 256;
        if (next == 0) next = 256;
    } while (!serial.compare_exchange_weak(old, next));
    return next;
}

// Holds a stream's mutex for a scope.
template <typename Stream>
class Lock {
public:
    explicit Lock(Stream* s) : mS(s) { mS->mutex.Lock(); }
    ~Lock() { mS->mutex.Unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    Stream* mS;
};

inline u8* AlignUp32(u8* p) { return reinterpret_cast<u8*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t(31)); }
inline u8* AlignDown32(u8* p) { return reinterpret_cast<u8*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(31)); }

}  // namespace StreamSupport
