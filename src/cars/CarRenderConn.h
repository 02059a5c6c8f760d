// The render connection of a car: each frame it asks the simulation for the
// car's state, copies it into the render info, animates the drawn body,
// engine and wheels on top of the simulated body, and draws the car.
#pragma once

#include "cars/TireStateInterim.h"
#include "cars/VehicleRenderConn.h"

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

    void Update(const RenderConn::Pkt_Car_Service& data, float dt);
    void Hide(bool hide);
    bool TestVisibility(float distance) const;
    void RenderBackFire(eView* view);
    void RenderBoost(eView* view);
    void RenderBillboardIcon(eView* view);
    void SetFlag(eFlag flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~static_cast<unsigned int>(flag)); }
    static int GetWheelIndex(int wheel) { return wheel == 2 ? 3 : wheel == 3 ? 2 : wheel; }
    bool ShouldWheelHaveWheelWell(int wheel) const
    {
        return (wheel == 2 || wheel == 3) && mUsage == CarRenderUsage_Player;
    }

    // The steps of Update.
    void UpdateParts(const RenderConn::Pkt_Car_Service& data);
    void UpdateSteering(const RenderConn::Pkt_Car_Service& data);
    void UpdateIcon(const RenderConn::Pkt_Car_Service& data);
    void BuildRenderMatrix(float dt);
    void UpdateTires(float dt, float speed, const RenderConn::Pkt_Car_Service& data);
    void UpdateBodyAnimation(float dt, const RenderConn::Pkt_Car_Service& data);
    void UpdateEngineAnimation(float dt, const RenderConn::Pkt_Car_Service& data);
    void UpdateContrails(float speed, bool nos);
    void UpdateBackFire(float dt, int nosLevel, bool powerslide, float capacity, float speed);
    void UpdateRenderMatrix(float dt);

    TireState* mTireState[4] = {};
    bVector4 mTirePositions[4];
    float mTireRadius[4] = {};
    unsigned short mWheelSpin[4] = {};  // 65536 a turn
    Pose* mPose = nullptr;
    // Body animation: pitch and roll (radians) and their rates, a spring
    // pulled towards the target the car's acceleration and the packet ask for.
    float mBodyPitch = 0.0f, mBodyPitchRate = 0.0f, mBodyRoll = 0.0f, mBodyRollRate = 0.0f;
    float mEnginePower = 0.0f;
    float mAnimTime = 0.0f;
    float mShiftPitchAngle = 0.0f;
    float mEngineTorqueAngle = 0.0f;
    float mEngineVibrationAngle = 0.0f;
    float mPerfectLaunchTimer = 0.0f;
    float mMaxWheelRenderDeltaAngle = 0.2967f;
    float mCullDistance = 0.0f;
    unsigned int mPartState[3] = {};  // bit per model slot, set = hidden
    unsigned int mLastRenderFrame = 0, mLastVisibleFrame = 0, mLastInvisibleFrame = 0;
    float mDistanceToView = 999999.0f;
    float mShifting = 0.0f;
    float mBlowOffTimer = 0.0f;
    float mSteering[2] = {};
    bool mDoContrailEffect = false;
    int mDoBackFireNosLevel = 0;
    bool mDoBackFirePowerslide = false, mDoBackFireFadeOut = false;
    float mBackFireTime = 0.0f, mBackFireTimeOff = 0.0f;
    CarRenderUsage mUsage;
    unsigned int mFlags = 0;
    unsigned int mIconColour = 0;
    float mIconScale = 1.0f;
    float mWheelieFactor = 0.0f;
    int mPlayerCarID = -1;
    float mWorldHeights[5] = {};
    UMath::Vector3 mWorldNormals[5] = {};
    bVector3 mLastVelocity{0.0f, 0.0f, 0.0f};
};
