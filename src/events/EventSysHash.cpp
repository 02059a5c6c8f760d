// Name keys of the event package: lookup2 through the core hash, lookup8 here.
#include "events/EventSysHash.h"

#include <cstring>
#include "core/hash/UCrc32.h"

namespace EventSys {

// Turns names into fixed-size keys: the 32-bit constructor relies on stringhash32, the 64-bit one
// runs Lookup8 from a fixed level. Lookup8 adds 24 bytes at a time to three 64-bit words and mixes
// them after each block, then adds the total length and the 0 to 23 bytes left before a final mix.
Hash32::Hash32(const char* name) : Value(stringhash32(name)) {}

Hash64::Hash64(const char* name) : Value(0)
{
    // Null and empty names keep 0; Lookup8 is not run for them, as it mixes its seeds even for
    // zero bytes.
    if (name != nullptr && name[0] != '\0')
        Value = Lookup8(reinterpret_cast<const unsigned char*>(name),
                        static_cast<unsigned int>(std::strlen(name)), 0xABCDEF0011223344ULL);
}

namespace {

// Each step can be undone, so different triples stay different. Changing a shift or the order
// changes the keys.
inline void Mix64(unsigned long long& a, unsigned long long& b, unsigned long long& c)
{
    a -= b; a -= c; a ^= (c >> 43);
    b -= c; b -= a; b ^= (a << 9);
    c -= a; c -= b; c ^= (b >> 8);
    a -= b; a -= c; a ^= (c >> 38);
    b -= c; b -= a; b ^= (a << 23);
    c -= a; c -= b; c ^= (b >> 5);
    a -= b; a -= c; a ^= (c >> 35);
    b -= c; b -= a; b ^= (a << 49);
    c -= a; c -= b; c ^= (b >> 11);
    a -= b; a -= c; a ^= (c >> 12);
    b -= c; b -= a; b ^= (a << 18);
    c -= a; c -= b; c ^= (b >> 22);
}

// Eight bytes, least significant first.
inline unsigned long long Word64(const unsigned char* k)
{
    unsigned long long w = 0;
    for (int i = 7; i >= 0; --i)
        w = (w << 8) | k[i];
    return w;
}

}  // namespace

unsigned long long Lookup8(const unsigned char* k, unsigned int length, unsigned long long level)
{
    unsigned long long a = level;
    unsigned long long b = level;
    unsigned long long c = 0x9e3779b97f4a7c13ULL;
    unsigned int len = length;

    while (len >= 24) {
        a += Word64(k);
        b += Word64(k + 8);
        c += Word64(k + 16);
        Mix64(a, b, c);
        k += 24;
        len -= 24;
    }

    // The last block: the low byte of c is kept for the length.
    c += length;
    // With 17 bytes left, k[16] enters c shifted by 8 bits, k[8] is the low byte of b and k[7] the
    // top byte of a.
    for (unsigned int i = len; i > 0; --i) {
        const unsigned int n = i - 1;
        const unsigned long long byte = k[n];
        if (n >= 16)
            c += byte << (8 * (n - 15));
        else if (n >= 8)
            b += byte << (8 * (n - 8));
        else
            a += byte << (8 * n);
    }
    Mix64(a, b, c);
    return c;
}

}  // namespace EventSys
