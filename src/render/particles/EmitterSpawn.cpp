// Spawning: how many particles an emitter makes this frame, where along
// the effect's path, with which velocity, life, size and colour variance,
// and the texture cell of animated particles.
#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/math/bAngle.h"
#include "core/random/bRandom.h"
#include "render/EmitterSystem.h"
#include "render/eMath.h"
#include "render/particles/EmitterData.h"

namespace {

// Turns elapsed time into new particles for one emitter. SpawnParticles works out a rate, which
// GetNbTrailParticles supplies for trail emitters, and converts it into a whole number of
// particles. It then places them along the path segment, gives each a velocity, life, angle,
// variances and texture cell, and stores them in the attached cloud, asking for another cloud when
// that one is full. The cone and disc helpers and the spawn loop draw from one seed passed by
// reference, so the order of the draws decides the result. Fractions of a particle carry over
// between calls in mParticleAccumulation.
constexpr u32 kLightBeamsKey = 0x876658DEu;
constexpr u32 kPlaygroundKeyA = 0x1874F7B9u;
constexpr u32 kPlaygroundKeyB = 0xFD46897Fu;
// Life is stored as 1024 steps per unit in a u16. The cap of 60 gives 61440, which fits; a life of
// 64 would give 65536 and wrap to 0.
constexpr float kMaxSpawnedParticleLife = 60.0f;
bool sSpawnDroppedAtBudget = false;

// A full turn is 65536 steps, so 90 degrees give 16384. The cast goes through int because
// converting a negative float straight to an unsigned type is undefined; -90 becomes -16384 and
// wraps to 49152, the same direction.
unsigned short SpreadDegrees(float degrees) { return static_cast<unsigned short>(int(degrees * 65536.0f / 360.0f)); }

// The direction rotated by the world matrix, without its translation.
bVector3 TurnByWorld(const bMatrix4& m, float x, float y, float z)
{
    const bVector4 v(x, y, z, 0.0f);
    bVector4 out;
    eMulVector(&out, &m, &v);
    return bVector3(out.x, out.y, out.z);
}

bool ParticleBudgetLeft() { return gEmitterSystem.GetNumParticles() < EmitterSystem::mMaxParticles; }

}  // namespace

void GetAnimatedUVs(EffectParticleAnimation n, int frame, float& uMin, float& vMin, float& uMax, float& vMax)
{
    if (n == ANIMATE_PARTICLE_NONE) return;
    const int texture_layout_type = int(n);
    bAssertMsg(frame >= 0 && frame < (texture_layout_type * texture_layout_type),
               "frame >= 0 && frame < (texture_layout_type*texture_layout_type)");
    const float cell = (uMax - uMin) / float(texture_layout_type);
    const int column = frame % texture_layout_type, row = frame / texture_layout_type;
    uMin += float(column) * cell;
    vMin += float(row) * cell;
    uMax = uMin + cell;
    vMax = vMin + cell;
}

// Takes the world matrix's third row as the axis and turns it about X, Y and Z by separate random
// angles, each centred on zero: a spread of 30 gives -15 to 15 degrees per axis. The result keeps
// the length of that row, and the caller multiplies it by the speed.
void AcidEmitter::GetConeVelocity(const bMatrix4& world, float& x, float& y, float& z, unsigned int& seed)
{
    const float a = mDynamicData->mStaticData.SpreadAngle();
    bMatrix4 r;
    eIdentity(&r);
    eRotateX(&r, &r, SpreadDegrees(bRandom(a, &seed) - a / 2.0f));
    eRotateY(&r, &r, SpreadDegrees(bRandom(a, &seed) - a / 2.0f));
    eRotateZ(&r, &r, SpreadDegrees(bRandom(a, &seed) - a / 2.0f));
    const bVector4 axis(world.v2.x, world.v2.y, world.v2.z, 0.0f);
    bVector4 out;
    eMulVector(&out, &r, &axis);
    x = out.x, y = out.y, z = out.z;
}

// Picks a random direction in the local XY plane, tilts it about Y by up to half the spread angle
// either way, then turns it by the world matrix. A spread of 0 leaves a flat disc.
void AcidEmitter::GetDiscVelocity(const bMatrix4& world, float& x, float& y, float& z, unsigned int& seed)
{
    const float a = mDynamicData->mStaticData.SpreadAngle();
    const float tilt = bRandom(a, &seed) - a / 2.0f;
    const float spin = bRandom(360.0f, &seed) - 180.0f;
    const unsigned short s = SpreadDegrees(spin);
    bMatrix4 r;
    eCreateRotationY(&r, SpreadDegrees(tilt));
    const bVector4 flat(bCos(s), bSin(s), 0.0f, 0.0f);
    bVector4 tilted;
    eMulVector(&tilted, &r, &flat);
    const bVector3 v = TurnByWorld(world, tilted.x, tilted.y, tilted.z);
    x = v.x, y = v.y, z = v.z;
}

// Returns the full rate for a trail emitter, in place of the one scaled by intensity. Under power,
// emitters with TrailOnNOS run only while NOS is active and the others only while it is not, the
// latter scaled by engine power: 0.5 of a rate of 40 gives 20. An emitter marked idle emits only
// at zero power with RPM below 0.1.
float AcidEmitter::GetNbTrailParticles() const
{
    const Attrib::Gen::emitterdata& d = mDynamicData->mStaticData;
    if (SkipFEDisableTrails || d.TrailOff()) return 0.0f;
    const bool moving = mCar.mGear != G_REVERSE && mCar.mEnginePower > 0.0f;
    if (moving && !mAttribIsTrailFXIdle) {
        if (mCar.mNOSActive) return d.TrailOnNOS() ? d.EmissionRate() : 0.0f;
        return d.TrailOnNOS() ? 0.0f : mCar.mEnginePower * d.EmissionRate();
    }
    if (mCar.mEnginePower == 0.0f && mCar.mEngineRPM < 0.1f && mAttribIsTrailFXIdle) return d.EmissionRate();
    return 0.0f;
}

void AcidEmitter::SpawnParticles(float t, float intensity, const bMatrix4& world, const LineSegment& segment,
                                 float speedy)
{
    if (intensity <= 0.0f || intensity < mMinIntensity) return;
    const Attrib::Gen::emitterdata& d = mDynamicData->mStaticData;
    const u32 key = d.GetCollection();
    if (key == kLightBeamsKey &&
        (Tweak_UsePlaygroundEffects || !mCar.mIsAccelerating || mCar.mCarSpeed < Tweak_MinSpeedForLightBeams)) {
        DropCloud();
        return;
    }
    if ((key == kPlaygroundKeyA || key == kPlaygroundKeyB) && Tweak_UsePlaygroundEffects) return;

    float rate = intensity * d.EmissionRate() * speedy;
    if (d.TrailParticles()) rate = GetNbTrailParticles();
    else if (key == kLightBeamsKey && !(mCar.mGear != G_REVERSE && mCar.mEnginePower > 0.0f)) rate = 0.0f;
    const float effective = rate * (1.0f - d.EmissionRateVariance());

    // Speed multiplies the rate and divides the life, so the number alive stays level: at speedy
    // 2, a rate of 40 and life of 2 become 80 and 1, still about 80 particles. speedy must not be
    // zero.
    const float life = d.Life() / speedy;
    const float lifeBase = life * (1.0f - d.LifeVariance()), lifeRandom = life * d.LifeVariance();
    const bool oneShot = (mFlags & 0x1) != 0 || (mFlags & 0x400000) != 0;
    const bool hasOn = d.OnCycle() != 0.0f || d.OnCycleVariance() != 0.0f;
    const bool hasOff = d.OffCycle() != 0.0f || d.OffCycleVariance() != 0.0f;
    // A one-shot emitter without an on-cycle gets its whole base life as elapsed time, so
    // everything it would emit over that life appears at once: 1.5 at an effective rate of 80
    // makes 120 particles.
    if (oneShot && !(hasOn && (oneShot || hasOff))) t = lifeBase;  // one burst

    int n = int(t * effective);
    // At low rates a single step rounds down to nothing, so the fractions add up. Steps of 0.4
    // reach 1.2 on the third call, which spawns one particle and keeps 0.2.
    if (n == 0) {
        mParticleAccumulation += t * effective;
        if (mParticleAccumulation > 1.0f) {
            mParticleAccumulation -= 1.0f;
            n = 1;
        }
    }
    if (n == 0) return;

    const float stepLength = segment.length / float(n);
    bVector3 spawn = segment.endPosition;
    // The loop draws from a local copy, and mRandomSeed advances only when the loop runs to its
    // end. A call stopped by the budget or by a missing cloud therefore repeats the same sequence
    // next time.
    const u32 seedBefore = mRandomSeed;
    unsigned int seed = mRandomSeed;
    const u32 grid = d.TextureAnimation().AnimType;
    for (int i = 0; i < n; ++i) {
        if (!ParticleBudgetLeft()) {
            mRandomSeed = seedBefore;
            return;
        }
        // The step comes before the particle is made, so the first one sits one step away from
        // endPosition and the last one at the far end of the walk.
        spawn.x += segment.toStartPosition.x * stepLength;
        spawn.y += segment.toStartPosition.y * stepLength;
        spawn.z += segment.toStartPosition.z * stepLength;

        if (mCurrentlyAttachedCloud == nullptr) {
            mCurrentlyAttachedCloud = RequestUnusedParticleCloud(mDynamicData);
        } else if (mCurrentlyAttachedCloud->GetNumParticles() == AcidParticleCloud::NUM_PARTICLES_PER_CLOUD) {
            AcidParticleCloud* full = mCurrentlyAttachedCloud;
            const u32 last = AcidParticleCloud::NUM_PARTICLES_PER_CLOUD - 1;
            // These are copies, not references, because the full cloud is let go before they are
            // used.
            const EmitterParticle lastParticle = full->Particle(last);
            const ParticlePosition lastPos = full->Position(last), prevPos = full->Position(last - 1);
            DropCloud();
            mCurrentlyAttachedCloud = RequestUnusedParticleCloud(mDynamicData);
            if (mCurrentlyAttachedCloud != nullptr && d.LinkedParticles()) {
                // The ribbon carries on from where the full cloud left it.
                int slot = mCurrentlyAttachedCloud->AddParticle(lastParticle, mDynamicData);
                if (slot >= 0) mCurrentlyAttachedCloud->Position(u32(slot)) = lastPos;
                bVector3 dir(lastPos.x - prevPos.x, lastPos.y - prevPos.y, lastPos.z - prevPos.z);
                bNormalize(&dir, &dir);
                // The second point lies a tiny step further along the last heading, so the new
                // cloud begins with two distinct points that continue the old direction.
                ParticlePosition next = lastPos;
                next.x += 0.001f * dir.x;
                next.y += 0.001f * dir.y;
                next.z += 0.001f * dir.z;
                slot = mCurrentlyAttachedCloud->AddParticle(lastParticle, mDynamicData);
                if (slot >= 0) mCurrentlyAttachedCloud->Position(u32(slot)) = next;
            }
        }
        if (mCurrentlyAttachedCloud == nullptr) {
            mRandomSeed = seedBefore;
            return;
        }

        EmitterParticle p;
        const float spreadBase = d.SpreadVelocity() * (1.0f - d.SpreadVelocityVariance());
        // This draw happens even when the spread speed ends up unused; moving it into the branch
        // would shift every later draw from the seed.
        const float s = spreadBase + bRandom(d.SpreadVelocity() * d.SpreadVelocityVariance(), &seed);
        if (spreadBase != 0.0f) {
            float x = 0.0f, y = 0.0f, z = 0.0f;
            if (d.DiscEmitter() != 0) GetDiscVelocity(world, x, y, z, seed);
            else GetConeVelocity(world, x, y, z, seed);
            p.mVel = bVector3(x * s, y * s, z * s);
            p.mAcc = bVector3(0.0f, 0.0f, 0.0f);
        } else {
            const UMath::Vector4 &vs = d.VelocityStart(), &vd = d.VelocityDelta();
            const UMath::Vector4 &as = d.AccelStart(), &ad = d.AccelDelta();
            // World-axis ranges run one way from the start value, local ones both ways: start 5
            // with delta 2 gives 5 to 7 here and 3 to 7 in the other branch, where the velocity is
            // then turned by the world matrix.
            if (d.WorldAxisVelocity()) {
                p.mVel = bVector3(vs.x + bRandom(vd.x, &seed), vs.y + bRandom(vd.y, &seed), vs.z + bRandom(vd.z, &seed));
                p.mAcc = bVector3(as.x + bRandom(ad.x, &seed), as.y + bRandom(ad.y, &seed), as.z + bRandom(ad.z, &seed));
            } else {
                const float kx = vs.x - vd.x + 2.0f * bRandom(vd.x, &seed);
                const float ky = vs.y - vd.y + 2.0f * bRandom(vd.y, &seed);
                const float kz = vs.z - vd.z + 2.0f * bRandom(vd.z, &seed);
                p.mVel = bVector3(world.v0.x * kx + world.v1.x * ky + world.v2.x * kz,
                                  world.v0.y * kx + world.v1.y * ky + world.v2.y * kz,
                                  world.v0.z * kx + world.v1.z * ky + world.v2.z * kz);
                const float ax = as.x - ad.x + 2.0f * bRandom(ad.x, &seed);
                const float ay = as.y - ad.y + 2.0f * bRandom(ad.y, &seed);
                const float az = as.z - ad.z + 2.0f * bRandom(ad.z, &seed);
                p.mAcc = bVector3(ax, ay, az);
            }
        }
        p.mVel.pad = p.mAcc.pad = 0.0f;

        const UMath::Vector4 &extent = d.VolumeExtent(), &centre = d.VolumeCenter();
        // The box is centred on VolumeCenter in local space: extent 4 and centre 1 give -1 to 3.
        // Only its rotation is applied below, since spawn already holds the world position.
        const float lx = bRandom(extent.x, &seed) - extent.x / 2.0f + centre.x;
        const float ly = bRandom(extent.y, &seed) - extent.y / 2.0f + centre.y;
        const float lz = bRandom(extent.z, &seed) - extent.z / 2.0f + centre.z;
        const bVector3 offset = TurnByWorld(world, lx, ly, lz);
        const bVector3 pos(spawn.x + offset.x, spawn.y + offset.y, spawn.z + offset.z);

        const float particleLife = std::fmin(lifeBase + bRandom(lifeRandom, &seed), kMaxSpawnedParticleLife);
        p.mLife = u16(int(1024.0f * particleLife));
        // 182.044 is 65536 / 360, so a range of 90 degrees spans about 16384 steps, centred on
        // zero.
        const float range = 182.044f * d.RotationRange();
        p.mAngle = u16(int(bRandom(range, &seed) - range / 2.0f) & ~1);

        const float inheritBase = d.InheritVelocity() * (1.0f - d.InheritVelocityVariance());
        if (inheritBase != 0.0f) {
            float k = inheritBase + bRandom(d.InheritVelocity() * d.InheritVelocityVariance(), &seed);
            // The share is clamped so that a particle takes on at most the emitter's whole
            // velocity and never a reversed one.
            k = std::fmin(std::fmax(k, 0.0f), 1.0f);
            if (d.NoInheritVelocity() == 0) {
                p.mVel.x += mInheritVelocity.x * k;
                p.mVel.y += mInheritVelocity.y * k;
                p.mVel.z += mInheritVelocity.z * k;
            }
        }
        ++mNumParticles;
        p.SetRotationDirection(d.RandomRotationDirection() != 0 ? (seed & 1u) : 0u);
        p.SetRotationAxis(u32(bRandom(8, &seed)));
        // The variance factors come from the shared seed.
        const float floor = d.IntensitySizeFloor();
        p.SetSizeVariance((floor + (1.0f - floor) * intensity) *
                          (1.0f + bRandom(2.0f * d.SizeVariance()) - d.SizeVariance()));
        p.SetColorVariance(1.0f + bRandom(2.0f * d.ColorVariance()) - d.ColorVariance());
        p.SetRotationalVariance(1.0f + bRandom(2.0f * d.RotationalVariance()) - d.RotationalVariance());

        float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        if (grid != ANIMATE_PARTICLE_NONE) {
            int f = 0;
            const int frames = int(grid * grid) - 1;
            // With a single cell, frames is 0, and this test also keeps the division below from
            // dividing by zero. The frame is stored as a fraction of the u16 range: frame 5 of 15
            // becomes 21845.
            if (d.TextureAnimation().RandomStartFrame != 0 && frames > 0) {
                f = bRandom(frames);
                p.mAnimFrame = u16(f * 65535 / frames);
            }
            GetAnimatedUVs(EffectParticleAnimation(grid), f, uv[0], uv[1], uv[2], uv[3]);
        }
        p.flags = mGroup->mFlags;
        if (!ParticleBudgetLeft()) {
            sSpawnDroppedAtBudget = true;
            continue;
        }
        // Position and texture cell are kept apart from the particle, under the slot AddParticle
        // returns; a negative slot means there is nowhere to write them.
        const int slot = mCurrentlyAttachedCloud->AddParticle(p, mDynamicData);
        if (slot >= 0)
            mCurrentlyAttachedCloud->Position(u32(slot)) = ParticlePosition{pos.x, pos.y, pos.z, 0.0f,
                                                                            uv[0], uv[1], uv[2], uv[3]};
    }
    mRandomSeed = seed;
}
