// The player's car as a physical object: four tyres with springs, dampers and
// anti-roll bars, a slip-angle grip curve inside a friction circle, brakes
// that can lock, and wheels that spin up and down with the drive.
#pragma once

#include "core/math/bVector.h"
#include "core/tune/AverageWindow.h"
#include "physics/Wheel.h"
#include "sim/SimCollision.h"
#include "vehicle/Suspension.h"

class GArcadeStatus;
class IHumanAI;

// The gamepad's input averaging window (seconds).
extern float Tweak_SteeringInputWindow;
// Debug switch: no drifting.
extern bool Tweak_DisablePowerslide;
// Debug switch: the player's car prints its wheels' road surfaces.
extern bool Tweak_ShowSplineInfo;

class SuspensionRacer : public Suspension, public Sim::Collision::IListener {
public:
    static constexpr unsigned int MAX_TIRES = 4;
    // Rotation direction of a wheel at the end of a step.
    enum LastRotationSign {
        WAS_POSITIVE = 0,
        WAS_ZERO = 1,
        WAS_NEGATIVE = 2,
    };

    // Splits a drive torque between two sides (the two tyres of an axle, or
    // the front and rear axles) with a limited-slip factor.
    struct Differential {
        float angular_vel[2];
        int has_traction[2];
        float bias0;
        float factor;
        float torque_split[2];
        // With both sides gripping and a limited-slip factor, the faster side
        // gets less torque; isAxle keeps the even open split.
        void CalcSplit(bool isAxle);
    };

    class Tire : public Wheel {
    public:
        Tire(float radius, int index, const Attrib::Gen::tires* specs, const Attrib::Gen::brakes* brakes);
        ~Tire() = default;

        // Once a step, before the drive and brake inputs.
        void BeginFrame(float maxSlip, float gripBoost, float tractionBoost, float dragReduction);
        void ApplyDriveTorque(float torque)
        {
            if (!mBrakeLocked) mDriveTorque += torque;
        }
        void ApplyBrakeTorque(float torque)
        {
            if (!mBrakeLocked) mBrakeTorque += torque;
        }
        // The tyre on the ground; returns the lateral force.
        float UpdateLoaded(float lat_vel, float fwd_vel, float load, float dT, Suspension::State& state,
                           float lat_factor, bool is_doing_spinout, float TractionScale, float grip_scale,
                           float static_grip, GArcadeStatus& vehicleArcadeStatus);
        // The tyre off the ground.
        void UpdateFree(float dT);
        // Slip angle in turns: linear up to 10 degrees, flat beyond.
        static float ComputeLateralForce(float load, float slipAngle, float grip_scale);
        void CheckForBrakeLock(float ground_force);
        void CheckSign();
        void MatchSpeed(float speed);

        float mTC;
        float mRewardFactor;
        float mRadius;
        float mBrake;
        float mEBrake;
        float mAV;
        float mLoad;
        float mLateralForce;
        float mLongitudeForce;
        float mDriveTorque;
        float mBrakeTorque;
        float mLateralBoost;
        float mTractionBoost;
        float mSlip;
        float mLastTorque;
        int mWheelIndex;
        float mRoadSpeed;
        const Attrib::Gen::tires* mSpecs;
        const Attrib::Gen::brakes* mBrakes;
        float mAngularAcc;
        int mAxleIndex;
        float mTraction;
        float mBottomOutTime;
        float mSlipAngle;
        float mMaxSlip;
        float mGripBoost;
        bool mUseEllipse;
        bVector2 mTractionEllipse;
        float mLateralSpeed;
        bool mBrakeLocked;
        LastRotationSign mLastSign;
        float mDragReduction;

    private:
        // The brake and handbrake torque of this step, opposing the wheel's
        // rotation (or the road's when the wheel stands still).
        float OpposingBrakeTorque(float roadSpeed, float dT) const;
        // The surface whose grip applies: the default one with golden tyres.
        const SimSurface& GripSurface(const GArcadeStatus& status);
    };

    // The driver's steering: the speed limit, the gamepad curve and the
    // memory of the last steps.
    struct Steering {
        Steering();
        void Reset(float maximum);

        float Previous;  // degrees
        float Wheels[2];  // left and right front wheel (radians)
        float Maximum;  // degrees
        float LastMaximum;  // degrees
        float LastInput;
        AverageWindow InputAverage;
        float CollisionTimer;  // seconds of reduced steering left
        float WallNoseTurn;
        float WallSideTurn;
        float YawControl;
    };
    // How the steering input is read (the steering device's type).
    enum SteeringType {
        kGamePad = 0,
        kWheelSpeedSensitive = 1,
        kWheelSpeedInsensitive = 2,
    };

    explicit SuspensionRacer(const BehaviorParams& bp);
    ~SuspensionRacer() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void Reset() override;
    void OnTaskSimulate(float dT) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    // ---- collisions of the car
    void OnCollision(const Sim::Collision::Info& info) override;

    // ---- ISuspension: the wheel answers
    unsigned int GetNumWheels() const override { return MAX_TIRES; }
    float GetWheelTraction(unsigned int i) const override { return Tyre(i).mTraction; }
    const UMath::Vector3& GetWheelForce(unsigned int i) const override { return Tyre(i).mForce; }
    const UMath::Vector3& GetWheelPos(unsigned int i) const override { return Tyre(i).mPosition; }
    const UMath::Vector3& GetWheelLocalPos(unsigned int i) const override { return Tyre(i).mLocalArm; }
    UMath::Vector3 GetWheelCenterPos(unsigned int i) const override;
    float GetWheelLoad(unsigned int i) const override { return Tyre(i).mLoad; }
    float GetCompression(unsigned int i) const override { return Tyre(i).mCompression; }
    float GetWheelSlipAngle(unsigned int i) const override { return Tyre(i).mSlipAngle; }
    float GetToleratedSlip(unsigned int i) const override { return Tyre(i).mMaxSlip; }
    float GetWheelRadius(unsigned int i) const override { return Tyre(i).mRadius; }
    bool IsWheelOnGround(unsigned int i) const override { return Tyre(i).mCompression > 0.0f; }
    float GetWheelRoadHeight(unsigned int i) const override { return Tyre(i).mNormal.w; }
    const UMath::Vector4& GetWheelRoadNormal(unsigned int i) const override { return Tyre(i).mNormal; }
    const UMath::Vector3& GetWheelVelocity(unsigned int i) const override { return Tyre(i).mVelocity; }
    int GetNumWheelsOnGround() const override { return static_cast<int>(mNumWheelsOnGround); }
    float GetWheelAngularVelocity(int i) const override;
    void SetWheelAngularVelocity(int i, float w) override { Tyre(static_cast<unsigned int>(i)).mAV = w; }
    void ApplyVehicleEntryForces(bool, const UMath::Vector3&, bool) override {}
    void MatchSpeed(float speed) override;
    float GetWheelSlip(unsigned int i, bool useVisualSlip) const override;
    float GetWheelSkid(unsigned int i, bool useVisualSkid) const override;
    const SimSurface& GetWheelRoadSurface(unsigned int i, bool bypassGoldenTires) const override;
    float GetWheelSteer(unsigned int i) const override;
    float GetMaxSteering() const override;
    float GetRideHeight(unsigned int i) const override;
    float GetStagingGameplayTime() const override { return mStagingGameplayTime; }
    bool GetPerfectLaunched() const override { return !mStagingFailed; }

protected:
    void CreateTires();
    // The whole wheel step: steering, brakes, springs, tyres and the sum on the body.
    void DoWheelForces(Suspension::State& state);
    // The staging launch: a good start boosts, a missed one starts without grip.
    void UpdateStaging(const Suspension::State& state);
    // World headings of the right and left front wheels.
    void DoSteering(Suspension::State& state, UMath::Vector3& right, UMath::Vector3& left);
    float DoHumanSteering(Suspension::State& state);
    float DoAISteering(Suspension::State& state);
    float CalculateMaxSteering(Suspension::State& state, SteeringType type);
    // Prints the four wheels' surfaces when a debug display asks for them,
    // and reports wheels on untagged surfaces to the developer tools.
    void ShowRoadSurfaces();
    // Brakes of the step: brake bias, burnouts, blown tyres and staging grip.
    void TuneWheelParams(Suspension::State& state);
    // The gearbox's torque through the centre and axle differentials.
    void DoDriveForces(Suspension::State& state);
    Tire& Tyre(unsigned int i) const;

    Suspension::State mState;
    BehaviorSpecsPtr<Attrib::Gen::tires> mTireInfo;
    BehaviorSpecsPtr<Attrib::Gen::brakes> mBrakeInfo;
    BehaviorSpecsPtr<Attrib::Gen::chassis> mSuspensionInfo;
    BehaviorSpecsPtr<Attrib::Gen::transmission> mTranyInfo;
    IHumanAI* mHumanAI;
    unsigned int mNumWheelsOnGround;
    float mLastGroundCollision;
    float mLastObjectCollision;
    Steering mSteering;
    float mTrueSteer;
    Tire* mTires[MAX_TIRES];
    bool mStagingGameplayStarted;
    float mStagingGameplayTime;
    bool mStagingFailed;
    bool mDidStaging;
};

// Foot-pounds to newton-metres, and the spring and damper rates.
namespace RacerUnits {
constexpr float kNmPerFtLb = 1.3558f;
constexpr float kMetresPerInch = 0.0254f;
inline float LbPerInch(float x) { return x * 12.0f * 14.5939f; }
// The value of one axle (0 front, 1 rear) of a per-axle tuning pair.
inline float Axle(const AxlePair& pair, int axle) { return axle == 0 ? pair.Front : pair.Rear; }
}  // namespace RacerUnits
