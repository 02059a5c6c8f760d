// One particle as an emitter hands it to a particle cloud, its position
// record in the clouds' shared array, and the texture-animation cell maths.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"

enum EffectParticleAnimation : u32 {
    ANIMATE_PARTICLE_NONE = 0,
    ANIMATE_PARTICLE_2x2 = 2,
    ANIMATE_PARTICLE_4x4 = 4,
    ANIMATE_PARTICLE_8x8 = 8,
    ANIMATE_PARTICLE_16x16 = 16,
};

// View restriction bits of a particle's flags: drawn in view 1, 2, 3 or 4 only.
constexpr u32 kParticleViewBits[4] = {0x20, 0x40, 0x80, 0x100};

struct EmitterParticle {
    EmitterParticle() : mVel(0.0f, 0.0f, 0.0f), mAcc(0.0f, 0.0f, 0.0f) { mVel.pad = mAcc.pad = 0.0f; }

    // Variance bytes hold a factor from 0 to 4 (1.0 is stored as 63).
    static float ClampV(float v) { return v < 0.0f ? 0.0f : (v > 4.0f ? 4.0f : v); }
    void SetSizeVariance(float v) { SetByte(20, v); }
    void SetColorVariance(float v) { SetByte(12, v); }
    void SetRotationalVariance(float v) { SetByte(4, v); }
    void SetRotationDirection(u32 bit) { mVariance = (mVariance & ~0x80000000u) | ((bit & 1u) << 31); }
    void SetRotationAxis(u32 axis) { mVariance = (mVariance & ~0x70000000u) | ((axis & 7u) << 28); }
    u32 SizeVariance() const { return (mVariance >> 20) & 0xFF; }
    u32 ColorVariance() const { return (mVariance >> 12) & 0xFF; }
    u32 RotationalVariance() const { return (mVariance >> 4) & 0xFF; }

    bVector3 mVel;
    bVector3 mAcc;
    u32 mGlobalParticleIndex = 0;
    u16 mLife = 0;  // remaining life in 1/1024 s
    u16 mAngle = 0;
    u16 mAnimFrame = 0;  // 0 to 65535 over one animation cycle
    u32 mCurrentColour = 0;
    u32 flags = 0;
    u32 mVariance = 0;  // direction 1, axis 3, size 8, colour 8, rotational 8 bits from the top

private:
    void SetByte(int shift, float v)
    {
        const u32 byte = u32(ClampV(v) * 63.75f) & 0xFF;
        mVariance = (mVariance & ~(0xFFu << shift)) | (byte << shift);
    }
};

// x, y, z, size, then the texture rectangle of the current frame.
struct ParticlePosition {
    float x, y, z, size;
    float uMin, vMin, uMax, vMax;
};
static_assert(sizeof(ParticlePosition) == 32);

// The texture cell of frame `frame` of an n x n grid inside the rectangle.
void GetAnimatedUVs(EffectParticleAnimation n, int frame, float& uMin, float& vMin, float& uMax, float& vMax);
