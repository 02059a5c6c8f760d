// The suspension base: construction, reset, the borrowed peers and the
// answers every suspension gives alike.
#include "vehicle/Suspension.h"

#include <cstdio>
#include <cstring>

#include "attrib/AttribSupport.h"
#include "attrib/Instance.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "core/umath/VU0.h"
#include "host/os/OSReport.h"
#include "platform/input/KeyboardManager.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IDragTransmission.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IEngineDamage.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISpikeable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "vehicle/VehicleCommon.h"

// Builds and resets the part that every suspension has in common and answers the queries that need
// no wheel model of their own. The constructor gives the members neutral values, borrows the
// owner's interfaces and ends with Reset, which places the road navigator at the body and clears
// the assist, rumble and collision state. Later, OnBehaviorChange renews borrowed pointers when a
// mechanic is replaced. The query methods combine those pointers with the chassis tuning, the
// running averages and the inherited wheel getters. The debug switches are globals, so flipping
// one affects all cars at once.
bool Tweak_ShowPowerslideInfo = false;
bool Tweak_DebugShowCOG = false;
bool Tweak_DisableAssist = false;
bool Tweak_Enable0To100MphCounter = false;
bool DisablePhysicsErrors = true;

namespace {

// The windows are given in seconds and turned to samples at this rate: 0.05 s is 3 samples, 0.5 s
// is 30. If the simulation steps at another rate, they cover a different stretch of time.
constexpr float kAverageRate = 60.0f;  // samples a second of the averaging windows
// Key of the camera shake record that mBoostShake is bound to.
constexpr unsigned int kBoostShakeKey = 0x300D31E3;
using VehicleCommon::kGameplayPort;
// Stops the build if the hash function no longer gives this value for the port name.
static_assert(EventSys::ConstHash32("Gameplay") == 0x20D60DBF);

// The pvehicle record the suspension reads; an owner that is no vehicle has
// none, and the construction then halts on its validity.
const Attrib::Gen::pvehicle& VehicleAttributes(const IVehicle* vehicle)
{
    // Static because the function returns a reference which mVehicleAttribs keeps for the life of
    // the suspension; a local record would be gone on return.
    static const Attrib::Gen::pvehicle kNone;
    return vehicle != nullptr ? vehicle->GetVehicleAttributes() : kNone;
}

// Every suspension starts from this same value, so the choices drawn from it do not depend on the
// clock.
constexpr unsigned int kHandlingSeed = 0x2545F491u;  // spin-out sides and AI drift choices

// The car's drift tuning; a car without one reads zeros.
unsigned int PowerslideKey(const IVehicle* vehicle)
{
    return vehicle != nullptr ? vehicle->GetVehicleAttributes().powerslide(0).GetCollectionKey() : 0u;
}

bool TogglePhysicsDebug()
{
    Tweak_ShowPowerslideInfo = !Tweak_ShowPowerslideInfo;
    // Copied from the first switch rather than flipped, so the two agree afterwards even if they
    // differed before.
    Tweak_DebugShowCOG = Tweak_ShowPowerslideInfo;
    return Tweak_ShowPowerslideInfo;
}

bool TogglePhysicsAssist()
{
    Tweak_DisableAssist = !Tweak_DisableAssist;
    return Tweak_DisableAssist;
}

using VehicleCommon::QueryOwner;

}  // namespace

// The initialisers already call GetIOwner and GetVehicle, which works because the VehicleBehavior
// base is built before any member. The body then has a fixed order: interfaces, check of the
// attributes, message handler, navigator types, Reset.
Suspension::Suspension(const BehaviorParams& bp)
    : VehicleBehavior(bp, 0),
      ISuspension(InterfaceHost(bp, this)),
      mRBComplex(nullptr),
      mRB(nullptr),
      mInput(nullptr),
      mEngine(nullptr),
      mTransmission(nullptr),
      mDragTrany(nullptr),
      mEngineDamage(nullptr),
      mSpikeDamage(nullptr),
      mAttributes(GetIOwner(), 0),
      mJumpTime(0.0f),
      mJumpAltitude(0.0f),
      mJumpTopAltitude(0.0f),
      mPrevAngularVel(0.0f),
      mRewardFactor(1.0f),
      mLimitSpeedVelErrSum(0.0f),
      mComputeLandingShake(0),
      mLastLandingGForce(0.0f),
      mInView(true),
      mTractionScale(1.0f),
      mWheelsTouching(0),
      mLandingStabilizerTime(0.0f),
      mUsePickupHandler(nullptr),
      mPowerslideSwitch(false),
      mBoostSwitch(false),
      mNitroExitReason(kNitroExitReason_NA),
      mTractionMode(eTractionModeNormal),
      mTractionMode2(eTractionModeNone),
      mTractionModeTransitionTotalTime(0.0f),
      mTractionModeTransitionTime(0.0f),
      mTractionModeVars{},
      mIsDoingSpinout(false),
      mIsDoingSpinoutCorrection(false),
      mSpinoutCurrentIterTime(0.0f),
      mSpinoutCurrentIterTotalTime(0.0f),
      mSpinoutTotalTime(0.0f),
      mSpinoutDir(0.0f),
      mSpinoutAngVelErrSum(0.0f),
      mSpinoutTotalIters(0),
      mSpinoutCurrentIter(0),
      mSpinoutType(0),
      mSpinoutAngle(0.0f),
      mSpinoutSlowdownTime(0.0f),
      mSpinoutSlowdownTotalTime(0.0f),
      mSpinoutSlowdownInitSpeed(0.0f),
      mSpinoutSlowdownFinalSpeed(0.0f),
      mSpinoutSlowdownSpeed(0.0f),
      mSpinoutStartTrackDir{},
      mSpinoutSettings(nullptr),
      mHandlingSeed(kHandlingSeed),
      mPowerslideInfo(PowerslideKey(GetVehicle())),
      mDistanceTraveled(0.0f),
      mSplitCollisionPos{},
      mSplitCollisionDir{},
      mSplitCollisionTrackDirAssist(-1.0f),
      mSplitCollisionTrackCenterDirAssist(-1.0f),
      mWasRollingOnSplitCollisionSurface(false),
      mTrackCenterPosition{},
      mTrackDirection{},
      mLastTrackDirection{},
      mCarPosition{},
      mCarDirection{},
      mTrackCenterDirection{},
      mTrackCenterPositionOffset{},
      mRightSideOfTrack(false),
      mEnableHighAssist(false),
      mRumbleOverTimeStrength(0.0f),
      mInstantRumble(0.0f),
      mRumbleTime(0.0f),
      mVehicleAttribs(VehicleAttributes(GetVehicle())),
      mMustIncludeRoadFlags(0),
      mExcludeRoadFlags(0),
      mRoadFlags(0),
      mLastRoadFlags(0),
      mTrackCarDirAngle(0.05f, kAverageRate),
      mTrackCarDirAngleVerySmooth(0.3f, kAverageRate),
      mTrackCenterDirAngle(0.05f, kAverageRate),
      mSurfaceTrackDirAssist(0.2f, kAverageRate),
      mSurfaceTrackCenterDirAssist(0.2f, kAverageRate),
      mSurfaceTrackCenterDirAssistAPM(0.2f, kAverageRate),
      mPowerslideHudDeccel(0.5f, kAverageRate),
      mSurfaceTrackDirAssistMult(0.0f),
      mSurfaceTrackCenterDirAssistMult(0.0f),
      mTriggerAIPowerslide(false),
      mBoostShake(kBoostShakeKey, 0),
      mWallCollisionAngle(0.0f),
      mWallCollisionIntensity(0.0f),
      mCollisionUpVelDampTime(0.0f),
      mWallCollisionScrapingTimer1(0.0f),
      mWallCollisionScrapingTimer2(0.0f),
      mPowerslideWallCollisionTime(0.0f),
      mPowerslideWallCollisionIntensitySum(0.0f),
      mWasPowersliding(false),
      mWasDoingBrakePowerslide(false),
      mGForces{},
      mLastSpeed(0.0f),
      mAeroCenter{},
      mAeroDownForce{},
      mPhysicsErrorTime(0.0f),
      mPhysicsErrorText{},
      mZeroToHundredMphTime(0.0f),
      mZeroToHundredMphShowedTime(false),
      mDragHardStopTimer(0.0f),
      mDragHardStopStartSpeed(0.0f),
      mEvenFrame(false),
      mNumFrames(0),
      mState{}
{
    // The pointers fetched from the owner are borrowed, and the destructor releases none of them.
    ISimable* owner = GetIOwner();
    QueryOwner(owner, &mRB);
    QueryOwner(owner, &mRBComplex);
    QueryOwner(owner, &mInput);
    QueryOwner(owner, &mEngine);
    QueryOwner(owner, &mTransmission);
    QueryOwner(owner, &mDragTrany);
    QueryOwner(owner, &mEngineDamage);
    QueryOwner(owner, &mSpikeDamage);
    // An owner that is no vehicle got the empty record from VehicleAttributes and is stopped here.
    if (!mVehicleAttribs.IsValid()) bAssertFail("mVehicleAttribs.IsValid()", KORB_FILE, __LINE__);
    // The handler keeps this object's address, so it has to be destroyed with the suspension;
    // otherwise a later pickup message would call into freed memory.
    mUsePickupHandler = Dudaza::Handler::Create(this, &Suspension::UsePickup, kGameplayPort, 0);

    // The navigator's types are chosen before Reset places it on the road with InitAtPoint.
    mRoadNav.SetNavType(WRoadNav::kTypePath);
    mRoadNav.SetPathType(WRoadNav::kPathPlayer);
    mRoadNav.SetLaneType(WRoadNav::kLaneRacing);
    // During construction a virtual call reaches this class's own Reset, not an override, so a
    // derived suspension has to reset its own members itself.
    Reset();

    // A second car's registration of the same keys is refused, harmlessly.
    KeyboardManager::AddFunction(KeyboardManager::eKey_P, "Enable/Disable physics Debug", TogglePhysicsDebug,
                                 KeyboardManager::eKeyboardMode_Normal);
    // Both callbacks are free functions that touch only globals, so they remain callable after
    // this suspension is destroyed.
    KeyboardManager::AddFunction(KeyboardManager::eKey_A, "Enable/Disable physics Assist", TogglePhysicsAssist,
                                 KeyboardManager::eKeyboardMode_Normal);
}

Suspension::~Suspension()
{
    if (mUsePickupHandler != nullptr) Dudaza::Handler::Destroy(mUsePickupHandler);
}

// Returns the car to a fresh start at its body's present place, so the body must already be where
// the car is to continue. The jump values, mDistanceTraveled, mLastSpeed and mInView are not
// assigned in this body.
void Suspension::Reset()
{
    const IRigidBody* body = GetOwner() != nullptr ? GetOwner()->GetRigidBody() : nullptr;
    // A car whose tuning names no body the game can make was damaged in the
    // vault it came from.
    if (body == nullptr && GetOwner() != nullptr) {
        const Attrib::Instance& tuning = GetOwner()->GetAttributes();
        // Reported ahead of the assertion below, so that the log names the vault file and the car
        // before the halt.
        bDataError(Attrib::GetVaultFileName(Attrib::GetCollectionSource(tuning.GetConstCollection())), "car",
                   "the car 0x%08X names no rigid body the game can make", tuning.GetCollection());
    }
    // Everything after this reads the body, so going on without one is not possible.
    if (body == nullptr) bAssertFail("GetOwner() && GetOwner()->GetRigidBody()", KORB_FILE, __LINE__);
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    mRoadNav.InitAtPoint(body->GetPosition(), forward, true, 1.0f, 0, 0, 32.0f);
    ResetSpinout();

    const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
    // The current and the last track direction are cleared together, so that no direction from
    // before the reset is left to compare with.
    mTrackCenterPosition = mTrackDirection = mLastTrackDirection = mCarPosition = mCarDirection = zero;
    mTrackCenterDirection = mTrackCenterPositionOffset = zero;
    mRightSideOfTrack = false;
    mSurfaceTrackDirAssistMult = mSurfaceTrackCenterDirAssistMult = 0.0f;
    mTractionScale = 1.0f;
    mEnableHighAssist = false;
    // Each average restarts at zero; otherwise samples from the old place on the track would still
    // colour the first angles and assists at the new one.
    for (AverageWindow* w : {&mTrackCarDirAngle, &mTrackCarDirAngleVerySmooth, &mTrackCenterDirAngle,
                             &mSurfaceTrackDirAssist, &mSurfaceTrackCenterDirAssist, &mSurfaceTrackCenterDirAssistAPM,
                             &mPowerslideHudDeccel})
        w->Reset(0.0f);

    SetTractionMode(eTractionModeNormal, eTractionModeNone, 0.0f);

    mRumbleTime = mRumbleOverTimeStrength = mInstantRumble = 0.0f;
    mTriggerAIPowerslide = false;
    mWallCollisionAngle = mWallCollisionIntensity = mCollisionUpVelDampTime = 0.0f;
    mWallCollisionScrapingTimer1 = mWallCollisionScrapingTimer2 = 0.0f;

    mSplitCollisionPos = mSplitCollisionDir = zero;
    // These two go back to -1, their value at construction, and not to 0 like the assist
    // multipliers above.
    mSplitCollisionTrackDirAssist = mSplitCollisionTrackCenterDirAssist = -1.0f;
    mWasRollingOnSplitCollisionSurface = false;
    mMustIncludeRoadFlags = mExcludeRoadFlags = mRoadFlags = mLastRoadFlags = 0;
    mPowerslideWallCollisionTime = mPowerslideWallCollisionIntensitySum = 0.0f;
    mWasPowersliding = mWasDoingBrakePowerslide = false;

    mGForces = mAeroCenter = mAeroDownForce = zero;
    mComputeLandingShake = 0;
    mLastLandingGForce = 0.0f;
    mNumFrames = 0;
    mEvenFrame = false;
    mZeroToHundredMphTime = 0.0f;
    mZeroToHundredMphShowedTime = false;
    mDragHardStopTimer = mDragHardStopStartSpeed = 0.0f;
    mLimitSpeedVelErrSum = 0.0f;
    mPowerslideInfo.Reset();
}

bool Suspension::IsWrongWay() const
{
    // Starts at null so that the test below can tell when nothing was found. The AI is not kept as
    // a member but looked up on each call, so there is no pointer to renew in OnBehaviorChange.
    IVehicleAI* ai = nullptr;
    QueryOwner(GetIOwner(), &ai);
    return ai != nullptr ? ai->IsFacingWrongWay() : true;
}

// Passes the one changed mechanic to every lookup instead of working out which pointer it
// concerns. A new borrowed behaviour pointer needs its own line here, or it would go on pointing
// at the replaced behaviour.
void Suspension::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mTransmission);
    QueryBehavior(mechanic, &mEngine);
    QueryBehavior(mechanic, &mDragTrany);
    QueryBehavior(mechanic, &mEngineDamage);
    QueryBehavior(mechanic, &mInput);
    QueryBehavior(mechanic, &mRBComplex);
    QueryBehavior(mechanic, &mSpikeDamage);
}

// ---- ISuspension ----------------------------------------------------------------------

float Suspension::GuessCompression(unsigned int wheel, float downforce) const
{
    // Downforce is negative when it presses the car down, so zero or lift leaves the spring
    // uncompressed.
    if (downforce >= 0.0f) return 0.0f;
    const AxlePair& rate = mAttributes.SPRING_RATE();
    // Wheels 0 and 1 are the front axle, 2 and 3 the rear. The factor is about 175.13, and the
    // tuned rate must not be zero because it divides below.
    const float springRate = (wheel / 2 == 0 ? rate.Front : rate.Rear) * 12.0f * 14.5939f;  // lb/in to N/m
    // Each wheel carries a quarter of the load. At 400 lb/in, about 70051 N/m, a downforce of
    // -14010 N puts 3502.5 N on the wheel and compresses it by 0.05 m.
    return -(0.25f * downforce) / springRate;
}

float Suspension::GetRideHeight(unsigned int wheel) const
{
    const AxlePair& ride = mAttributes.RIDE_HEIGHT();
    // The tuning is in inches and the answer in metres: 5 inches gives 0.127.
    return 0.0254f * (wheel / 2 == 0 ? ride.Front : ride.Rear);
}

float Suspension::HasGoldenTires() const
{
    IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr ? vehicle->GetArcadeStatus().HasGoldenTires() : 0.0f;
}

float Suspension::CalculateUndersteerFactor() const
{
    const IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || mRB == nullptr) return 0.0f;
    const float speed = mRB->GetSpeed();
    // Both speeds have to pass. The limit of 1 also keeps the division below away from zero, and
    // the negated form turns away a speed that is not a number.
    if (!(vehicle->GetSpeed() > 0.0f && speed > 1.0f)) return 0.0f;
    // The mean of the signed skids, so front wheels sliding in opposite directions cancel out.
    const float skid = 0.5f * (GetWheelSkid(0, false) + GetWheelSkid(1, false));
    const float steer = 0.5f * (GetWheelSteer(0) + GetWheelSteer(1));
    // Counts as understeer only when skid and steering have opposite signs; wheels held straight
    // give a product of 0 and so no understeer.
    if (!(steer * skid < 0.0f)) return 0.0f;
    // Skid as a share of speed: a mean skid of 4 at speed 20 gives 0.2.
    return VU0_floatmin(VU0_fabs(skid) / speed, 1.0f);
}

float Suspension::CalculateOversteerFactor() const
{
    const IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || mRB == nullptr) return 0.0f;
    const float speed = mRB->GetSpeed();
    if (!(vehicle->GetSpeed() > 0.0f && speed > 1.0f)) return 0.0f;
    // Takes the rear pair and, unlike the understeer factor, does not compare with the steering,
    // so a slide to either side counts.
    const float skid = 0.5f * (GetWheelSkid(2, false) + GetWheelSkid(3, false));
    // A mean skid of 30 at speed 20 would give 1.5 and is capped at 1.
    return VU0_floatmin(VU0_fabs(skid) / speed, 1.0f);
}

float Suspension::GetPowerslideDeccel() const { return mPowerslideHudDeccel.fAverage; }

float Suspension::GetTrackDirAngle() { return mTrackCarDirAngle.fAverage; }

void Suspension::SetPhysicsError(const char* text, float time)
{
    // The limit matches the size of mPhysicsErrorText: up to 199 characters and the terminator.
    // The text must be a valid string, since strlen reads it first.
    if (!(std::strlen(text) < 200 && time > 0.0f))
        bAssertFail("strlen(msg) < 200 && duration > 0.0f", KORB_FILE, __LINE__);
    // Passing the text through %s keeps percent signs in it from being read as formats, and the
    // size argument cuts an overlong text to fit.
    std::snprintf(mPhysicsErrorText, sizeof(mPhysicsErrorText), "%s", text);
    // A newer error replaces the text and the time of the one before; nothing is queued.
    // DisablePhysicsErrors is not consulted here.
    mPhysicsErrorTime = time;
    OSReport("[Physics Error] %s\n", text);
}
