// The phase channel: a phase angle in degrees for every frame of a cyclic
// motion, with the cycle bounds the run and turn blenders align by.
#pragma once

#include "anim/qxgl4/FnAnim.h"

namespace QxGL4Anim {

struct PhaseChan : AnimMemoryMap {
    u16 mNumFrames;
    u16 mStartTime;  // frame at which the first cycle starts
    u8 mFlag;        // bit 0: left side; bit 1: cyclic; bits 3 to 6: sample rate
    u8 mNumCycles;
    // Then mNumCycles cycle lengths (at least 2 bytes) and the angle samples.

    enum : u8 { kLeft = 1, kCyclic = 2 };

    const u8* Cycles() const { return reinterpret_cast<const u8*>(this + 1); }
    const u8* GetAngles() const { return Cycles() + (mNumCycles > 2 ? mNumCycles : 2); }
    int GetAngleSampleRate() const;
    // Samples stored: one per rate frames over the last frame, plus two.
    int NumSamples() const { return (mNumFrames - 1) / GetAngleSampleRate() + 2; }
    u64 Bytes() const { return GetAngles() - reinterpret_cast<const u8*>(this) + NumSamples(); }
    // Sample value v is 360 v / 255 - 180 degrees.
    static float SampleAngle(u8 v) { return 360.0f * v / 255.0f - 180.0f; }
};
static_assert(sizeof(PhaseChan) == 10);

class FnPhaseChan : public FnAnimMemoryMap {
public:
    FnPhaseChan() : FnAnimMemoryMap(AnimTypeId::ANIM_PHASE) {}

    // The phase angle at currentTime into out[0].
    void Eval(float previousTime, float currentTime, float* out) override;
    bool GetLength(float& length) override;
    PhaseChan* GetPhaseChan() override { return static_cast<PhaseChan*>(mpAnim); }
    void SetAnimMemoryMap(AnimMemoryMap* anim) override;

    u16 mIdx = 0;
    u16 mCurrentFrame = 0;
    bool mRight = false;
    u8 mSampleRate = 1;
};

}  // namespace QxGL4Anim
