// The racer's draft, power-slide and warm-up on small test cars: the draft's
// skill roll and waits, the power-slide NOS in boost zones, the staging gas
// and the start NOS against a human right behind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/ActionCar.h"
#include "ai/AIRacerActions.h"
#include "gameplay/GCurveTagManager.h"
#include "gameplay/GRaceStatus.h"
#include "support/AITuning.h"
#include "support/CurveTags.h"
#include "support/RaceCar.h"
#include "support/RaceKinds.h"
#include "vehicle/SuspensionRacer.h"

namespace {

constexpr float kRacerMph = 0.44703f;

class RacerActionTest : public ::testing::Test {
protected:
    // The vaults hold the draft tuning the actions read.
    void SetUp() override { ASSERT_TRUE(mVaults.Loaded()); }
    void TearDown() override
    {
        if (GRaceStatus::fObj != nullptr) GRaceStatus::Shutdown();
    }
    RaceCar mVaults;
};

// An AI car at the origin facing +x, low on NOS and in a draft, with a racer
// 10 m ahead doing 40 mph.
class DraftTest : public RacerActionTest {
protected:
    void SetUp() override
    {
        RacerActionTest::SetUp();
        mCar.mNos = 0.1f;
        mCar.mDrafting = true;
        mAhead.mSpeed = 40.0f * kRacerMph;
        mAhead.AddToList(VEHICLE_RACERS);
        AIActionParams params{&mCar};
        mDraft = std::make_unique<AIActionDraft>(&params);
    }
    ActionTest::Car mCar{{0, 0, 0}};
    ActionTest::Car mAhead{{10, 0, 0}};
    std::unique_ptr<AIActionDraft> mDraft;
};

TEST_F(DraftTest, SkillRollOfOneNeverSucceedsAndWaitsASecondSkillZeroAlwaysDoes)
{
    mCar.mSkill = 1.0f;
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(mDraft->CanBeAttempted(0.25f));
        EXPECT_EQ(mDraft->GetDelay(), 1.0f);
        // The wait runs out over the next second of attempts, none of which rolls.
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(mDraft->CanBeAttempted(0.25f));
        EXPECT_EQ(mDraft->GetDelay(), 0.0f);
    }

    mCar.mSkill = 0.0f;
    EXPECT_TRUE(mDraft->CanBeAttempted(0.25f));
    EXPECT_EQ(mDraft->GetTargetVehicle(), static_cast<IVehicle*>(&mAhead));
    EXPECT_EQ(mDraft->GetSkillCheckDelay(), 1.0f);
    mDraft->BeginAction(0.0f);
    EXPECT_EQ(mCar.mDriveTarget.x, 10.0f);
    // While the skill-check delay runs the draft goes on without rolling.
    mCar.mSkill = 1.0f;
    EXPECT_FALSE(mDraft->IsFinished());
}

TEST_F(DraftTest, NoDraftWhenTheBottleIsFullTheTargetIsSlowOrTheCarStages)
{
    mCar.mSkill = 0.0f;
    const struct {
        const char* what;
        float nos;
        float aheadMph;
        int staging;
    } cases[] = {
        {"full bottle", 1.0f, 40.0f, 0},
        {"bottle at the threshold", AITuning::kDraftNosThreshold, 40.0f, 0},
        {"car ahead too slow", 0.1f, AITuning::kDraftMinTargetMph - 1.0f, 0},
        {"staging", 0.1f, 40.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AIActionParams params{&mCar};
        AIActionDraft draft(&params);
        mCar.mNos = c.nos;
        mAhead.mSpeed = c.aheadMph * kRacerMph;
        mCar.mStaging = c.staging;
        EXPECT_FALSE(draft.CanBeAttempted(0.1f));
        EXPECT_TRUE(mCar.mNosCalls.empty());
    }

    // Staging holds the retry delay, so the draft cannot start right after the start.
    mAhead.mSpeed = 40.0f * kRacerMph;
    mCar.mNos = 0.1f;
    mCar.mStaging = 1;
    EXPECT_FALSE(mDraft->CanBeAttempted(0.5f));
    EXPECT_EQ(mDraft->GetDelay(), AITuning::kDraftRetryDelay);
    mCar.mStaging = 0;
    for (float t = 0.0f; t < AITuning::kDraftRetryDelay - 0.01f; t += 0.5f) EXPECT_FALSE(mDraft->CanBeAttempted(0.5f));
    EXPECT_TRUE(mDraft->CanBeAttempted(0.5f));
}

TEST_F(DraftTest, DraftThatFilledTheBottleEndsInNOS)
{
    mCar.mSkill = 0.0f;
    ASSERT_TRUE(mDraft->CanBeAttempted(0.1f));
    // The draft ends with the bottle filled past the threshold: NOS, once.
    mCar.mDrafting = false;
    mCar.mNos = 0.8f;
    EXPECT_TRUE(mDraft->IsFinished());
    EXPECT_EQ(mCar.mNosCalls, std::vector<bool>{false});
    EXPECT_FALSE(mDraft->CanBeAttempted(0.1f));
    EXPECT_EQ(mCar.mNosCalls.size(), 1u);

    // A smoke-blinded driver picks no car to follow.
    mCar.mDrafting = true;
    mCar.mNos = 0.1f;
    mCar.mArcade.mSmokeVisionTimer = 2.0f;
    EXPECT_FALSE(mDraft->CanBeAttempted(0.1f));
    mDraft->FinishAction(0.0f);
    EXPECT_EQ(mDraft->GetTargetVehicle(), nullptr);
}

// Boost tags the test lays about the car, the start's power-slide odds at their top.
class PowerslideTest : public RacerActionTest {
protected:
    void SetUp() override
    {
        RacerActionTest::SetUp();
        mKeptTags = GCurveTagManager::fObj;
        GCurveTagManager::fObj = &mTags;
        mCar.mSkill = 1.0f;
        mCar.mMaxBottle = 3.0f;
        mCar.mPowerslideNos = 1.0f;
        mCar.mCanSlide = true;
    }
    void TearDown() override
    {
        GCurveTagManager::fObj = mKeptTags;
        Tweak_DisablePowerslide = false;
        RacerActionTest::TearDown();
    }
    // A tag of that type just behind the car, which faces +x: passed.
    CurveTag& LayBehind(eCurveTagType type) { return CurveTags::Lay(mTags, type, {-1, 0, 0}, {1, 0, 0}); }
    GCurveTagManager mTags;
    GCurveTagManager* mKeptTags = nullptr;
    ActionTest::Car mCar{{0, 0, 0}};
};

TEST_F(PowerslideTest, GlobalSwitchKeepsThePowerslideOff)
{
    AIActionParams params{&mCar};
    AIActionPowerslide slide(&params);
    EXPECT_TRUE(slide.CanBeAttempted(0.1f));
    Tweak_DisablePowerslide = true;
    EXPECT_FALSE(slide.CanBeAttempted(0.1f));
}

TEST_F(PowerslideTest, BoostZoneFiresThePowerslideNOSAndLeavingItDisengages)
{
    const struct {
        const char* what;
        float capacity;
        int presses;
    } cases[] = {
        // Full boost skill: every boost the bottle holds, one per update.
        {"enough in the bottle", 1.0f, 3},
        {"less than the least capacity to boost", 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mCar.mPowerslideNos = c.capacity;
        mCar.mPowerslideNosPresses = 0;
        mCar.mPowerslideNosDisengaged = false;
        mCar.mPowerslideNosEngaged = false;
        AIActionParams params{&mCar};
        AIActionPowerslide slide(&params);
        mTags.ReleaseAll();
        CurveTag& start = LayBehind(eCurveTagType_BoostStart);
        start.mAIPowerslideLowBoostSkill = start.mAIPowerslideHighBoostSkill = 1.0f;
        slide.BeginAction(0.0f);
        for (int i = 0; i < 5; ++i) slide.Update(0.1f);
        EXPECT_EQ(mCar.mPowerslideNosPresses, c.presses);

        mCar.mPowerslideNosEngaged = true;
        LayBehind(eCurveTagType_BoostStop);
        slide.Update(0.1f);
        EXPECT_TRUE(mCar.mPowerslideNosDisengaged);
    }
}

// The warm-up of an AI car at the origin facing +x.
class WarmUpTest : public RacerActionTest {
protected:
    void SetUp() override
    {
        RacerActionTest::SetUp();
        GRaceStatus::Init();
        AIActionParams params{&mCar};
        mWarmUp = std::make_unique<AIActionWarmUp>(&params);
    }
    void TearDown() override
    {
        mWarmUp.reset();
        if (GRaceStatus::fObj != nullptr) GRaceStatus::fObj->mRaceParms = nullptr;
        RacerActionTest::TearDown();
    }
    ActionTest::Car mCar{{0, 0, 0}};
    std::unique_ptr<AIActionWarmUp> mWarmUp;
};

TEST_F(WarmUpTest, StagingGasAndDriveTarget)
{
    EXPECT_FALSE(mWarmUp->CanBeAttempted(0.1f)) << "not staging";
    mCar.mStaging = 1;
    ASSERT_TRUE(mWarmUp->CanBeAttempted(0.1f));
    mWarmUp->BeginAction(0.0f);
    EXPECT_TRUE(mWarmUp->IsActionStarted());
    mCar.mGas = 0.7f;
    mCar.mPosition = {3, 0, 4};
    mWarmUp->Update(0.1f);
    EXPECT_EQ(mCar.mGas, 0.0f) << "staging state 1";
    EXPECT_EQ(mCar.mDriveTarget.x, 3.0f);
    EXPECT_EQ(mCar.mDriveTarget.z, 4.0f);

    // State 2 blips the throttle now and then; in a drag race it is held down.
    mCar.mStaging = 2;
    int full = 0;
    for (int i = 0; i < 200; ++i) {
        mWarmUp->Update(0.1f);
        EXPECT_TRUE(mCar.mGas == 0.0f || mCar.mGas == 1.0f);
        full += mCar.mGas == 1.0f;
    }
    EXPECT_GT(full, 0);
    EXPECT_LT(full, 100);
    const RaceKinds::Kind drag("drag");
    GRaceStatus::fObj->mRaceParms = drag.Parms();
    for (int i = 0; i < 20; ++i) {
        mWarmUp->Update(0.1f);
        EXPECT_EQ(mCar.mGas, 1.0f);
    }
    mCar.mStaging = 0;
    EXPECT_TRUE(mWarmUp->IsFinished());
}

TEST_F(WarmUpTest, StartNOSOnlyForAHumanRightBehind)
{
    const struct {
        const char* what;
        UMath::Vector3 human;
        bool drag;
        bool nos;
    } cases[] = {
        {"10 m straight behind", {-10, 0, 0}, false, true},
        {"10 m behind in a drag race", {-10, 0, 0}, true, false},
        {"20 m behind", {-20, 0, 0}, false, false},
        {"10 m behind, 30 degrees off", {-10 * std::cos(0.5236f), 0, 10 * std::sin(0.5236f)}, false, false},
        {"10 m ahead", {10, 0, 0}, false, false},
    };
    const RaceKinds::Kind drag("drag");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (GRaceStatus::fObj != nullptr) GRaceStatus::Shutdown();
        GRaceStatus::Init();
        GRaceStatus::fObj->mRaceParms = c.drag ? drag.Parms() : nullptr;
        ActionTest::Car human(c.human);
        human.mPlayer = true;
        ASSERT_NE(GRaceStatus::fObj->AddSimablePlayer(&mCar), nullptr);
        ASSERT_NE(GRaceStatus::fObj->AddSimablePlayer(&human), nullptr);
        mCar.mNosCalls.clear();
        mWarmUp->FinishAction(0.0f);
        EXPECT_EQ(mCar.mNosCalls, c.nos ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_FALSE(mWarmUp->IsActionStarted());
        GRaceStatus::fObj->mRaceParms = nullptr;
        GRaceStatus::Shutdown();
    }
}

}  // namespace
