// The raw pose channel: per-entry decoders bound at load, frames copied or
// blended.
#include "anim/qxgl4/RawPoseChannel.h"

#include "anim/qxgl4/Transform.h"
#include "core/Korb.hpp"
#include "host/os/OSReport.h"

namespace QxGL4Anim {

namespace {
constexpr float kDegreesToRadians = 0.01745329238474369f;

// A bound code is its decoder's index: key decoders 0 to 2, interpolating 3 to 5.
constexpr u32 kInterpDecoders = RawPoseChannel::kNumCodes;

// The interpolating decoders keep the first frame's value here.
float qt0[4];

// Floats an entry reads from a frame.
int EntryFloats(u32 code) { return code % RawPoseChannel::kNumCodes == RawPoseChannel::kQuatF4 ? 4 : 3; }

void QuatF4(const float* a, const float*, float, float* slot)
{
    for (int k = 0; k < 4; ++k) slot[kPoseRotation + k] = a[k];
}

void EulF3(const float* a, const float*, float, float* slot)
{
    const float angles[3] = {a[0] * kDegreesToRadians, a[1] * kDegreesToRadians, a[2] * kDegreesToRadians};
    EulToQuat(angles, slot + kPoseRotation);
}

void TranF3(const float* a, const float*, float, float* slot)
{
    for (int k = 0; k < 3; ++k) slot[kPoseTranslation + k] = a[k];
}

void QuatF4Interp(const float* a, const float* b, float w, float* slot)
{
    for (int k = 0; k < 4; ++k) qt0[k] = a[k];
    FastQuatBlendF4(w, qt0, b, slot + kPoseRotation);
}

void EulF3Interp(const float* a, const float* b, float w, float* slot)
{
    float qt1[4];
    const float anglesA[3] = {a[0] * kDegreesToRadians, a[1] * kDegreesToRadians, a[2] * kDegreesToRadians};
    const float anglesB[3] = {b[0] * kDegreesToRadians, b[1] * kDegreesToRadians, b[2] * kDegreesToRadians};
    EulToQuat(anglesA, qt0);
    EulToQuat(anglesB, qt1);
    FastQuatBlendF4(w, qt0, qt1, slot + kPoseRotation);
}

void TranF3Interp(const float* a, const float* b, float w, float* slot)
{
    LinearBlendF3(w, a, b, slot + kPoseTranslation);
}

typedef void (*Decoder)(const float* a, const float* b, float weight, float* slot);
const Decoder kDecoders[2 * RawPoseChannel::kNumCodes] = {QuatF4, EulF3, TranF3, QuatF4Interp, EulF3Interp, TranF3Interp};

// Walks one signature copy: each group is a bone's entry count and codes.
// Unselected bones move the data cursors past their floats.
void Walk(RawPoseChannel& record, int copy, const float* a, const float* b, float weight, float* out,
          const BoneMask* mask)
{
    const u32* sig = record.Signature(copy);
    const u32* end = sig + record.mSigSize;
    const u32 firstDecoder = copy * kInterpDecoders;
    for (int bone = 0; sig < end; ++bone, out += kPoseFloatsPerBone) {
        const u32 count = *sig++;
        const bool selected = bone < 256 && IsBoneSelected(mask, bone);
        for (u32 e = 0; e < count && sig < end; ++e, ++sig) {
            const u32 decoder = *sig;
            // A code left unbound (reported at load) ends the evaluation.
            if (decoder < firstDecoder || decoder >= firstDecoder + RawPoseChannel::kNumCodes) return;
            if (selected) kDecoders[decoder](a, b, weight, out);
            a += EntryFloats(decoder);
            if (b) b += EntryFloats(decoder);
        }
    }
}
}  // namespace

void RawPoseChannel::InitAnimMemoryMap(AnimMemoryMap* anim)
{
    RawPoseChannel* record = static_cast<RawPoseChannel*>(anim);
    for (int copy = 0; copy < 2; ++copy) {
        u32* sig = record->Signature(copy);
        u32* end = sig + record->mSigSize;
        while (sig < end) {
            const u32 count = *sig++;
            for (u32 e = 0; e < count && sig < end; ++e, ++sig) {
                // A record that two bank entries share is set up twice; its
                // second copy is bound already then.
                if (copy == 1 && *sig >= kInterpDecoders && *sig < kInterpDecoders + kNumCodes) continue;
                if (*sig >= kNumCodes) {
                    OSReport("Bad signature channel type\n");
                    continue;
                }
                if (copy == 1) *sig += kInterpDecoders;
            }
        }
    }
}

void RawPoseChannel::EvalFrame(int frame, float* out, const BoneMask* mask)
{
    Walk(*this, 0, Frame(frame), nullptr, 0, out, mask);
}

void RawPoseChannel::EvalInterpFrame(float weight, int frame0, int frame1, float* out, const BoneMask* mask)
{
    Walk(*this, 1, Frame(frame0), Frame(frame1), weight, out, mask);
}

RawFrameChoice ChooseRawFrames(float time, int numFrames, bool interp)
{
    // Any time before frame 0 takes frame 0: truncation alone would turn a
    // time just below 0 into an extrapolation from frames 0 and 1. Times are
    // compared before they are truncated, so that none is too large to be.
    if (numFrames <= 0) return {-1, 0};  // no frame to evaluate
    if (!(time >= 0)) return {0, 0};
    if (time >= numFrames - 1) return {numFrames - 1, 0};
    const int f = static_cast<int>(time);
    const float w = time - f;
    return {f, interp ? w : 0};
}

void RawPoseChannel::Eval(float time, float* out, bool interp, const BoneMask* mask)
{
    const RawFrameChoice choice = ChooseRawFrames(time, mNumFrames, interp);
    if (choice.frame < 0) return;
    if (choice.weight != 0) EvalInterpFrame(choice.weight, choice.frame, choice.frame + 1, out, mask);
    else EvalFrame(choice.frame, out, mask);
}

void FnRawPoseChannel::Eval(float, float currentTime, float* out) { Record()->Eval(currentTime, out, mInterp, nullptr); }

bool FnRawPoseChannel::GetLength(float& length)
{
    length = static_cast<float>(Record()->mNumFrames);
    return true;
}

bool FnRawPoseChannel::EvalSQT(float time, float* pose, const BoneMask* mask)
{
    Record()->Eval(time, pose, mInterp, mask);
    return true;
}

}  // namespace QxGL4Anim
