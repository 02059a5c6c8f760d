// The key a time evaluates, and the sizes of binned keys.
#include "anim/qxgl4/KeyChoice.h"

namespace QxGL4Anim {

// Converting a float beyond the range of int is undefined, so times are held at plus or minus
// 2^30, which a float represents exactly.
int TruncTime(float t)
{
    constexpr float kBound = 1 << 30;
    // Written as a negation so that NaN enters this branch too; it comes out as 0.
    if (!(t > -kBound)) return t < 0 ? -(1 << 30) : (t != t ? 0 : 1 << 30);
    if (t >= kBound) return 1 << 30;
    return static_cast<int>(t);
}

KeyChoice ChooseKey(float t, const u16* times, int numKeys, int hint)
{
    if (numKeys <= 0) return {-1, false, 0};
    if (t != t) t = 0;
    const int timeIndex = TruncTime(t);
    // Without stored times the key is the frame: 2.25 among four keys gives key 2 and weight 0.25,
    // while the last key never blends.
    if (!times || numKeys == 1) {
        int key = timeIndex < 0 ? 0 : timeIndex > numKeys - 1 ? numKeys - 1 : timeIndex;
        if (times) return {0, false, 0};
        const bool blend = t != static_cast<float>(timeIndex) && key < numKeys - 1;
        return {key, blend, blend ? t - static_cast<float>(timeIndex) : 0};
    }
    int key = 0;
    // Entry i is the time of key i + 1, so the search moves from the hint over numKeys - 1
    // entries, in either direction. With times 4, 10 and t = 7 it stops at entry 0: key 1, weight
    // (7 - 4) / 6 = 0.5.
    if (timeIndex >= times[0]) {
        int i = hint >= 1 ? hint - 1 : 0;
        if (i > numKeys - 2) i = numKeys - 2;
        if (times[i] > timeIndex) {
            while (i > 0 && times[i] > timeIndex) --i;
        } else {
            while (i < numKeys - 2 && times[i + 1] <= timeIndex) ++i;
        }
        key = i + 1;
    }
    if (key >= numKeys - 1) return {key, false, 0};
    const float keyTime = key == 0 ? 0.0f : static_cast<float>(times[key - 1]);
    if (t == keyTime) return {key, false, 0};
    const float span = static_cast<float>(times[key]) - keyTime;
    // Equal neighbouring times leave nothing to blend over.
    if (span == 0) return {key, false, 0};
    return {key, true, (t - keyTime) / span};
}

// Three keys with times 4 and 10 cover frames 0 to 10, so the result is 11.
int KeyedFrames(const u16* times, int numKeys)
{
    if (!times || numKeys < 2) return numKeys;
    return times[numKeys - 2] + 1;
}

// A partial bin has one delta row fewer than its keys. For 3 entries, power 2, 6 physical and 3
// delta bytes, 10 keys take two bins of 46 plus 27, or 28 when rounded.
u64 BinLayout::BinsBytes(u32 numKeys) const
{
    const u64 full = u64(numKeys >> power) * BinSize();
    const u32 rest = numKeys & (KeysPerBin() - 1);
    if (rest == 0) return full;
    const u64 partial = u64(entries) * (physicalBytes + deltaBytes * (rest - 1));
    return full + (roundPartial ? RoundEven(partial) : partial);
}

}  // namespace QxGL4Anim
