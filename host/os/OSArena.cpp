// The MEM1 and MEM2 arenas: two blocks of host memory with movable bounds.
#include "host/os/OSArena.h"

#include <cstdlib>
#include <mutex>

#include "host/os/OSReport.h"

namespace {
// Reserves two host blocks on first use and hands out memory from either end by moving a low and a
// high bound towards each other. Nothing is freed piece by piece: space comes back when a bound is
// set back or both arenas are reset. The same blocks anchor the translation between host pointers
// and physical addresses, which goes by offset from each base and ignores the bounds.
struct Arena {
    u8* base;
    u32 size;
    u8* lo;
    u8* hi;
};
Arena sMem1, sMem2;
std::once_flag sOnce;

void Create(Arena& a, u32 size)
{
    a.base = static_cast<u8*>(std::aligned_alloc(1u << 20, size));
    if (!a.base) OSPanic(__FILE__, __LINE__, "cannot reserve %u bytes for an arena", size);
    a.size = size;
    a.lo = a.base;
    a.hi = a.base + size;
}

void Ensure()
{
    std::call_once(sOnce, [] {
        Create(sMem1, OS_MEM1_SIZE);
        Create(sMem2, OS_MEM2_SIZE);
    });
}

Arena& Mem1() { Ensure(); return sMem1; }
Arena& Mem2() { Ensure(); return sMem2; }

// Works by division, so the alignment need not be a power of two: with 32, 100 goes up to 128 or
// down to 96. Zero leaves the value alone.
uintptr_t RoundUp(uintptr_t v, u32 align) { return align ? (v + align - 1) / align * align : v; }
uintptr_t RoundDown(uintptr_t v, u32 align) { return align ? v / align * align : v; }

void* AllocLo(Arena& a, u32 size, u32 align)
{
    uintptr_t p = RoundUp(reinterpret_cast<uintptr_t>(a.lo), align);
    // The end is rounded too, so 100 bytes at alignment 32 use up 128.
    uintptr_t end = RoundUp(p + size, align);
    if (end > reinterpret_cast<uintptr_t>(a.hi)) OSPanic(__FILE__, __LINE__, "arena exhausted");
    a.lo = reinterpret_cast<u8*>(end);
    return reinterpret_cast<void*>(p);
}

void* AllocHi(Arena& a, u32 size, u32 align)
{
    uintptr_t top = RoundDown(reinterpret_cast<uintptr_t>(a.hi), align);
    // Rounding down again after the subtraction aligns the block itself: with the top at 4096, 100
    // bytes at alignment 32 start at 3968, not 3996.
    uintptr_t p = RoundDown(top - size, align);
    // The first test catches a subtraction that wrapped below zero, whose huge result would pass
    // the second.
    if (size > top || p < reinterpret_cast<uintptr_t>(a.lo)) OSPanic(__FILE__, __LINE__, "arena exhausted");
    a.hi = reinterpret_cast<u8*>(p);
    return reinterpret_cast<void*>(p);
}
}  // namespace

void* OSGetMEM1ArenaLo() { return Mem1().lo; }
void* OSGetMEM1ArenaHi() { return Mem1().hi; }
void* OSGetMEM2ArenaLo() { return Mem2().lo; }
void* OSGetMEM2ArenaHi() { return Mem2().hi; }
void OSSetMEM1ArenaLo(void* lo) { Mem1().lo = static_cast<u8*>(lo); }
void OSSetMEM1ArenaHi(void* hi) { Mem1().hi = static_cast<u8*>(hi); }
void OSSetMEM2ArenaLo(void* lo) { Mem2().lo = static_cast<u8*>(lo); }
void OSSetMEM2ArenaHi(void* hi) { Mem2().hi = static_cast<u8*>(hi); }
void* OSGetArenaLo() { return OSGetMEM1ArenaLo(); }
void* OSGetArenaHi() { return OSGetMEM1ArenaHi(); }
void OSSetArenaLo(void* lo) { OSSetMEM1ArenaLo(lo); }
void OSSetArenaHi(void* hi) { OSSetMEM1ArenaHi(hi); }

void* OSAllocFromMEM1ArenaLo(u32 size, u32 align) { return AllocLo(Mem1(), size, align); }
void* OSAllocFromMEM1ArenaHi(u32 size, u32 align) { return AllocHi(Mem1(), size, align); }
void* OSAllocFromMEM2ArenaLo(u32 size, u32 align) { return AllocLo(Mem2(), size, align); }
void* OSAllocFromMEM2ArenaHi(u32 size, u32 align) { return AllocHi(Mem2(), size, align); }

bool OSHostIsArenaAddress(const void* p)
{
    const u8* b = static_cast<const u8*>(p);
    Ensure();
    return (b >= sMem1.base && b < sMem1.base + sMem1.size) || (b >= sMem2.base && b < sMem2.base + sMem2.size);
}

void OSHostResetArenas()
{
    // Only the bounds move back; memory contents stay, and later allocations overlap blocks handed
    // out before.
    Ensure();
    sMem1.lo = sMem1.base;
    sMem1.hi = sMem1.base + sMem1.size;
    sMem2.lo = sMem2.base;
    sMem2.hi = sMem2.base + sMem2.size;
}

u32 OSCachedToPhysical(const void* p)
{
    const u8* b = static_cast<const u8*>(p);
    Ensure();
    if (b >= sMem1.base && b < sMem1.base + sMem1.size) return OS_MEM1_PHYSICAL + static_cast<u32>(b - sMem1.base);
    if (b >= sMem2.base && b < sMem2.base + sMem2.size) return OS_MEM2_PHYSICAL + static_cast<u32>(b - sMem2.base);
    OSReport("OS: %p is no arena address and has no physical address\n", p);
    return OS_PHYSICAL_NONE;
}

void* OSPhysicalToCached(u32 physical)
{
    Ensure();
    if (physical < OS_MEM1_PHYSICAL + OS_MEM1_SIZE) return sMem1.base + (physical - OS_MEM1_PHYSICAL);
    // The lower bound is tested first so that the unsigned subtraction cannot wrap.
    if (physical >= OS_MEM2_PHYSICAL && physical - OS_MEM2_PHYSICAL < OS_MEM2_SIZE)
        return sMem2.base + (physical - OS_MEM2_PHYSICAL);
    return nullptr;
}
