// The movers' shared geometry against the world: line of sight, banking,
// keeping the eye out of walls and the ground, and moving the eye while its
// target stays put on screen.
#include "camera/CameraGeometry.h"
#include "camera/CameraMover.h"
#include "core/math/bCoordSys.h"
#include "render/View.h"
#include "render/eMath.h"
#include "world/WCollider.h"
#include "world/WCollisionMgr.h"

using namespace CameraGeometry;

namespace {

// Tests the eye against walls and ground and re-aims the view after moving it. MinGapTopology
// reads the eye from the view matrix, AdjustHeightAroundTopology shifts it by the correction from
// EnforceMinGapToWalls and then limits its height, and IsoProjectionMatrix writes the matrix back.
// The wall step comes first because the ground is looked up at the corrected position. Collision
// queries use simulation axes with y up, so render points with z up are converted on the way in
// and hits on the way out.
UMath::Vector4 ToSim(const bVector3& render)
{
    bVector3 s;
    bConvertToVesk(s, render);
    return UMath::Vector4{s.x, s.y, s.z, 1.0f};
}

UMath::Vector3 ToSim3(const bVector3& render)
{
    bVector3 s;
    bConvertToVesk(s, render);
    return UMath::Vector3{s.x, s.y, s.z};
}


// The eye of a view matrix: the translation of its inverse.
bVector3 EyeOf(const bMatrix4& m)
{
    bMatrix4 inverse;
    eInvertTransformationMatrix(&inverse, &m);
    return bVector3(inverse.v3.x, inverse.v3.y, inverse.v3.z);
}

}  // namespace

bool CameraMover::IsSomethingInBetween(const UMath::Vector4& a, const UMath::Vector4& b, bool lift)
{
    UMath::Vector4 seg[2] = {a, b};
    if (lift) {
        seg[0].y += 0.5f;
        seg[1].y += 0.5f;
    }
    WCollisionMgr mgr(0x80, 3);
    WCollisionMgr::WorldCollisionInfo info;
    mgr.CheckHitWorld(seg, info, 3);
    return info.HitSomething();
}

bool CameraMover::IsSomethingInBetween(const bVector3* a, const bVector3* b)
{
    return IsSomethingInBetween(ToSim(*a), ToSim(*b), true);
}

void CameraMover::ComputeBankedUpVector(bVector3* up, bVector3* from, bVector3* to, unsigned short bank)
{
    bMatrix4 r;
    eCreateAxisRotationMatrix(&r, Unit(Sub(*to, *from)), bank);
    *up = bVector3(r.v2.x, r.v2.y, r.v2.z);  // (0, 0, 1) times r
}

bool CameraMover::EnforceMinGapToWalls(WCollider*, const bVector3* target, const bVector3* eye, bVector4* correction)
{
    const int marginIndex = (Type == CM_SELECT_CAR || Type == CM_KIV || Type == CM_CAR_FRAMERATE_MOVER) ? 1 : 0;
    const float margin = Tweak_TopologyMargin[marginIndex];
    float fovFactor = pCamera != nullptr ? pCamera->CurrentKey.FieldOfView * (360.0f / 65536.0f) / 70.0f : 1.0f;
    // 70 degrees or less counts as 1, 84 gives 1.2, and 105 or more stays at 1.5.
    if (fovFactor < 1.0f) fovFactor = 1.0f;
    if (fovFactor > 1.5f) fovFactor = 1.5f;

    const bVector3 d = Sub(*target, *eye);
    const float length = Length(d);
    // Leaves correction unwritten, so the caller has to preset it.
    if (length < 0.001f) return false;
    const bVector3 dir = Scale(d, 1.0f / length);
    // Horizontal and not normalised: it shrinks as the view steepens and is zero when looking
    // straight up or down.
    const bVector3 side = Cross(bVector3(0.0f, 0.0f, 1.0f), dir);
    const float w = length * 2.2f * fovFactor / 5.0f;

    WCollisionMgr mgr(0x80, 3);
    float largest = 0.0f;
    bool minusSideHit = false;
    for (int probe = 0; probe < 2; ++probe) {
        const bVector3 p = Add(d, Scale(side, probe == 0 ? w : -w));
        // Both probes end just behind the eye, slightly to either side. For a level view of length
        // 5 with factor 1 and margin 0.45, w is 2.2 and the end lies about 0.41 back and 0.18
        // sideways.
        const bVector3 q = Sub(*eye, Scale(Unit(p), margin));
        const UMath::Vector4 seg[2] = {ToSim(*target), ToSim(q)};
        WCollisionMgr::WorldCollisionInfo info;
        mgr.CheckHitWorld(seg, info, 2);
        if (!info.HitSomething()) continue;
        if (probe == 1) minusSideHit = true;
        const bVector3 h = CoordSys::SimPointToRender(info.fCollidePt.x, info.fCollidePt.y, info.fCollidePt.z);
        const bVector3 n = CoordSys::SimPointToRender(info.fNormal.x, info.fNormal.y, info.fNormal.z);
        // Length of the probe beyond the wall, scaled from 1 for a head-on hit to 1.6 for a
        // grazing one, where a push along dir gains less distance from the wall.
        const float penetration =
            (1.0f + 0.6f * (1.0f - std::fabs(Dot(dir, n)))) * (Length(Sub(*target, q)) - Length(Sub(*target, h)));
        if (penetration > largest) largest = penetration;
    }

    // Averaging with the previous value smooths the push: a steady 0.8 gives 0.4, 0.6, 0.7, and
    // once the wall is gone it halves on each call.
    fAccumulatedClearance = (fAccumulatedClearance + largest) * 0.5f;
    if (fAccumulatedClearance > 0.0f) {
        const bVector3 c = Scale(dir, fAccumulatedClearance);
        *correction = bVector4(c.x, c.y, c.z, 0.0f);
    } else {
        fAccumulatedClearance = 0.0f;
        *correction = bVector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return minusSideHit;
}

bool CameraMover::AdjustHeightAroundTopology(bVector3* eye, const bVector3* target)
{
    // Half the eye-target distance plus 0.5, so a sphere around the midpoint covers both ends
    // until the cap applies.
    float radius = (1.0f + Length(Sub(*target, *eye))) * 0.5f;
    if (radius > 24.9f) radius = 24.9f;
    if (mCollider != nullptr) mCollider->Refresh(ToSim3(Scale(Add(*eye, *target), 0.5f)), radius, false);

    bVector4 correction(0.0f, 0.0f, 0.0f, 0.0f);
    bool adjusted = EnforceMinGapToWalls(mCollider, target, eye, &correction);
    *eye = Add(*eye, bVector3(correction.x, correction.y, correction.z));

    const bool tunnel = pView != nullptr && pView->AmIinATunnel(ViewID);
    bVector3 probe = *eye;
    if (!tunnel && probe.z < target->z + 0.5f) probe.z = target->z + 0.5f;

    WWorldPos ground(0.025f);
    UMath::Vector4 plane;
    const UMath::Vector3 probeSim = ToSim3(probe);
    if (ground.Update(probeSim, plane, false, mCollider, false)) {
        const float g = ground.HeightAtPoint(probeSim);  // simulation y is render z
        if (eye->z < g + 0.25f) {
            eye->z = g + 0.25f;
            adjusted = true;
        } else if (tunnel && eye->z > g + 4.5f) {
            eye->z = g + 4.5f;
            adjusted = true;
        }
    }
    return adjusted;
}

bool CameraMover::MinGapTopology(bMatrix4* m, const bVector3* target)
{
    bVector3 eye = EyeOf(*m);
    const bool adjusted = AdjustHeightAroundTopology(&eye, target);
    // Uses the old matrix, so the screen position must be taken before IsoProjectionMatrix
    // overwrites m.
    const bVector3 t = TransformPoint(*m, *target);
    if (t.z <= 0.0f) return false;
    const bVector2 screen(t.x / t.z, t.y / t.z);
    IsoProjectionMatrix(m, &eye, target, &screen);
    return adjusted;
}

void CameraMover::IsoProjectionMatrix(bMatrix4* m, const bVector3* eye, const bVector3* target, const bVector2* screen)
{
    // The negated second column of m is the old view's up direction; reusing it keeps the roll.
    const bVector3 up(-m->v0.y, -m->v1.y, -m->v2.y);
    bMatrix4 look;
    eCreateLookAtMatrix(&look, *eye, *target, up);
    bVector3 t = TransformPoint(look, *target);
    // Aiming off the target by the opposite offset puts the target at the wanted place: at
    // distance 10 and screen x 0.1 the aim point shifts by -1, and the target appears at about
    // 0.1.
    t.x -= t.z * screen->x;
    t.y -= t.z * screen->y;
    bMatrix4 inverse;
    eInvertTransformationMatrix(&inverse, &look);
    const bVector3 moved = TransformPoint(inverse, t);
    eCreateLookAtMatrix(m, *eye, moved, up);
}
