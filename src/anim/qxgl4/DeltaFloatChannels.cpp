// Binned delta float channels: decoding bins and the held key pair.
#include "anim/qxgl4/DeltaFloatChannels.h"

#include <cstring>
#include <utility>

#include "anim/qxgl4/MemoryPoolManager.h"

namespace QxGL4Anim {

// Decodes float channels whose keys are grouped in bins: 16-bit values for a bin's first key, then
// rows of 8-bit deltas from each key to the next. The evaluator keeps the floor key and the key
// after it in two buffers and writes their blend to the pose, followed by the constant entries
// stored after the bins. Buffers are allocated on the first evaluation after a record is bound and
// released when a different one replaces it. A change of mask invalidates both held keys, since
// unselected entries are not decoded.
template <int C>
const u16* DeltaFloatRecord<C>::GetConstBoneIdx() const
{
    const char* first = reinterpret_cast<const char*>(Ranges() + mNumBones);
    const u64 offset = BinLayout::RoundEven(Layout().BinsBytes(mNumFrames) + (first - reinterpret_cast<const char*>(this)));
    return reinterpret_cast<const u16*>(reinterpret_cast<const char*>(this) + offset);
}

template <int C>
const float* DeltaFloatRecord<C>::GetConstPhysical() const
{
    const char* idx = reinterpret_cast<const char*>(GetConstBoneIdx() + mNumConstBones);
    // Rounds up to a multiple of 4 for the floats: offset 42 becomes 44 and 44 stays.
    const u64 offset = (idx - reinterpret_cast<const char*>(this) + 3) & ~3ull;
    return reinterpret_cast<const float*>(reinterpret_cast<const char*>(this) + offset);
}

template <int C>
u64 DeltaFloatRecord<C>::Bytes() const
{
    return reinterpret_cast<const char*>(GetConstPhysical() + C * mNumConstBones) - reinterpret_cast<const char*>(this);
}

template <int C>
void DeltaFloatRecord<C>::UnQuantizeRange(const DofInfo& info, DeltaMinRange<C>& range)
{
    constexpr float kInv65535 = 1.5259021893143654e-05f;
    constexpr float kInv255 = 0.003921568859368563f;
    for (int c = 0; c < C; ++c) {
        const float phys = info.mPhysRange[c];
        range.mPhysMin[c] = info.mPhysMin[c];
        range.mPhysRange[c] = phys * kInv65535;
        // Maps mQuantMin from 0 to 65535 onto -phys to +phys: with phys 10, 0 gives -10 and 65535
        // gives +10. The line below spreads up to twice phys over the 255 steps of a delta code.
        range.mDeltaMin[c] = phys * (2 * info.mQuantMin[c] * kInv65535) - phys;
        range.mDeltaRange[c] = phys * (2 * info.mQuantRange[c] * kInv65535) * kInv255;
    }
}

template <int C>
void DeltaFloatRecord<C>::UnQuantizePhysical(const DeltaMinRange<C>& range, const u8* codes, float* result)
{
    for (int c = 0; c < C; ++c) {
        u16 code;
        std::memcpy(&code, codes + 2 * c, 2);
        result[c] = code * range.mPhysRange[c] + range.mPhysMin[c];
    }
}

template <int C>
void DeltaFloatRecord<C>::UnQuantizeDelta(const DeltaMinRange<C>& range, const u8* row, int entry, float* result)
{
    for (int c = 0; c < C; ++c) result[c] = row[C * entry + c] * range.mDeltaRange[c] + range.mDeltaMin[c];
}

template <int C>
void FnDeltaFloat<C>::ReleaseBuffers()
{
    // After a swap mPrevValues may point into mNextVBlock, so the blocks are freed by their own
    // pointers. Clearing mPrevValues lets InitBuffersAsRequired allocate again.
    gMemoryManager->DeleteBlockAux(mPrevVBlock);
    gMemoryManager->DeleteBlockAux(mNextVBlock);
    gMemoryManager->DeleteBlockAux(mMinRangesf);
    mPrevVBlock = mNextVBlock = nullptr;
    mPrevValues = mNextValues = nullptr;
    mMinRangesf = nullptr;
}

template <int C>
void FnDeltaFloat<C>::SetAnimMemoryMap(AnimMemoryMap* anim)
{
    // Buffer sizes and decoded ranges belong to one record; binding the same one again keeps them
    // and only forgets the held keys.
    if (anim != mpAnim) ReleaseBuffers();
    mpAnim = anim;
    mPrevKey = mNextKey = -1;
}

template <int C>
bool FnDeltaFloat<C>::GetLength(float& length)
{
    length = static_cast<float>(Record()->GetNumFrames());
    return true;
}

template <int C>
bool FnDeltaFloat<C>::InitBuffersAsRequired()
{
    const int bones = Record()->mNumBones;
    // A set mPrevValues doubles as the sign that setup is done. A record with only constant
    // entries needs no buffers.
    if (bones == 0 || mPrevValues) return true;
    const u32 values = 4u * kStride * bones;
    mPrevVBlock = gMemoryManager->NewBlockAux(values);
    mNextVBlock = gMemoryManager->NewBlockAux(values);
    mMinRangesf = static_cast<DeltaMinRange<C>*>(gMemoryManager->NewBlockAux(sizeof(DeltaMinRange<C>) * bones));
    if (!mPrevVBlock || !mNextVBlock || !mMinRangesf) {
        ReleaseBuffers();  // an exhausted pool: no animation
        return false;
    }
    mPrevValues = static_cast<float*>(mPrevVBlock);
    mNextValues = static_cast<float*>(mNextVBlock);
    for (int b = 0; b < bones; ++b) DeltaFloatRecord<C>::UnQuantizeRange(Record()->Ranges()[b], mMinRangesf[b]);
    return true;
}

template <int C>
bool FnDeltaFloat<C>::EvalSQT(float time, float* sqt, const BoneMask* mask)
{
    if (!InitBuffersAsRequired()) return false;
    if (mask) return EvalSQTMask(time, sqt, mask);
    if (mBoneMask) mPrevKey = mNextKey = -1, mBoneMask = nullptr;
    return Evaluate(time, sqt, nullptr);
}

template <int C>
bool FnDeltaFloat<C>::EvalSQTMask(float time, float* sqt, const BoneMask* mask)
{
    if (!InitBuffersAsRequired()) return false;
    if (Record()->mNumBones > kMaxMaskedDeltaFloatEntries) return false;  // refused at load
    if (mask != mBoneMask) mPrevKey = mNextKey = -1, mBoneMask = mask;
    return Evaluate(time, sqt, mask);
}

template <int C>
bool FnDeltaFloat<C>::Evaluate(float time, float* sqt, const BoneMask* mask)
{
    const DeltaFloatRecord<C>& record = *Record();
    const int bones = record.mNumBones;
    const u16* idx = record.mDofIdxs;
    u8 boneOf[kMaxMaskedDeltaFloatEntries];
    if (mask)
        for (int b = 0; b < bones; ++b) boneOf[b] = static_cast<u8>(idx[b] / kPoseFloatsPerBone);
    auto selected = [&](int b) { return !mask || mask->GetBone(boneOf[b]); };
    const BinLayout layout = record.Layout();
    const DeltaMinRange<C>* ranges = mMinRangesf;

    // Values of bin `bin`'s first key into `values`.
    auto loadPhysical = [&](float* values, int bin) {
        const u8* codes = record.GetBin(bin);
        for (int b = 0; b < bones; ++b)
            if (selected(b)) DeltaFloatRecord<C>::UnQuantizePhysical(ranges[b], codes + 2 * C * b, values + kStride * b);
    };
    // Adds (sign 1) or subtracts (-1) delta row r of bin `bin`.
    auto applyRow = [&](const float* from, float* values, int bin, int r, float sign) {
        // Row r leads from key r of the bin to key r + 1, so subtracting it steps back.
        const u8* row = layout.Row(record.GetBin(bin), r);
        for (int b = 0; b < bones; ++b) {
            if (!selected(b)) continue;
            float delta[C];
            DeltaFloatRecord<C>::UnQuantizeDelta(ranges[b], row, b, delta);
            for (int c = 0; c < C; ++c) values[kStride * b + c] = from[kStride * b + c] + sign * delta[c];
        }
    };

    const KeyChoice choice = ChooseKey(time, record.mTimes, record.mNumFrames, mPrevKey);
    const int floorKey = choice.floorKey;
    // A negative floor key writes no animated entry, yet the constants below still go out.
    if (floorKey >= 0 && bones > 0) {
        const int power = record.mBinLengthPower;
        // With a power of 4, key 37 is in bin 2 at delta 5.
        const int floorBin = floorKey >> power, floorDelta = floorKey & ((1 << power) - 1);
        const int prevBin = mPrevKey >> power;
        if (floorKey == mNextKey) {
            // Playing forward, the next key becomes the floor key without decoding. The other
            // buffer now holds the old floor, so mNextKey is cleared.
            std::swap(mPrevValues, mNextValues);
            mNextKey = -1;
        } else if (mPrevKey == -1 || prevBin != floorBin || floorDelta == 0 ||
                   (floorKey < mPrevKey && !gReverseDeltaSumEnabled)) {
            // Starting from the bin's own first key bounds the work to one bin and drops rounding
            // gathered by earlier sums.
            loadPhysical(mPrevValues, floorBin);
            for (int r = 0; r < floorDelta; ++r) applyRow(mPrevValues, mPrevValues, floorBin, r, 1);
        } else {
            const int prevDelta = mPrevKey & ((1 << power) - 1);
            // From delta 3 to 6 this adds rows 3, 4 and 5, and the loop below takes off 5, 4 and 3
            // on the way back. At most one of the two runs.
            for (int r = prevDelta; r < floorDelta; ++r) applyRow(mPrevValues, mPrevValues, floorBin, r, 1);
            for (int r = prevDelta - 1; r >= floorDelta; --r) applyRow(mPrevValues, mPrevValues, floorBin, r, -1);
        }
        mPrevKey = floorKey;

        if (choice.blend) {
            const int ceilKey = floorKey + 1;
            if (ceilKey != mNextKey) {
                // A ceiling key in the next bin is that bin's first key and has stored values of
                // its own: with a power of 4, that is key 16 after 15. Otherwise one row on top of
                // the floor key is enough.
                if ((ceilKey >> power) != floorBin) loadPhysical(mNextValues, ceilKey >> power);
                else applyRow(mPrevValues, mNextValues, floorBin, floorDelta, 1);
                mNextKey = ceilKey;
            }
        }
        for (int b = 0; b < bones; ++b) {
            if (!selected(b)) continue;
            for (int c = 0; c < C; ++c) {
                const float prev = mPrevValues[kStride * b + c];
                sqt[idx[b] + c] = choice.blend ? prev + choice.weight * (mNextValues[kStride * b + c] - prev) : prev;
            }
        }
    }
    const u16* constIdx = record.GetConstBoneIdx();
    const float* constValues = record.GetConstPhysical();
    for (int i = 0; i < record.mNumConstBones; ++i) {
        if (mask && !mask->GetBone((constIdx[i] / kPoseFloatsPerBone) & 0xFF)) continue;
        for (int c = 0; c < C; ++c) sqt[constIdx[i] + c] = constValues[C * i + c];
    }
    return true;
}

// The member templates are defined in this source file, so only one and three components can be
// linked from elsewhere.
template struct DeltaFloatRecord<1>;
template struct DeltaFloatRecord<3>;
template class FnDeltaFloat<1>;
template class FnDeltaFloat<3>;

}  // namespace QxGL4Anim
