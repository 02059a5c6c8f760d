// The phase channel: cyclic time and the blend of angle samples.
#include "anim/qxgl4/PhaseChannel.h"

#include <cmath>

namespace QxGL4Anim {

// Turns a time into a phase angle in degrees by blending neighbouring byte samples, stored one per
// 1, 2, 4 or 8 frames. SetAnimMemoryMap binds a record and copies its start frame, side and rate
// into the function object. Eval takes the rate from the record itself, so binding is what it
// needs first.
int PhaseChan::GetAngleSampleRate() const
{
    // The lowest set rate bit wins; with none set there is a sample for each frame.
    if (mFlag & 0x08) return 1;
    if (mFlag & 0x10) return 2;
    if (mFlag & 0x20) return 4;
    if (mFlag & 0x40) return 8;
    return 1;
}

void FnPhaseChan::SetAnimMemoryMap(AnimMemoryMap* anim)
{
    mpAnim = anim;
    const PhaseChan* phase = GetPhaseChan();
    mIdx = 0;
    mCurrentFrame = phase->mStartTime;
    mRight = !(phase->mFlag & PhaseChan::kLeft);
    mSampleRate = static_cast<u8>(phase->GetAngleSampleRate());
}

bool FnPhaseChan::GetLength(float& length)
{
    length = GetPhaseChan()->mNumFrames;
    return true;
}

void FnPhaseChan::Eval(float, float t, float* out)
{
    const PhaseChan& phase = *GetPhaseChan();
    const u8* angles = phase.GetAngles();
    const float last = static_cast<float>(phase.mNumFrames - 1);
    // A NaN time becomes 0, since converting NaN to int below would be undefined.
    if (!(t == t)) t = 0;
    // Returning here also keeps the cyclic wrap from dividing by a zero last.
    if (last <= 0) {
        out[0] = PhaseChan::SampleAngle(angles[0]);
        return;
    }
    // With 31 frames last is 30, so time 70 wraps to 10 and time -10 to 20.
    if (phase.mFlag & PhaseChan::kCyclic) {
        if (t > last) t = (t - last) - last * std::trunc((t - last) / last);
        else if (t < 0) t = last + (t - last * std::trunc(t / last));
    }
    // Outside the cycle's frames the samples end: times are held to them.
    if (t < 0) t = 0;
    if (t > last) t = last;
    const int rate = phase.GetAngleSampleRate();
    const int frame = static_cast<int>(t);
    // At rate 4, time 10 gives sample 2 and weight (10 - 8) / 4 = 0.5.
    const int i = frame / rate;
    const float w = (t - static_cast<float>(i * rate)) / rate;
    const float a0 = PhaseChan::SampleAngle(angles[i]);
    if (i < (phase.mNumFrames - 1) / rate + 1)
        out[0] = (1 - w) * a0 + w * PhaseChan::SampleAngle(angles[i + 1]);
    else
        out[0] = (1 + w) * a0 - w * PhaseChan::SampleAngle(angles[i - 1]);
}

}  // namespace QxGL4Anim
