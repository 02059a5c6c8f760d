// The single-axis delta quaternion channel: bones that turn about one axis,
// each keeping the axis component and w of its rotation in bins (an 8-bit
// pair per bin start, a 4-bit pair per further key), framed by constant
// rotations before and after that orient the axis.
#pragma once

#include <cstdint>

#include "anim/qxgl4/FnAnim.h"
#include "anim/qxgl4/KeyChoice.h"

namespace QxGL4Anim {

struct DeltaSingleQMinRangef {
    float mConst0;  // radians
    float mConst1;
    float mMin[2];
    float mRange[2];
    u8 mIndex;  // 0 = x, 1 = y, anything else = z
};

struct DeltaSingleQMinRange {
    u16 mConst0;
    u16 mConst1;
    u16 mMin[2];
    u16 mRange[2];
    u16 mIndex;

    void UnQuantize(DeltaSingleQMinRangef& out) const;
    static float GetAlignment(u16 code);
};
static_assert(sizeof(DeltaSingleQMinRange) == 14);

struct DeltaSingleQ : AnimMemoryMap {
    u16 mNumKeys;
    u8 mNumBones;
    u8 mBinLengthPower;
    u16* mTimes;    // null: key k is frame k
    u8* mBoneIdxs;  // mNumBones bone numbers
    // Then the range table and the bins.

    const DeltaSingleQMinRange* Ranges() const { return reinterpret_cast<const DeltaSingleQMinRange*>(this + 1); }
    BinLayout Layout() const { return {mNumBones, mBinLengthPower, 2, 1, false}; }
    int GetBinSize() const { return static_cast<int>(Layout().BinSize()); }
    void GetArrays(const DeltaSingleQMinRange*& ranges, const u8*& bins) const;
    int GetNumFrames() const { return KeyedFrames(mTimes, mNumKeys); }
    u64 Bytes() const { return sizeof(*this) + 14ull * mNumBones + Layout().BinsBytes(mNumKeys); }
};
static_assert(sizeof(DeltaSingleQ) == 16);

// Quaternion products whose factors have only some components: f with x and
// w, g with z and w, and the three-factor product with x, y and z factors.
void QuatMultXxQ(const float* f, const float* g, float* r);
void QuatMultQxZ(const float* f, const float* g, float* r);
void QuatMultXxYxZ(const float* f, const float* g, const float* h, float* r);

class FnDeltaSingleQ : public FnAnimMemoryMap {
public:
    FnDeltaSingleQ() : FnAnimMemoryMap(AnimTypeId::ANIM_DELTASINGLEQ) {}
    ~FnDeltaSingleQ() override { ReleaseBuffers(); }

    void Eval(float, float currentTime, float* out) override { EvalSQT(currentTime, out, nullptr); }
    bool GetLength(float& length) override;
    bool EvalSQT(float time, float* sqt, const BoneMask* mask) override;
    // Binding another record drops the buffers and framing rotations of the old one.
    void SetAnimMemoryMap(AnimMemoryMap* anim) override;
    virtual bool EvalSQTMasked(float time, const BoneMask* mask, float* sqt);

    bool InitBuffersAsRequired();

    const DeltaSingleQMinRange* mMinRanges = nullptr;
    const u8* mBins = nullptr;
    int mBinSize = -1;
    int mPrevKey = -1;
    void* mPrevQBlock = nullptr;
    float* mPrevQs = nullptr;      // a Vector4 per bone
    float* mPreMultQs = nullptr;   // owned
    float* mPostMultQs = nullptr;  // owned
    // The mask the held values follow: a change of mask restarts decoding.
    const BoneMask* mBoneMask = nullptr;

private:
    const DeltaSingleQ* Record() const { return static_cast<const DeltaSingleQ*>(mpAnim); }
    void ReleaseBuffers();
    bool Evaluate(float time, float* sqt, const BoneMask* mask);
};

}  // namespace QxGL4Anim
