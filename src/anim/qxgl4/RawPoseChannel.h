// Raw channels: uncompressed floats for every frame. The raw pose channel
// holds whole poses described by a per-bone signature; the raw linear
// channel holds independent scalars.
#pragma once

#include "anim/qxgl4/FnAnim.h"

namespace QxGL4Anim {

struct RawPoseChannel : AnimMemoryMap {
    int mSigSize;    // words of one signature copy
    int mFrameSize;  // floats per frame
    int mNumFrames;
    // Then two signature copies of mSigSize words and the frames.

    // Signature entry codes.
    enum : u32 { kQuatF4 = 0, kEulF3 = 1, kTranF3 = 2, kNumCodes = 3 };

    // Binds the first signature copy to the key decoders and the second to
    // the interpolating ones; reports an unknown code and leaves it.
    static void InitAnimMemoryMap(AnimMemoryMap* anim);

    void Eval(float time, float* out, bool interp, const BoneMask* mask);
    void EvalFrame(int frame, float* out, const BoneMask* mask);
    void EvalInterpFrame(float weight, int frame0, int frame1, float* out, const BoneMask* mask);

    u32* Signature(int copy) { return reinterpret_cast<u32*>(this + 1) + copy * mSigSize; }
    const float* Frame(int frame) { return reinterpret_cast<const float*>(Signature(2)) + frame * mFrameSize; }
};
static_assert(sizeof(RawPoseChannel) == 16);

class FnRawPoseChannel : public FnAnimMemoryMap {
public:
    FnRawPoseChannel() : FnAnimMemoryMap(AnimTypeId::ANIM_RAWPOSE) {}

    void Eval(float previousTime, float currentTime, float* out) override;
    bool GetLength(float& length) override;
    bool EvalSQT(float time, float* pose, const BoneMask* mask) override;

    bool mInterp = true;  // false: playback is stepped, never blended

private:
    RawPoseChannel* Record() const { return static_cast<RawPoseChannel*>(mpAnim); }
};

// The frame or frame pair a time evaluates; shared by both raw channels.
struct RawFrameChoice {
    int frame;    // the frame, or the first of the pair; -1 for none (no frames)
    float weight; // of the second frame; 0: the frame alone
};
RawFrameChoice ChooseRawFrames(float time, int numFrames, bool interp);

}  // namespace QxGL4Anim
