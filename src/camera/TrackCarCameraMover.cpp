// The roadside cut-away camera: where to stand (beside the road ahead, where
// the car can be seen and the cut is not too abrupt), then turning, zooming
// and shaking to follow the car until it has come to rest.
#include "camera/TrackCarCameraMover.h"

#include <cmath>

#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "camera/CameraGeometry.h"
#include "camera/DampedVars.h"
#include "core/cubic/cPoint.h"
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "physics/Curve.h"
#include "render/eMath.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WCollisionMgr.h"
#include "world/WRoadNav.h"

using namespace CameraGeometry;

// Places a fixed eye near a moving car, then turns and zooms from there until the cut can end. The
// constructor runs Init, which scores two roadside and two sideways spots and resets the timers
// and curves, then a zero-length Update for the first view. Later unpaused Updates ease the look
// point and field of view, add shake and publish the matrix; they call Init again when the car is
// hidden, too close or too far. The zoom, settle and wait delays count from Started, the last
// placement. CarToFollow must not be null, as Init and Update dereference it.
const float Tweak_JumpCamSimSpeedMult[3] = {0.2f, 0.2f, 0.4f};
const float Tweak_AddToEyeHeight[3] = {3.0f, 0.5f, 0.5f};
const float TrackCarStartToZoom[3] = {0.11f, 0.14f, 0.0f};
const float TrackCarStartingFocalDistance[3] = {50.0f, 7.0f, 10.0f};
const float TrackCarFocalDistance[3] = {5.0f, 50.0f, 10.0f};
// Entry 2 is the same in this table and the next, so type 2 starts at its following zoom with an
// extra angle of 0; the two focal distance tables agree there as well.
const float TrackCarIsoStartingZoomDistance[3] = {7.0f, 3.5f, 5.0f};
const float TrackCarIsoZoomDistance[3] = {2.5f, 9.0f, 5.0f};
const float TrackCarLookOffsetX[3] = {1.2f, -4.0f, 3.0f};
const float TrackCarLookOffsetZ[3] = {-0.2f, -0.2f, 1.5f};
const float TrackCarEyeOffsetZ[4] = {0.1f, 3.0f, 0.3f, 2.0f};
const float Tweak_JumpCamPositionSpeedMult[4] = {0.5f, 1.0f, 5.0f, 1.5f};
bVector4 TrackCarCameraNoiseFrequency(1.8f, 2.0f, 2.125f, 2.0f);
bVector4 TrackCarCameraNoiseAmplitude(0.03f, 0.075f, 0.8f, 0.4f);

namespace {

constexpr float kMaxLookAheadMetres = 150.0f;
constexpr float kCarPointDrop = 0.75f;
constexpr float kSettleSeconds = 1.5f;

bVector3 ToSimAxes(const bVector3& v)
{
    bVector3 out;
    bConvertToVesk(out, v);
    return out;
}

bVector3 ToRenderAxes(const UMath::Vector3& v)
{
    bVector3 out;
    bConvertFromVesk(out, bVector3(v.x, v.y, v.z));
    return out;
}

UMath::Vector3 ToUMath(const bVector3& v) { return UMath::Vector3{v.x, v.y, v.z}; }

bVector3 Lerp(const bVector3& a, const bVector3& b, float f) { return Add(a, Scale(Sub(b, a), f)); }

float HorizontalDistance(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Twice the angle that frames halfWidth at distance, as a 16-bit angle.
int FramingAngle(float distance, float halfWidth)
{
    // At distance 20 and half-width 5 the half angle is about 14 degrees, 2555 units, so the
    // result is 5110; at distance 5 it would be about 16384 and is cut to 14000, about 77 degrees.
    int a = 2 * static_cast<int>(bATan(distance, halfWidth));
    if (a < 1000) a = 1000;
    if (a > 14000) a = 14000;
    return a;
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The shake tuning's keyed extras: the offset curves and their on-switch.
const Curve* ShakeCurve(const Attrib::Gen::cameratrackcarshake& shake, const char* name)
{
    return static_cast<const Curve*>(shake.GetAttributePointer(Attrib::StringHash32(name), 0));
}

bool ShakeEnabled(const Attrib::Gen::cameratrackcarshake& shake)
{
    const void* on = shake.GetAttributePointer(Attrib::StringHash32("Enable"), 0);
    return on != nullptr && *static_cast<const bool*>(on);
}

}  // namespace

TrackCarLookAhead TrackCarLookAheadAt(float speed)
{
    TrackCarLookAhead ahead{Tweak_JumpCamPositionSpeedMult[2], Tweak_JumpCamPositionSpeedMult[3], 0.0f};
    if (speed > 0.0f) {
        // Both times shrink to keep the predicted path within 150 m: at 50 m/s the far time drops
        // from 5 s to 3 s, while the near time stays at 1.5 s, which is 75 m.
        if (ahead.farTime * speed > kMaxLookAheadMetres) ahead.farTime = kMaxLookAheadMetres / speed;
        if (ahead.nearTime * speed > kMaxLookAheadMetres) ahead.nearTime = kMaxLookAheadMetres / speed;
    }
    // A car at rest still gets a camera some way down the road.
    ahead.roadAdvance = speed == 0.0f ? 10.0f * ahead.farTime : ahead.farTime * speed;
    return ahead;
}

void KeepEyeOutOfBuilding(bVector3* eye)
{
    if (eye->x > 4967.0f && eye->x < 4994.0f && eye->y > 2621.0f && eye->y < 2647.0f)
        *eye = bVector3(4938.0f, 2612.0f, 230.0f);
}

void FixWorldHeight(UMath::Vector3* pos, int type)
{
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING) return;
    WCollisionMgr mgr(0, 3);
    const UMath::Vector3 probe{pos->x, pos->y + 2.0f, pos->z};
    float height = 0.0f;
    // With type 2 and a height of 10, ground at 12 gives 12.3 but ground at 8 leaves 10.3; type 3
    // takes the ground at 8 and gives 10. When no ground is found, the lift below still applies.
    if (mgr.GetWorldHeightAtPointRigorous(probe, height, nullptr)) {
        if (type == 3 || height > pos->y) pos->y = height;
    }
    pos->y += TrackCarEyeOffsetZ[type];
}

float GetCameraCutBoost(const bVector3* previousEye, const bVector3* candidate, const bVector3* car)
{
    // One zero coordinate is enough to count as no earlier eye; the constructor starts PreviousEye
    // at zero, so the first placement is unweighted.
    if (previousEye->x == 0.0f || previousEye->y == 0.0f || previousEye->z == 0.0f) return 1.0f;
    // The penalties multiply, each falling in a straight line from 1 to about 0.1. A candidate 2.5
    // from the car and 10 from the last eye gets 0.55 * 0.55, about 0.3, before the angle test;
    // since none reaches 0, a poor spot still beats a hidden one.
    float weight = 1.0f;
    const float toCar = Length(Sub(*car, *candidate));
    if (toCar < 5.0f) weight *= 1.0f - 0.9f * (5.0f - toCar) / 5.0f;
    const float toPrevious = Length(Sub(*previousEye, *candidate));
    if (toPrevious < 20.0f) weight *= 1.0f - 0.9f * (20.0f - toPrevious) / 20.0f;
    const float cosA = Dot(Unit(Sub(*car, *previousEye)), Unit(Sub(*car, *candidate)));
    if (cosA > 0.7f) weight *= 1.0f - 0.9f * (cosA - 0.7f) / 0.3f;
    return weight;
}

bool IsBeingPursued(int view)
{
    IPlayer* player = CameraAI::FindPlayer(static_cast<EVIEW_ID>(view));
    ISimable* car = player != nullptr ? player->GetSimable() : nullptr;
    const IPerpetrator* perpetrator = car != nullptr ? UCOM::QueryInterface<IPerpetrator>(car) : nullptr;
    return perpetrator != nullptr && perpetrator->IsBeingPursued();
}

bool IsAnyCopNear(CameraAnchor* anchor)
{
    for (IVehicle* cop : IVehicle::GetList(VEHICLE_AICOPS)) {
        if (!cop->IsActive()) continue;
        const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(cop);
        if (body != nullptr && Length(Sub(ToRenderAxes(body->GetPosition()), anchor->mGeomPos)) < 30.0f) return true;
    }
    return false;
}

TrackCarCameraMover::TrackCarCameraMover(int view, CameraAnchor* anchor, bool focusEffects)
    : CameraMover(view, CM_TRACK_CAR), Eye(0.0f, 0.0f, 0.0f), PreviousEye(0.0f, 0.0f, 0.0f), Look(nullptr),
      CarToFollow(anchor), Started(TimeManager::WorldTimer), FOVCubic(1, 1.0f), FocalDistCubic(1, 1.0f),
      InitialJumpError(1, 1.0f), ShakeSpline(Attrib::StringHash32("default"), 0), ShakeSplineParam(0.0f),
      FocusEffects(focusEffects), CameraType(0), GroundedTime(0.0f), WaitTime(0.0f)
{
    // Look must exist before Init, which sets its value. The Snap calls come after Update(0)
    // because they need the goal it sets; otherwise the view would begin by easing away from the
    // car's own position.
    Look = new (kMemCategory_Camera, "DC::Cubic3D", 0) DC::Cubic3D(1, 1.0f);
    Init();
    Update(0.0f);
    Look->x.Snap();
    Look->y.Snap();
    Look->z.Snap();
}

TrackCarCameraMover::~TrackCarCameraMover()
{
    delete Look;
    if (pCamera != nullptr) {
        // Update slows the simulation through this key even while StopUpdating is set, so the
        // restore is not tied to that flag either; without it the slowdown would outlast the cut.
        pCamera->CurrentKey.SimTimeMultiplier = 1.0f;
        if (!Camera::StopUpdating) {
            pCamera->CurrentKey.FocalDistance = 0.0f;
            pCamera->CurrentKey.DepthOfField = 0.0f;
            pCamera->CurrentKey.DOFFalloff = 0.0f;
            pCamera->CurrentKey.DOFMaxIntensity = 0.0f;
        }
        pCamera->ResetNoise();
        pCamera->bClearVelocity = true;
    }
}

bVector3* TrackCarCameraMover::GetTarget() const
{
    if (CarToFollow != nullptr) return &CarToFollow->mGeomPos;
    return CameraMover::GetTarget();
}

float TrackCarCameraMover::SecondsSincePlacement() const
{
    Timer elapsed;
    elapsed.mOSTime = TimeManager::WorldTimer.mOSTime - Started.mOSTime;
    return elapsed.GetSeconds();
}

void TrackCarCameraMover::EndCut() const
{
    if (CameraAI::Director* director = CameraAI::FindDirector(CarToFollow->mWorldID)) director->JumpEnd();
}

// The score is the distance from candidate to aim times both weights, so spots farther from the
// predicted point win if they have a clear sight line. For type 2 the lead point is not tested,
// and the car itself has to be visible.
float TrackCarCameraMover::ScoreCandidate(const UMath::Vector3& candidate, const UMath::Vector3& car,
                                          const UMath::Vector3& lead, const bVector3& aim, float weight)
{
    const UMath::Vector4 from{candidate.x, candidate.y, candidate.z, 1.0f};
    const bool seesCar = !IsSomethingInBetween(from, UMath::Vector4{car.x, car.y, car.z, 1.0f}, true);
    const bool seesLead =
        CameraType != 2 && !IsSomethingInBetween(from, UMath::Vector4{lead.x, lead.y, lead.z, 1.0f}, true);
    if (!seesCar && !seesLead) return 0.0f;
    const bVector3 at = ToRenderAxes(candidate);
    const bVector3 carPoint = ToRenderAxes(car);
    return weight * GetCameraCutBoost(&PreviousEye, &at, &carPoint) * Length(Sub(aim, at));
}

void TrackCarCameraMover::Init()
{
    // Restarting the clock gives the new spot 1.5 s before Update may judge it; without this a bad
    // placement could be redone on every frame.
    Started = TimeManager::WorldTimer;
    GroundedTime = 0.0f;
    WaitTime = 0.0f;
    // The tables hold a close-to-roadblock and a pursuit placement as well;
    // the cut always uses the plain one.
    CameraType = 2;

    const CameraAnchor& anchor = *CarToFollow;
    const float speed = anchor.mVelMag;
    const TrackCarLookAhead ahead = TrackCarLookAheadAt(speed);
    const float farTime = ahead.farTime;
    const float nearTime = ahead.nearTime;
    const bVector3 car = anchor.mGeomPos;
    const bVector3 farPoint = Add(car, Scale(anchor.mVelocity, farTime));
    const bVector3 nearPoint = Add(car, Scale(anchor.mVelocity, nearTime));
    const bVector3 lead = Add(car, Scale(anchor.mVelocity, 0.1f));
    const bVector3 side(anchor.mGeomRot.v1.x, anchor.mGeomRot.v1.y, anchor.mGeomRot.v1.z);
    UMath::Vector3 simCar = ToUMath(ToSimAxes(car));
    const UMath::Vector3 simForward =
        ToUMath(ToSimAxes(bVector3(anchor.mGeomRot.v0.x, anchor.mGeomRot.v0.y, anchor.mGeomRot.v0.z)));
    const UMath::Vector3 simLead = ToUMath(ToSimAxes(lead));

    WRoadNav nav;
    nav.SetCookieTrail(true);
    nav.SetNavType(WRoadNav::kTypeDirection);
    nav.InitAtPoint(simCar, simForward, true, 1.0f, 0, 0, 32.0f);
    // Lowered only after the navigator has been given the true position; from here on simCar
    // serves the sight lines and a flat distance, where height does not count.
    simCar.y -= kCarPointDrop;

    // The road scores stay 0 when no road is found or its point is 100 m or more away, which
    // leaves the choice to the sideways pair.
    float scoreLeft = 0.0f, scoreRight = 0.0f, scorePlus = 0.0f, scoreMinus = 0.0f;
    UMath::Vector3 left{}, right{};
    if (nav.IsValid()) {
        nav.IncNavPosition(ahead.roadAdvance, ToUMath(ToSimAxes(farPoint)), 0.0f, false);
        const UMath::Vector3 road = nav.fPosition;
        if (HorizontalDistance(road, simCar) < 100.0f) {
            const UMath::Vector3* edges[2] = {&nav.GetLeftPosition(), &nav.GetRightPosition()};
            UMath::Vector3* candidates[2] = {&left, &right};
            float* scores[2] = {&scoreLeft, &scoreRight};
            for (int i = 0; i < 2; ++i) {
                const float d = HorizontalDistance(road, *edges[i]);
                // The spot lies 0.9 of the way to the edge but at most 9 m out: an edge 5 m away
                // gives 4.5 m, and one 20 m away gives f = 0.45, which is 9 m.
                const float f = d > 10.0f ? 0.9f * 10.0f / d : 0.9f;
                const bVector3 at = Lerp(bVector3(road.x, road.y, road.z),
                                         bVector3(edges[i]->x, edges[i]->y, edges[i]->z), f);
                *candidates[i] = ToUMath(at);
                FixWorldHeight(candidates[i], CameraType);
                *scores[i] = ScoreCandidate(*candidates[i], simCar, simLead, farPoint, 1.0f);
            }
        }
    }
    UMath::Vector3 sideways[2];
    float* sideScores[2] = {&scorePlus, &scoreMinus};
    for (int i = 0; i < 2; ++i) {
        // These stand 5 to either side of the near point, and their weight of 0.1 makes them a
        // fallback: roughly 0.5 before the cut boost, against 12 for a visible roadside spot 12 m
        // from the far point.
        const bVector3 at = Add(nearPoint, Scale(side, i == 0 ? 5.0f : -5.0f));
        sideways[i] = ToUMath(ToSimAxes(at));
        UMath::Vector3 ground = sideways[i];
        FixWorldHeight(&ground, 3);
        sideways[i].y = ground.y;
        *sideScores[i] = ScoreCandidate(sideways[i], simCar, simLead, nearPoint, 0.1f);
    }

    constexpr float kUsable = 0.01f;
    if (scoreLeft > kUsable || scoreRight > kUsable || scorePlus > kUsable || scoreMinus > kUsable) {
        // The side is chosen first, with its road score counted twice, then the better spot on it.
        // Left 6, plus 0.5, right 5 and minus 0.4 compare as 12.5 to 10.4, so the left side wins,
        // and there 6 beats 0.5.
        if (2.0f * scoreLeft + scorePlus > 2.0f * scoreRight + scoreMinus)
            Eye = scoreLeft > scorePlus ? ToRenderAxes(left) : ToRenderAxes(sideways[0]);
        else
            Eye = scoreRight > scoreMinus ? ToRenderAxes(right) : ToRenderAxes(sideways[1]);
    } else if (pCamera != nullptr) {
        // Nowhere better to stand: stay where the camera is.
        Eye = pCamera->CurrentKey.Position;
        bVector3 raised = Eye;
        raised.z += 0.1f;
        bVector3 carPoint = car;
        carPoint.z -= kCarPointDrop;
        if (!IsSomethingInBetween(&raised, &carPoint)) Eye = raised;
    }
    Eye.z += Tweak_AddToEyeHeight[CameraType];
    KeepEyeOutOfBuilding(&Eye);
    // Stored after every adjustment, so the next Init weighs its candidates against where the eye
    // really stood; the scoring above needed the older value.
    PreviousEye = Eye;

    float dist = Length(Sub(Eye, car));
    if (dist < 1.0f) dist = 1.0f;
    const int startAngle = FramingAngle(dist, TrackCarIsoStartingZoomDistance[CameraType]);
    const int followAngle = FramingAngle(dist, TrackCarIsoZoomDistance[CameraType]);
    FOVCubic.duration = 0.25f;
    // The curve holds the extra angle over the following zoom as a fraction of a turn; Update
    // multiplies it by 65536 and adds it to a freshly computed angle.
    FOVCubic.SetVal(static_cast<float>(startAngle - followAngle) / 65536.0f);
    FOVCubic.SetValDesired(FOVCubic.Val);
    FocalDistCubic.duration = 0.42f;
    FocalDistCubic.SetVal(TrackCarStartingFocalDistance[CameraType] - TrackCarFocalDistance[CameraType]);
    FocalDistCubic.SetValDesired(FocalDistCubic.Val);
    if (!FocusEffects && pCamera != nullptr && !Camera::StopUpdating) {
        pCamera->CurrentKey.FocalDistance = 0.0f;
        pCamera->CurrentKey.DepthOfField = 0.0f;
        pCamera->CurrentKey.DOFFalloff = 0.0f;
        pCamera->CurrentKey.DOFMaxIntensity = 0.0f;
    }
    Look->SetDuration(0.25f);
    Look->SetVal(&car);
    Look->SetValDesired(&car);
}

void TrackCarCameraMover::Update(float dt)
{
    const CameraAnchor& anchor = *CarToFollow;
    if (TheGameFlowManager.IsPaused()) {
        if (CameraType == 2 && anchor.mIsVehicleTotaled) EndCut();
        return;
    }
    const float t = SecondsSincePlacement();
    // GroundedTime measures an unbroken stretch on the ground and right side up; a single frame in
    // the air sets it back to 0.
    if (anchor.mIsTouchingGround && anchor.mGeomRot.v2.z > 0.0f)
        GroundedTime += dt;
    else
        GroundedTime = 0.0f;
    if (pCamera != nullptr) pCamera->CurrentKey.SimTimeMultiplier = Tweak_JumpCamSimSpeedMult[CameraType];

    const bVector3 car = anchor.mGeomPos;
    float dist = Length(Sub(Eye, car));
    if (dist < 1.0f) dist = 1.0f;
    const int followAngle = 2 * static_cast<int>(bATan(dist, TrackCarIsoZoomDistance[CameraType]));
    if (t > TrackCarStartToZoom[CameraType]) FOVCubic.SetValDesired(0.0f);
    cPoint::SplineSeek(&FOVCubic, dt, 0.0f, 0.0f);
    int fov = (followAngle + static_cast<int>(65536.0f * FOVCubic.Val)) & 0xFFFF;
    if (fov != 0) {
        if (fov < 1000) fov = 1000;
        if (fov > 14000) fov = 14000;
        if (pCamera != nullptr && !Camera::StopUpdating)
            pCamera->CurrentKey.FieldOfView = static_cast<unsigned short>(fov);
    }

    const bool shaking = ShakeEnabled(ShakeSpline);
    float shakeSide = 0.0f, shakeUp = 0.0f;
    if (shaking) {
        if (const Curve* side = ShakeCurve(ShakeSpline, "SidewaysOffset")) shakeSide = side->GetValue(ShakeSplineParam);
        if (const Curve* up = ShakeCurve(ShakeSpline, "VerticalOffset")) shakeUp = up->GetValue(ShakeSplineParam);
        ShakeSplineParam += dt;
    }

    bVector3 goal = car;
    goal.z += shakeUp;
    // This is level and at right angles to the line of sight, so the sideways shake moves across
    // the picture wherever the eye stands.
    const bVector3 across = Cross(Unit(Sub(Eye, car)), bVector3(0.0f, 0.0f, 1.0f));
    goal.x += shakeSide * across.x;
    goal.y += shakeSide * across.y;
    const bVector3 flatVelocity = Unit(bVector3(anchor.mVelocity.x, anchor.mVelocity.y, 0.0f));
    // The view leads the car in its direction of travel: not at all up to 8 m/s, by the full
    // offset from 21 m/s, and for type 2 by half of 3, 1.5, at 14.5 m/s.
    const float lead = Clamp01((anchor.mVelMag - 8.0f) / 13.0f) * TrackCarLookOffsetX[CameraType];
    goal = Add(goal, Scale(flatVelocity, lead));
    goal.z += TrackCarLookOffsetZ[CameraType];
    Look->SetValDesired(&goal);
    Look->Update(dt);
    bVector3 look;
    Look->GetVal(&look);

    bMatrix4 m;
    eCreateLookAtMatrix(&m, Eye, look, bVector3(0.0f, 0.0f, 1.0f));
    const bVector3 toLook = Sub(look, Eye);
    // A steep view counts as closer: a level 20 m stays 20, but 8 m straight down becomes 4, under
    // the limit of 5 that triggers a new placement.
    const float g = Length(toLook) / (1.0f + std::fabs(Unit(toLook).z));

    if (shaking && pCamera != nullptr) {
        float k = 1.0f;
        if (WaitTime > 0.0f) {
            // WaitTime is set 2 s ahead, so fade runs from 1 to 0 and its square eases the shake
            // out: with 1 s left, k = 0.25.
            const float fade = Clamp01((WaitTime - t) * 0.5f);
            k = fade * fade;
        } else if (g < 5.0f && anchor.mVelMag > 22.0f) {
            // A fast car passing close shakes the view harder: g = 2.5 gives k = 5.5, rising
            // towards 10 as g nears 0.
            k = 1.0f + 9.0f * (5.0f - g) / 5.0f;
        }
        for (int i = 0; i < 2; ++i) {
            const float f = ShakeSpline.Frequency(i);
            const float a = ShakeSpline.Amplitude(i) * k;
            bVector4 frequency(TrackCarCameraNoiseFrequency.x * f, TrackCarCameraNoiseFrequency.y * f,
                               TrackCarCameraNoiseFrequency.z * f, TrackCarCameraNoiseFrequency.w * f);
            bVector4 amplitude(TrackCarCameraNoiseAmplitude.x * a, TrackCarCameraNoiseAmplitude.y * a,
                               TrackCarCameraNoiseAmplitude.z * a, TrackCarCameraNoiseAmplitude.w * a);
            pCamera->SetNoiseFrequency(i, frequency);
            pCamera->SetNoiseAmplitude(i, amplitude);
        }
        pCamera->ApplyNoise(&m, TimeManager::WorldTimer.GetSeconds(), 1.0f);
    }

    if (pCamera != nullptr && !Camera::StopUpdating) pCamera->CurrentKey.TargetDistance = Length(Sub(car, Eye));
    if (t > TrackCarStartToZoom[CameraType]) FocalDistCubic.SetValDesired(0.0f);
    cPoint::SplineSeek(&FocalDistCubic, dt, 0.0f, 0.0f);
    if (pCamera != nullptr) pCamera->SetCameraMatrix(m, dt);

    if (t > kSettleSeconds && pCamera != nullptr) {
        bVector3 carPoint = car;
        carPoint.z -= kCarPointDrop;
        bVector3 position = pCamera->CurrentKey.Position;
        if (g < 5.0f || g > 60.0f || IsSomethingInBetween(&position, &carPoint)) Init();
    }
    if (CameraType != 2) return;
    // Set once per placement. More than a second on its wheels is enough, so a car that keeps
    // driving qualifies as well as one that stops; triggered just after 1.5 s, the wait runs out
    // at about 3.5 s.
    if (WaitTime == 0.0f && t > kSettleSeconds && (anchor.mVelMag < 0.5f || GroundedTime > 1.0f)) WaitTime = t + 2.0f;
    if (WaitTime > 0.0f && t > WaitTime && !anchor.mIsVehicleTotaled) EndCut();
    int splitScreen = 0;
    // Split screen needs neither the 2 s wait nor the 1.5 s settling time.
    if (gTheDALManager.GetInt(DALManager::kSplitScreen, splitScreen) && splitScreen != 0 && GroundedTime > 1.0f)
        EndCut();
}
