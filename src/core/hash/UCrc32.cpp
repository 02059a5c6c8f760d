// Bob Jenkins' lookup2 hash (1996) and the UCrc32 null key.
#include "core/hash/UCrc32.h"

const UCrc32 UCrc32::kNull;

static inline void Mix(u32& a, u32& b, u32& c)
{
    a -= b; a -= c; a ^= c >> 13;
    b -= c; b -= a; b ^= a << 8;
    c -= a; c -= b; c ^= b >> 13;
    a -= b; a -= c; a ^= c >> 12;
    b -= c; b -= a; b ^= a << 16;
    c -= a; c -= b; c ^= b >> 5;
    a -= b; a -= c; a ^= c >> 3;
    b -= c; b -= a; b ^= a << 10;
    c -= a; c -= b; c ^= b >> 15;
}

static inline u32 Word(const unsigned char* p)
{
    return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
           static_cast<u32>(p[3]) << 24;
}

unsigned int hash32(const unsigned char* data, unsigned int length, unsigned int initval)
{
    u32 a = 0x9E3779B9u, b = 0x9E3779B9u, c = initval;
    u32 n = length;
    const unsigned char* k = data;
    while (n >= 12) {
        a += Word(k);
        b += Word(k + 4);
        c += Word(k + 8);
        Mix(a, b, c);
        k += 12;
        n -= 12;
    }
    c += length;
    // The tail: the lowest byte of c already holds the length.
    switch (n) {
    case 11: c += static_cast<u32>(k[10]) << 24; [[fallthrough]];
    case 10: c += static_cast<u32>(k[9]) << 16; [[fallthrough]];
    case 9: c += static_cast<u32>(k[8]) << 8; [[fallthrough]];
    case 8: b += static_cast<u32>(k[7]) << 24; [[fallthrough]];
    case 7: b += static_cast<u32>(k[6]) << 16; [[fallthrough]];
    case 6: b += static_cast<u32>(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += static_cast<u32>(k[3]) << 24; [[fallthrough]];
    case 3: a += static_cast<u32>(k[2]) << 16; [[fallthrough]];
    case 2: a += static_cast<u32>(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    default: break;
    }
    Mix(a, b, c);
    return c;
}

unsigned int stringhash32(const char* text)
{
    if (!text || !*text) return 0;
    u32 length = 0;
    while (text[length]) ++length;
    return hash32(reinterpret_cast<const unsigned char*>(text), length, 0xABCDEF00u);
}

unsigned int stringhash32(const void* data, unsigned int length)
{
    if (!data || length == 0) return 0;
    return hash32(static_cast<const unsigned char*>(data), length, 0xABCDEF00u);
}
