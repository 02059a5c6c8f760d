// Readable memory for the consumer: what an index or a list call may reach.
#include <link.h>

#include <cstdint>
#include <vector>

#include "host/gx/GXHostState.h"
#include "host/os/OSArena.h"

namespace {
// Covers the bytes from base up to, but not including, base + size. Ranges registered by callers
// keep the default and so accept copies as well as reads.
struct Range {
    uintptr_t base, size;
    bool writable = true;
};
std::vector<Range> sRanges;

// The program's own image: the segments the loader mapped for it (code,
// constants, data), found once.
const std::vector<Range>& ProgramImage() {
    static const std::vector<Range> image = [] {
        std::vector<Range> segments;
        // The callback is a plain C function pointer, so the lambda cannot capture; the vector
        // travels through the void pointer instead.
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                auto* list = static_cast<std::vector<Range>*>(out);
                for (int i = 0; i < info->dlpi_phnum; ++i)
                    if (info->dlpi_phdr[i].p_type == PT_LOAD)
                        list->push_back({info->dlpi_addr + info->dlpi_phdr[i].p_vaddr, info->dlpi_phdr[i].p_memsz,
                                         (info->dlpi_phdr[i].p_flags & PF_W) != 0});
                return 1;  // the first object is the program itself
            },
            &segments);
        return segments;
    }();
    return image;
}

// Subtracts instead of adding, so no sum can wrap. For base 0x1000 and size 0x100, 0x10 bytes at
// 0x10F0 fit exactly and 0x11 do not; zero bytes at 0x1100 still count as inside.
bool Inside(uintptr_t a, uintptr_t n, uintptr_t base, uintptr_t size) {
    return a >= base && a - base <= size && n <= size - (a - base);
}
}  // namespace

// One range must hold a block whole: a block that straddles two adjoining ranges is refused, while
// overlapping or repeated ranges do no harm.
void GXHostAddReadableRange(const void* base, u32 size) {
    sRanges.push_back({reinterpret_cast<uintptr_t>(base), size});
}

void GXHostClearReadableRanges() { sRanges.clear(); }

namespace {
bool Reachable(u32 address, u32 size, bool write) {
    const uintptr_t a = address;
    if (a == 0 || a + size < a) return false;
    // The arena is asked about the first and last byte. An empty block has no last byte, so it is
    // left to the range tests below.
    if (size > 0 && OSHostIsArenaAddress(reinterpret_cast<const void*>(a)) &&
        OSHostIsArenaAddress(reinterpret_cast<const void*>(a + size - 1)))
        return true;
    for (const Range& r : ProgramImage())
        if ((r.writable || !write) && Inside(a, size, r.base, r.size)) return true;
    for (const Range& r : sRanges)
        if (Inside(a, size, r.base, r.size)) return true;
    return false;
}
}  // namespace

bool GXHostIsReadable(u32 address, u32 size) { return Reachable(address, size, false); }
bool GXHostIsWritable(u32 address, u32 size) { return Reachable(address, size, true); }
