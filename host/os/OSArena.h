// The two main-memory arenas: MEM1 (24 MiB) and MEM2 (64 MiB). Each has a low
// and a high bound; allocations move the bounds towards each other.
#pragma once

#include "host/os/OSTypes.h"

constexpr u32 OS_MEM1_SIZE = 24u * 1024 * 1024;
constexpr u32 OS_MEM2_SIZE = 64u * 1024 * 1024;

void* OSGetMEM1ArenaLo();
void* OSGetMEM1ArenaHi();
void* OSGetMEM2ArenaLo();
void* OSGetMEM2ArenaHi();
void OSSetMEM1ArenaLo(void* lo);
void OSSetMEM1ArenaHi(void* hi);
void OSSetMEM2ArenaLo(void* lo);
void OSSetMEM2ArenaHi(void* hi);
// The default arena is MEM1.
void* OSGetArenaLo();
void* OSGetArenaHi();
void OSSetArenaLo(void* lo);
void OSSetArenaHi(void* hi);

// Rounds the low bound up to `align`, returns it, and moves the bound past
// the block rounded up to `align` (the high variants move down likewise).
void* OSAllocFromMEM1ArenaLo(u32 size, u32 align);
void* OSAllocFromMEM1ArenaHi(u32 size, u32 align);
void* OSAllocFromMEM2ArenaLo(u32 size, u32 align);
void* OSAllocFromMEM2ArenaHi(u32 size, u32 align);

// Host: whether an address lies in either arena, and putting both arenas
// back to their full, empty extent (tests).
bool OSHostIsArenaAddress(const void* p);
void OSHostResetArenas();

// Physical addresses, as the audio hardware reads memory: MEM1 from 0, MEM2
// from 0x10000000. Only arena addresses have one (else OS_PHYSICAL_NONE, with
// a report); a physical address outside both arenas maps to null.
constexpr u32 OS_MEM1_PHYSICAL = 0;
constexpr u32 OS_MEM2_PHYSICAL = 0x10000000u;
constexpr u32 OS_PHYSICAL_NONE = 0xFFFFFFFFu;
u32 OSCachedToPhysical(const void* p);
void* OSPhysicalToCached(u32 physical);
