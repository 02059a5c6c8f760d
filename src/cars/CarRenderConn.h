// The render connection of a car: each frame it asks the simulation for the
// car's state, copies it into the render info, animates the drawn body,
// engine and wheels on top of the simulated body, drives the tyre traces and
// the car's particle effects, and draws the car.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "cars/TireState.h"
#include "cars/VehicleRenderConn.h"
#include "core/umath/UMathTypes.h"

struct TextureInfo;

// The car's shadow scale: x and y of its box, and the shadow's lift.
bVector3 CarShadowScale(const Attrib::Gen::ecar& car);
// Draws of the player's car repeated each pass (a debug counter).
extern int NumTimesRenderTestPlayerCar;

class CarRenderConn : public VehicleRenderConn {
public:
    enum eFlag { F_HIDDEN = 1, F_MISSED_SHIFT = 2, F_PLAYER = 4, F_ENGINE_UPGRADE = 0x10 };
    struct Pose {
        Pose();
        bMatrix4 mRenderMatrix, mEngineMatrix;
        bMatrix4 mTireMatrices[4], mBrakeMatrices[4], mRotorMatrices[4];
    };
    // Radians to 16-bit angle units.
    static constexpr float kAngleUnitsPerRadian = 10430.378f;
    static constexpr float kAnimTimeWrap = 10.0f;
    // Beyond these distances the car's animations and effects rest.
    static constexpr float kAnimationDistance = 80.0f;
    static constexpr float kDetailDistance = 30.0f;
    // The flames fade out this long after the NOS ends (s).
    static constexpr float kBackFireFadeOut = 0.5f;

    static Sim::Connection* Construct(const Sim::ConnectionData& data);
    CarRenderConn(const Sim::ConnectionData& data, CarType type, const RenderConn::Pkt_Car_Open* open);
    ~CarRenderConn() override;

    void OnFetch(float dt) override;
    void OnRender(eView* view, int reflection, int shadowmap) override;
    void OnLoaded(CarRenderInfo* info) override;
    void GetRenderMatrix(bMatrix4* out) const override { *out = mPose->mRenderMatrix; }
    void OnEvent(EventID id) override;
    bool IsFaded(eView* view) override;
    int GetFade(eView* view, bVector2* screen, bVector2* box) override;
    void DrawBackFireAndBoost(eView* view) override
    {
        RenderBackFire(view);
        RenderBoost(view);
    }
    void OnAttributeChange(const Attrib::Collection*, unsigned long) {}

    void Update(const RenderConn::Pkt_Car_Service& data, float dt);
    void Hide(bool hide);
    bool TestVisibility(float distance) const;
    void RenderBackFire(eView* view);
    void RenderBoost(eView* view);
    // Whether the car is made from the electric vehicle template: its
    // flames and boost trails then look electric.
    bool IsElectric() const;
    void RenderBillboardIcon(eView* view);
    void SetFlag(eFlag flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~static_cast<unsigned int>(flag)); }
    static int GetWheelIndex(int wheel) { return wheel == 2 ? 3 : wheel == 3 ? 2 : wheel; }
    bool ShouldWheelHaveWheelWell(int wheel) const
    {
        return (wheel == 2 || wheel == 3) && mUsage == CarRenderUsage_Player;
    }
    // The body matrix as drawn: the pose's render matrix stretched and
    // scaled by the body animation.
    void ApplyBodyAnimation(bMatrix4* matrix, bool stretch, bool scale) const;

    // The steps of Update.
    void UpdateParts(const RenderConn::Pkt_Car_Service& data);
    void UpdateSteering(const RenderConn::Pkt_Car_Service& data);
    void UpdateIcon(const RenderConn::Pkt_Car_Service& data);
    void BuildRenderMatrix(float dt);
    void UpdateTires(float dt, float speed, const RenderConn::Pkt_Car_Service& data);
    void UpdateRoadNoise(float dt, float speed, const RenderConn::Pkt_Car_Service& data);
    void UpdateBodyAnimation(float dt, const RenderConn::Pkt_Car_Service& data);
    void UpdateEngineAnimation(float dt, const RenderConn::Pkt_Car_Service& data);
    void UpdateContrails(float speed, bool nos);
    void UpdateBackFire(float dt, int nosLevel, bool powerslide, float capacity, float speed);
    void UpdateRenderMatrix(float dt);
    void UpdateEffects(float dt, const RenderConn::Pkt_Car_Service& data);
    void StopEffects();

    TireState* mTireState[4] = {};
    bVector4 mTirePositions[4];
    float mTireRadius[4] = {};
    float mPhysicsRadius[4] = {};
    Attrib::Gen::pvehicle mPhysics;
    Attrib::Gen::tires mTirePhysics;
    // Body-animation tuning: how far NOS stretches the body (length and
    // side), the landing bounce's times and strength, the squash of a landing.
    float mBAStretchLength = 0.04f, mBAStretchSide = 0.02f, mBANOSDoPreBoost = 0.3f;
    float mBALandingAnimTime = 0.4f, mBALandingJumpTime = 0.25f, mBALandingStrength = 0.04f;
    float mBAScaleHeight = 0.03f, mBAScaleLength = 0.02f;
    float mTimeBeforeEmitterChange[2] = {};
    int mCurrentDraftEmitter[2] = {};
    bVector3 mTireLocalForceFieldSpline[TireState::kNumForceFieldPoints];
    Pose* mPose = nullptr;
    UMath::Vector2 mExtraBodyAngle{0.0f, 0.0f};  // the blown tyres' tilt: pitch, roll (radians)
    float mFlatTireAngle = 0.0f;  // the blown tyres' wobble phase (radians), 0 with none blown
    float mWheelHop = 0.0f;  // the landing's hop of the body (m)
    UMath::Vector3 mRoadNoise{0.0f, 0.0f, 0.0f};  // per-tyre rumble summed: height, pitch, roll
    UMath::Vector3 mWorldNormals[5] = {};
    bVector3 mWorldEmissionPointsForDraft[6];
    float mWorldHeights[5] = {};
    float mEnginePower = 0.0f;
    float mAnimTime = 0.0f;
    float mShiftPitchAngle = 0.0f;
    float mEngineTorqueAngle = 0.0f;
    float mEngineVibrationAngle = 0.0f;
    float mEnginePitchAngle = 0.0f;
    float mPerfectLaunchTimer = 0.0f;
    float mMaxWheelRenderDeltaAngle = 0.2967f;
    float mCullDistance = 0.0f;
    Effect* mChassisHitFX = nullptr;
    unsigned int mLastGroundState = 0xFFFFFFFFu;  // none seen yet
    unsigned int mPartState[3] = {};  // bit per model slot, set = hidden
    unsigned int mLastRenderFrame = 0, mLastVisibleFrame = 0, mLastInvisibleFrame = 0;
    float mDistanceToView = 999999.0f;
    float mFlashTime = 0.0f;
    float mShifting = 0.0f;
    float mBlowOffTimer = 0.0f;
    float mSteering[2] = {};
    bTList<Effect> mPipeEffects, mSpeedlineEffects, mEngineEffects, mDraftlineEffects;
    bool mDoContrailEffect = false;
    int mDoBackFireNosLevel = 0;
    bool mDoBackFirePowerslide = false, mDoBackFireFadeOut = false;
    float mBackFireTime = 0.0f, mBackFireTimeOff = 0.0f;
    CarRenderUsage mUsage;
    unsigned int mFlags = 0;
    TextureInfo* mIconTexture = nullptr;
    unsigned int mIconColour = 0;
    float mIconScale = 1.0f;
    float mWheelieFactor = 0.0f;
    int mPlayerCarID = -1;

    // The body animation's spring: pitch and roll (radians) and their rates,
    // the landing bounce's clock and the NOS pre-boost stretch (0 to 1).
    float mBodyPitch = 0.0f, mBodyPitchRate = 0.0f, mBodyRoll = 0.0f, mBodyRollRate = 0.0f;
    float mLandingTime = -1.0f;
    float mStretch = 0.0f;
    unsigned short mWheelSpin[4] = {};  // 65536 a turn
    bVector3 mLastVelocity{0.0f, 0.0f, 0.0f};
    bMatrix4 mLastWorldMatrix;
    int mLastFxIndex = 0;  // the car effect and its progress at the last update
    float mLastFxProgress = 0.0f;
    unsigned int mRandomSeed;  // the draft lines' choices; never the game's numbers
};
