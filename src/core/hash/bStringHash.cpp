// Case-insensitive form of the base library's name hash.
#include "core/hash/bStringHash.h"

// Only the letters a to z change; every other byte is kept.
static inline unsigned char HashUpper(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

unsigned int bStringHashUpper(const char* text, unsigned int seed)
{
    unsigned int h = seed;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const s32 u = static_cast<s8>(HashUpper(*p));
        h = h * 33u + static_cast<unsigned int>(u);
    }
    return h;
}

unsigned int bStringHashUpper(const char* text) { return bStringHashUpper(text, 0xFFFFFFFFu); }
