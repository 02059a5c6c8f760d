// Readable memory for the consumer: what an index or a list call may reach.
#include <cstdint>
#include <vector>

#include "host/gx/GXHostState.h"
#include "host/os/OSArena.h"

// The program's own image, from the start of its code to the end of its data.
extern "C" char __executable_start;
extern "C" char _end;

namespace {
struct Range {
    uintptr_t base, size;
};
std::vector<Range> sRanges;

bool Inside(uintptr_t a, uintptr_t n, uintptr_t base, uintptr_t size) {
    return a >= base && a - base <= size && n <= size - (a - base);
}
}  // namespace

void GXHostAddReadableRange(const void* base, u32 size) {
    sRanges.push_back({reinterpret_cast<uintptr_t>(base), size});
}

void GXHostClearReadableRanges() { sRanges.clear(); }

bool GXHostIsReadable(u32 address, u32 size) {
    const uintptr_t a = address;
    if (a == 0 || a + size < a) return false;
    if (size > 0 && OSHostIsArenaAddress(reinterpret_cast<const void*>(a)) &&
        OSHostIsArenaAddress(reinterpret_cast<const void*>(a + size - 1)))
        return true;
    const uintptr_t image = reinterpret_cast<uintptr_t>(&__executable_start);
    if (Inside(a, size, image, reinterpret_cast<uintptr_t>(&_end) - image)) return true;
    for (const Range& r : sRanges)
        if (Inside(a, size, r.base, r.size)) return true;
    return false;
}
