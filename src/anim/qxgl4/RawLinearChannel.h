// The raw linear channel: independent scalars, one float per dof and frame.
#pragma once

#include "anim/qxgl4/RawPoseChannel.h"

namespace QxGL4Anim {

struct RawLinearChannel : AnimMemoryMap {
    u16 mNumDofs;
    u16 mNumFrames;
    // Then mNumDofs output positions (the output float of each dof) and,
    // 4-aligned, the frames.

    void Eval(float time, float* out, bool interp);
    void EvalFrame(int frame, float* out);
    void EvalInterpFrame(float weight, int frame0, int frame1, float* out);

    const u16* Positions() const { return reinterpret_cast<const u16*>(FollowingBytes(this)); }
    const float* Frame(int frame) const
    {
        const u32 positionBytes = (2u * mNumDofs + 3u) & ~3u;
        return reinterpret_cast<const float*>(FollowingBytes(this) + positionBytes) + frame * mNumDofs;
    }
};
static_assert(sizeof(RawLinearChannel) == 8);

class FnRawLinearChannel : public FnAnimMemoryMap {
public:
    FnRawLinearChannel() : FnAnimMemoryMap(AnimTypeId::ANIM_RAWLINEAR) {}

    void Eval(float previousTime, float currentTime, float* out) override;
    bool GetLength(float& length) override;

    bool mInterp = true;

private:
    RawLinearChannel* Record() const { return static_cast<RawLinearChannel*>(mpAnim); }
};

}  // namespace QxGL4Anim
