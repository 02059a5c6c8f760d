// Attribute keys: lookup2 over a name's bytes, as read or lower-cased.
#include "attrib/AttribHash.h"

#include <cctype>
#include <cstring>

namespace Attrib {

namespace {

#define ATTRIB_MIX(a, b, c) \
    {                       \
        a -= b; a -= c; a ^= (c >> 13); \
        b -= c; b -= a; b ^= (a << 8);  \
        c -= a; c -= b; c ^= (b >> 13); \
        a -= b; a -= c; a ^= (c >> 12); \
        b -= c; b -= a; b ^= (a << 16); \
        c -= a; c -= b; c ^= (b >> 5);  \
        a -= b; a -= c; a ^= (c >> 3);  \
        b -= c; b -= a; b ^= (a << 10); \
        c -= a; c -= b; c ^= (b >> 15); \
    }

// lookup2 with each byte fetched through `at`, so a transformed name can be
// hashed without a copy.
template <typename ByteAt>
unsigned int Lookup2(ByteAt at, unsigned int length, unsigned int initval)
{
    unsigned int a = 0x9E3779B9u, b = 0x9E3779B9u, c = initval;
    unsigned int len = length, k = 0;
    while (len >= 12) {
        a += at(k + 0) + (at(k + 1) << 8) + (at(k + 2) << 16) + (at(k + 3) << 24);
        b += at(k + 4) + (at(k + 5) << 8) + (at(k + 6) << 16) + (at(k + 7) << 24);
        c += at(k + 8) + (at(k + 9) << 8) + (at(k + 10) << 16) + (at(k + 11) << 24);
        ATTRIB_MIX(a, b, c);
        k += 12;
        len -= 12;
    }
    c += length;
    switch (len) {
    case 11: c += at(k + 10) << 24; [[fallthrough]];
    case 10: c += at(k + 9) << 16; [[fallthrough]];
    case 9: c += at(k + 8) << 8; [[fallthrough]];
    case 8: b += at(k + 7) << 24; [[fallthrough]];
    case 7: b += at(k + 6) << 16; [[fallthrough]];
    case 6: b += at(k + 5) << 8; [[fallthrough]];
    case 5: b += at(k + 4); [[fallthrough]];
    case 4: a += at(k + 3) << 24; [[fallthrough]];
    case 3: a += at(k + 2) << 16; [[fallthrough]];
    case 2: a += at(k + 1) << 8; [[fallthrough]];
    case 1: a += at(k + 0); break;
    default: break;
    }
    ATTRIB_MIX(a, b, c);
    return c;
}

#undef ATTRIB_MIX

constexpr unsigned int kInitVal = 0xABCDEF00u;

}  // namespace

unsigned int hash32(const unsigned char* data, unsigned int length, unsigned int initval)
{
    return Lookup2([data](unsigned int i) { return static_cast<unsigned int>(data[i]); }, length, initval);
}

unsigned int StringHash32(const char* name)
{
    if (name == nullptr || name[0] == '\0') return 0;
    return hash32(reinterpret_cast<const unsigned char*>(name), static_cast<unsigned int>(std::strlen(name)), kInitVal);
}

unsigned int StringHash32(const void* data, unsigned int length)
{
    if (data == nullptr || length == 0) return 0;
    return hash32(static_cast<const unsigned char*>(data), length, kInitVal);
}

unsigned int StringToLowerCaseKey(const char* name)
{
    if (name == nullptr || name[0] == '\0') return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name);
    return Lookup2([bytes](unsigned int i) { return static_cast<unsigned int>(static_cast<unsigned char>(std::tolower(bytes[i]))); },
                   static_cast<unsigned int>(std::strlen(name)), kInitVal);
}

}  // namespace Attrib
