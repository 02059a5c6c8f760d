// The base of every vehicle suspension: the per-step snapshot of the car, the
// common per-step work, the shared helpers of the derived suspensions
// (sleeping, centre of gravity, Ackermann steering, grip and traction scales)
// and the wheel-independent answers of ISuspension.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/tune/AverageWindow.h"
#include "core/tune/Graph.h"
#include "core/umath/UMathTypes.h"
#include "events/Dudaza.h"
#include "gameplay/GArcadeStatus.h"
#include "physics/BehaviorSpecsPtr.h"
#include "physics/PhysicsTypes.h"
#include "physics/VehicleBehavior.h"
#include "sim/interfaces/ISuspension.h"
#include "vehicle/PowerslideInfo.h"
#include "vehicle/SuspensionTypes.h"
#include "world/WRoadNav.h"

// Declares the state and the helper steps from which the derived suspensions are built. The car is
// gathered into a State, and that snapshot is handed by reference from helper to helper, so that
// all of them work on the same figures. What has to outlast a step goes into the members, and the
// ISuspension getters read it back from there. The interfaces of the engine, input, transmission
// and body are borrowed from the owner and looked up again when a behaviour changes. Reset has to
// return the members to a neutral state without building the object anew.
class ICollisionBody;
class IDragTransmission;
class IEngine;
class IEngineDamage;
class IInput;
class IRigidBody;
class ISpikeable;
class ITransmission;
// A declaration is enough for types used here only through pointers or references. Those held by
// value, such as PowerslideInfo and AverageWindow, need their full headers.
class WCollider;
class SimSurface;
namespace Physics { struct Tunings; }
namespace Sim { namespace Collision { struct Info; } }
struct MNotifyUsePickUp;

// Debug switches of the handling: toggled from the debug keyboard.
extern bool Tweak_ShowPowerslideInfo;
// Follows Tweak_ShowPowerslideInfo: the debug key sets both to the same value.
extern bool Tweak_DebugShowCOG;
// Has a debug key of its own, apart from the one for the physics debug switches.
extern bool Tweak_DisableAssist;
extern bool Tweak_Enable0To100MphCounter;
extern bool Tweak_DisableWallCollisions;
extern bool Tweak_DisableJumpStabilization;
// Physics error reports are off unless a developer turns them on.
extern bool DisablePhysicsErrors;
// A game option: the player asks for no high assist.
extern bool IAmSkilledEnoughToDriveWithoutAssist;

// Handling tuning shared by every car.
extern float Tweak_DriftIdleTime;
extern float Tweak_DriftRearTractionAssistPGain[2];  // AI car, player's car
extern float Tweak_DriftRearTractionAssistIGain[2];
extern float Tweak_DriftRearTractionAssistDGain[2];
extern float Tweak_AISmoothStopInputTime;
extern float OffThrottleDragFactor;
extern float OffThrottleDragCenterHeight;
extern float AeroDropOff;
extern float AeroDropOffMin;

// Not complete by itself: the shared answers call wheel getters such as GetWheelSkid, which are
// inherited and not declared here, so they have to come from the derived suspension.
class Suspension : public VehicleBehavior, public ISuspension {
public:
    // The car as every suspension computation of one step sees it.
    struct State {
        // Since the rows are the body axes, the dot products of a world vector with rows 0 to 2
        // give its parts along the car's own axes.
        UMath::Matrix4 matrix;  // rows 0 to 2 the body axes, row 3 (position, 1)
        UMath::Vector3 local_vel;
        float gas_input;
        UMath::Vector3 linear_vel;
        float brake_input;
        UMath::Vector3 angular_vel;
        // Three wheels on the ground give 0.75, all four give 1.
        float ground_effect;  // 0.25 a wheel on the ground
        UMath::Vector3 cog;
        float ebrake_input;
        UMath::Vector3 dimension;
        float raw_steer_input;
        float steer_input;
        UMath::Vector3 local_angular_vel;
        // A quarter turn is 0.25 here, so convert before using it with functions that take
        // radians, such as RotateVectorYaw.
        float slipangle;  // turns
        UMath::Vector3 inertia;
        float mass;
        UMath::Vector3 world_cog;
        float speed;
        float time;
        // A sum of the Flags bits below; test it with a mask and not for equality, because several
        // can be set at once.
        int flags;
        UMath::Vector3 gforce;
        short driver_style;
        short driver_class;
        short gear;
        short blown_tires;
        float nos_boost;
        float powerslidenos_boost;
        float shift_boost;
        float prev_angular_vel;
        // A plain pointer: copying a State copies the address and not the collider, so a kept
        // snapshot is good only while the collider exists.
        WCollider* collider;
        float over_steer_input;

        // Each value is a single bit. A car that is both staging and destroyed has flags 1 + 2 =
        // 3.
        enum Flags {
            IS_STAGING = 1 << 0,
            IS_DESTROYED = 1 << 1,
            IS_NOS_BELOW_SHAKE_SPEED = 1 << 2,
        };
    };

    // Needs an owner that has valid vehicle attributes and a rigid body; construction halts
    // without them.
    explicit Suspension(const BehaviorParams& bp);
    ~Suspension() override;

    // ---- Behavior
    void Reset() override;
    void OnTaskSimulate(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    // Does nothing by default, so a derived suspension overrides it only if it has something to
    // draw.
    virtual void OnDebugDraw() {}

    // ---- ISuspension: the answers every suspension shares
    float GetDistanceTraveled() const override { return mDistanceTraveled; }
    // An estimate from a given load and the spring rate alone; the wheel's actual travel is not
    // read.
    float GuessCompression(unsigned int wheel, float downforce) const override;
    float HasGoldenTires() const override;
    float GetSteeringInput() const override;
    // This factor and the next run from 0 for none to 1 for a slide as fast as the car itself.
    // Both are 0 at a speed of 1 or less and when the vehicle or its body is absent.
    float CalculateUndersteerFactor() const override;
    float CalculateOversteerFactor() const override;
    // Takes a wheel index, but the height is tuned per axle, so both wheels of an axle get the
    // same answer.
    float GetRideHeight(unsigned int wheel) const override;
    float GetRenderMotion() const override { return mAttributes.RENDER_MOTION(); }
    bool IsInPowerSlideZone() const override;
    float GetPowerSlideMinSpeed() const override;
    bool IsDoingSpinout() const override;
    void ResetSpinout() override;
    bool IsPowersliding() const override;
    float GetPowerslideDir() const override;
    bool WasPowersliding() const override { return mWasPowersliding; }
    float GetPowerslideAngle() const override;
    // An average over the last half second and not the momentary value, so it lags behind sudden
    // changes.
    float GetPowerslideDeccel() const override;
    bool IsDoingBrakePowerslide() const override;
    bool WasDoingBrakePowerslide() const override { return mWasDoingBrakePowerslide; }
    PowerslideExitReason GetPowerslideExitReason() const override;
    bool ShouldBestAIBePowersliding() const override;
    int PowerslideChainingTimes() const override;
    void StopPowerslide() override;
    NitroExitReason GetNitroExitReason() const override { return mNitroExitReason; }
    void SetNitroExitReason(NitroExitReason reason) override { mNitroExitReason = reason; }
    // Clears only the boost switch; mNitroExitReason stays until SetNitroExitReason changes it.
    void ResetBoostTracking() override { mBoostSwitch = false; }
    void TriggerAIPowerslide(float skill, float boostBonus) override;
    bool CanAIPowerslide(float speed) override;
    UMath::Vector3 GetGForces() const override { return mGForces; }
    // Hands out the suspension's own navigator, so a change made through the pointer affects the
    // suspension, and the pointer is good only as long as the suspension is.
    WRoadNav* GetRoadNav() override { return &mRoadNav; }
    // Refers to the member itself, which Reset sets to zero; copy the value to keep it.
    const UMath::Vector3& GetTrackDirection() override { return mTrackDirection; }
    // Gives the quickly reacting average, mTrackCarDirAngle, and not the very smooth one.
    float GetTrackDirAngle() override;
    const UMath::Vector3& GetTrackCenterPosition() override { return mTrackCenterPosition; }
    float GetAirTime() const override { return mJumpTime; }
    bool InView() const override { return mInView; }
    void SetInView(bool inView) override { mInView = inView; }
    // Warnings are dropped at this level; only errors are stored and reported.
    void SetPhysicsWarning(const char*, float) override {}
    // Expects fewer than 200 characters and a time above zero. The text is copied, so the caller's
    // string need not outlive the call.
    void SetPhysicsError(const char* text, float time) override;

    // The current traction mode (the next step blends from it).
    ETractionMode GetTractionMode() const { return mTractionMode; }
    float GetTractionModeVariable(int var, ETractionMode mode) const;

protected:
    // ---- helpers of the derived steps
    void ComputeState(float dt, State& state);
    // 0: nothing done; 1: parked (damped, wheels stopped); 2: creeping slowed.
    int DoSleep(const State& state);
    void SetCOG(float extra_bias, float extra_ride);
    // Each output: the wheel's world heading (xyz) and its angle in radians (w).
    void ComputeAckerman(float steering, const State& state, UMath::Vector4* left, UMath::Vector4* right) const;
    float ComputeMaxSlip(const State& state) const;
    float ComputeLateralGripScale(const State& state) const;
    float ComputeTractionScale(const State& state) const;
    bool HasRoadFlagSet(unsigned int flag) const;
    void UpdateRoadFlags();
    // The AI's answer when the car has one; a car without is taken as wrong.
    bool IsWrongWay() const;

    // ---- traction modes, powerslide and spin-out
    void SetTractionMode(ETractionMode mode, ETractionMode mode2, float time);
    void UpdateTractionMode(float dt);
    void DoSpinOut(const State& state, const GArcadeStatus::SpinOutSettings& settings);
    void UpdateSpinout(const State& state);
    void UpdateDragHardStop(const State& state);
    void UpdatePowerslideCurveTag(const State& state);
    void UpdateAIPowerslide(const State& state);
    bool DoPowerslide(const State& state, bool hasTriggered, bool hasReleasedGaz, bool externalStopFast, bool manual,
                      float forcedStartDir);
    void DoPowerslideEnd(bool keepChaining);
    // Takes the snapshot as writable, so a steering value changed here is what any helper run
    // later on the same State will see. That makes its place in the step matter.
    void DoSteeringInputOverride(State& state);
    void DoPowerslideForces(const State& state);
    void DoPowerslideTrajectoryBending(const State& state);
    float DoPowerslideRemapSteerInput(float steer) const;
    float DoPowerslideLateralError(const State& state) const;
    void DoPowerslideGameplay(const State& state);
    void DoPowerslideSplineLockInit();
    void DoPowerslideSplineLockIntersections();
    void DoPowerslideLinearVelocityDamping(const State& state, float mult, PowerslideDamping type);
    void DoPowerslideAngularVelocityDamping(const State& state, PowerslideDamping type);
    // ---- assists, collision responses and rumble
    void UpdateRoadNavInfo(const State& state);
    void UpdateSplitCollisionAvoidance(const State& state);
    bool IsRollingOnSplitCollisionSurface(bool allow);
    // The steering argument is both input and output: the caller passes its value in and goes on
    // with what is left in it.
    void DoComputeAssist(const State& state, float& steering);
    void UpdateWallCollisionResponse(const State& state);
    void UpdateVehicleCollisionResponse(const State& state);
    void DoWallCollisionResponse(const State& state, const UMath::Vector3& arm, const UMath::Vector3& contactOffset,
                                 float impactIntensity);
    void DoCollisionDamage(const Sim::Collision::Info& info);
    void ApplyAngularVelocityDamping(const State& state, const Graph& graph, float x, float intensity,
                                     bool onlyDampYawAngVel);
    void ApplyLinearVelocityDamping(const State& state, const Graph& graph, float x, float intensity,
                                    bool onlyDampUpwardSpeed);
    void DoAerodynamics(const State& state, float drag_pct, float aero_pct, float aero_front_z, float aero_rear_z,
                        const Physics::Tunings* tunings);
    float ComputeAerodynamicsTopSpeedModifier(const State& state) const;
    void DoLimitSpeed(const State& state, float maxSpeedMph);
    void DoGroundResistance(const State& state, const SimSurface& surf0, const SimSurface& surf1,
                            const SimSurface& surf2, const SimSurface& surf3);
    void DoLowSpeedAndUphillBoost(const State& state);
    void DoJumpStabilizer(const State& state, const SimSurface& surf0, const SimSurface& surf1,
                          const SimSurface& surf2, const SimSurface& surf3);
    float DoSteeringGetVisualWheelAngles(State& state, float avgWheelAngle) const;
    void DoGroundRumble(const State& state, const SimSurface& surf0, const SimSurface& surf1,
                        const SimSurface& surf2, const SimSurface& surf3);
    // Adds to the amount instead of setting it, so several causes add up: 0.2 and 0.3 make 0.5.
    // Reset clears the sum.
    void DoInstantRumble(float x) { mInstantRumble += x; }
    void StartRumble(float strength, float time);
    void UpdateRumble(const State& state);
    // The tier index of per-tier tables: 0, 1 or 2 for tiers 1 (and others), 2 and 3.
    int TierIndex() const;
    bool IsPlayerCar() const;

    // ---- the common step's own parts
    float UpdateDistanceTraveled(const State& state);
    void DoAirNosBonus(float dDist);
    void UpdatePhysicsError(const State& state);
    void UpdateZeroToHundredMphTime(const State& state);
    // Drift and drift-nitrous starts and ends, to the developer link.
    void DoMosk();
    // Off-road tyres used by this car: golden tyres, and a shake for a player.
    void UsePickup(const MNotifyUsePickUp& message) const;

    // Borrowed interfaces of the owner and its behaviours.
    ICollisionBody* mRBComplex;
    // Looked up once in the constructor. OnBehaviorChange renews the other borrowed pointers of
    // this group but not this one, so the body has to last as long as the suspension.
    IRigidBody* mRB;
    IInput* mInput;
    IEngine* mEngine;
    ITransmission* mTransmission;
    IDragTransmission* mDragTrany;
    IEngineDamage* mEngineDamage;
    ISpikeable* mSpikeDamage;
    // The chassis tuning. Its spring rates are in pounds per inch and its ride heights in inches,
    // so they have to be converted before they meet the metric figures of the simulation.
    BehaviorSpecsPtr<Attrib::Gen::chassis> mAttributes;

    // Reported to callers as the air time.
    float mJumpTime;
    float mJumpAltitude;
    float mJumpTopAltitude;
    float mPrevAngularVel;
    float mRewardFactor;
    float mLimitSpeedVelErrSum;
    short mComputeLandingShake;
    float mLastLandingGForce;
    // Set only from outside through SetInView in the code of this class shown by its accessors; a
    // new car counts as in view.
    bool mInView;
    // Kept at 1 after construction and Reset, the value that leaves a product unchanged.
    float mTractionScale;
    int mWheelsTouching;
    float mLandingStabilizerTime;
    // Owned, unlike the interfaces above: created in the constructor and destroyed in the
    // destructor, so one object alone may hold it.
    Dudaza::HHANDLER mUsePickupHandler;
    bool mPowerslideSwitch;
    bool mBoostSwitch;
    NitroExitReason mNitroExitReason;
    ETractionMode mTractionMode;
    ETractionMode mTractionMode2;
    float mTractionModeTransitionTotalTime;
    float mTractionModeTransitionTime;
    // One slot for each variable of a traction mode; a variable added to the enumeration before
    // eTractionModeVarNum enlarges the array with it.
    float mTractionModeVars[eTractionModeVarNum];
    bool mIsDoingSpinout;
    bool mIsDoingSpinoutCorrection;
    float mSpinoutCurrentIterTime;
    float mSpinoutCurrentIterTotalTime;
    float mSpinoutTotalTime;
    float mSpinoutDir;
    float mSpinoutAngVelErrSum;
    int mSpinoutTotalIters;
    int mSpinoutCurrentIter;
    int mSpinoutType;
    float mSpinoutAngle;
    float mSpinoutSlowdownTime;
    float mSpinoutSlowdownTotalTime;
    float mSpinoutSlowdownInitSpeed;
    float mSpinoutSlowdownFinalSpeed;
    float mSpinoutSlowdownSpeed;
    UMath::Vector3 mSpinoutStartTrackDir;
    // Null after construction, so a reader has to allow for there being no settings.
    GArcadeStatus::SpinOutSettings* mSpinoutSettings;
    unsigned int mHandlingSeed;
    // Built from the key of the car's first powerslide entry, or from key 0 without a vehicle.
    // Reset clears its progress through its own Reset.
    PowerslideInfo mPowerslideInfo;
    float mDistanceTraveled;
    UMath::Vector3 mSplitCollisionPos;
    UMath::Vector3 mSplitCollisionDir;
    float mSplitCollisionTrackDirAssist;
    float mSplitCollisionTrackCenterDirAssist;
    bool mWasRollingOnSplitCollisionSurface;
    UMath::Vector3 mTrackCenterPosition;
    UMath::Vector3 mTrackDirection;
    UMath::Vector3 mLastTrackDirection;
    UMath::Vector3 mCarPosition;
    UMath::Vector3 mCarDirection;
    UMath::Vector3 mTrackCenterDirection;
    UMath::Vector3 mTrackCenterPositionOffset;
    bool mRightSideOfTrack;
    bool mEnableHighAssist;
    float mRumbleOverTimeStrength;
    float mInstantRumble;
    float mRumbleTime;
    // A reference, bound once at construction: it cannot be pointed at another record later, and
    // the record has to outlive the suspension.
    const Attrib::Gen::pvehicle& mVehicleAttribs;
    Attrib::Gen::controller mCurrentController;
    unsigned int mMustIncludeRoadFlags;
    unsigned int mExcludeRoadFlags;
    unsigned int mRoadFlags;
    unsigned int mLastRoadFlags;
    // Its path and lane types are set in the constructor only. Reset calls InitAtPoint and does
    // not set them again.
    WRoadNavWithCookies mRoadNav;
    AverageWindow mTrackCarDirAngle;
    // Six times the window of mTrackCarDirAngle, 0.3 s against 0.05 s, which makes it steadier but
    // slower to follow a turn.
    AverageWindow mTrackCarDirAngleVerySmooth;
    AverageWindow mTrackCenterDirAngle;
    AverageWindow mSurfaceTrackDirAssist;
    AverageWindow mSurfaceTrackCenterDirAssist;
    AverageWindow mSurfaceTrackCenterDirAssistAPM;
    // The longest window of the group at 0.5 s, read through GetPowerslideDeccel.
    AverageWindow mPowerslideHudDeccel;
    float mSurfaceTrackDirAssistMult;
    float mSurfaceTrackCenterDirAssistMult;
    bool mTriggerAIPowerslide;
    Attrib::Gen::camerashake mBoostShake;
    float mWallCollisionAngle;
    float mWallCollisionIntensity;
    float mCollisionUpVelDampTime;
    float mWallCollisionScrapingTimer1;
    float mWallCollisionScrapingTimer2;
    float mPowerslideWallCollisionTime;
    float mPowerslideWallCollisionIntensitySum;
    bool mWasPowersliding;
    bool mWasDoingBrakePowerslide;
    UMath::Vector3 mGForces;
    float mLastSpeed;
    UMath::Vector3 mAeroCenter;
    UMath::Vector3 mAeroDownForce;
    // Set together with the text below by SetPhysicsError and started at zero, when there is no
    // error to show.
    float mPhysicsErrorTime;
    // Its size is tied to the literal 200 tested in SetPhysicsError; change both together, or
    // longer texts will be refused or cut.
    char mPhysicsErrorText[200];
    float mZeroToHundredMphTime;
    bool mZeroToHundredMphShowedTime;
    float mDragHardStopTimer;
    float mDragHardStopStartSpeed;
    bool mEvenFrame;
    int mNumFrames;

private:
    // Private, so derived suspensions cannot read it directly; they fill a State of their own with
    // ComputeState.
    State mState;  // the common step's own snapshot, kept between steps
};

// v turned about the vertical axis by yaw radians (taken as a 16-bit angle).
UMath::Vector3 RotateVectorYaw(const UMath::Vector3& v, float yaw);
