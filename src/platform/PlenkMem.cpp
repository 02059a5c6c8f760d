// Memory routines of the platform package: copy, fill and the little-endian integer reader.
#include "platform/PlenkMem.h"

#include <cstring>
#include "core/CoreTypes.h"
#include "core/qx/QxEndian.h"

// Unit moves through memcpy: the compiler makes single loads and stores of them.
template <typename T>
static inline void MoveUnit(u8* d, const u8* s)
{
    T unit;
    std::memcpy(&unit, s, sizeof(T));
    std::memcpy(d, &unit, sizeof(T));
}

template <typename T>
static inline void StoreUnit(u8* d, unsigned value)
{
    const T unit = static_cast<T>(value);
    std::memcpy(d, &unit, sizeof(T));
}

void MEM_copy(void* dst, const void* src, int n)
{
    u8* d = static_cast<u8*>(dst);
    const u8* s = static_cast<const u8*>(src);
    if (n <= 0 || d == s) return;

    const u32 distance = static_cast<u32>(d - s);
    if (distance & 1) {
        for (; n > 0; --n) *d++ = *s++;
        return;
    }
    if (distance & 2) {
        // Both addresses share their 16-bit alignment: align the source, move
        // four units a pass, then single units and the last byte.
        if ((reinterpret_cast<u32>(s) & 1) && n > 0) {
            *d++ = *s++;
            --n;
        }
        for (; n >= 8; n -= 8, d += 8, s += 8) {
            MoveUnit<u16>(d, s);
            MoveUnit<u16>(d + 2, s + 2);
            MoveUnit<u16>(d + 4, s + 4);
            MoveUnit<u16>(d + 6, s + 6);
        }
        for (; n >= 2; n -= 2, d += 2, s += 2) MoveUnit<u16>(d, s);
        if (n > 0) *d = *s;
        return;
    }
    // Word-aligned together: align the source, then sixteen bytes a pass.
    for (; (reinterpret_cast<u32>(s) & 3) && n > 0; --n) *d++ = *s++;
    for (; n >= 16; n -= 16, d += 16, s += 16) {
        MoveUnit<u32>(d, s);
        MoveUnit<u32>(d + 4, s + 4);
        MoveUnit<u32>(d + 8, s + 8);
        MoveUnit<u32>(d + 12, s + 12);
    }
    for (; n >= 4; n -= 4, d += 4, s += 4) MoveUnit<u32>(d, s);
    for (; n > 0; --n) *d++ = *s++;
}

void MEM_fill(void* dst, unsigned value, int n)
{
    u8* d = static_cast<u8*>(dst);
    auto address = [&d] { return reinterpret_cast<u32>(d); };

    // Align the destination step by step.
    if ((address() & 1) && n >= 1) { StoreUnit<u8>(d, value); d += 1; n -= 1; }
    if ((address() & 2) && n >= 2) { StoreUnit<u16>(d, value); d += 2; n -= 2; }
    if ((address() & 4) && n >= 4) { StoreUnit<u32>(d, value); d += 4; n -= 4; }
    if ((address() & 8) && n >= 8) {
        StoreUnit<u32>(d, value);
        StoreUnit<u32>(d + 4, value);
        d += 8;
        n -= 8;
    }
    if ((address() & 16) && n >= 16) {
        for (int i = 0; i < 16; i += 4) StoreUnit<u32>(d + i, value);
        d += 16;
        n -= 16;
    }
    for (; n >= 32; n -= 32, d += 32) {
        for (int i = 0; i < 32; i += 4) StoreUnit<u32>(d + i, value);
    }
    // The tail, largest pieces first.
    if (n >= 16) {
        for (int i = 0; i < 16; i += 4) StoreUnit<u32>(d + i, value);
        d += 16;
        n -= 16;
    }
    if (n >= 8) {
        StoreUnit<u32>(d, value);
        StoreUnit<u32>(d + 4, value);
        d += 8;
        n -= 8;
    }
    if (n >= 4) { StoreUnit<u32>(d, value); d += 4; n -= 4; }
    if (n >= 2) { StoreUnit<u16>(d, value); d += 2; n -= 2; }
    if (n >= 1) StoreUnit<u8>(d, value);
}

void MEM_clear(void* dst, int n)
{
    MEM_fill(dst, 0, n);
}

unsigned geti(const void* p, int size)
{
    return static_cast<unsigned>(Qx::Endian::little_get(p, size));
}
