// The drive action and the race around its car: an expired time limit holds
// the outside camera, a roadblock just ahead is flagged, and a watched cop
// has its facts printed on screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "CameraTestSupport.h"
#include "ChaseCameraTestSupport.h"
#include "ai/AIServices.h"
#include "camera/CDActionDrive.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "physics/VehicleClass.h"
#include "support/ScriptTestSupport.h"
#include "world/WorldConn.h"

namespace {

using CameraTestSupport::DriveCar;

// A car whose driver can be in a pursuit.
struct PursuedCar : DriveCar {
    struct Driver : UCOM::Object, Stubs::StubVehicleAI {
        Driver() : UCOM::Object(1), StubVehicleAI(this) {}
        AIPursuit* GetPursuit() override { return mPursuit; }
        const char* GetActionNameString() override { return "Chase"; }
        AIPursuit* mPursuit = nullptr;
    };
    using DriveCar::DriveCar;
    IVehicleAI* GetAIVehiclePtr() const override { return const_cast<Driver*>(&mDriver); }
    Driver mDriver;
};

// An AI cop car on the road, in the cops' list while it lives.
struct CopCar : PursuedCar {
    explicit CopCar(unsigned int worldID) : PursuedCar(worldID) { AddToList(VEHICLE_AICOPS); }
    bool IsActive() const override { return mActive; }
    const UCrc32& GetVehicleClass() const override { return VehicleClass::CAR; }
    bool mActive = true;
};

class CDActionDriveRaceTest : public ChaseCameraTest::TuningFixture {
protected:
    void SetUp() override
    {
        TuningFixture::SetUp();
        ScriptTest::StartEventSys();
        WorldConn::InitServices();
        SimHost::SetExists(true);
        CameraAI::Init();
        mPlayer.mCar = &mCar;
        mDirector = new (kMemCategory_Camera, "Director", 0) CameraAI::Director(EVIEW_PLAYER1);
        mAction.reset(static_cast<CDActionDrive*>(CDActionDrive::Construct(mDirector)));
        ASSERT_NE(mAction, nullptr);
        WorldConn::_Server->mBodies.at(mCar.mWorldID)->velocity = bVector3(100.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        mAction.reset();
        CameraAI::Shutdown();
        WorldConn::RestoreServices();
        GRaceStatus::fObj = nullptr;
        GManager::Get().mTargetVehicle[0] = eTARGET_VEHICLE_NUM;
        TuningFixture::TearDown();
    }
    // Puts the cop at a render-axis offset along the followed car's forward and side axes.
    void PlaceCop(CopCar& cop, float ahead, float aside) const
    {
        const CameraAnchor& a = *mAction->mAnchor;
        const bVector3 render(a.mGeomPos.x + a.mGeomRot.v0.x * ahead + a.mGeomRot.v1.x * aside,
                              a.mGeomPos.y + a.mGeomRot.v0.y * ahead + a.mGeomRot.v1.y * aside,
                              a.mGeomPos.z + a.mGeomRot.v0.z * ahead + a.mGeomRot.v1.z * aside);
        bVector3 sim;
        bConvertToVesk(sim, render);
        cop.mPosition = UMath::Vector3{sim.x, sim.y, sim.z};
    }

    PursuedCar mCar{7};
    CameraTestSupport::Player mPlayer{EVIEW_PLAYER1};
    CameraAI::Director* mDirector = nullptr;
    std::unique_ptr<CDActionDrive> mAction;
};

TEST_F(CDActionDriveRaceTest, AnExpiredTimeLimitHoldsTheOutsideCameraUntilThePlayerFinishes)
{
    GRaceParameters parameters;
    parameters.mTimeLimit = 60.0f;
    GRaceStatus race;
    race.mRaceParms = &parameters;
    race.mRacerCount = 1;
    race.mRacerInfo[0].mIsimable = &mCar;
    race.mRaceTimeElapsed = 70.0f;
    race.mBonusTime = 15.0f;
    GRaceStatus::fObj = &race;
    EXPECT_TRUE(race.GetIsTimeLimited());
    EXPECT_FLOAT_EQ(race.GetRaceTimeRemaining(), 5.0f) << "bonus time extends the limit";
    mAction->mAnchor->mIsCameraFrozen = true;
    mAction->Update(1.0f / 60.0f);
    EXPECT_FALSE(mAction->mAnchor->mIsCameraFrozen) << "time left: the camera runs";
    EXPECT_FLOAT_EQ(mAction->mActualZoom, 0.05f);

    race.mRaceTimeElapsed = 80.0f;
    EXPECT_FLOAT_EQ(race.GetRaceTimeRemaining(), 0.0f);
    mAction->mAnchor->mIsCameraFrozen = true;
    mAction->mAnchor->mIsVehicleTotaled = true;
    mAction->Update(1.0f / 60.0f);
    EXPECT_TRUE(mAction->mAnchor->mIsCameraFrozen) << "held";
    EXPECT_FALSE(mAction->mAnchor->mIsVehicleTotaled) << "cleared before the hold";
    EXPECT_FLOAT_EQ(mAction->mActualZoom, 0.05f) << "no zoom step while held";

    race.mRacerInfo[0].Finish(kFinishReason_Completed);
    mAction->Update(1.0f / 60.0f);
    EXPECT_FALSE(mAction->mAnchor->mIsCameraFrozen) << "a finished player keeps the camera moving";
    EXPECT_FLOAT_EQ(mAction->mActualZoom, 0.10f);

    parameters.mTimeLimit = 0.0f;
    race.mBonusTime = 0.0f;
    EXPECT_FALSE(race.GetIsTimeLimited());
    EXPECT_FLOAT_EQ(race.GetRaceTimeRemaining(), 0.0f);
}

TEST_F(CDActionDriveRaceTest, ARoadblockCopJustAheadIsFlagged)
{
    AIPursuit pursuit;
    mCar.mDriver.mPursuit = &pursuit;
    CopCar cop(9);
    pursuit.mNearestCopInRoadblock = &cop;
    mAction->Update(1.0f / 60.0f);  // the anchor takes the speed: a quarter second is 25 m
    ASSERT_NEAR(mAction->mAnchor->mVelMag, 100.0f, 1e-3f);
    struct Case {
        float nearest, ahead, aside;
        bool active, close;
    } cases[] = {
        {10.0f, 20.0f, 1.0f, true, true},    // ahead, on the car's line
        {10.0f, 20.0f, -2.5f, true, true},   // just inside the lane
        {10.0f, 20.0f, 3.0f, true, false},   // beside the lane
        {10.0f, 2.0f, 0.0f, true, false},    // too close to matter
        {10.0f, 30.0f, 0.0f, true, false},   // beyond a quarter second
        {10.0f, -20.0f, 0.0f, true, false},  // behind
        {10.0f, 20.0f, 0.0f, false, false},  // not active
        {2.0f, 20.0f, 0.0f, true, false},    // the roadblock itself is too close
        {30.0f, 20.0f, 0.0f, true, false},   // the roadblock itself is too far
    };
    for (const Case& c : cases) {
        pursuit.mDistanceToNearestCopInRoadblock = c.nearest;
        cop.mActive = c.active;
        PlaceCop(cop, c.ahead, c.aside);
        mAction->Update(1.0f / 60.0f);
        EXPECT_EQ(mAction->mAnchor->mIsCloseToRoadBlock, c.close)
            << "nearest " << c.nearest << " ahead " << c.ahead << " aside " << c.aside;
    }
    mCar.mDriver.mPursuit = nullptr;
    PlaceCop(cop, 20.0f, 0.0f);
    mAction->Update(1.0f / 60.0f);
    EXPECT_FALSE(mAction->mAnchor->mIsCloseToRoadBlock) << "no pursuit";
}

TEST_F(CDActionDriveRaceTest, AWatchedCopHasItsFactsOnScreen)
{
    CopCar cop(9);
    AIPursuit pursuit;
    pursuit.mActiveFormationTime = 3.5f;
    cop.mDriver.mPursuit = &pursuit;
    GManager::Get().mTargetVehicle[0] = eTARGET_VEHICLE_COP0;
    ScreenPrintfNewFrame();
    mAction->Update(1.0f / 60.0f);
    EXPECT_EQ(mAction->mVehicle, static_cast<IVehicle*>(&cop));
    bool action = false, formation = false;
    for (int i = 0; i < ScreenPrintfLineCount(); ++i) {
        const char* text = ScreenPrintfLine(i)->text;
        action = action || std::strcmp(text, "COP ACTION: Chase") == 0;
        formation = formation || std::strncmp(text, "FORM. TIME LEFT: 3.5", 20) == 0;
    }
    EXPECT_TRUE(action);
    EXPECT_TRUE(formation);
    mAction.reset();  // before the car it follows goes
    ScreenPrintfNewFrame();
}

}  // namespace
