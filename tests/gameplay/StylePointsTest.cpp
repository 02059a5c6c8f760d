// Tests of the players' style scores: whole points, the floor at zero and the
// penalty flag, the HUD's queue, feedback ranges, resets and the four scores'
// life with the gameplay activity.
#include <gtest/gtest.h>

#include "gameplay/RUrTheZone.h"
#include "support/GameplayVault.h"
#include "support/ThrowingAsserts.h"

namespace {

// Drift feedback {(0, 99), (100, open)}; draft {(10, 20), (15, 30)}; the
// range words hold the minimum in the low half.
std::vector<uint8_t> FeedbackPack()
{
    return GameplayVault::Pack([](VaultWriter::VaultBuilder& db) {
        db.AddClass("stylepoints");
        VaultWriter::CollectionBuilder* feedback = db.AddCollection("stylepoints", 0x32ce7425u);
        feedback->SetUInt("Drift_Feedback", 0u | (99u << 16), 0);
        // The high half stays zero here, and the feedback test expects 5000 to land in this range,
        // so a maximum of 0 means no upper limit.
        feedback->SetUInt("Drift_Feedback", 100u, 1);
        // This range and the next overlap from 15 to 20, which lets a value such as 18 tell the
        // last match from the first.
        feedback->SetUInt("Draft_Feedback", 10u | (20u << 16), 0);
        feedback->SetUInt("Draft_Feedback", 15u | (30u << 16), 1);
        db.AddCollection("stylepoints", "default")->SetFloat("TrafficCollisionPenalty", 50.0f);
    });
}

// Loads the style records and starts the scores on top of them. mVault is a member, so it is built
// before SetUp runs and destroyed after TearDown; the scores have their records from Init to
// Shutdown.
class StylePointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Init asserts that no scores exist yet, so the Shutdown in TearDown is what lets the next
        // test start. Enable has to follow, because new scores begin with scoring off.
        RUrTheZone::Init();
        RUrTheZone::Enable(true);
        mZone = RUrTheZone::Get(0);
        ASSERT_NE(mZone, nullptr);
    }
    void TearDown() override
    {
        RUrTheZone::Enable(false);
        RUrTheZone::Shutdown();
    }

    GameplayVault::Loaded mVault{FeedbackPack()};
    RUrTheZone* mZone = nullptr;
};

TEST_F(StylePointsTest, FourScoresNumberedInOrderAndScoringOffUntilEnabled)
{
    for (int i = 0; i < RUrTheZone::MAX_NUM_PLAYERS; ++i) {
        ASSERT_NE(RUrTheZone::Get(i), nullptr);
        EXPECT_EQ(RUrTheZone::Get(i)->mRacerIndex, i);
    }
    EXPECT_EQ(RUrTheZone::Get(-1), nullptr);
    EXPECT_EQ(RUrTheZone::Get(RUrTheZone::MAX_NUM_PLAYERS), nullptr) << "an AI racer's index has no score";
    EXPECT_FLOAT_EQ(mZone->GetMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(mZone->mStyleAttribs.TrafficCollisionPenalty(), 50.0f) << "bound to \"default\"";

    RUrTheZone::Shutdown();
    RUrTheZone::Init();
    // Fetched again, since the pointer from SetUp belongs to the scores that Shutdown ended.
    mZone = RUrTheZone::Get(0);
    // Enable has not been called since this Init, so the 40 points and the finished style must
    // both be dropped.
    mZone->AddStylePoints(RUrTheZone::kStyleDrift, 40.0f);
    mZone->StyleCompleted(RUrTheZone::kStyleDrift, 40.0f);
    EXPECT_EQ(mZone->GetStylePoints(), 0) << "a fresh start scores nothing until enabled";
    EXPECT_FALSE(mZone->HasStyleBeenPerformed());
    EXPECT_NE(FailureOf([] { RUrTheZone::Init(); }).find("[mInstances == 0]"), std::string::npos);
}

// Points drop their fraction toward zero; the kind of style picks the
// per-kind total, and no total goes below zero.
TEST_F(StylePointsTest, PointsAreWholeAndEachKindKeepsItsOwnTotal)
{
    // The totals are running ones: a row expects its own points on top of the rows before it, so
    // rows cannot be moved or removed alone.
    struct Case {
        RUrTheZone::Style style;
        float points;
        int total, drift, draft, nitro, air;
    };
    // 2.9 counts as 2 and 7.5 as 7, giving 9. Later -2.9 counts as -2, taking the total from 112
    // to 110 and drift from 2 to 0. A perfect shift has no per-kind total here, so its 5 points
    // show in the overall 115 alone.
    const Case cases[] = {
        {RUrTheZone::kStyleDrift, 2.9f, 2, 2, 0, 0, 0},
        {RUrTheZone::kStyleDraft, 7.5f, 9, 2, 7, 0, 0},
        {RUrTheZone::kStyleBoost, 3.0f, 12, 2, 7, 3, 0},
        {RUrTheZone::kStyleAir, 100.0f, 112, 2, 7, 3, 100},
        {RUrTheZone::kStyleDrift, -2.9f, 110, 0, 7, 3, 100},
        {RUrTheZone::kStylePerfectShift, 5.0f, 115, 0, 7, 3, 100},
        {RUrTheZone::kStyleWrongWay, -0.5f, 115, 0, 7, 3, 100},
    };
    for (const Case& c : cases) {
        mZone->AddStylePoints(c.style, c.points);
        EXPECT_EQ(mZone->GetStylePoints(), c.total) << c.style << " " << c.points;
        EXPECT_EQ(mZone->GetDriftPoints(), c.drift) << c.style;
        EXPECT_EQ(mZone->GetDraftPoints(), c.draft) << c.style;
        EXPECT_EQ(mZone->GetNitroPoints(), c.nitro) << c.style;
        EXPECT_EQ(mZone->GetAirPoints(), c.air) << c.style;
    }
    EXPECT_TRUE(mZone->HasStylePenaltyHappened()) << "-0.5 removes nothing but is still a penalty";
}

TEST_F(StylePointsTest, ATrafficPenaltyStopsAtZeroAndIsReportedOnce)
{
    mZone->AddStylePoints(RUrTheZone::kStyleDrift, 20.0f);
    mZone->AddStylePoints(RUrTheZone::kStyleAir, 10.0f);
    EXPECT_FALSE(mZone->HasStylePenaltyHappened());
    // 30 - 50 would be -20 and is held at 0. The penalty touches neither kind's total, so the
    // overall score need not equal the sum of the kinds.
    mZone->AddStylePoints(RUrTheZone::kStyleHitTraffic, -50.0f);
    EXPECT_EQ(mZone->GetStylePoints(), 0);
    EXPECT_EQ(mZone->GetDriftPoints(), 20);
    EXPECT_EQ(mZone->GetAirPoints(), 10);
    // Reading the penalty flag also clears it, so asking twice in a row gives true, then false.
    EXPECT_TRUE(mZone->HasStylePenaltyHappened());
    EXPECT_FALSE(mZone->HasStylePenaltyHappened());
    // Near the top the total saturates instead of wrapping round.
    mZone->AddStylePoints(RUrTheZone::kStyleUnknown, 3.0e9f);
    // 3.0e9 is above the largest int, 2147483647, so one call already has to clamp its conversion;
    // this second one has to clamp the sum as well.
    mZone->AddStylePoints(RUrTheZone::kStyleUnknown, 3.0e9f);
    EXPECT_EQ(mZone->GetStylePoints(), 0x7fffffff);
}

TEST_F(StylePointsTest, TheQueueHoldsFifteenAndGivesUpItsOldest)
{
    mZone->StyleCompleted(RUrTheZone::kStyleAir, 0.0f);
    EXPECT_FALSE(mZone->HasStyleBeenPerformed()) << "nothing earned, nothing shown";
    for (int i = 1; i <= 17; ++i) mZone->StyleCompleted(RUrTheZone::kStyleDraft, static_cast<float>(i));
    EXPECT_EQ(mZone->mStylesArraySize, RUrTheZone::STYLES_QUEUE_SIZE);
    EXPECT_FLOAT_EQ(mZone->PeekNextStylePerformed().points, 3.0f) << "the two oldest made room";
    EXPECT_EQ(mZone->PeekNextStylePerformed().type, RUrTheZone::kStyleDraft);
    // Peeking leaves the entry in place and PopStyleInfo takes it off. Points 3 to 17 make exactly
    // 15 entries, so the queue must be empty right after the loop.
    for (int i = 3; i <= 17; ++i) {
        ASSERT_TRUE(mZone->HasStyleBeenPerformed());
        EXPECT_FLOAT_EQ(mZone->PeekNextStylePerformed().points, static_cast<float>(i));
        mZone->PopStyleInfo();
    }
    EXPECT_FALSE(mZone->HasStyleBeenPerformed());
    EXPECT_NE(FailureOf([this] { mZone->PopStyleInfo(); }).find("[mStylesArraySize > 0]"), std::string::npos);
    EXPECT_NE(FailureOf([this] { mZone->PeekNextStylePerformed(); }).find("[mStylesArraySize > 0]"), std::string::npos);
    mZone->StyleCompleted(RUrTheZone::kStyle360, 10.0f);
    mZone->ClearStyleQueue();
    EXPECT_FALSE(mZone->HasStyleBeenPerformed());
}

TEST_F(StylePointsTest, FeedbackIsTheLastRangeHoldingTheValue)
{
    // The level is the index of the matching range in the feedback array, or -1 when no range
    // holds the value.
    struct Case {
        RUrTheZone::Style style;
        int value, level;
    };
    // 12 is below the second draft range's 15 and gets level 0; 18 fits both and gets 1; 31 is
    // past both maxima. Boost and the J-turn have no ranges in the pack, so they give -1 for a
    // value that drift would accept.
    const Case cases[] = {
        {RUrTheZone::kStyleDrift, 50, 0},   {RUrTheZone::kStyleDrift, 100, 1}, {RUrTheZone::kStyleDrift, 5000, 1},
        {RUrTheZone::kStyleDrift, -1, -1},  {RUrTheZone::kStyleDraft, 12, 0},  {RUrTheZone::kStyleDraft, 18, 1},
        {RUrTheZone::kStyleDraft, 31, -1},  {RUrTheZone::kStyleBoost, 50, -1}, {RUrTheZone::kStyleJTurn, 50, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(mZone->GetFeedbackForAction(c.style, c.value), c.level) << c.style << " " << c.value;
}

TEST_F(StylePointsTest, ResetAllClearsEveryScoreAndTellsTheHud)
{
    for (int i = 0; i < RUrTheZone::MAX_NUM_PLAYERS; ++i) {
        RUrTheZone* zone = RUrTheZone::Get(i);
        zone->AddStylePoints(RUrTheZone::kStyleBoost, 30.0f);
        // Raises the penalty flag, so that the check after ResetAll has something to find cleared.
        zone->AddStylePoints(RUrTheZone::kStyleHitTraffic, -1.0f);
        zone->AddTempDriftPoints(12.7f);
        zone->EnableFlasher(false);
        zone->mMultiplier = 4;
        zone->mNextMultiplier = 3000;
    }
    // GetMultiplier does not hand back the stored field: a stored 4 reads as 2.5.
    EXPECT_FLOAT_EQ(mZone->GetMultiplier(), 2.5f);
    // Clears the temporary drift points of the first score alone; the others still hold theirs
    // when ResetAll runs.
    mZone->AddTempDriftPoints(-100.0f);
    EXPECT_EQ(mZone->GetTempDriftPoints(), 0);
    RUrTheZone::ResetAll();
    for (int i = 0; i < RUrTheZone::MAX_NUM_PLAYERS; ++i) {
        RUrTheZone* zone = RUrTheZone::Get(i);
        EXPECT_EQ(zone->GetStylePoints(), 0);
        EXPECT_EQ(zone->GetNitroPoints(), 0);
        EXPECT_EQ(zone->GetTempDriftPoints(), 0);
        EXPECT_FLOAT_EQ(zone->GetMultiplier(), 1.0f);
        EXPECT_EQ(zone->mNextMultiplier, 1000);
        EXPECT_TRUE(zone->mEnableFlasher);
        EXPECT_FALSE(zone->HasStylePenaltyHappened());
        EXPECT_TRUE(zone->ShouldReset());
        zone->ResetDone();
        EXPECT_FALSE(zone->ShouldReset());
    }
}

}  // namespace
