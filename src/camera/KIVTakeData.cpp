// The stored take's layout, byte-order conversion and the checks a take read
// from a bundle must pass before it is used.
#include "camera/KIVTakeData.h"

#include <cmath>
#include <cstring>

namespace {

unsigned int Pad4(unsigned int n) { return (n + 3u) & ~3u; }

// The disc is little-endian, as is this build: the conversion is the identity.
template <typename T>
T FromDisc(T v)
{
    return v;
}

template <typename T>
void SwapInPlace(unsigned char* p, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i, p += sizeof(T)) {
        T v;
        std::memcpy(&v, p, sizeof v);
        v = FromDisc(v);
        std::memcpy(p, &v, sizeof v);
    }
}

unsigned int Inner(unsigned int n, unsigned int less) { return n > less ? n - less : 0; }

}  // namespace

unsigned int KIVTakeLayout::ValueCount(const KIVElementCount* counts, int element)
{
    const KIVElementCount& c = counts[KIVElementDescriptions[element].nChannelNumber];
    return element < eKIV_NUM_KEY_ELEMENTS ? c.nKeys : c.nIntervals;
}

KIVTakeLayout::KIVTakeLayout(const KIVElementCount* counts)
{
    unsigned int at = kHeaderSize;
    for (int c = 0; c < eKIV_NUM_CHANNELS; ++c) {
        KeyIndexOffset[c] = at;
        at += 2 * Inner(counts[c].nIntervals, 2);
    }
    for (int c = 0; c < eKIV_NUM_CHANNELS; ++c) {
        ParameterOffset[c] = at;
        at += 2 * Inner(counts[c].nIntervals, 1);
    }
    at = Pad4(at);
    for (int e = 0; e < eKIV_NUM_ELEMENTS; ++e) {
        const unsigned int bits = ValueCount(counts, e) * static_cast<unsigned int>(KIVElementDescriptions[e].nDataBits);
        ElementOffset[e] = at;
        ElementWords[e] = (bits + 31) / 32;
        at += 4 * ElementWords[e];
    }
    Size = at;
}

unsigned int KIVTakeData::ComputeActualSize() const { return KIVTakeLayout(ElementCounts).Size; }

void KIVTakeData::PlatEndianSwap()
{
    unsigned char* base = reinterpret_cast<unsigned char*>(this);
    SwapInPlace<unsigned int>(base + KIVTakeLayout::kLengthOffset, 2);
    SwapInPlace<unsigned short>(base + KIVTakeLayout::kCountsOffset, 2 * eKIV_NUM_CHANNELS);
    const KIVTakeLayout layout(ElementCounts);
    // The key-index and boundary blocks lie back to back.
    SwapInPlace<unsigned short>(base + layout.KeyIndexOffset[0], (layout.ParameterOffset[eKIV_NUM_CHANNELS - 1] +
                                                    2 * Inner(ElementCounts[eKIV_NUM_CHANNELS - 1].nIntervals, 1) -
                                                    layout.KeyIndexOffset[0]) / 2);
    for (int e = 0; e < eKIV_NUM_ELEMENTS; ++e) {
        if (KIVElementDescriptions[e].nDataType == eKIV_FLOAT) SwapInPlace<unsigned int>(base + layout.ElementOffset[e], layout.ElementWords[e]);
    }
}

const char* KIVTakeData::Check(const void* take, size_t available)
{
    if (available < KIVTakeLayout::kHeaderSize) return "a take header runs past the chunk's end";
    KIVElementCount counts[eKIV_NUM_CHANNELS];
    std::memcpy(counts, static_cast<const char*>(take) + KIVTakeLayout::kCountsOffset, sizeof counts);
    float length;
    std::memcpy(&length, static_cast<const char*>(take) + KIVTakeLayout::kLengthOffset, 4);
    if (!std::isfinite(length) || length < 0.0f) return "a take's length is not a time";
    // Only takes built in memory are freed by their group; one stored in a chunk lives there.
    unsigned int allocated;
    std::memcpy(&allocated, static_cast<const char*>(take) + KIVTakeLayout::kAllocatedOffset, 4);
    if (allocated != 0) return "a stored take is marked as built in memory";
    for (int e = 0; e < eKIV_NUM_KEY_ELEMENTS; ++e) {
        // Interval i runs from its first key to the next: a channel with key elements needs two keys.
        const KIVElementCount& c = counts[KIVElementDescriptions[e].nChannelNumber];
        if (c.nIntervals > 0 && c.nKeys < 2) return "a channel has intervals but fewer than two keys";
    }
    const KIVTakeLayout layout(counts);
    if (layout.Size > available) return "a take runs past the chunk's end";
    const unsigned char* bytes = static_cast<const unsigned char*>(take);
    for (int ch = 0; ch < eKIV_NUM_CHANNELS; ++ch) {
        const KIVElementCount& c = counts[ch];
        for (unsigned int i = 0; i < Inner(c.nIntervals, 2); ++i) {
            unsigned short key;
            std::memcpy(&key, bytes + layout.KeyIndexOffset[ch] + 2 * i, 2);
            if (key + 2u > c.nKeys) return "a key index lies past the channel's keys";
        }
        // Every interval must span some time, so the boundaries climb strictly inside 0..1.
        unsigned int previous = 0;
        for (unsigned int i = 0; i < Inner(c.nIntervals, 1); ++i) {
            unsigned short boundary;
            std::memcpy(&boundary, bytes + layout.ParameterOffset[ch] + 2 * i, 2);
            if (boundary <= previous || boundary >= 65535u) return "interval boundaries do not climb within the take";
            previous = boundary;
        }
    }
    // Eye and look points become the view matrix: they must be numbers.
    for (int e = 0; e < eKIV_NUM_ELEMENTS; ++e) {
        if (KIVElementDescriptions[e].nDataType != eKIV_FLOAT) continue;
        for (unsigned int i = 0; i < KIVTakeLayout::ValueCount(counts, e); ++i) {
            float v;
            std::memcpy(&v, bytes + layout.ElementOffset[e] + 4 * i, 4);
            if (!std::isfinite(v)) return "a key value is not a number";
        }
    }
    return nullptr;
}
