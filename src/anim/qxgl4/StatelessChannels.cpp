// Stateless channels: load-time set-up of the in-bank objects and direct
// evaluation of any key.
#include "anim/qxgl4/StatelessChannels.h"

#include <cstring>
#include <new>

#include "anim/qxgl4/MemoryPoolManager.h"

namespace QxGL4Anim {

float StatelessQuatComponent(u16 code)
{
    // Bit 15 moves to the float's sign and the other 15 bits to bits 29 to 15. Bit 30 stays clear,
    // so the magnitude is below 2. Code 0x7F00 becomes 0x3F800000, which is 1.0, and 0xFF00 is
    // -1.0.
    const u32 bits = (u32(code & 0x8000) << 16) | (u32(code & 0x7FFF) << 15);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

const float* StatelessF3::GetConstData() const
{
    const char* self = reinterpret_cast<const char*>(this);
    const u64 end = reinterpret_cast<const char*>(GetData() + 3ull * mNumKeys * mNumBones) - self;
    // Codes take 2 bytes, so their end may not be a multiple of 4. One bone with 3 keys ends at 24
    // + 32 + 18 = 74, and the constants start at 76. The rounding is relative to the record's
    // start.
    return reinterpret_cast<const float*>(self + ((end + 3) & ~3ull));
}

u64 StatelessF3::Bytes() const
{
    return reinterpret_cast<const char*>(GetConstData() + 3 * mNumConstBones) - reinterpret_cast<const char*>(this);
}

void StatelessF3::UnQuantize(const DofInfo& info, const s16* codes, float* vector)
{
    // Codes are signed and have no offset: scale 0.01 and code -250 give -2.5.
    for (int c = 0; c < 3; ++c) vector[c] = info.mScale[c] * codes[c];
}

// The in-bank object is made whole at load, its evaluation state zero.
void FnStatelessF3::PatchVtbl(AnimMemoryMap* record)
{
    // Placement new builds the object in the bytes just before the record, so the bank owns the
    // memory and the object must not be deleted.
    FnStatelessF3* object = new (InBankFnAnim(record)) FnStatelessF3();
    object->mpAnim = record;
}

void FnStatelessQ::PatchVtbl(AnimMemoryMap* record)
{
    FnStatelessQ* object = new (InBankFnAnim(record)) FnStatelessQ();
    object->mpAnim = record;
}

void StatelessF3::InitAnimMemoryMap(AnimMemoryMap* anim) { FnStatelessF3::PatchVtbl(anim); }

// The companion keeps its record address; its object is found before it, so
// that setting a shared record up twice changes nothing.
void StatelessQ::InitAnimMemoryMap(AnimMemoryMap* anim)
{
    FnStatelessQ::PatchVtbl(anim);
    if (AnimMemoryMap* companion = static_cast<StatelessQ*>(anim)->mF3Ptr) FnStatelessF3::PatchVtbl(companion);
}

FnStatelessF3* FnStatelessQ::Companion() const
{
    AnimMemoryMap* companion = Record()->mF3Ptr;
    // The cast relies on InitAnimMemoryMap having already built the companion's object.
    return companion ? static_cast<FnStatelessF3*>(InBankFnAnim(companion)) : nullptr;
}

void FnStatelessBase::UseFPS(bool use)
{
    mUseFPS = use;
    // A zero mFPS means the rate has not been read yet, so later calls skip the lookup.
    if (use && mFPS == 0) GetAttribute(FPS, mFPS);
}

bool FnStatelessBase::GetLength(float& length)
{
    // Both records keep their times and key count at the same places.
    const auto* record = static_cast<const StatelessF3*>(mpAnim);
    // mNumKeys lies one pointer further on in StatelessQ, after mF3Ptr, so the count must be read
    // through the matching record type. Only mTimes can be read through either.
    const u16 keys = mType == AnimTypeId::ANIM_STATELESSQ ? static_cast<const StatelessQ*>(mpAnim)->mNumKeys
                                                          : record->mNumKeys;
    length = static_cast<float>(KeyedFrames(record->mTimes, keys));
    return true;
}

// The attribute pointer is the first member of both record types, so this cast serves rotations
// too.
const AttributeBlock* FnStatelessBase::GetAttributes() { return static_cast<const StatelessF3*>(mpAnim)->mAttributeBlock; }

KeyChoice FnStatelessBase::TimeToKey(float time, const u16* times, int numKeys)
{
    // Key times are in frames: 2 seconds at 30 frames per second looks up frame 60.
    if (mUseFPS) time *= mFPS;
    const KeyChoice choice = ChooseKey(time, times, numKeys, mPrevKey);
    // A negative floor key selects no animated key, so the earlier hint is kept. The object is
    // shared by all users of the record, so the hint may come from another user's time.
    if (choice.floorKey >= 0) mPrevKey = static_cast<u16>(choice.floorKey);
    return choice;
}

// --- translations --------------------------------------------------------------------

void FnStatelessF3::Write(float* sqt, const BoneMask* mask, bool blend, int floorKey, float weight)
{
    const StatelessF3& record = *Record();
    const int bones = record.mNumBones;
    // boneOf has room for 120 entries. A larger masked record writes nothing, not even its
    // constants.
    if (mask && bones > kMaxMaskedStatelessEntries) return;  // refused at load
    u8 boneOf[kMaxMaskedStatelessEntries];
    if (mask)
        for (int b = 0; b < bones; ++b) boneOf[b] = static_cast<u8>(record.mDofIdxs[b] / kPoseFloatsPerBone);
    if (floorKey >= 0) {
        // A key is `bones` consecutive triples. With 5 bones, key 2 starts at code 30 and key 3 at
        // code 45, which is why the blend below reads at bones + b. Blending therefore needs a key
        // after floorKey.
        const s16* key = record.GetData() + 3ll * floorKey * bones;
        for (int b = 0; b < bones; ++b) {
            if (mask && !mask->GetBone(boneOf[b])) continue;
            float p[3];
            StatelessF3::UnQuantize(record.Ranges()[b], key + 3 * b, p);
            if (blend) {
                float q[3];
                StatelessF3::UnQuantize(record.Ranges()[b], key + 3 * (bones + b), q);
                for (int c = 0; c < 3; ++c) p[c] += weight * (q[c] - p[c]);
            }
            for (int c = 0; c < 3; ++c) sqt[record.mDofIdxs[b] + c] = p[c];
        }
    }
    const float* constants = record.GetConstData();
    for (int i = 0; i < record.mNumConstBones; ++i) {
        // The constant entries' positions follow the animated ones in mDofIdxs, hence the offset
        // by `bones`. They are written even when floorKey is negative.
        const u16 at = record.mDofIdxs[bones + i];
        if (mask && !mask->GetBone((at / kPoseFloatsPerBone) & 0xFF)) continue;
        for (int c = 0; c < 3; ++c) sqt[at + c] = constants[3 * i + c];
    }
}

bool FnStatelessF3::EvalSQT(float time, float* sqt, const BoneMask* mask)
{
    const KeyChoice choice = TimeToKey(time, Record()->mTimes, Record()->mNumKeys);
    if (mask) return EvalSQTMask(time, sqt, mask, choice.blend, choice.floorKey, choice.weight);
    Write(sqt, nullptr, choice.blend, choice.floorKey, choice.weight);
    return true;
}

bool FnStatelessF3::EvalSQTMask(float, float* sqt, const BoneMask* mask, bool blend, int floorKey, float weight)
{
    mBoneMask = mask;
    Write(sqt, mask, blend, floorKey, weight);
    return true;
}

// Takes a key already chosen by the rotation channel, so no search or frame-rate conversion
// happens here and `time` has no effect on the result.
bool FnStatelessF3::EvalSQTfast(float time, float* sqt, const BoneMask* mask, bool blend, int floorKey, float weight)
{
    if (floorKey >= 0) mPrevKey = static_cast<u16>(floorKey);
    if (mask) return EvalSQTMask(time, sqt, mask, blend, floorKey, weight);
    Write(sqt, nullptr, blend, floorKey, weight);
    return true;
}

// --- rotations -----------------------------------------------------------------------

void FnStatelessQ::Write(float* sqt, const BoneMask* mask, bool blend, int floorKey, float weight)
{
    const StatelessQ& record = *Record();
    const int bones = record.mNumBones;
    auto slot = [&](int bone) { return sqt + bone * kPoseFloatsPerBone + kPoseRotation; };
    if (floorKey >= 0) {
        const u16* key = record.GetData() + 4ll * floorKey * bones;
        for (int b = 0; b < bones; ++b) {
            const int bone = record.mBoneIdxs[b];
            if (!IsBoneSelected(mask, bone)) continue;
            float* out = slot(bone);
            for (int c = 0; c < 4; ++c) {
                const float p = StatelessQuatComponent(key[4 * b + c]);
                // Components are interpolated one by one and not renormalised, so a blended
                // rotation can be shorter than unit length.
                out[c] = blend ? p + weight * (StatelessQuatComponent(key[4 * (bones + b) + c]) - p) : p;
            }
        }
    }
    const u16* constants = record.GetConstData();
    for (int i = 0; i < record.mNumConstBones; ++i) {
        const int bone = record.mBoneIdxs[bones + i];
        if (!IsBoneSelected(mask, bone)) continue;
        for (int c = 0; c < 4; ++c) slot(bone)[c] = StatelessQuatComponent(constants[4 * i + c]);
    }
}

bool FnStatelessQ::EvalSQT(float time, float* sqt, const BoneMask* mask)
{
    const KeyChoice choice = TimeToKey(time, Record()->mTimes, Record()->mNumKeys);
    if (mask) {
        EvalSQTMask(time, sqt, mask, choice.blend, choice.floorKey, choice.weight);
    } else {
        mBoneMask = nullptr;
        Write(sqt, nullptr, choice.blend, choice.floorKey, choice.weight);
    }
    // The companion gets the same key and weight, which is valid only because both records hold
    // the same keys. Its own mUseFPS plays no part.
    if (FnStatelessF3* companion = Companion())
        companion->EvalSQTfast(time, sqt, mask, choice.blend, choice.floorKey, choice.weight);
    return true;
}

// Writes rotations only; the companion's translations are added by EvalSQT.
bool FnStatelessQ::EvalSQTMask(float, float* sqt, const BoneMask* mask, bool blend, int floorKey, float weight)
{
    mBoneMask = mask;
    Write(sqt, mask, blend, floorKey, weight);
    return true;
}

}  // namespace QxGL4Anim
