// The drive action and the race around its car: an expired time limit holds
// the outside camera, a roadblock just ahead is flagged, and a watched racer or cop
// has its facts printed on screen.
#include <gtest/gtest.h>

#include <cstring>

#include "support/RaceRecords.h"
#include "DriveActionTestSupport.h"
#include "devlink/ScreenPrintf.h"
#include "support/ScreenPrintfLines.h"
#include "physics/VehicleClass.h"

namespace {

using DriveActionTest::PursuedCar;

// An AI cop car on the road, in the cops' list while it lives.
struct CopCar : PursuedCar {
    explicit CopCar(unsigned int worldID) : PursuedCar(worldID) { AddToList(VEHICLE_AICOPS); }
    bool IsActive() const override { return mActive; }
    const UCrc32& GetVehicleClass() const override { return VehicleClass::CAR; }
    bool mActive = true;
};

class CDActionDriveRaceTest : public DriveActionTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ASSERT_NE(Make(), nullptr);
        SetSpeed(100.0f);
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
};

TEST_F(CDActionDriveRaceTest, AnExpiredTimeLimitHoldsTheOutsideCameraUntilThePlayerFinishes)
{
    RaceRecords::Database records(
        {RaceRecords::Race("limited", "1.1", "p2p",
                           [](VaultWriter::CollectionBuilder& c) { RaceRecords::Float(c, "TimeLimit", 60.0f); }),
         RaceRecords::Race("open", "1.2", "p2p")},
        false);
    GRaceParameters parameters(GameplayVault::Key("limited"), nullptr);
    GRaceParameters open(GameplayVault::Key("open"), nullptr);
    records.ShowOtherDatabase();
    GRaceStatus race;
    race.mRaceParms = &parameters;
    race.mRacerCount = 1;
    race.mRacerInfo[0].mIsimable = &mCar;
    race.mRaceMasterTimer.SetTime(70.0f);
    race.mBonusTime = 15.0f;
    GRaceStatus::fObj = &race;
    EXPECT_TRUE(race.GetIsTimeLimited());
    EXPECT_FLOAT_EQ(race.GetRaceTimeRemaining(), 5.0f) << "bonus time extends the limit";
    mAction->mAnchor->mIsCameraFrozen = true;
    mAction->Update(1.0f / 60.0f);
    EXPECT_FALSE(mAction->mAnchor->mIsCameraFrozen) << "time left: the camera runs";
    EXPECT_FLOAT_EQ(mAction->mActualZoom, 0.05f);

    race.mRaceMasterTimer.SetTime(80.0f);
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

    race.mRaceParms = &open;
    race.mBonusTime = 0.0f;
    EXPECT_FALSE(race.GetIsTimeLimited());
    EXPECT_FLOAT_EQ(race.GetRaceTimeRemaining(), 0.0f);
}

TEST_F(CDActionDriveRaceTest, ARoadblockCopJustAheadIsFlagged)
{
    AIPursuit pursuit{Sim::Param()};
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

// Whether a line of this frame's debug text begins with the text.
bool OnScreen(const char* text)
{
    for (int i = 0; i < ShownScreenLineCount(); ++i)
        if (std::strncmp(ShownScreenLineAt(i).text.c_str(), text, std::strlen(text)) == 0) return true;
    return false;
}

TEST_F(CDActionDriveRaceTest, AWatchedRacerShowsTheRaceRankOfTheCarItAimsAt)
{
    PursuedCar rival(8);
    GRaceStatus race;
    race.mRacerCount = 2;
    race.mRacerInfo[0].mIsimable = &mCar;
    race.mRacerInfo[0].mRanking = 3;
    race.mRacerInfo[1].mIsimable = &rival;
    race.mRacerInfo[1].mRanking = 1;
    GRaceStatus::fObj = &race;
    GManager::Get().mTargetVehicle[0] = static_cast<eTARGET_VEHICLE>(eTARGET_VEHICLE_RACER0 + 1);
    AITarget::Register(&mCar);  // only registered cars can be aimed at
    rival.mDriver.mTarget.Aquire(&mCar);
    ClearScreenPrintf();
    mAction->Update(1.0f / 60.0f);
    EXPECT_EQ(mAction->mVehicle, static_cast<IVehicle*>(&rival));
    EXPECT_TRUE(OnScreen("#1 AI ACTION: Chase"));
    EXPECT_TRUE(OnScreen("TARGETTING RANK #3")) << "the rank of the player it aims at, not its own";

    rival.mDriver.mTarget.Clear();
    ClearScreenPrintf();
    mAction->Update(1.0f / 60.0f);
    EXPECT_FALSE(OnScreen("TARGETTING RANK")) << "aiming at nothing";
    AITarget::UnRegister(&mCar);
    mAction.reset();  // before the car it follows goes
    ClearScreenPrintf();
}

TEST_F(CDActionDriveRaceTest, AWatchedCopHasItsFactsOnScreen)
{
    CopCar cop(9);
    AIPursuit pursuit{Sim::Param()};
    pursuit.mActiveFormationTime = 3.5f;
    cop.mDriver.mPursuit = &pursuit;
    GManager::Get().mTargetVehicle[0] = eTARGET_VEHICLE_COP0;
    ClearScreenPrintf();
    mAction->Update(1.0f / 60.0f);
    EXPECT_EQ(mAction->mVehicle, static_cast<IVehicle*>(&cop));
    EXPECT_TRUE(OnScreen("COP ACTION: Chase"));
    EXPECT_TRUE(OnScreen("FORM. TIME LEFT: 3.5"));
    mAction.reset();  // before the car it follows goes
    ClearScreenPrintf();
}

}  // namespace
