// The raw linear channel: frames copied or blended dof by dof.
#include "anim/qxgl4/RawLinearChannel.h"

namespace QxGL4Anim {

// Scatters the floats of a frame to the output positions listed in the record, either as stored or
// mixed linearly with the next frame. The function object hands its mInterp to the record's Eval,
// where ChooseRawFrames decides which of the two applies.
void RawLinearChannel::EvalFrame(int frame, float* out)
{
    const float* values = Frame(frame);
    const u16* positions = Positions();
    for (int i = 0; i < mNumDofs; ++i) out[positions[i]] = values[i];
}

void RawLinearChannel::EvalInterpFrame(float weight, int frame0, int frame1, float* out)
{
    const float* a = Frame(frame0);
    const float* b = Frame(frame1);
    const u16* positions = Positions();
    for (int i = 0; i < mNumDofs; ++i) out[positions[i]] = a[i] + weight * (b[i] - a[i]);
}

void RawLinearChannel::Eval(float time, float* out, bool interp)
{
    const RawFrameChoice choice = ChooseRawFrames(time, mNumFrames, interp);
    // A record without frames leaves out untouched.
    if (choice.frame < 0) return;
    // A nonzero weight comes only from times before the last frame, so frame + 1 exists: time 2.25
    // of ten frames mixes 2 and 3 at 0.25.
    if (choice.weight != 0) EvalInterpFrame(choice.weight, choice.frame, choice.frame + 1, out);
    else EvalFrame(choice.frame, out);
}

void FnRawLinearChannel::Eval(float, float currentTime, float* out) { Record()->Eval(currentTime, out, mInterp); }

bool FnRawLinearChannel::GetLength(float& length)
{
    length = static_cast<float>(Record()->mNumFrames);
    return true;
}

}  // namespace QxGL4Anim
