// Memory, string and integer-to-text routines of the middleware runtime.
#include "platform/middleware/QvStdC.h"

#include <climits>

namespace qv {
namespace core {
namespace stdc {

void MemFill32(void* dst, u32 pattern, u32 n)
{
    u8* p = static_cast<u8*>(dst);
    // Head bytes up to a word boundary, rotating the pattern as we go so that
    // the bytes continue the pattern from the start address.
    while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 3) != 0) {
        *p++ = static_cast<u8>(pattern >> 24);
        pattern = (pattern << 8) | (pattern >> 24);
        --n;
    }
    // Whole words: the pattern laid down most significant byte first.
    const u8 b0 = static_cast<u8>(pattern >> 24), b1 = static_cast<u8>(pattern >> 16);
    const u8 b2 = static_cast<u8>(pattern >> 8), b3 = static_cast<u8>(pattern);
    while (n >= 4) {
        p[0] = b0;
        p[1] = b1;
        p[2] = b2;
        p[3] = b3;
        p += 4;
        n -= 4;
    }
    while (n > 0) {
        *p++ = static_cast<u8>(pattern >> 24);
        pattern = (pattern << 8) | (pattern >> 24);
        --n;
    }
}

void MemClear(void* dst, u32 n) { MemFill32(dst, 0, n); }

void MemCopy(void* dst, const void* src, u32 n)
{
    u8* d = static_cast<u8*>(dst);
    const u8* s = static_cast<const u8*>(src);
    while (n--) *d++ = *s++;
}

char* StringCopy(char* dst, const char* src)
{
    char* d = dst;
    while ((*d++ = *src++) != 0) {}
    return dst;
}

u32 StringLength(const char* s)
{
    u32 n = 0;
    while (s[n] != 0) ++n;
    return n;
}

u32 WStringLength(const u16* ws)
{
    u32 n = 0;
    while (ws[n] != 0) ++n;
    return n;
}

char* StringnCopy(char* dst, const char* src, u32 n)
{
    u32 i = 0;
    for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
    if (i < n) dst[i] = 0;
    return dst;
}

u16* ConvertAToW(u16* wdst, const char* src)
{
    u16* d = wdst;
    while (*src != 0) *d++ = static_cast<u8>(*src++);
    *d = 0;
    return wdst;
}

// Writes the digits of an unsigned value in the given base, each as '0' plus
// its value, most significant first.
static char* WriteUnsigned(unsigned long long value, char* out, unsigned long long base)
{
    char digits[72];
    int n = 0;
    if (base < 2) base = 10;
    do {
        digits[n++] = static_cast<char>('0' + value % base);
        value /= base;
    } while (value != 0);
    char* p = out;
    while (n > 0) *p++ = digits[--n];
    *p = 0;
    return p;
}

char* ConvertIToA(int value, char* out, int base)
{
    if (base == 10 && value < 0) {
        out[0] = '-';
        // The magnitude of INT_MIN does not fit an int: widen first.
        WriteUnsigned(static_cast<unsigned long long>(-static_cast<long long>(value)), out + 1, 10);
    } else {
        WriteUnsigned(static_cast<unsigned>(value), out, static_cast<unsigned>(base));
    }
    return out;
}

char* ConvertI64ToA(long long value, char* out, unsigned long long base)
{
    if (base == 10 && value < 0) {
        out[0] = '-';
        WriteUnsigned(0ull - static_cast<unsigned long long>(value), out + 1, 10);
    } else {
        WriteUnsigned(static_cast<unsigned long long>(value), out, base);
    }
    return out;
}

char* ConvertUI64ToA(unsigned long long value, char* out)
{
    WriteUnsigned(value, out, 10);
    return out;
}

char* ConvertX64ToA(unsigned long long value, char* out, int lowercase)
{
    const char* digits = lowercase ? "0123456789abcdef" : "0123456789ABCDEF";
    char tmp[17];
    int n = 0;
    do {
        tmp[n++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    char* p = out;
    while (n > 0) *p++ = tmp[--n];
    *p = 0;
    return out;
}

char* ConvertXToA(unsigned value, char* out, int lowercase) { return ConvertX64ToA(value, out, lowercase); }

}  // namespace stdc
}  // namespace core
}  // namespace qv
