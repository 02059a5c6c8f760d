// The single-axis delta quaternion channel: decoding, framing rotations and
// evaluation.
#include "anim/qxgl4/DeltaSingleQChannel.h"

#include <cstring>

#include "anim/qxgl4/DeltaQuatChannels.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "anim/qxgl4/Transform.h"

namespace QxGL4Anim {

namespace {
// Rebuilds bone rotations in which one axis is animated and the other two keep constant angles.
// The constant angles become framing quaternions once per binding, at the first evaluation, while
// the animated pair of axis component and w is held between evaluations and moved forward by delta
// rows. An evaluation copies that pair, blends it with the following key if asked to, multiplies
// it with its frames in X, Y, Z order and stores the product in the pose. A change of mask reloads
// the held pairs from their bin.
constexpr float kTwoOver255 = 0.007843137718737125f;
constexpr float kInv15 = 0.06666667014360428f;

// Indices above 1 count as 2, which keeps the result a valid position among x, y and z.
int Axis(u8 index) { return index == 0 ? 0 : index == 1 ? 1 : 2; }

// The pair of a bin start on the bone's axis.
void DecodePair(const u8* physical, int axis, float* q)
{
    // The other two components must be zero, because the products that use this quaternion leave
    // them out.
    q[0] = q[1] = q[2] = 0;
    q[axis] = physical[0] * kTwoOver255 - 1;
    q[3] = physical[1] * kTwoOver255 - 1;
}

void AddSingleDelta(const DeltaSingleQMinRange& range, u8 delta, float* q)
{
    DeltaSingleQMinRangef r;
    range.UnQuantize(r);
    // The high nibble moves the axis component and the low nibble w, in fifteenths of their
    // ranges. Delta 0xF0 adds the full range plus the minimum to the axis and the bare minimum to
    // w.
    q[Axis(r.mIndex)] += (delta >> 4) * (r.mRange[0] * kInv15) + r.mMin[0];
    q[3] += (delta & 0xF) * (r.mRange[1] * kInv15) + r.mMin[1];
}
}  // namespace

// The factor is 2 pi / 65535, so the codes cover -pi to pi in radians; 32768 gives about 0.00005.
float DeltaSingleQMinRange::GetAlignment(u16 code) { return code * 9.587526437826455e-05f - 3.1415927410125732f; }

void DeltaSingleQMinRange::UnQuantize(DeltaSingleQMinRangef& out) const
{
    out.mConst0 = GetAlignment(mConst0);
    out.mConst1 = GetAlignment(mConst1);
    for (int i = 0; i < 2; ++i) {
        out.mMin[i] = UnQuantizeQuatMin(mMin[i]);
        out.mRange[i] = UnQuantizeQuatRange(mRange[i]);
    }
    out.mIndex = static_cast<u8>(mIndex);
}

void DeltaSingleQ::GetArrays(const DeltaSingleQMinRange*& ranges, const u8*& bins) const
{
    ranges = Ranges();
    bins = reinterpret_cast<const u8*>(Ranges() + mNumBones);
}

// f turns about X only, so its y and z are taken as zero and not read. In Hamilton's notation the
// product is g f, with f's rotation applied first. The locals let r be the same array as f or g.
void QuatMultXxQ(const float* f, const float* g, float* r)
{
    const float x = f[0] * g[3] + f[3] * g[0], y = f[0] * g[2] + f[3] * g[1];
    const float z = f[3] * g[2] - f[0] * g[1], w = f[3] * g[3] - f[0] * g[0];
    r[0] = x, r[1] = y, r[2] = z, r[3] = w;
}

// Keeps the same order, g f, for a g about Z only, whose x and y are not read.
void QuatMultQxZ(const float* f, const float* g, float* r)
{
    const float x = f[0] * g[3] - f[1] * g[2], y = f[0] * g[2] + f[1] * g[3];
    const float z = f[2] * g[3] + f[3] * g[2], w = f[3] * g[3] - f[2] * g[2];
    r[0] = x, r[1] = y, r[2] = z, r[3] = w;
}

// The product h g f in Hamilton's notation, for f about X, g about Y and h about Z, with the zero
// terms dropped.
void QuatMultXxYxZ(const float* f, const float* g, const float* h, float* r)
{
    const float x = f[0] * g[3] * h[3] - f[3] * g[1] * h[2];
    const float y = f[0] * g[3] * h[2] + f[3] * g[1] * h[3];
    const float z = f[3] * g[3] * h[2] - f[0] * g[1] * h[3];
    const float w = f[3] * g[3] * h[3] + f[0] * g[1] * h[2];
    r[0] = x, r[1] = y, r[2] = z, r[3] = w;
}

// Clearing mPrevQs makes the next evaluation build everything again, framing quaternions included,
// for the record bound by then.
void FnDeltaSingleQ::ReleaseBuffers()
{
    gMemoryManager->DeleteBlockAux(mPrevQBlock);
    gMemoryManager->DeleteBlockAux(mPreMultQs);
    gMemoryManager->DeleteBlockAux(mPostMultQs);
    mPrevQBlock = nullptr;
    mPrevQs = mPreMultQs = mPostMultQs = nullptr;
    mBins = nullptr;
    mBinSize = -1;
    mPrevKey = -1;
}

void FnDeltaSingleQ::SetAnimMemoryMap(AnimMemoryMap* anim)
{
    if (anim != mpAnim) ReleaseBuffers();
    mpAnim = anim;
}

bool FnDeltaSingleQ::GetLength(float& length)
{
    length = static_cast<float>(Record()->GetNumFrames());
    return true;
}

bool FnDeltaSingleQ::InitBuffersAsRequired()
{
    const int bones = Record()->mNumBones;
    // mPrevQs is set after the three blocks have been obtained, so a failed attempt leaves it null
    // and is retried. A record without bones sets up nothing, and Evaluate returns before it reads
    // any bins.
    if (mPrevQs || bones == 0) return true;
    Record()->GetArrays(mMinRanges, mBins);
    mBinSize = Record()->GetBinSize();
    mPrevQBlock = gMemoryManager->NewBlockAux(16u * bones);
    mPreMultQs = static_cast<float*>(gMemoryManager->NewBlockAux(16u * bones));
    mPostMultQs = static_cast<float*>(gMemoryManager->NewBlockAux(16u * bones));
    if (!mPrevQBlock || !mPreMultQs || !mPostMultQs) return ReleaseBuffers(), false;
    mPrevQs = static_cast<float*>(mPrevQBlock);
    for (int b = 0; b < bones; ++b) {
        DeltaSingleQMinRangef r;
        mMinRanges[b].UnQuantize(r);
        float* pre = mPreMultQs + 4 * b;
        float* post = mPostMultQs + 4 * b;
        const float identity[4] = {0, 0, 0, 1};
        switch (Axis(r.mIndex)) {
        case 0: {
            // The animated X rotation comes first, so both constant angles go into the frame after
            // it.
            const float angles[3] = {0, r.mConst0, r.mConst1};
            std::memcpy(pre, identity, 16);
            EulToQuat(angles, post);
            break;
        }
        case 1: {
            // QuatMultXxYxZ reads x and w of pre and z and w of post, so each frame is built from
            // a single angle.
            const float preAngles[3] = {r.mConst0, 0, 0}, postAngles[3] = {0, 0, r.mConst1};
            EulToQuat(preAngles, pre);
            EulToQuat(postAngles, post);
            break;
        }
        default: {
            // The animated Z rotation comes last, so both constant angles go into the frame before
            // it.
            const float angles[3] = {r.mConst0, r.mConst1, 0};
            EulToQuat(angles, pre);
            std::memcpy(post, identity, 16);
            break;
        }
        }
    }
    return true;
}

bool FnDeltaSingleQ::EvalSQT(float time, float* sqt, const BoneMask* mask)
{
    if (mask) return EvalSQTMasked(time, mask, sqt);
    return Evaluate(time, sqt, nullptr);
}

bool FnDeltaSingleQ::EvalSQTMasked(float time, const BoneMask* mask, float* sqt) { return Evaluate(time, sqt, mask); }

bool FnDeltaSingleQ::Evaluate(float time, float* sqt, const BoneMask* mask)
{
    if (!InitBuffersAsRequired()) return false;
    const DeltaSingleQ& record = *Record();
    const int bones = record.mNumBones;
    if (mask != mBoneMask) mPrevKey = -1, mBoneMask = mask;
    const KeyChoice choice = ChooseKey(time, record.mTimes, record.mNumKeys, mPrevKey);
    // The pose is left as it was, and the call still reports success.
    if (bones == 0 || choice.floorKey < 0) return true;
    const BinLayout layout = record.Layout();
    auto selected = [&](int b) { return IsBoneSelected(mask, record.mBoneIdxs[b]); };
    const int floorKey = choice.floorKey, power = record.mBinLengthPower;
    const int floorBin = floorKey >> power, floorDelta = floorKey & ((1 << power) - 1);
    const u8* bin = mBins + u64(floorBin) * mBinSize;
    int held = mPrevKey & ((1 << power) - 1);
    // This channel never subtracts: any step back reloads the bin.
    if (mPrevKey == -1 || (mPrevKey >> power) != floorBin || floorKey < mPrevKey) {
        for (int b = 0; b < bones; ++b)
            if (selected(b)) DecodePair(bin + 2 * b, Axis(static_cast<u8>(mMinRanges[b].mIndex)), mPrevQs + 4 * b);
        held = 0;
    }
    // With power 3, going from key 9 to 12 adds rows 1, 2 and 3 of bin 1. Going back to 9 reloads
    // the bin and adds row 0. At an unchanged key no row is added.
    for (int r = held; r < floorDelta; ++r)
        for (int b = 0; b < bones; ++b)
            if (selected(b)) AddSingleDelta(mMinRanges[b], layout.Row(bin, r)[b], mPrevQs + 4 * b);
    mPrevKey = floorKey;

    for (int b = 0; b < bones; ++b) {
        if (!selected(b)) continue;
        const int axis = Axis(static_cast<u8>(mMinRanges[b].mIndex));
        // Works on a copy, so that the normalising blend does not alter the held sums on which
        // later delta rows build.
        float animated[4];
        std::memcpy(animated, mPrevQs + 4 * b, 16);
        if (choice.blend) {
            float next[4];
            const int ceilBin = (floorKey + 1) >> power;
            // A following key in another bin starts from that bin's own pair; inside the bin it is
            // the held pair plus row floorDelta.
            if (ceilBin != floorBin) {
                DecodePair(mBins + u64(ceilBin) * mBinSize + 2 * b, axis, next);
            } else {
                std::memcpy(next, animated, 16);
                AddSingleDelta(mMinRanges[b], layout.Row(bin, floorDelta)[b], next);
            }
            // Both inputs are zero off the animated axis, so the blend is too, as the products
            // below require.
            FastPolarizedQuatBlend(choice.weight, mPrevQs + 4 * b, next, animated);
        }
        float* slot = sqt + record.mBoneIdxs[b] * kPoseFloatsPerBone + kPoseRotation;
        // The axis decides the product that puts the animated quaternion at its place in the X, Y,
        // Z order, and must match the case that built the frames.
        if (axis == 0) QuatMultXxQ(animated, mPostMultQs + 4 * b, slot);
        else if (axis == 1) QuatMultXxYxZ(mPreMultQs + 4 * b, animated, mPostMultQs + 4 * b, slot);
        else QuatMultQxZ(mPreMultQs + 4 * b, animated, slot);
    }
    return true;
}

}  // namespace QxGL4Anim
