// Overlap-safe copy in 8-byte and 4-byte groups where the alignment allows.
#include "audio/core/MemCpyOptimized.h"

#include <cfenv>
#include <cmath>
#include <cstring>

namespace qv { namespace audio { namespace core {

namespace {
// Groups of `group` bytes moved as words of `word` bytes, after single bytes
// up to the word alignment; the rest in bytes. Forward or backward.
template <typename Word>
void CopyGrouped(uint8_t* d, const uint8_t* s, uint32_t n, uint32_t group, bool backward)
{
    constexpr uint32_t word = sizeof(Word);
    if (!backward) {
        while (n && reinterpret_cast<uintptr_t>(d) % word) *d++ = *s++, --n;
        for (; n >= group; n -= group, d += group, s += group) {
            for (uint32_t k = 0; k < group; k += word) {
                Word w;
                std::memcpy(&w, s + k, word);
                std::memcpy(d + k, &w, word);
            }
        }
        while (n--) *d++ = *s++;
    } else {
        d += n, s += n;
        while (n && reinterpret_cast<uintptr_t>(d) % word) *--d = *--s, --n;
        for (; n >= group; n -= group) {
            d -= group, s -= group;
            for (uint32_t k = group; k > 0; k -= word) {
                Word w;
                std::memcpy(&w, s + k - word, word);
                std::memcpy(d + k - word, &w, word);
            }
        }
        while (n--) *--d = *--s;
    }
}
}  // namespace

void MemCpyOptimized(void* destination, const void* source, uint32_t bytes)
{
    uint8_t* d = static_cast<uint8_t*>(destination);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    if (bytes == 0 || d == s) return;
    // Copying from the end when the source lies below keeps an overlap intact.
    const bool backward = s < d;
    const uintptr_t da = reinterpret_cast<uintptr_t>(d), sa = reinterpret_cast<uintptr_t>(s);
    if (bytes >= 128 && da % 8 == sa % 8) {
        __builtin_prefetch(s);
        CopyGrouped<double>(d, s, bytes, 32, backward);
    } else if (bytes > 20 && bytes < 128 && da % 4 == sa % 4) {
        CopyGrouped<uint32_t>(d, s, bytes, 16, backward);
    } else {
        CopyGrouped<uint8_t>(d, s, bytes, 1, backward);
    }
}

int32_t FToI::Round(float value)
{
    std::fesetround(FE_TONEAREST);
    return static_cast<int32_t>(std::nearbyint(value));
}

}}}  // namespace qv::audio::core
