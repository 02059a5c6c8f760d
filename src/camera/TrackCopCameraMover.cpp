// The pursuit cut-away camera: finds the police car, lays out its eye, look
// and zoom curves once and runs along them in two thirds of a second.
#include "camera/TrackCopCameraMover.h"

#include <cmath>

#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "camera/CameraGeometry.h"
#include "core/cubic/cPoint.h"
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "menus/hud/FEngHud.h"
#include "physics/VehicleClass.h"
#include "render/eMath.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "ai/AITarget.h"

using namespace CameraGeometry;

// Plays one fixed camera move from the followed car to a police car. The constructor runs Init,
// which takes the positions of that moment, fills the four control points of each curve and links
// the three Bezier objects to them. Update then moves three parameters from 0 to 1 in step, reads
// a zoom, an eye and a look point from the curves and gives the camera a look-at matrix. The idle
// flag goes up in Init and down in the destructor. Later movement of the cars does not bend the
// curves.
bool TrackCopCameraMover_IdleSim = false;
const float TrackCopZoomTable[3] = {22.0f, 12.0f, 8.0f};
const float Tweak_SimpleTrackCopPoints[4] = {0.0f, 0.2f, 0.8f, 1.0f};

namespace {

constexpr float kSearchRange = 300.0f;
constexpr float kAngleToDegrees = 360.0f / 65536.0f;

bVector3 Row(const bVector4& v) { return bVector3(v.x, v.y, v.z); }
bVector4 Point(const bVector3& v) { return bVector4(v.x, v.y, v.z, 0.0f); }

bVector3 RenderPosition(IVehicle* vehicle)
{
    const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(vehicle);
    bVector3 out(0.0f, 0.0f, 0.0f);
    if (body != nullptr) {
        const UMath::Vector3& p = body->GetPosition();
        bConvertFromVesk(out, bVector3(p.x, p.y, p.z));
    }
    return out;
}

// The zoom in degrees that frames 3 m at the distance from eye to look.
float FramingDegrees(const bVector4& eye, const bVector4& look)
{
    float d = Length(Sub(Row(eye), Row(look)));
    // Closer than 1 m counts as 1 m; the result then stays within 5.5 to 72 degrees.
    if (d < 1.0f) d = 1.0f;
    float degrees = 2.0f * static_cast<float>(bATan(d, 3.0f)) * kAngleToDegrees;
    if (degrees < 5.5f) degrees = 5.5f;
    if (degrees > 72.0f) degrees = 72.0f;
    return degrees;
}

// Steps from the first row to row i, which needs the rows side by side in memory and i from 0 to
// 3.
bVector4& ControlPoint(bMatrix4& m, int i) { return (&m.v0)[i]; }

}  // namespace

unsigned short TrackCopFieldOfView(float degrees)
{
    // Multiplies before dividing, as the whole-number quotient degrees / 360 would be 0 below a
    // full turn. 22.9 becomes 22, then 1441792 / 360 = 4004. From 360 up the 16-bit result wraps.
    return static_cast<unsigned short>(static_cast<int>(degrees) * 65536 / 360);
}

Bezier::Bezier() : pControlPoints(nullptr)
{
    // Row i holds the factors of 1, t, t squared and t cubed for control point i. The four weights
    // add up to 1 at every t, so four equal control points give a point that stands still; at t =
    // 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    mBasis.v0 = bVector4(1.0f, -3.0f, 3.0f, -1.0f);
    mBasis.v1 = bVector4(0.0f, 3.0f, -6.0f, 3.0f);
    mBasis.v2 = bVector4(0.0f, 0.0f, 3.0f, -3.0f);
    mBasis.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

void Bezier::GetPoint(bVector3* out, float t) const
{
    if (pControlPoints == nullptr) return;
    const bVector4 powers(1.0f, t, t * t, t * t * t);
    const bVector4* rows = &mBasis.v0;
    const bVector4* points = &pControlPoints->v0;
    bVector3 sum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        const bVector4& r = rows[i];
        const float w = r.x * powers.x + r.y * powers.y + r.z * powers.z + r.w * powers.w;
        sum = Add(sum, Scale(Row(points[i]), w));
    }
    *out = sum;
}

TrackCopCameraMover::TrackCopCameraMover(int view, CameraAnchor* anchor, bool focusEffects)
    : CameraMover(view, CM_TRACK_COP), ZoomSplineParam(0.0f), EyeSplineParam(0.0f), LookSplineParam(0.0f),
      CarToFollow(anchor), FocalDistCubic(1, 1.0f), FocusEffects(focusEffects), bRenderCarPOV(true),
      ElapsedTime(TrackCopZoomTable[0] / 30.0f), SavedZoom(0.0f), JumpZoomCounter(0), CameraType(0)
{
    eIdentity(&ZoomVerts);
    eIdentity(&EyeVerts);
    eIdentity(&LookVerts);
    // Runs last because it reads the anchor and FocusEffects and overwrites the identity matrices.
    // The anchor must not be null, since the search reads its position.
    Init();
}

TrackCopCameraMover::~TrackCopCameraMover()
{
    TrackCopCameraMover_IdleSim = false;
    if (pCamera == nullptr) return;
    pCamera->CurrentKey.SimTimeMultiplier = 1.0f;
    if (!Camera::StopUpdating) {
        pCamera->CurrentKey.FocalDistance = 0.0f;
        pCamera->CurrentKey.DepthOfField = 0.0f;
    }
    pCamera->bClearVelocity = true;
}

bVector3* TrackCopCameraMover::GetTarget() const
{
    if (CarToFollow != nullptr) return &CarToFollow->mGeomPos;
    return CameraMover::GetTarget();
}

bool TrackCopCameraMover::FindPursuitVehiclePosition(bVector3* out)
{
    // Distance is measured from the followed car, but the line of sight from the camera as it
    // stands before the cut. Police cars at 120 m and 80 m, both in view, leave 80 m in best.
    float best = kSearchRange;
    const bVector3 from = pCamera != nullptr ? pCamera->CurrentKey.Position : CarToFollow->mGeomPos;
    const bVector3 car = CarToFollow->mGeomPos;
    for (IVehicle* cop : IVehicle::GetList(VEHICLE_AICOPS)) {
        if (!cop->IsActive() || !(cop->GetVehicleClass() == VehicleClass::CAR)) continue;
        const IVehicleAI* ai = cop->GetAIVehiclePtr();
        const AITarget* target = ai != nullptr ? ai->GetTarget() : nullptr;
        if (target == nullptr || !target->IsValid() || target->GetSimable() == nullptr ||
            target->GetSimable()->GetWorldID() != CarToFollow->mWorldID)
            continue;
        IPursuitAI* pursuit = UCOM::QueryInterface<IPursuitAI>(cop);
        if (pursuit == nullptr || !pursuit->GetInPursuit() || pursuit->GetTimeSinceTargetSeen() > 0.0f) continue;
        bVector3 at = RenderPosition(cop);
        if (IsSomethingInBetween(&from, &at)) continue;
        const float d = Length(Sub(at, car));
        if (d < best) {
            best = d;
            *out = at;
        }
    }
    // Takes other active vehicles too if they are nearer than best. The 5 m limit keeps the
    // followed car from finding itself.
    if (Tweak_TrackCopTest) {
        for (IVehicle* other : IVehicle::GetList(VEHICLE_ALL)) {
            if (!other->IsActive()) continue;
            bVector3 at = RenderPosition(other);
            const float d = Length(Sub(at, car));
            if (d >= best || d <= 5.0f || IsSomethingInBetween(&from, &at)) continue;
            best = d;
            *out = at;
        }
    }
    // On false, out has not been written.
    return best < kSearchRange;
}

void TrackCopCameraMover::Init()
{
    TrackCopCameraMover_IdleSim = true;
    HideEverySingleHud();
    const bVector3 position = pCamera != nullptr ? pCamera->CurrentKey.Position : CarToFollow->mGeomPos;
    const bVector3 target = pCamera != nullptr ? pCamera->CurrentKey.Target : CarToFollow->mGeomPos;
    // The fallback: four equal points per curve hold the camera's present view if no police car is
    // found.
    for (int i = 0; i < 4; ++i) {
        ControlPoint(EyeVerts, i) = Point(position);
        ControlPoint(LookVerts, i) = Point(target);
    }
    bVector3 cop;
    const bool found = FindPursuitVehiclePosition(&cop);
    if (found) {
        const bVector3 car = CarToFollow->mGeomPos;
        const bVector3 v = Sub(cop, car);
        float d = Length(v);
        if (d < 1.0f) d = 1.0f;
        // Beyond the police car and above it, looking back along the chase.
        const bVector3 eye = Add(Add(cop, Scale(v, 15.0f / d)), bVector3(0.0f, 0.0f, 5.0f));
        // With the police car 30 m from the car along x, at the same height, the eye stays at x =
        // 45, z = 5 and the look points lie at x = 0, 6, 24 and 30, measured from the car. The
        // close pairs at both ends make the pan start and stop gently.
        for (int i = 0; i < 4; ++i) {
            ControlPoint(EyeVerts, i) = Point(eye);
            ControlPoint(LookVerts, i) = Point(Add(car, Scale(v, Tweak_SimpleTrackCopPoints[i])));
        }
    }
    // The splines keep the address of the matrix, so the zoom points written further down still
    // reach ZoomSpline.
    ZoomSpline.SetControlPoints(&ZoomVerts);
    EyeSpline.SetControlPoints(&EyeVerts);
    LookSpline.SetControlPoints(&LookVerts);
    SavedZoom = pCamera != nullptr ? pCamera->CurrentKey.FieldOfView * kAngleToDegrees : 0.0f;
    const float first = FramingDegrees(EyeVerts.v0, LookVerts.v0);
    const float last = FramingDegrees(EyeVerts.v3, LookVerts.v3);
    for (int i = 0; i < 4; ++i) {
        const float p = Tweak_SimpleTrackCopPoints[i];
        // Goes from the first framing to the last with the same easing as the look curve: 8 and 20
        // degrees give 8, 10.4, 17.6 and 20.
        const float f = first * (1.0f - p) + last * p;
        ControlPoint(ZoomVerts, i) = bVector4(f, f, f, 0.0f);
    }
    FocalDistCubic.flags = 1;
    FocalDistCubic.duration = 0.42f;
    if (!FocusEffects && pCamera != nullptr && !Camera::StopUpdating) {
        pCamera->CurrentKey.FocalDistance = 0.0f;
        pCamera->CurrentKey.DepthOfField = 0.0f;
    }
    if (!found) {
        if (CameraAI::Director* director = CameraAI::FindDirector(CarToFollow->mWorldID)) director->PursuitEnd();
    }
}

void TrackCopCameraMover::Update(float dt)
{
    // Leaves the parameters alone, so a pause holds the move where it is.
    if (DALPauseStates::ShouldPause()) return;
    ElapsedTime -= dt;
    float* params[3] = {&ZoomSplineParam, &EyeSplineParam, &LookSplineParam};
    for (float* p : params) {
        *p += 1.5f * dt;
        // A step of 1/60 s adds 0.025, so 1 is reached after 40 steps; past 1 the cubic would run
        // on beyond its last control point.
        if (*p > 1.0f) *p = 1.0f;
    }
    bVector3 zoom(0.0f, 0.0f, 0.0f), eye(0.0f, 0.0f, 0.0f), look(0.0f, 0.0f, 0.0f);
    ZoomSpline.GetPoint(&zoom, ZoomSplineParam);
    EyeSpline.GetPoint(&eye, EyeSplineParam);
    LookSpline.GetPoint(&look, LookSplineParam);
    if (pCamera == nullptr) return;
    if (!Camera::StopUpdating) pCamera->CurrentKey.FieldOfView = TrackCopFieldOfView(zoom.z);
    bMatrix4 m;
    eCreateLookAtMatrix(&m, eye, look, bVector3(0.0f, 0.0f, 1.0f));
    // Measured to the car's live position, not to the look point on the curve.
    if (!Camera::StopUpdating) pCamera->CurrentKey.TargetDistance = Length(Sub(CarToFollow->mGeomPos, eye));
    cPoint::SplineSeek(&FocalDistCubic, dt, 0.0f, 0.0f);
    pCamera->SetCameraMatrix(m, dt);
}
