// Binned delta quaternion channels: bone rotations in bins of 2^P keys, a
// 6-byte physical quaternion per bone at a bin's start and a 3-byte delta
// per bone and further key. Q stores x, y, z and the sign of w (w derived);
// QFast stores all four at lower precision and keeps the next key as well.
#pragma once

#include <cstdint>

#include "anim/qxgl4/FnAnim.h"
#include "anim/qxgl4/KeyChoice.h"

namespace QxGL4Anim {

struct DeltaQMinRange {
    u16 mMin[3];
    u16 mRange[3];
};
struct DeltaQFastMinRange {
    u16 mMin[4];
    u16 mRange[4];
};
struct DeltaQMinRangef {
    float mMin[3];
    float mRange[3];
};
struct DeltaQFastMinRangef {
    float mMin[4];
    float mRange[4];
};
// Bones a QFast record may animate: its decoded ranges fill one pool block.
constexpr int kMaxDeltaQFastBones = 127;

// Decodes a range code: minima code x 2/65535 - 1, ranges code x 2/65535.
float UnQuantizeQuatMin(u16 code);
float UnQuantizeQuatRange(u16 code);

// Normalised linear blend, without a hemisphere test (the exporter keeps
// neighbouring keys of a bone in one hemisphere).
void FastPolarizedQuatBlend(float t, const float* a, const float* b, float* result);
// w from x, y, z; x, y, z beyond unit length come out normalised with w = 0.
void DeltaQRecoverW(int signBit, float* q);

template <typename MinRange>
struct DeltaQuatRecord : AnimMemoryMap {
    u16 mNumKeys;
    u8 mNumBones;
    u8 mNumConstBones;
    u16* mTimes;     // null: key k is frame k
    u8* mBoneIdxs;   // mNumBones bone numbers
    u8 mBinLengthPower;
    u8 mPadding;
    // Then the range table at offset 18, the bins, the const bone numbers
    // and, at the next even offset, their physical quaternions.

    const MinRange* Ranges() const
    {
        return reinterpret_cast<const MinRange*>(RecordBytesAt(this, 18));
    }
    BinLayout Layout() const { return {mNumBones, mBinLengthPower, 6, 3, false}; }
    int GetBinSize() const { return static_cast<int>(Layout().BinSize()); }
    const u8* GetBin(int n) const { return Layout().Bin(Ranges() + mNumBones, n); }
    const u8* GetConstBoneIdx() const { return GetBin(0) + Layout().BinsBytes(mNumKeys); }
    const u8* GetConstPhysical() const;
    void GetArrays(const MinRange*& ranges, const u8*& bins, const u8*& constBoneIdxs, const u8*& constPhysical) const;
    int GetNumFrames() const { return KeyedFrames(mTimes, mNumKeys); }
    u64 Bytes() const { return GetConstPhysical() + 6 * mNumConstBones - reinterpret_cast<const u8*>(this); }
};
using DeltaQ = DeltaQuatRecord<DeltaQMinRange>;
using DeltaQFast = DeltaQuatRecord<DeltaQFastMinRange>;
static_assert(sizeof(DeltaQMinRange) == 12 && sizeof(DeltaQFastMinRange) == 16);

class FnDeltaQ : public FnAnimMemoryMap {
public:
    FnDeltaQ() : FnAnimMemoryMap(AnimTypeId::ANIM_DELTAQ) {}
    ~FnDeltaQ() override { ReleaseBuffers(); }

    void Eval(float, float currentTime, float* out) override { EvalSQT(currentTime, out, nullptr); }
    bool GetLength(float& length) override;
    bool EvalSQT(float time, float* sqt, const BoneMask* mask) override;
    // Binding another record drops the arrays and block of the old one.
    void SetAnimMemoryMap(AnimMemoryMap* anim) override;
    virtual bool EvalSQTMasked(float time, const BoneMask* mask, float* sqt);

    bool InitBuffersAsRequired();

    const DeltaQMinRange* mMinRanges = nullptr;
    const u8* mBins = nullptr;
    int mBinSize = -1;
    int mPrevKey = -1;
    void* mPrevQBlock = nullptr;
    float* mPrevQs = nullptr;  // a Vector4 per bone
    const u8* mConstBoneIdxs = nullptr;
    const u8* mConstPhysical = nullptr;
    // The mask the held values follow: a change of mask restarts decoding.
    const BoneMask* mBoneMask = nullptr;

private:
    const DeltaQ* Record() const { return static_cast<const DeltaQ*>(mpAnim); }
    void ReleaseBuffers();
    bool Evaluate(float time, float* sqt, const BoneMask* mask);
};

class FnDeltaQFast : public FnAnimMemoryMap {
public:
    FnDeltaQFast() : FnAnimMemoryMap(AnimTypeId::ANIM_DELTAQFAST) {}
    ~FnDeltaQFast() override { ReleaseBuffers(); }

    void Eval(float, float currentTime, float* out) override { EvalSQT(currentTime, out, nullptr); }
    bool GetLength(float& length) override;
    bool EvalSQT(float time, float* sqt, const BoneMask* mask) override;
    // Takes and fills the block of the record, returning the old record's.
    void SetAnimMemoryMap(AnimMemoryMap* anim) override;

    bool EvalSQTMask(float time, float* sqt, const BoneMask* mask);
    bool InitBuffers();
    void AddDelta(const u8* bin, int from, int to) { AddDeltaMask(bin, from, to, nullptr); }
    void SubDelta(const u8* bin, int from, int to) { SubDeltaMask(bin, from, to, nullptr); }
    void UpdateNextQs(int ceilKey, int floorBin, int floorDelta) { UpdateNextQsMask(ceilKey, floorBin, floorDelta, nullptr); }
    void AddDeltaMask(const u8* bin, int from, int to, const BoneMask* mask);
    void SubDeltaMask(const u8* bin, int from, int to, const BoneMask* mask);
    void UpdateNextQsMask(int ceilKey, int floorBin, int floorDelta, const BoneMask* mask);

    DeltaQFastMinRangef* mMinRangesf = nullptr;  // owned
    const u8* mBins = nullptr;
    int mBinSize = -1;
    int mPrevKey = -1;
    void* mPrevQBlock = nullptr;
    float* mPrevQs = nullptr;
    int mNextKey = -1;
    void* mNextQBlock = nullptr;
    float* mNextQs = nullptr;
    const u8* mConstBoneIdxs = nullptr;
    const u8* mConstPhysical = nullptr;
    const BoneMask* mBoneMask = nullptr;

private:
    const DeltaQFast* Record() const { return static_cast<const DeltaQFast*>(mpAnim); }
    void ReleaseBuffers();
    bool Evaluate(float time, float* sqt, const BoneMask* mask);
    void LoadPhysicals(float* qs, int bin, const BoneMask* mask);
};

// The physical quaternion of a Q record (w derived from its sign bit) and
// of a QFast record.
void DeltaQPhysicalDecode(const u8* physical, float* q);
void DeltaQFastPhysicalDecode(const u8* physical, float* q);

extern template struct DeltaQuatRecord<DeltaQMinRange>;
extern template struct DeltaQuatRecord<DeltaQFastMinRange>;

}  // namespace QxGL4Anim
