// Bob Jenkins' lookup2 hash (1996) and the UCrc32 null key.
#include "core/hash/UCrc32.h"

#include "core/hash/Lookup2.h"

// Holds key 0, which stringhash32 also gives for null or empty text, so such keys compare equal to
// it.
const UCrc32 UCrc32::kNull;

unsigned int hash32(const unsigned char* data, unsigned int length, unsigned int initval)
{
    return lookup2::Hash(data, length, initval);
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
    // The seed matches the text form, so the same bytes give the same key through either overload.
    return hash32(static_cast<const unsigned char*>(data), length, 0xABCDEF00u);
}
