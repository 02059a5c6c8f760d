// Stateless channels: every key stored in full, so any time evaluates
// without earlier keys or per-use buffers. The function object lives in the
// bank, in the 24 bytes before its record, and every user shares it; a
// rotation record may carry a translation record with the same keys.
#pragma once

#include "anim/qxgl4/FnAnim.h"
#include "anim/qxgl4/KeyChoice.h"

namespace QxGL4Anim {

struct StatelessF3 : AnimMemoryMap {
    AttributeBlock* mAttributeBlock;  // holds "FPS"
    u16* mTimes;                      // null: key k is frame k
    u16* mDofIdxs;                    // B + M output positions: animated, then constant
    u16 mNumKeys;
    u8 mNumBones;
    u8 mNumConstBones;
    u8 mPadding[4];

    struct DofInfo {
        u8 mUnread[16];  // the exporter's; not read here
        float mScale[3];
        u8 mUnread2[4];
    };
    // Then mNumBones DofInfo, K x B x 3 signed codes, and the const values
    // (3 floats each) at the next multiple of 4.

    const DofInfo* Ranges() const { return reinterpret_cast<const DofInfo*>(this + 1); }
    const s16* GetData() const { return reinterpret_cast<const s16*>(Ranges() + mNumBones); }
    const float* GetConstData() const;
    int GetNumFrames() const { return KeyedFrames(mTimes, mNumKeys); }
    u64 Bytes() const;
    static void UnQuantize(const DofInfo& info, const s16* codes, float* vector);
    static void InitAnimMemoryMap(AnimMemoryMap* anim);
};
static_assert(sizeof(StatelessF3) == 24 && sizeof(StatelessF3::DofInfo) == 32);

struct StatelessQ : AnimMemoryMap {
    AttributeBlock* mAttributeBlock;
    u16* mTimes;
    u8* mBoneIdxs;          // B + M bone numbers: animated, then constant
    AnimMemoryMap* mF3Ptr;  // the companion translation record, or null
    u16 mNumKeys;
    u8 mNumBones;
    u8 mNumConstBones;
    // Then K x B x 4 rotation codes and M x 4 constant ones.

    const u16* GetData() const { return reinterpret_cast<const u16*>(this + 1); }
    const u16* GetConstData() const { return GetData() + 4ull * mNumKeys * mNumBones; }
    int GetNumFrames() const { return KeyedFrames(mTimes, mNumKeys); }
    u64 Bytes() const { return sizeof(*this) + 8ull * (u64(mNumKeys) * mNumBones + mNumConstBones); }
    static void InitAnimMemoryMap(AnimMemoryMap* anim);
};
static_assert(sizeof(StatelessQ) == 24);

// A rotation component code: a float cut to its sign and bits 29 to 15.
float StatelessQuatComponent(u16 code);

// Entries a masked translation evaluation can tell apart.
constexpr int kMaxMaskedStatelessEntries = 120;

class FnStatelessBase : public FnAnimMemoryMap {
public:
    explicit FnStatelessBase(Type type) : FnAnimMemoryMap(type) {}

    void UseFPS(bool use) override;
    void Eval(float, float currentTime, float* out) override { EvalSQT(currentTime, out, nullptr); }
    bool GetLength(float& length) override;
    const AttributeBlock* GetAttributes() override;

    u16 mPrevKey = 0;  // search hint only
    u8 mUseFPS = 0;    // times are seconds
    u8 mFPS = 0;
    const BoneMask* mBoneMask = nullptr;  // recorded; changes no result

protected:
    // The key and weight of a time; updates the search hint.
    KeyChoice TimeToKey(float time, const u16* times, int numKeys);
};

class FnStatelessF3 : public FnStatelessBase {
public:
    FnStatelessF3() : FnStatelessBase(AnimTypeId::ANIM_STATELESSF3) {}

    bool EvalSQT(float time, float* sqt, const BoneMask* mask) override;
    bool EvalSQTMask(float time, float* sqt, const BoneMask* mask, bool blend, int floorKey, float weight);
    bool EvalSQTfast(float time, float* sqt, const BoneMask* mask, bool blend, int floorKey, float weight);

    static void PatchVtbl(AnimMemoryMap* record);

private:
    const StatelessF3* Record() const { return static_cast<const StatelessF3*>(mpAnim); }
    void Write(float* sqt, const BoneMask* mask, bool blend, int floorKey, float weight);
};
static_assert(sizeof(FnStatelessF3) <= 24, "the object fits the 24 bytes before its record");

class FnStatelessQ : public FnStatelessBase {
public:
    FnStatelessQ() : FnStatelessBase(AnimTypeId::ANIM_STATELESSQ) {}

    bool EvalSQT(float time, float* sqt, const BoneMask* mask) override;
    bool EvalSQTMask(float time, float* sqt, const BoneMask* mask, bool blend, int floorKey, float weight);

    static void PatchVtbl(AnimMemoryMap* record);
    // The companion's function object, or null.
    FnStatelessF3* Companion() const;

private:
    const StatelessQ* Record() const { return static_cast<const StatelessQ*>(mpAnim); }
    void Write(float* sqt, const BoneMask* mask, bool blend, int floorKey, float weight);
};
static_assert(sizeof(FnStatelessQ) <= 24, "the object fits the 24 bytes before its record");

}  // namespace QxGL4Anim
