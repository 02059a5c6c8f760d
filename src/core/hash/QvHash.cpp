// FNV-1 style 32-bit hash of a text.
#include "core/hash/QvHash.h"

namespace qv {
unsigned int QvHash32String(const char* text, unsigned int start)
{
    u32 h = start;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        h *= 0x01000193u;
        h ^= *p;
    }
    return h;
}
}  // namespace qv
