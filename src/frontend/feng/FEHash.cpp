// The packaged-screen engine's name hashes and case-insensitive text helpers.
#include "frontend/feng/FEHash.h"

namespace {
// Hashes names and compares text without regard to case. FEHash and FEHashUpper share one loop,
// and its upper-casing and FEStricmp both go through FEUpperCase, so names that compare equal also
// hash equal.
template <bool kUpper>
unsigned int FEHashBytes(const char* text)
{
    unsigned int h = 0xFFFFFFFFu;
    if (text == nullptr) return h;
    // Unsigned arithmetic wraps by design: "a" gives 0xFFFFFFFF * 33 + 97 = 64, or 32 when
    // upper-cased.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        h = h * 33u + (kUpper ? static_cast<unsigned char>(FEUpperCase(static_cast<char>(*p))) : *p);
    return h;
}
}  // namespace

unsigned int FEHash(const char* text) { return FEHashBytes<false>(text); }
unsigned int FEHashUpper(const char* name) { return FEHashBytes<true>(name); }

char FEUpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int FEStricmp(const char* a, const char* b)
{
    // Testing only a's end suffices, since b ending first is already a mismatch.
    while (*a != 0 && FEUpperCase(*a) == FEUpperCase(*b)) {
        ++a;
        ++b;
    }
    return static_cast<signed char>(FEUpperCase(*a)) - static_cast<signed char>(FEUpperCase(*b));
}
