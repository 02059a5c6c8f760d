// Emitter attribute caches and the wheel-well force field.
#include "render/particles/EmitterData.h"

#include <cmath>

#include "core/Korb.hpp"
#include "core/math/bMatrix.h"

// Turns an emitter's colour and size keys into cubic coefficients, and pulls particles along a
// line of points. The wrapper's constructor runs CalculateBases, which has to run again if the
// attributes change, and AcidParticleCloud evaluates the result at each particle's age.
// AcidParticleCloud::Update calls Apply on active fields. The wheel-well field changes position
// and life in place and leaves velocity and acceleration alone.
bVector4 GetFloatColor(u32 rgba)
{
    return bVector4(float(rgba >> 24) / 255.0f, float((rgba >> 16) & 0xFF) / 255.0f, float((rgba >> 8) & 0xFF) / 255.0f,
                    float(rgba & 0xFF) / 255.0f);
}

EmitterDataAttribWrapper::EmitterDataAttribWrapper(const Attrib::Collection* collection)
    : mStaticData(const_cast<Attrib::Collection*>(collection), 0)
{
    mColourBasis.v0 = mColourBasis.v1 = mColourBasis.v2 = mColourBasis.v3 = bVector4(0.0f, 0.0f, 0.0f, 0.0f);
    mSizeBasis = bVector4(0.0f, 0.0f, 0.0f, 0.0f);
    CalculateBases();
}

void EmitterDataAttribWrapper::CalculateBases()
{
    const u32* keys = mStaticData.ColourKeys().Keys;  // P3, P2, P1, P0
    bMatrix4 colours;
    // The keys are stored last first, so reading them backwards starts the curve at P0.
    colours.v0 = GetFloatColor(keys[3]);
    colours.v1 = GetFloatColor(keys[2]);
    colours.v2 = GetFloatColor(keys[1]);
    colours.v3 = GetFloatColor(keys[0]);
    bezier_basis(&mColourBasis, &colours);
    const UMath::Vector4& sizes = mStaticData.SizeKeys();
    bMatrix4 radii;
    // Halved because Render measures size from the quad's centre to its edge.
    radii.v0 = bVector4(sizes.x * 0.5f, 0.0f, 0.0f, 0.0f);
    radii.v1 = bVector4(sizes.y * 0.5f, 0.0f, 0.0f, 0.0f);
    radii.v2 = bVector4(sizes.z * 0.5f, 0.0f, 0.0f, 0.0f);
    radii.v3 = bVector4(sizes.w * 0.5f, 0.0f, 0.0f, 0.0f);
    bMatrix4 coefficients;
    bezier_basis(&coefficients, &radii);
    mSizeBasis = bVector4(coefficients.v0.x, coefficients.v1.x, coefficients.v2.x, coefficients.v3.x);
    const float life = mStaticData.Life();
    // A life of zero or less gives 0 instead of a division by zero, which holds the curves at
    // their end, t = 1.
    mLifeTimes1024 = life > 0.0f ? 1.0f / (1024.0f * life) : 0.0f;
}

WheelWellForceField::WheelWellForceField(int numPoints, float range) : mNumPoints(numPoints), mRange(range)
{
    bAssertMsg(mNumPoints <= MaxSplinePoints, "mNumPoints <= MaxSplinePoints");
    for (bVector3& p : mPoint) p = bVector3(0.0f, 0.0f, 0.0f);
}

void WheelWellForceField::SetPoint(int i, const bVector3* p)
{
    if (i >= 0 && i < MaxSplinePoints) mPoint[i] = *p;
}

namespace {

float ForceFieldDistToSegment(const bVector3& p, const bVector3& a, const bVector3& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float len2 = dx * dx + dy * dy + dz * dz;
    float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y, ez = a.z + t * dz - p.z;
    return std::sqrt(ex * ex + ey * ey + ez * ez);
}

}  // namespace

void WheelWellForceField::Apply(const EmitterDataAttribWrapper* data, bVector3& position, bVector3&, bVector3&,
                                float& life, float dt)
{
    if (mNumPoints <= 0) return;
    // Life arrives with this step already taken off. With a 2 second life and dt 0.02, a new
    // particle has 2028 left, above the limit of about 2025, and is skipped; one step later, at
    // 2008, it is pulled.
    if (life >= 1024.0f * (data->mStaticData.Life() - 1.1f * dt)) return;  // born this frame
    int nearest = 0;
    float best = bSquaredDistBetween(&position, &mPoint[0]);
    for (int i = 1; i < mNumPoints; ++i) {
        const float d = bSquaredDistBetween(&position, &mPoint[i]);
        if (d < best) best = d, nearest = i;
    }
    float d = std::sqrt(best);
    // Points alone overstate the distance: midway between points 10 apart and 1 off the line, the
    // nearest point is 5.1 away but the segment only 1.
    if (nearest + 1 < mNumPoints) d = std::min(d, ForceFieldDistToSegment(position, mPoint[nearest], mPoint[nearest + 1]));
    if (nearest > 0) d = std::min(d, ForceFieldDistToSegment(position, mPoint[nearest - 1], mPoint[nearest]));
    if (d > mRange) return;
    const bVector3& next = mPoint[(nearest + 1) % mNumPoints];
    bVector3 dir(next.x - position.x, next.y - position.y, next.z - position.z);
    bNormalize(&dir, &dir);
    position.x += dt * mForce * dir.x;
    position.y += dt * mForce * dir.y;
    position.z += dt * mForce * dir.z;
    // Gives back the whole units that Update took off. Near the last point ageing resumes, so
    // particles can expire there.
    if (nearest != mNumPoints - 1) life += float(int(1024.0f * dt));  // no ageing along the spline
}
