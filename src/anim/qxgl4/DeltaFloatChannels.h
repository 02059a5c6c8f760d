// Binned delta float channels: scalars (F1) or three-component values (F3)
// at any float positions of a pose, keys in bins of 2^P that start with a
// 16-bit physical code per entry and continue with 8-bit deltas. The object
// holds the last decoded key and the one after it and trades the two as
// playback advances.
#pragma once

#include "anim/qxgl4/FnAnim.h"
#include "anim/qxgl4/KeyChoice.h"

namespace QxGL4Anim {

// The decoded ranges of an entry, per component.
template <int C>
struct DeltaMinRange {
    float mPhysMin[C];
    float mPhysRange[C];
    float mDeltaMin[C];
    float mDeltaRange[C];
};
using DeltaF1MinRange = DeltaMinRange<1>;
using DeltaF3MinRange = DeltaMinRange<3>;

template <int C>
struct DeltaFloatRecord : AnimMemoryMap {
    u16* mDofIdxs;  // output position of each entry (first of C floats)
    u16* mTimes;    // null: key k is frame k
    u16 mNumFrames;
    u16 mNumBones;
    u8 mBinLengthPower;
    u8 mNumConstBones;
    u8 mPadding[2];

    struct DofInfo {
        float mPhysMin[C];
        float mPhysRange[C];
        u16 mQuantMin[C];
        u16 mQuantRange[C];
    };
    // Then mNumBones DofInfo, the bins, the const positions (even offset)
    // and the const values (C floats each, at a multiple of 4).

    const DofInfo* Ranges() const { return reinterpret_cast<const DofInfo*>(FollowingBytes(this)); }
    BinLayout Layout() const { return {mNumBones, mBinLengthPower, 2u * C, 1u * C, true}; }
    int GetBinSize() const { return static_cast<int>(Layout().BinSize()); }
    const u8* GetBin(int n) const { return Layout().Bin(Ranges() + mNumBones, n); }
    const u16* GetConstBoneIdx() const;
    const float* GetConstPhysical() const;
    int GetNumFrames() const { return KeyedFrames(mTimes, mNumFrames); }
    // Bytes from the record's start to the end of its const values.
    u64 Bytes() const;

    static void UnQuantizeRange(const DofInfo& info, DeltaMinRange<C>& range);
    // An entry's physical value from its C codes, and its delta from
    // delta row `row` (C bytes per entry).
    static void UnQuantizePhysical(const DeltaMinRange<C>& range, const u8* codes, float* result);
    static void UnQuantizeDelta(const DeltaMinRange<C>& range, const u8* row, int entry, float* result);
};
using DeltaF1 = DeltaFloatRecord<1>;
using DeltaF3 = DeltaFloatRecord<3>;
static_assert(sizeof(DeltaF1) == 20 && sizeof(DeltaF1::DofInfo) == 12 && sizeof(DeltaF3::DofInfo) == 36);

// Entries a masked evaluation can tell apart.
constexpr int kMaxMaskedDeltaFloatEntries = 80;

template <int C>
class FnDeltaFloat : public FnAnimMemoryMap {
public:
    static constexpr int kStride = C == 1 ? 1 : 4;  // floats per held value (F3: a Vector4)

    explicit FnDeltaFloat(Type type) : FnAnimMemoryMap(type) {}
    ~FnDeltaFloat() override { ReleaseBuffers(); }

    void Eval(float, float currentTime, float* out) override { EvalSQT(currentTime, out, nullptr); }
    bool GetLength(float& length) override;
    bool EvalSQT(float time, float* sqt, const BoneMask* mask) override;
    bool EvalVel2D(float time, float* out) override { return Eval(time, time, out), true; }
    bool EvalWeights(float time, float* out) override { return Eval(time, time, out), true; }
    // Binding another record gives back the blocks sized and decoded for the
    // old one; they are taken again at the next evaluation.
    void SetAnimMemoryMap(AnimMemoryMap* anim) override;

    bool EvalSQTMask(float time, float* sqt, const BoneMask* mask);
    bool InitBuffersAsRequired();

    int mPrevKey = -1;
    void* mPrevVBlock = nullptr;
    float* mPrevValues = nullptr;
    int mNextKey = -1;
    void* mNextVBlock = nullptr;
    float* mNextValues = nullptr;
    const BoneMask* mBoneMask = nullptr;
    DeltaMinRange<C>* mMinRangesf = nullptr;

private:
    const DeltaFloatRecord<C>* Record() const { return static_cast<const DeltaFloatRecord<C>*>(mpAnim); }
    void ReleaseBuffers();
    bool Evaluate(float time, float* sqt, const BoneMask* mask);
};

class FnDeltaF1 : public FnDeltaFloat<1> {
public:
    FnDeltaF1() : FnDeltaFloat<1>(AnimTypeId::ANIM_DELTAF1) {}
};

class FnDeltaF3 : public FnDeltaFloat<3> {
public:
    FnDeltaF3() : FnDeltaFloat<3>(AnimTypeId::ANIM_DELTAF3) {}
};

extern template class FnDeltaFloat<1>;
extern template class FnDeltaFloat<3>;

}  // namespace QxGL4Anim
