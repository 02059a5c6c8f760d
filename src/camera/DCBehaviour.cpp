// The reaction behaviours' shared parts, and the ramped views: nitrous,
// double nitrous, drafting and powersliding.
#include "camera/DCBehaviour.h"

#include <cmath>

#include "camera/CameraAnchor.h"
#include "camera/DCShared.h"
#include "core/Korb.hpp"
#include "core/math/bAngle.h"
#include "core/spline/UMathSpline.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"

// Holds the tools the reaction behaviours share and four views that fade in and out by a single
// weight. Each view turns the anchor's state into a trigger, hands it to DCRamp with its own timer
// and flag, and scales its offsets by the weight that comes back, changing the caller's values in
// place. Tuning instances sit in one fixed table, and the last behaviour to be destroyed makes
// them all let go of their collections.
int DCBehavior::sLiveBehaviours = 0;

namespace DCShared {

namespace {
struct Entry {
    Attrib::Instance* instance;
    unsigned int layoutSize;
};
constexpr int kMaxShared = 16;
Entry sShared[kMaxShared];
int sNumShared = 0;

void Unbind(Attrib::Instance& instance, unsigned int layoutSize)
{
    instance.Change(static_cast<Attrib::Collection*>(nullptr));
    instance.mLayoutPtr = nullptr;
    instance.SetDefaultLayout(layoutSize);
}
}  // namespace

void Register(Attrib::Instance* instance, unsigned int layoutSize)
{
    bAssert(sNumShared < kMaxShared);
    // The table keeps the pointer, so a registered instance must outlive every later ReleaseAll.
    if (sNumShared < kMaxShared) sShared[sNumShared++] = {instance, layoutSize};
}

void ReleaseAll()
{
    // The entries stay in the table, so an instance registered once is unbound again at each later
    // release.
    for (int i = 0; i < sNumShared; ++i) Unbind(*sShared[i].instance, sShared[i].layoutSize);
}

void Bind(Attrib::Instance& instance, unsigned int classKey, unsigned int layoutSize, const Attrib::RefSpec* ref)
{
    Attrib::Collection* collection = ref != nullptr ? ref->GetCollectionWithDefault() : nullptr;
    // The order is the referenced collection, then the class's "default" one, and with neither the
    // instance falls back to a blank layout.
    if (collection == nullptr) collection = Attrib::FindCollection(classKey, Attrib::StringHash32("default"));
    if (collection == nullptr) {
        Unbind(instance, layoutSize);
    } else {
        instance.Change(collection);
    }
}

void AddFov(unsigned short* fov, float degrees)
{
    *fov = static_cast<unsigned short>(*fov + DCDegreesToAngle(degrees));
}

void OrbitEye(bVector3* eye, unsigned short angle)
{
    // y goes first because it needs the x from before the turn. An eye at (-4, 0) turned a quarter
    // ends at (0, -4); a y it already had is kept as an offset and not turned.
    eye->y += eye->x * bSin(angle);
    eye->x *= bCos(angle);
}

bool IsPaused() { return TheGameFlowManager.IsPaused(); }

float SecondsSince(const Timer& moment)
{
    Timer span;
    span.mOSTime = TimeManager::WorldTimer.mOSTime - moment.mOSTime;
    return span.GetSeconds();
}

}  // namespace DCShared

using namespace DCShared;

unsigned short DCDegreesToAngle(float degrees)
{
    // 90 degrees gives 5898240 / 360 = 16384. Going through int lets a negative angle wrap: -90
    // gives -16384, which is stored as 49152.
    return static_cast<unsigned short>(static_cast<int>(65536.0f * degrees) / 360);
}

DCBehavior::DCBehavior() { ++sLiveBehaviours; }

DCBehavior::~DCBehavior()
{
    if (--sLiveBehaviours == 0) ReleaseAll();
}

void DCBehavior::Update(float dt, bool outside, unsigned short lookAngle, const Attrib::Gen::camera* camera,
                        const CameraAnchor* anchor, const bVector3* accel, unsigned short* fov, bVector3* up,
                        bVector3* eye, bVector3* look, float* extraDuration)
{
    // The braces fill DCInputs in declaration order, so a field added or moved there must be added
    // or moved here as well.
    Update(DCInputs{dt, outside, lookAngle, camera, anchor, accel, fov, up, eye, look, extraDuration});
}

// The timer holds what is left of the current phase: timeIn down to 0 while engaged, timeOut down
// to 0 otherwise. At or below 0 the blend has settled at 1 or 0. The weight is worked out before
// the timer moves, so a fresh blend-in returns 0 on its first frame.
float DCRamp(float* timer, bool* engaged, bool trigger, float timeIn, float timeOut, float dt, bool paused,
             bool disengageWhilePaused)
{
    // With timeIn 1 and timeOut 2, a blend-out caught at 0.5 has weight 0.25; the timer becomes
    // 0.75 and 1 - 0.75 / 1 is again 0.25, so the view doesn't jump.
    if (trigger) {
        // A blend-in that interrupts a blend-out starts from the matching weight.
        if (!*engaged) {
            *timer = *timer <= 0.0f ? timeIn : timeIn * (1.0f - *timer / timeOut);
            *engaged = true;
        }
    } else if ((!paused || disengageWhilePaused) && *engaged) {
        *timer = *timer <= 0.0f ? timeOut : timeOut * (1.0f - *timer / timeIn);
        *engaged = false;
    }
    // Returning here also means a blend time of 0 switches the view at once and is never divided
    // by.
    if (*timer <= 0.0f) return *engaged ? 1.0f : 0.0f;
    const float blend = *engaged ? 1.0f - *timer / timeIn : *timer / timeOut;
    if (!paused) *timer -= dt;
    return blend;
}

namespace {

// The nitrous views: a wider field of view and an eye pulled back and up.
void NosView(const DCInputs& in, const Attrib::Gen::cameranos& nos, bool trigger, float* timer, bool* engaged)
{
    // The final false keeps an engaged view engaged through a pause, even if its trigger drops
    // meanwhile.
    const float b = DCRamp(timer, engaged, trigger, nos.BlendInTime(), nos.BlendOutTime(), in.dt, IsPaused(), false);
    if (b <= 0.0f) return;
    AddFov(in.fov, b * nos.FovIncrease());
    in.eye->x -= b * nos.PullBack();
    in.eye->z += b * nos.EyeRise();
}

}  // namespace

void DCNos::Reset()
{
    mTimer = 0.0f;
    mWasEngaged = false;
}

void DCNos::Update(const DCInputs& in)
{
    // Both nitrous views use the same attribute class, so the index is all that tells their Bound
    // calls apart.
    const Attrib::Gen::cameranos& nos = Bound<Attrib::Gen::cameranos, 0>(&in.camera->Nos());
    if (!nos.Enable()) return;
    const bool trigger = in.anchor->mIsNosEngaged && in.anchor->mVelMag >= kMphToMps * nos.MinSpeed();
    NosView(in, nos, trigger, &mTimer, &mWasEngaged);
}

void DCDoubleNos::Reset()
{
    mTimer = 0.0f;
    mWasEngaged = false;
}

void DCDoubleNos::Update(const DCInputs& in)
{
    const Attrib::Gen::cameranos& nos = Bound<Attrib::Gen::cameranos, 1>(&in.camera->DoubleNos());
    if (!nos.Enable()) return;
    // Strictly above the minimum speed, unlike single nitrous.
    const bool trigger = in.anchor->mIsDoubleNosEngaged && in.anchor->mVelMag > kMphToMps * nos.MinSpeed();
    NosView(in, nos, trigger, &mTimer, &mWasEngaged);
}

void DCDraft::Reset()
{
    mTimer = 0.0f;
    mCamDraftOn = false;
}

void DCDraft::Update(const DCInputs& in)
{
    const Attrib::Gen::cameradraft& draft = Bound<Attrib::Gen::cameradraft>(&in.camera->Draft());
    if (!draft.Enable()) return;
    // Nitrous has its own view; drafting gives way to it.
    const bool trigger = in.anchor->mIsDrafting && !in.anchor->mIsNosEngaged;
    const float b = DCRamp(&mTimer, &mCamDraftOn, trigger, draft.BlendInTime(), draft.BlendOutTime(), in.dt,
                           IsPaused(), false);
    if (b <= 0.0f) return;
    AddFov(in.fov, b * draft.FovIncrease());
    in.eye->x -= b * draft.PullBack();
    in.eye->z += b * draft.HeightOffset();
}

void DCPowerslide::Reset()
{
    mTimer = 0.0f;
    mWasEngaged = false;
    mSpeedScale = 0.0f;
    mSteeringScale = 0.0f;
    mDeccel = 0.0f;
}

void DCPowerslide::Update(const DCInputs& in)
{
    const Attrib::Gen::camerapowerslide& slide = Bound<Attrib::Gen::camerapowerslide>(&in.camera->Powerslide());
    if (!slide.Enable()) return;
    const CameraAnchor& a = *in.anchor;
    const bool paused = IsPaused();
    const bool trigger =
        a.mIsPowersliding && a.mVelMag > kMphToMps * slide.SpeedStart() && std::fabs(a.mSteer) > slide.SteeringStart();
    const float b =
        DCRamp(&mTimer, &mWasEngaged, trigger, slide.BlendInTime(), slide.BlendOutTime(), in.dt, paused, false);
    // The test is on the state and not on a weight of 0, because the first blend-in frame has
    // weight 0 and still takes its samples below.
    if (mTimer <= 0.0f && !mWasEngaged) return;
    if (!paused) {
        mSpeedScale = Ramp01(kMpsToMph * a.mVelMag, slide.SpeedStart(), slide.SpeedFull());
        const float side = a.mSteer > 0.0f ? 1.0f : -1.0f;
        const float range = slide.SteeringFull() - slide.SteeringStart();
        // Steering beyond the start threshold is scaled with its sign kept: with start 0.2 and
        // full 0.8, a steer of 0.5 gives 0.5 and -0.5 gives -0.5. Equal thresholds would divide by
        // 0, so they give full scale to that side.
        mSteeringScale = range != 0.0f ? Clamp((a.mSteer - side * slide.SteeringStart()) / range, -1.0f, 1.0f) : side;
        mDeccel = a.mPowerslideDeccel;
    }
    // A tilt of 45 at full scales moves y by 1, which against a z of 1 is a lean of 45 degrees.
    in.up->y -= b * mSpeedScale * mSteeringScale * slide.Tilt() / 45.0f;
    const UMath::Matrix4& spline = slide.FovDelta();
    AddFov(in.fov, UMath::GetValueFromSpline(mDeccel, *reinterpret_cast<const bMatrix4*>(&spline)) * slide.FovDeltaMax());
}
