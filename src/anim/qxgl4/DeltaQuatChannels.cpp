// Binned delta quaternion channels: code decoding and the two function objects.
#include "anim/qxgl4/DeltaQuatChannels.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "anim/qxgl4/MemoryPoolManager.h"

namespace QxGL4Anim {

namespace {
// Decodes bone rotations stored in bins and writes them into the rotation part of a pose. An
// evaluation picks a floor key, brings the held quaternions to it, from the bin's physical codes
// or by adding or subtracting delta rows, and blends towards the following key when the key choice
// asks for it. One function object derives w from a sign bit and allocates at its first
// evaluation; the other carries w through the deltas, allocates at binding and holds two keys.
// Held values belong to one record and one mask, so a change of either sets the held key to -1.
constexpr float kTwoOver65535 = 3.051804378628731e-05f;
constexpr float kTwoOver32767 = 6.103701889514923e-05f;
constexpr float kTwoOver4095 = 0.0004884005174972117f;
constexpr float kInv63 = 0.01587301678955555f;

// Copies the bytes instead of casting the pointer, so the codes need no 2-byte alignment; i counts
// words, not bytes.
u16 Word(const u8* at, int i)
{
    u16 word;
    std::memcpy(&word, at + 2 * i, 2);
    return word;
}

// bone is the number taken from the record's index table, not the entry's position in the record.
float* Slot(float* sqt, int bone) { return sqt + bone * kPoseFloatsPerBone + kPoseRotation; }
}  // namespace

float UnQuantizeQuatMin(u16 code) { return code * kTwoOver65535 - 1; }
// Has no offset, as a range is a width: 65535 gives about 2, the span from -1 to 1.
float UnQuantizeQuatRange(u16 code) { return code * kTwoOver65535; }

// The sum is built in q first, so result may be the same array as a or b. For t = 0.5, a = (0, 0,
// 0, 1) and b = (1, 0, 0, 0) the sum (0.5, 0, 0, 0.5) has length 0.707 and gives (0.707, 0, 0,
// 0.707). The weighted sum must not be zero, as it is for opposite quaternions at 0.5.
void FastPolarizedQuatBlend(float t, const float* a, const float* b, float* result)
{
    float q[4];
    for (int i = 0; i < 4; ++i) q[i] = a[i] + t * (b[i] - a[i]);
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int i = 0; i < 4; ++i) result[i] = q[i] / length;
}

void DeltaQRecoverW(int signBit, float* q)
{
    const float n = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
    // Rounding in the codes and in summed deltas can push x, y, z past unit length, where 1 - n
    // would be negative and its root not a number.
    if (n > 1) {
        const float length = std::sqrt(n);
        for (int i = 0; i < 3; ++i) q[i] /= length;
        q[3] = 0;
        return;
    }
    const float w = std::sqrt(1 - n);
    // For x, y, z = (0.6, 0, 0), n is 0.36 and w is 0.8, or -0.8 with the sign bit set.
    q[3] = signBit ? -w : w;
}

// Bit 0 of the first word is the sign of w, which leaves x 15 bits where y and z have 16; hence
// its own scale, with code 32767 giving about 1.
void DeltaQPhysicalDecode(const u8* physical, float* q)
{
    const u16 word0 = Word(physical, 0);
    q[0] = (word0 >> 1) * kTwoOver32767 - 1;
    q[1] = Word(physical, 1) * kTwoOver65535 - 1;
    q[2] = Word(physical, 2) * kTwoOver65535 - 1;
    DeltaQRecoverW(word0 & 1, q);
}

// Each word carries 12 bits of x, y or z at the top and four bits of w at the bottom, the first
// word having w's highest. Low nibbles 8, 0 and 1 form 0x801 = 2049, so w is 2049 x 2/4095 - 1,
// about 0.0007.
void DeltaQFastPhysicalDecode(const u8* physical, float* q)
{
    const u16 w0 = Word(physical, 0), w1 = Word(physical, 1), w2 = Word(physical, 2);
    q[0] = (w0 >> 4) * kTwoOver4095 - 1;
    q[1] = (w1 >> 4) * kTwoOver4095 - 1;
    q[2] = (w2 >> 4) * kTwoOver4095 - 1;
    q[3] = (((w0 & 0xF) << 8) | ((w1 & 0xF) << 4) | (w2 & 0xF)) * kTwoOver4095 - 1;
}

template <typename MinRange>
const u8* DeltaQuatRecord<MinRange>::GetConstPhysical() const
{
    const u8* self = reinterpret_cast<const u8*>(this);
    // The bone numbers are single bytes, so they can end at an odd offset. The offset from the
    // record's start is rounded up: 37 becomes 38, while 38 stays.
    const u64 offset = GetConstBoneIdx() + mNumConstBones - self;
    return self + ((offset + 1) & ~1ull);
}

// The pointers lead into the record's own memory, so they last as long as the record does and are
// not freed by the function objects.
template <typename MinRange>
void DeltaQuatRecord<MinRange>::GetArrays(const MinRange*& ranges, const u8*& bins, const u8*& constBoneIdxs,
                                          const u8*& constPhysical) const
{
    ranges = Ranges();
    bins = GetBin(0);
    constBoneIdxs = GetConstBoneIdx();
    constPhysical = GetConstPhysical();
}

// The header declares these instantiations extern, so the member functions defined above are
// emitted here; another range type would need a line in both places.
template struct DeltaQuatRecord<DeltaQMinRange>;
template struct DeltaQuatRecord<DeltaQFastMinRange>;

// --- Q ------------------------------------------------------------------------------

namespace {
// Adds (sign 1) or subtracts (-1) bone b's delta of `row` to x, y, z; the
// range is decoded at every use.
void ApplyQDelta(const DeltaQMinRange& range, const u8* delta, float sign, float* q)
{
    // Bit 0 of the first byte is the sign of w, so x has a 7-bit code and its range is divided by
    // 127. Byte 0xFF gives code 127, the full range plus the minimum. w is not touched here; the
    // caller derives it after the sums.
    const float dx = (delta[0] >> 1) * (UnQuantizeQuatRange(range.mRange[0]) / 127) + UnQuantizeQuatMin(range.mMin[0]);
    const float dy = delta[1] * (UnQuantizeQuatRange(range.mRange[1]) / 255) + UnQuantizeQuatMin(range.mMin[1]);
    const float dz = delta[2] * (UnQuantizeQuatRange(range.mRange[2]) / 255) + UnQuantizeQuatMin(range.mMin[2]);
    q[0] += sign * dx, q[1] += sign * dy, q[2] += sign * dz;
}
}  // namespace

// Besides giving back the block, this clears mBins, which InitBuffersAsRequired reads as the sign
// of a finished setup, and the held key, so that the next evaluation starts from physical codes.
void FnDeltaQ::ReleaseBuffers()
{
    gMemoryManager->DeleteBlockAux(mPrevQBlock);
    mPrevQBlock = nullptr;
    mPrevQs = nullptr;
    mBins = nullptr;
    mBinSize = -1;
    mPrevKey = -1;
}

void FnDeltaQ::SetAnimMemoryMap(AnimMemoryMap* anim)
{
    // Binding the same record again keeps the held values, and playback goes on from the held key.
    if (anim != mpAnim) ReleaseBuffers();
    mpAnim = anim;
}

bool FnDeltaQ::GetLength(float& length)
{
    length = static_cast<float>(Record()->GetNumFrames());
    return true;
}

bool FnDeltaQ::InitBuffersAsRequired()
{
    // mBins and not the block marks the setup as done, since a record with only const bones has no
    // block.
    if (mBins) return true;
    Record()->GetArrays(mMinRanges, mBins, mConstBoneIdxs, mConstPhysical);
    mBinSize = Record()->GetBinSize();
    if (Record()->mNumBones > 0) {
        mPrevQBlock = gMemoryManager->NewBlockAux(16u * Record()->mNumBones);
        // Releasing clears mBins again, so the next evaluation retries the allocation.
        if (!mPrevQBlock) return ReleaseBuffers(), false;
        mPrevQs = static_cast<float*>(mPrevQBlock);
    }
    return true;
}

bool FnDeltaQ::EvalSQT(float time, float* sqt, const BoneMask* mask)
{
    if (mask) return EvalSQTMasked(time, mask, sqt);
    return Evaluate(time, sqt, nullptr);
}

bool FnDeltaQ::EvalSQTMasked(float time, const BoneMask* mask, float* sqt) { return Evaluate(time, sqt, mask); }

bool FnDeltaQ::Evaluate(float time, float* sqt, const BoneMask* mask)
{
    if (!InitBuffersAsRequired()) return false;
    // Bones outside the old mask were not brought to the held key, so deltas cannot continue from
    // their values under a new one. Masks are compared by address.
    if (mask != mBoneMask) mPrevKey = -1, mBoneMask = mask;
    const DeltaQ& record = *Record();
    const int bones = record.mNumBones;
    const BinLayout layout = record.Layout();
    auto selected = [&](int b) { return IsBoneSelected(mask, record.mBoneIdxs[b]); };
    const KeyChoice choice = ChooseKey(time, record.mTimes, record.mNumKeys, mPrevKey);
    if (bones > 0 && choice.floorKey >= 0) {
        const int floorKey = choice.floorKey, power = record.mBinLengthPower;
        // With power 3, key 13 lies in bin 1 at position 5: five rows lead to it from the physical
        // codes.
        const int floorBin = floorKey >> power, floorDelta = floorKey & ((1 << power) - 1);
        const u8* bin = mBins + u64(floorBin) * mBinSize;
        int held = mPrevKey & ((1 << power) - 1);
        // Physical codes are reloaded when nothing is held, the bin changes, the key is a bin
        // start, or playback goes back with subtraction turned off. Since a bin start reloads,
        // held equals floorDelta there and row floorDelta - 1 is not read at position 0.
        if (mPrevKey == -1 || (mPrevKey >> power) != floorBin || floorDelta == 0 ||
            (floorKey < mPrevKey && !gReverseDeltaSumEnabled)) {
            for (int b = 0; b < bones; ++b)
                if (selected(b)) DeltaQPhysicalDecode(bin + 6 * b, mPrevQs + 4 * b);
            held = 0;
        }
        if (held != floorDelta) {
            // Row r leads from position r to r + 1. Going from key 11 to 13 with power 3 adds rows
            // 3 and 4; going from 14 back to 13 skips this loop and subtracts row 5 in the next.
            for (int r = held; r < floorDelta; ++r)
                for (int b = 0; b < bones; ++b)
                    if (selected(b)) ApplyQDelta(mMinRanges[b], layout.Row(bin, r) + 3 * b, 1, mPrevQs + 4 * b);
            for (int r = held - 1; r >= floorDelta; --r)
                for (int b = 0; b < bones; ++b)
                    if (selected(b)) ApplyQDelta(mMinRanges[b], layout.Row(bin, r) + 3 * b, -1, mPrevQs + 4 * b);
            // The sign of w at a key is in the row that leads to that key, also after a step back,
            // so w is derived once when the sums are complete.
            const u8* lastRow = layout.Row(bin, floorDelta - 1);
            for (int b = 0; b < bones; ++b)
                if (selected(b)) DeltaQRecoverW(lastRow[3 * b] & 1, mPrevQs + 4 * b);
        }
        mPrevKey = floorKey;
        for (int b = 0; b < bones; ++b) {
            if (!selected(b)) continue;
            float* slot = Slot(sqt, record.mBoneIdxs[b]);
            const float* prev = mPrevQs + 4 * b;
            if (!choice.blend) {
                std::memcpy(slot, prev, 16);
                continue;
            }
            // The following key is decoded into a local, which leaves the held values at the floor
            // key for the next evaluation.
            float next[4];
            const int ceilBin = (floorKey + 1) >> power;
            // With power 3, key 15 is followed by key 16, the start of bin 2, which has physical
            // codes and needs no delta.
            if (ceilBin != floorBin) {
                DeltaQPhysicalDecode(mBins + u64(ceilBin) * mBinSize + 6 * b, next);
            } else {
                const u8* delta = layout.Row(bin, floorDelta) + 3 * b;
                std::memcpy(next, prev, 16);
                ApplyQDelta(mMinRanges[b], delta, 1, next);
                DeltaQRecoverW(delta[0] & 1, next);
            }
            FastPolarizedQuatBlend(choice.weight, prev, next, slot);
        }
    }
    // Const bones have no keys, so they are written even when there are no animated bones or no
    // floor key was chosen.
    for (int i = 0; i < record.mNumConstBones; ++i)
        if (IsBoneSelected(mask, mConstBoneIdxs[i])) DeltaQPhysicalDecode(mConstPhysical + 6 * i, Slot(sqt, mConstBoneIdxs[i]));
    return true;
}

// --- QFast ---------------------------------------------------------------------------

void FnDeltaQFast::ReleaseBuffers()
{
    // Releases through the block pointers, not through mPrevQs and mNextQs, which Evaluate swaps
    // and which may each point into the other's block.
    gMemoryManager->DeleteBlockAux(mMinRangesf);
    gMemoryManager->DeleteBlockAux(mPrevQBlock);
    gMemoryManager->DeleteBlockAux(mNextQBlock);
    mMinRangesf = nullptr;
    mPrevQBlock = mNextQBlock = nullptr;
    mPrevQs = mNextQs = nullptr;
    mBins = nullptr;
    mBinSize = -1;
    mPrevKey = mNextKey = -1;
    mBoneMask = nullptr;
}

void FnDeltaQFast::SetAnimMemoryMap(AnimMemoryMap* anim)
{
    // Releases for the same record too, so rebinding restarts decoding. InitBuffers reads the
    // record at once, so anim must point to one. Its result is not passed on; Evaluate tells a
    // failed allocation by a null mMinRangesf.
    ReleaseBuffers();
    mpAnim = anim;
    InitBuffers();
}

bool FnDeltaQFast::InitBuffers()
{
    const DeltaQFastMinRange* ranges;
    Record()->GetArrays(ranges, mBins, mConstBoneIdxs, mConstPhysical);
    mBinSize = Record()->GetBinSize();
    const int bones = Record()->mNumBones;
    // A record with only const bones needs no blocks; the pointers set above are enough to
    // evaluate it.
    if (bones == 0) return true;
    // Three blocks, so that a bone count the bank check allows fits the
    // pool's block sizes.
    mMinRangesf = static_cast<DeltaQFastMinRangef*>(gMemoryManager->NewBlockAux(32u * bones));
    mPrevQBlock = gMemoryManager->NewBlockAux(16u * bones);
    mNextQBlock = gMemoryManager->NewBlockAux(16u * bones);
    if (!mMinRangesf || !mPrevQBlock || !mNextQBlock) return ReleaseBuffers(), false;
    mPrevQs = static_cast<float*>(mPrevQBlock);
    mNextQs = static_cast<float*>(mNextQBlock);
    // Decoding the ranges once here spares the delta sums from doing it per row.
    for (int b = 0; b < bones; ++b)
        for (int c = 0; c < 4; ++c) {
            mMinRangesf[b].mMin[c] = UnQuantizeQuatMin(ranges[b].mMin[c]);
            mMinRangesf[b].mRange[c] = UnQuantizeQuatRange(ranges[b].mRange[c]);
        }
    return true;
}

bool FnDeltaQFast::GetLength(float& length)
{
    length = static_cast<float>(Record()->GetNumFrames());
    return true;
}

namespace {
void ApplyQFastDelta(const DeltaQFastMinRangef& range, const u8* d, float sign, float* q)
{
    // The top six bits of a byte are the x, y or z code and the low two bits a part of w's,
    // highest part first. Bytes 0x05, 0x02, 0x03 give codes 1, 0, 0 and, for w, 16 + 8 + 3 = 27.
    const int codes[4] = {d[0] >> 2, d[1] >> 2, d[2] >> 2, ((d[0] & 3) << 4) | ((d[1] & 3) << 2) | (d[2] & 3)};
    for (int c = 0; c < 4; ++c) q[c] += sign * (codes[c] * (range.mRange[c] * kInv63) + range.mMin[c]);
}
}  // namespace

// Fills either held set with the first key of a bin: mPrevQs for the floor key, mNextQs when the
// next key opens a new bin.
void FnDeltaQFast::LoadPhysicals(float* qs, int bin, const BoneMask* mask)
{
    const u8* physicals = mBins + u64(bin) * mBinSize;
    for (int b = 0; b < Record()->mNumBones; ++b)
        if (IsBoneSelected(mask, Record()->mBoneIdxs[b])) DeltaQFastPhysicalDecode(physicals + 6 * b, qs + 4 * b);
}

// Moves mPrevQs forward inside one bin with rows from to to - 1; positions 3 to 5 take rows 3 and
// 4.
void FnDeltaQFast::AddDeltaMask(const u8* bin, int from, int to, const BoneMask* mask)
{
    const BinLayout layout = Record()->Layout();
    for (int r = from; r < to; ++r)
        for (int b = 0; b < Record()->mNumBones; ++b)
            if (IsBoneSelected(mask, Record()->mBoneIdxs[b]))
                ApplyQFastDelta(mMinRangesf[b], layout.Row(bin, r) + 3 * b, 1, mPrevQs + 4 * b);
}

// Undoes rows from - 1 down to to, so going from position 6 to 5 subtracts row 5, the one that led
// to 6.
void FnDeltaQFast::SubDeltaMask(const u8* bin, int from, int to, const BoneMask* mask)
{
    const BinLayout layout = Record()->Layout();
    for (int r = from - 1; r >= to; --r)
        for (int b = 0; b < Record()->mNumBones; ++b)
            if (IsBoneSelected(mask, Record()->mBoneIdxs[b]))
                ApplyQFastDelta(mMinRangesf[b], layout.Row(bin, r) + 3 * b, -1, mPrevQs + 4 * b);
}

void FnDeltaQFast::UpdateNextQsMask(int ceilKey, int floorBin, int floorDelta, const BoneMask* mask)
{
    // While time moves between the same two keys, the next set is already right.
    if (ceilKey == mNextKey) return;
    const int power = Record()->mBinLengthPower;
    if ((ceilKey >> power) != floorBin) {
        LoadPhysicals(mNextQs, ceilKey >> power, mask);
    } else {
        // Needs mPrevQs at the floor key already, since inside a bin the next key is that value
        // plus row floorDelta.
        const u8* row = Record()->Layout().Row(mBins + u64(floorBin) * mBinSize, floorDelta);
        for (int b = 0; b < Record()->mNumBones; ++b) {
            if (!IsBoneSelected(mask, Record()->mBoneIdxs[b])) continue;
            std::memcpy(mNextQs + 4 * b, mPrevQs + 4 * b, 16);
            ApplyQFastDelta(mMinRangesf[b], row + 3 * b, 1, mNextQs + 4 * b);
        }
    }
    mNextKey = ceilKey;
}

bool FnDeltaQFast::EvalSQT(float time, float* sqt, const BoneMask* mask)
{
    if (mask) return EvalSQTMask(time, sqt, mask);
    // An unmasked call after a masked one starts afresh, because the bones left out by the mask
    // are not at the held keys.
    if (mBoneMask) mPrevKey = mNextKey = -1, mBoneMask = nullptr;
    return Evaluate(time, sqt, nullptr);
}

bool FnDeltaQFast::EvalSQTMask(float time, float* sqt, const BoneMask* mask)
{
    if (mask != mBoneMask) mPrevKey = mNextKey = -1, mBoneMask = mask;
    return Evaluate(time, sqt, mask);
}

bool FnDeltaQFast::Evaluate(float time, float* sqt, const BoneMask* mask)
{
    const DeltaQFast& record = *Record();
    const int bones = record.mNumBones;
    if (bones > 0 && !mMinRangesf) return false;  // the pool was exhausted at binding
    const KeyChoice choice = ChooseKey(time, record.mTimes, record.mNumKeys, mPrevKey);
    if (bones > 0 && choice.floorKey >= 0) {
        const int floorKey = choice.floorKey, power = record.mBinLengthPower;
        const int floorBin = floorKey >> power, floorDelta = floorKey & ((1 << power) - 1);
        const int ceilKey = floorKey + 1;
        // One step forward finds its key already decoded, so the sets trade places. Holding 4 and
        // 5, a move to 5 leaves 5 and 4, and a blend then replaces 4 by 6.
        if (floorKey == mNextKey) {
            std::swap(mPrevQs, mNextQs);
            mNextKey = mPrevKey;
        } else {
            // On one step back the held key becomes the next key and must be saved before mPrevQs
            // changes. Going from 5 to 4 sets mNextKey to 5, and UpdateNextQsMask then returns at
            // once.
            if (mPrevKey == ceilKey) {
                for (int b = 0; b < bones; ++b)
                    if (IsBoneSelected(mask, record.mBoneIdxs[b])) std::memcpy(mNextQs + 4 * b, mPrevQs + 4 * b, 16);
                mNextKey = mPrevKey;
            }
            const u8* bin = mBins + u64(floorBin) * mBinSize;
            int held = mPrevKey & ((1 << power) - 1);
            if (mPrevKey == -1 || (mPrevKey >> power) != floorBin || floorDelta == 0 ||
                (floorKey < mPrevKey && !gReverseDeltaSumEnabled)) {
                LoadPhysicals(mPrevQs, floorBin, mask);
                held = 0;
            }
            if (held < floorDelta) AddDeltaMask(bin, held, floorDelta, mask);
            else if (held > floorDelta) SubDeltaMask(bin, held, floorDelta, mask);
        }
        mPrevKey = floorKey;
        // Key floorKey + 1 is decoded for a blend only; otherwise the next set keeps its older
        // key, and mNextKey still describes it.
        if (choice.blend) UpdateNextQsMask(ceilKey, floorBin, floorDelta, mask);
        for (int b = 0; b < bones; ++b) {
            if (!IsBoneSelected(mask, record.mBoneIdxs[b])) continue;
            float* slot = Slot(sqt, record.mBoneIdxs[b]);
            if (choice.blend) FastPolarizedQuatBlend(choice.weight, mPrevQs + 4 * b, mNextQs + 4 * b, slot);
            else std::memcpy(slot, mPrevQs + 4 * b, 16);
        }
    }
    // Const bones use the same 6-byte codes as a bin start and do not depend on the chosen key.
    for (int i = 0; i < record.mNumConstBones; ++i)
        if (IsBoneSelected(mask, mConstBoneIdxs[i]))
            DeltaQFastPhysicalDecode(mConstPhysical + 6 * i, Slot(sqt, mConstBoneIdxs[i]));
    return true;
}

}  // namespace QxGL4Anim
