// The base library's name hashes: h = h * 33 + byte, from 0xFFFFFFFF or a seed.
#pragma once

#include "core/CoreTypes.h"

// Key of a base-library name (chunk-loader, resource, model, texture names).
// The seeded form extends a key with further text: hashing "bar" from the
// key of "foo" gives the key of "foobar".
inline unsigned int bStringHash(const char* text, unsigned int seed)
{
    unsigned int h = seed;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) h = h * 33u + *p;
    return h;
}

inline unsigned int bStringHash(const char* text) { return bStringHash(text, 0xFFFFFFFFu); }

// Key of a name compared without regard to case: each byte is upper-cased
// (a to z only) and added as a signed byte, so bytes 0x80 to 0xFF count as
// -128 to -1 (unlike bStringHash, which adds them as 128 to 255).
unsigned int bStringHashUpper(const char* text, unsigned int seed);
unsigned int bStringHashUpper(const char* text);
