// Accessors of the collision pack records: instance and object matrices,
// strip faces, barrier geometry, face normals and surface tables.
#include "world/WCollisionRecords.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "sim/SimSurface.h"

// Turns the packed records of a collision pack into geometry that can be computed with: matrices,
// world positions, triangles, wall distances and surface pointers. Everything reads the records
// where they lie, so the results depend on fields prepared beforehand, such as a barrier's inverse
// length. Strip faces are made by MakeFace for the first and MakeNextFace for those after it, both
// unpacking vertices around the sphere centre the caller passes in. An article must go through
// Resolve before GetSurface returns a usable pointer.
const WSurface WSurface::kNull = {};

namespace {

UMath::Vector3 Unpack(const UMath::Vector3& origin, const WCollisionPackedVert& v)
{
    return {origin.x + WCollisionStrip::kScale * v.x, origin.y + WCollisionStrip::kScale * v.y,
            origin.z + WCollisionStrip::kScale * v.z};
}

float Dot3(const UMath::Vector4& a, const UMath::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

void WCollisionTri::GetNormal(UMath::Vector3* normal) const
{
    const float ax = fPt1.x - fPt0.x, ay = fPt1.y - fPt0.y, az = fPt1.z - fPt0.z;
    const float bx = fPt0.x - fPt2.x, by = fPt0.y - fPt2.y, bz = fPt0.z - fPt2.z;
    UMath::Vector3 n = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
    // Three points on one line, or coinciding, have no normal, and dividing by a zero length would
    // give NaN.
    if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) {
        *normal = {0.0f, 1.0f, 0.0f};
        return;
    }
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = {n.x / len, n.y / len, n.z / len};
    // Strip faces alternate in winding, so the raw cross product may point down. A vertical face
    // has y 0 and keeps the side its winding gives.
    if (n.y < 0.0f) n = {-n.x, -n.y, -n.z};
    // The cap comes after normalising, so a level face returns (0, 0.9999, 0), slightly shorter
    // than one.
    if (n.y >= 0.9999f) n.y = 0.9999f;
    *normal = n;
}

float WCollisionTri::MinY() const { return std::fmin(fPt0.y, std::fmin(fPt1.y, fPt2.y)); }

void WCollisionInstance::MakeMatrix(UMath::Matrix4& m, bool withTranslation) const
{
    const UMath::Vector4& r0 = fInvMatRow0Width;
    const UMath::Vector4& r2 = fInvMatRow2Length;
    m.v0 = {r0.x, r0.y, r0.z, 0.0f};
    if (IsFullyRotated()) {
        // The record stores no row 1. It is rebuilt as row 2 cross row 0, which needs those two to
        // be unit length and perpendicular: (0, 0, 1) cross (1, 0, 0) gives (0, 1, 0).
        m.v1 = {r2.y * r0.z - r2.z * r0.y, r2.z * r0.x - r2.x * r0.z, r2.x * r0.y - r2.y * r0.x, 0.0f};
    } else {
        m.v1 = {0.0f, 1.0f, 0.0f, 0.0f};
    }
    m.v2 = {r2.x, r2.y, r2.z, 0.0f};
    m.v3 = withTranslation ? UMath::Vector4{fInvPosRadius.x, fInvPosRadius.y, fInvPosRadius.z, 1.0f}
                           : UMath::Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

void WCollisionInstance::CalcPosition(UMath::Vector3& position) const
{
    UMath::Matrix4 m;
    MakeMatrix(m, false);
    const UMath::Vector3 t = {fInvPosRadius.x, fInvPosRadius.y, fInvPosRadius.z};
    // The stored translation is in local axes, so the world position is its negative turned back
    // by the transposed rotation. Unrotated, a translation of (-10, 0, -5) gives (10, 0, 5).
    position = {-Dot3(m.v0, t), -Dot3(m.v1, t), -Dot3(m.v2, t)};
}

float WCollisionInstance::CalcSphericalRadius() const
{
    return std::fmax(std::fmax(fInvMatRow0Width.w, fInvMatRow2Length.w), std::fmax(fHeight, fInvPosRadius.w));
}

void WCollisionObject::MakeMatrix(UMath::Matrix4& m, bool withTranslation) const
{
    m = fMat;
    m.v3 = withTranslation ? UMath::Vector4{fPosRadius.x, fPosRadius.y, fPosRadius.z, 1.0f}
                           : UMath::Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

unsigned short WCollisionStrip::ReadHeader(const CARP::CollisionSurface& s)
{
    unsigned short word;
    std::memcpy(&word, &s, sizeof(word));
    return word;
}

CARP::CollisionSurface WCollisionStrip::WriteHeader(unsigned short word)
{
    CARP::CollisionSurface s;
    std::memcpy(&s, &word, sizeof(s));
    return s;
}

void WCollisionStrip::MakeFace(unsigned int i, const UMath::Vector3& origin, WCollisionTri& tri) const
{
    const WCollisionPackedVert* v = Verts() + i;
    tri.fPt0 = Unpack(origin, v[0]);
    tri.fPt1 = Unpack(origin, v[1]);
    tri.fPt2 = Unpack(origin, v[2]);
    tri.fSurfaceRef = nullptr;
    tri.fFlags = 0;
    tri.fSurface.fSurface = v[2].fSurface.fSurface;
    tri.fSurface.fFlags = v[2].fSurface.fFlags;
    tri.fPad = 0;
}

void WCollisionStrip::MakeNextFace(unsigned int i, const UMath::Vector3& origin, WCollisionTri& tri) const
{
    const WCollisionPackedVert& v = Verts()[i + 2];
    tri.fPt0 = tri.fPt1;
    // The points shift down in this order, so tri must still hold the previous face, built around
    // the same origin.
    tri.fPt1 = tri.fPt2;
    tri.fPt2 = Unpack(origin, v);
    tri.fSurface.fSurface = v.fSurface.fSurface;
    tri.fSurface.fFlags = v.fSurface.fFlags;
}

void WCollisionBarrier::GetNormal(UMath::Vector3& n) const
{
    n = {fInvLength * (fPt1.z - fPt0.z), 0.0f, -fInvLength * (fPt1.x - fPt0.x)};
}

void WCollisionBarrier::GetCenter(UMath::Vector3& c) const
{
    c = {0.5f * (fPt0.x + fPt1.x), 0.5f * (fPt0.y + fPt1.y), 0.5f * (fPt0.z + fPt1.z)};
}

float WCollisionBarrier::GetWidth() const
{
    const float dx = fPt1.x - fPt0.x, dz = fPt1.z - fPt0.z;
    return std::sqrt(dx * dx + dz * dz);
}

float WCollisionBarrier::DistSq(const UMath::Vector3& p) const
{
    const float dx = fPt1.x - fPt0.x, dz = fPt1.z - fPt0.z;
    // The position along the wall as a fraction. For a wall from x 0 to x 4 and p at x 1, z 3, it
    // is 4 * 0.25 * 0.25 = 0.25, so the nearest point is x 1 and the result 9. Below 0 the start
    // point stays the nearest.
    const float t = ((p.x - fPt0.x) * dx + (p.z - fPt0.z) * dz) * fInvLength * fInvLength;
    float nx = fPt0.x, nz = fPt0.z;
    if (t > 1.0f) {
        nx = fPt1.x;
        nz = fPt1.z;
    } else if (t >= 0.0f) {
        nx += t * dx;
        nz += t * dz;
    }
    return (p.x - nx) * (p.x - nx) + (p.z - nz) * (p.z - nz);
}

void WCollisionArticle::Resolve()
{
    // The table is overwritten in place, so a second pass would look up pointers as if they were
    // keys.
    if (fResolvedFlag != 0) return;
    unsigned int* words = SurfaceWords();
    for (unsigned int i = 0; i < fNumSurfaces; ++i)
        words[i] = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(SimSurface::Lookup(UCrc32(words[i]))));
    fResolvedFlag = 1;
}

const Attrib::Collection* WCollisionArticle::GetSurface(unsigned int i) const
{
    return reinterpret_cast<const Attrib::Collection*>(static_cast<uintptr_t>(SurfaceWords()[i]));
}
