// Cameras: publishing a view matrix, the velocity key, the camera setters and
// the developer tool's override.
#include "camera/Camera.h"

#include <climits>
#include <cmath>

#include "camera/CameraMover.h"
#include "devlink/MoskInterface.h"

int WeHaveCheckedIfQF2ServerExists = 0;
bool gCameraChangedAfterDefaultCameraOverride = false;

bool Camera::StopUpdating = false;
// UseMatrix starts at 0, so the override check that runs inside each camera's constructor leaves
// the start matrix alone.
QuibbenfarthResponsePacket Camera::QuibbenfarthResponse;

// After the tool's answer: constructing a camera reads it.
Camera Player1Camera;
Camera Player2Camera;
Camera Player3Camera;
Camera Player4Camera;

// Values start at zero and the matrix at identity. Camera's constructor then fills in the lens,
// clip and time values that must not stay zero.
CameraParams::CameraParams()
    : Position(0.0f, 0.0f, 0.0f), Direction(0.0f, 0.0f, 0.0f), Target(0.0f, 0.0f, 0.0f),
      PosNoise2Value(0.0f, 0.0f, 0.0f), RotNoise2Value(0.0f, 0.0f, 0.0f), FocalDistance(0.0f), DepthOfField(0.0f),
      DOFFalloff(0.0f), DOFMaxIntensity(0.0f), NearZ(0.0f), FarZ(0.0f), LB_height(0.0f), SimTimeMultiplier(0.0f),
      FadeColor(0.0f, 0.0f, 0.0f, 0.0f), TargetDistance(0.0f), FieldOfView(0)
{
    Matrix.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    Matrix.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    Matrix.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    Matrix.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    for (int i = 0; i < MAX_CAMERA_NOISE_NUM; ++i) {
        PosNoise[i] = WaveData3{bVector3(0.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f)};
        RotNoise[i] = PosNoise[i];
    }
}

Camera::Camera()
    : bClearVelocity(false), ElapsedTime(1.0f), LastUpdateTime(INT_MIN), RenderDash(0), NoiseIntensity(0.0f),
      mEnableBlender(false)
{
    // Set before the first SetCameraMatrix, which uses this distance to place the look-at target.
    CurrentKey.TargetDistance = 10.0f;
    CurrentKey.NearZ = 0.5f;
    CurrentKey.FarZ = 10000.0f;
    CurrentKey.FieldOfView = 14017;  // about 77 degrees
    CurrentKey.SimTimeMultiplier = 1.0f;
    ResetNoise();
    // By the formulas in SetCameraMatrix this view puts the eye at (0, 0, 1200), looking straight
    // down along (0, 0, -1). With a target distance of 10 the target lands at (0, 0, 1190).
    bMatrix4 start;
    start.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    start.v1 = bVector4(0.0f, -1.0f, 0.0f, 0.0f);
    start.v2 = bVector4(0.0f, 0.0f, -1.0f, 100.0f);
    start.v3 = bVector4(0.0f, 0.0f, 1200.0f, 1.0f);
    // Twice, so the current and previous keys agree.
    SetCameraMatrix(start, 1.0f);
    // The first call measures a jump from the empty key, 1200 per second in height. This one
    // compares equal keys and brings the rates back to zero.
    SetCameraMatrix(start, 1.0f);
}

// The steps depend on their order. The old key is saved before anything is overwritten, the tool's
// matrix goes in before the eye, direction and target are worked out so that they match it, and
// the rates are taken before blending. While StopUpdating is set, nothing changes at all.
void Camera::SetCameraMatrix(const bMatrix4& m, float elapsed)
{
    if (StopUpdating) return;
    PreviousKey = CurrentKey;
    ElapsedTime = elapsed;
    CurrentKey.Matrix = m;
    CheckQuibbenfarthCameraOverride();

    // The eye is where the view's translation comes from: minus the
    // translation turned back through the view's axes.
    const bMatrix4& v = CurrentKey.Matrix;
    const bVector3 t(v.v3.x, v.v3.y, v.v3.z);
    CurrentKey.Position = bVector3(-(v.v0.x * t.x + v.v0.y * t.y + v.v0.z * t.z),
                                   -(v.v1.x * t.x + v.v1.y * t.y + v.v1.z * t.z),
                                   -(v.v2.x * t.x + v.v2.y * t.y + v.v2.z * t.z));
    // The view's forward axis is the third column of its rotation part, read across the three
    // rows.
    const bVector3 forward(v.v0.z, v.v1.z, v.v2.z);
    bNormalize(&CurrentKey.Direction, &forward);
    bScaleAdd(&CurrentKey.Target, &CurrentKey.Position, &CurrentKey.Direction, CurrentKey.TargetDistance);

    PopulateVelocityKey();

    if (mEnableBlender) {
        // Up is the second column negated; the start matrix gives (0, 1, 0). It is copied here
        // because v refers to CurrentKey, which the blended key overwrites below.
        bVector3 up(-v.v0.y, -v.v1.y, -v.v2.y);
        mCameraBlender.Update(CurrentKey, &up, elapsed);
        // The blended key becomes current, so the next call saves it as the previous key. The
        // velocity key just filled still describes the unblended motion.
        CurrentKey = mCameraBlender.mBlendKey;
    }
}

static void Rate(bVector3* out, const bVector3& cur, const bVector3& prev, float r)
{
    *out = bVector3((cur.x - prev.x) * r, (cur.y - prev.y) * r, (cur.z - prev.z) * r);
}

static void Rate(WaveData3* out, const WaveData3& cur, const WaveData3& prev, float r)
{
    Rate(&out->frequency, cur.frequency, prev.frequency, r);
    Rate(&out->amplitude, cur.amplitude, prev.amplitude, r);
}

float Camera::PopulateVelocityKey()
{
    // Works once per request: making both keys equal yields zero rates, so a jump of the camera
    // does not read as speed. Setting the time to 1 also keeps the division valid if the elapsed
    // time was zero.
    if (bClearVelocity) {
        bClearVelocity = false;
        PreviousKey = CurrentKey;
        ElapsedTime = 1.0f;
    }
    // With no time passed there is no rate to compute; the velocity key keeps its last values and
    // the result is 0, not a reciprocal.
    if (ElapsedTime <= 0.0f) return 0.0f;
    const float r = 1.0f / ElapsedTime;
    const CameraParams& c = CurrentKey;
    const CameraParams& p = PreviousKey;
    CameraParams& v = VelocityKey;
    Rate(&v.Position, c.Position, p.Position, r);
    Rate(&v.Direction, c.Direction, p.Direction, r);
    Rate(&v.Target, c.Target, p.Target, r);
    for (int i = 0; i < MAX_CAMERA_NOISE_NUM; ++i) {
        Rate(&v.PosNoise[i], c.PosNoise[i], p.PosNoise[i], r);
        Rate(&v.RotNoise[i], c.RotNoise[i], p.RotNoise[i], r);
    }
    Rate(&v.PosNoise2Value, c.PosNoise2Value, p.PosNoise2Value, r);
    Rate(&v.RotNoise2Value, c.RotNoise2Value, p.RotNoise2Value, r);
    v.FocalDistance = (c.FocalDistance - p.FocalDistance) * r;
    v.DepthOfField = (c.DepthOfField - p.DepthOfField) * r;
    v.DOFFalloff = (c.DOFFalloff - p.DOFFalloff) * r;
    v.DOFMaxIntensity = (c.DOFMaxIntensity - p.DOFMaxIntensity) * r;
    v.NearZ = (c.NearZ - p.NearZ) * r;
    v.FarZ = (c.FarZ - p.FarZ) * r;
    v.LB_height = (c.LB_height - p.LB_height) * r;
    v.SimTimeMultiplier = (c.SimTimeMultiplier - p.SimTimeMultiplier) * r;
    v.TargetDistance = (c.TargetDistance - p.TargetDistance) * r;
    v.FadeColor = bVector4((c.FadeColor.x - p.FadeColor.x) * r, (c.FadeColor.y - p.FadeColor.y) * r,
                           (c.FadeColor.z - p.FadeColor.z) * r, (c.FadeColor.w - p.FadeColor.w) * r);
    // Angles wrap: the short way from the previous field of view, signed.
    const short fovChange = static_cast<short>(static_cast<unsigned short>(c.FieldOfView - p.FieldOfView));
    // Rounded: 1 / (1/60 s) is a hair under 60 in floats.
    v.FieldOfView = static_cast<unsigned short>(std::lround(static_cast<float>(fovChange) * r));
    // The field of view is a 16-bit angle, so going from 65500 to 100 counts as +136, not -65400.
    // A negative rate is stored wrapped, -60 as 65476, and has to be read back as a signed short.
    return r;
}

void Camera::SetFocalDistance(float f)
{
    if (!StopUpdating) CurrentKey.FocalDistance = f;
}

void Camera::SetDepthOfField(float f)
{
    if (!StopUpdating) CurrentKey.DepthOfField = f;
}

// Takes effect on the look-at target only at the next SetCameraMatrix, which recomputes it from
// the eye and direction.
void Camera::SetTargetDistance(float f)
{
    if (!StopUpdating) CurrentKey.TargetDistance = f;
}

// Unlike the three setters above, this one also writes while StopUpdating is set.
void Camera::SetFadeColor(float r, float g, float b, float a) { CurrentKey.FadeColor = bVector4(r, g, b, a); }

bool Camera::CheckQuibbenfarthCameraOverride()
{
    // Only a tool on this machine may take over the cameras: a remote peer
    // could otherwise replace every player's view.
    if (QuibbenfarthResponse.UseMatrix == 0 || Mosk::MoskInterface::DisableCommunication ||
        !Mosk::MoskInterface::IsLoopbackPeerConnected()) {
        return false;
    }
    // Works on a copy, so the stored answer stays in centimetres. Scaling it in place would shrink
    // the translation a hundredfold again on every call. A row of (250, 0, -1000) becomes (2.5, 0,
    // -10), with w set to 1.
    bMatrix4 m = QuibbenfarthResponse.CamMatrix;
    m.v3 = bVector4(m.v3.x * 0.01f, m.v3.y * 0.01f, m.v3.z * 0.01f, 1.0f);  // centimetres to metres
    CurrentKey.Matrix = m;
    return true;
}

void Camera::UpdateAll(float dt)
{
    UpdateCameraMovers(dt);
    UpdateCameraShakers(dt);
}

