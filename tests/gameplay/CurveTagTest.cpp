// Curve tags: the zone queries the cars make every step (reach, height, tier,
// passing, the wrong way round), the settings a zone hands over, the split
// tags near a car, the lists' capacity, and a tag read from its record.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/GCurveTagManager.h"
#include "support/CurveTags.h"
#include "support/RaceRecords.h"
#include "support/ThrowingAsserts.h"

namespace {

using CurveTags::Lay;

// Most tags here face along +z, so having passed a tag simply means that the car's z is at least
// the tag's.
const UMath::Vector3 kAhead = {0.0f, 0.0f, 1.0f};

class CurveTagTest : public ::testing::Test {
protected:
    // A fresh manager for each test, so no tag carries over from one to the next.
    GCurveTagManager mTags;
};

TEST_F(CurveTagTest, AStartTagOpensItsZoneOnlyOncePassedWithinReachAndHeight)
{
    Lay(mTags, eCurveTagType_PowerslideStart_Right, {0, 0, 0}, kAhead);
    // Reach is measured along the ground and ends between 30 and 30.5 m; height is a separate
    // limit, with 20 m still inside and 21 m outside, above or below. A car level with the tag
    // counts as having passed it, and 0.1 m short of it does not.
    const struct {
        UMath::Vector3 car;
        bool inZone;
        const char* what;
    } cases[] = {
        {{0, 0, -25}, false, "25 m before it"},
        {{0, 0, -0.1f}, false, "just before it"},
        {{0, 0, 0}, true, "on it"},
        {{0, 0, 5}, true, "5 m past it"},
        {{30, 0, 0}, true, "30 m aside, level with it"},
        {{0, 0, 30.5f}, false, "out of reach"},
        {{0, 20, 5}, true, "20 m above"},
        {{0, 21, 5}, false, "21 m above"},
        {{0, -21, 5}, false, "21 m below"},
    };
    for (const auto& c : cases) {
        // A query builds on the state already in the info, so each case needs a new one. That is
        // also why wasInZone must be false throughout.
        GCurveTagManager::GCurveTagInfoPowerslide info;
        mTags.IsInZone(c.car, eCurveTagKind_Powerslide, false, &info);
        EXPECT_EQ(info.isInZone, c.inZone) << c.what;
        EXPECT_EQ(info.leftRight, c.inZone) << c.what << ": a right-hand start";
        EXPECT_FALSE(info.wasInZone) << c.what;
        EXPECT_EQ(info.triggerOut, nullptr) << c.what;
    }
}

TEST_F(CurveTagTest, ATagDisabledForTheCarsTierIsIgnoredEvenWhenNearest)
{
    // The nearer tag, not yet passed, would keep the car out; the farther
    // one, passed, lets it in.
    CurveTag& nearer = Lay(mTags, eCurveTagType_PowerslideStart_Left, {0, 0, 6}, kAhead);
    // Only index 1 is switched off, so the car's tier decides which of the two tags is the nearest
    // that counts.
    nearer.mTierEnabled[1] = false;
    Lay(mTags, eCurveTagType_PowerslideStart_Right, {0, 0, -10}, kAhead);
    // The car at z 5 is 1 m short of the nearer tag and 15 m past the farther one. For tiers 0 and
    // 2 the nearer tag decides and keeps it out; for tier 1 that tag is skipped and the farther
    // one opens the zone. Tiers 3 and -1 match no tag at all.
    const struct {
        int tier;
        bool inZone;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {-1, false}};
    for (const auto& c : cases) {
        GCurveTagManager::GCurveTagInfoPowerslide info;
        info.tier = c.tier;
        mTags.IsInZone({0, 0, 5}, eCurveTagKind_Powerslide, false, &info);
        EXPECT_EQ(info.isInZone, c.inZone) << "tier " << c.tier;
    }
    // A tier outside 0 to 2 counts as disabled, whatever the flags of the tag say.
    EXPECT_FALSE(nearer.IsEnabledForTier(3));
    EXPECT_FALSE(nearer.IsEnabledForTier(-1));
}

// A boost zone from z = 0 to z = 50 driven through in 5 m steps, and back.
TEST_F(CurveTagTest, AZoneRunsFromItsStartToItsStopAndTheWrongWayRoundSwapsThem)
{
    CurveTag& start = Lay(mTags, eCurveTagType_BoostStart, {0, 0, 0}, kAhead);
    // Five different values, so a setting copied into the wrong field of the info would show.
    start.mAILowBoostSkill = 0.1f;
    start.mAIHighBoostSkill = 0.2f;
    start.mAIPowerslideLowBoostSkill = 0.3f;
    start.mAIPowerslideHighBoostSkill = 0.4f;
    start.mAIUseAllBoost = 1.0f;
    Lay(mTags, eCurveTagType_BoostStop, {0, 0, 50}, kAhead);

    // One info goes through the whole drive, because whether the car is in the zone is carried
    // over from step to step.
    GCurveTagManager::GCurveTagInfoBoost info;
    for (float z = -40.0f; z <= 90.0f; z += 5.0f) {
        // Must be read before the query, which moves this value into wasInZone and then writes the
        // new one.
        const bool was = info.isInZone;
        mTags.IsInZone({0, 0, z}, eCurveTagKind_Boost, false, &info);
        // The start is inside the zone and the stop is not. At z 45 the stop tag is 5 m ahead and
        // changes nothing; at z 50 it counts as passed and closes the zone.
        EXPECT_EQ(info.isInZone, z >= 0.0f && z < 50.0f) << "z " << z;
        EXPECT_EQ(info.wasInZone, was) << "z " << z;
        // Before the start tag is passed no settings have been handed over, so there is nothing to
        // compare.
        if (z < 0.0f) continue;
        // Nearing the stop tag, and leaving past it, keeps the start's values.
        EXPECT_EQ(info.AILowBoostSkill, 0.1f) << "z " << z;
        EXPECT_EQ(info.AIHighBoostSkill, 0.2f) << "z " << z;
        EXPECT_EQ(info.AIPowerslideLowBoostSkill, 0.3f) << "z " << z;
        EXPECT_EQ(info.AIPowerslideHighBoostSkill, 0.4f) << "z " << z;
        EXPECT_EQ(info.AIUseAllBoost, 1.0f) << "z " << z;
    }

    // Driving back the wrong way the stop tag opens the zone once the car
    // is back past it, and the start tag closes it.
    GCurveTagManager::GCurveTagInfoBoost back;
    // At 85 the stop tag is 35 m off, out of reach. At 60 it is within reach but not yet passed in
    // this direction. At 45 it has been passed and opens the zone, 25 is still inside, and -5 lies
    // beyond the start tag, which closes it.
    const struct {
        float z;
        bool inZone;
    } wrongWay[] = {{85, false}, {60, false}, {45, true}, {25, true}, {-5, false}};
    for (const auto& c : wrongWay) {
        mTags.IsInZone({0, 0, c.z}, eCurveTagKind_Boost, true, &back);
        EXPECT_EQ(back.isInZone, c.inZone) << "wrong way, z " << c.z;
    }
}

TEST_F(CurveTagTest, LeavingAPowerslideZoneClearsItsSideAndAKindWithoutZonesChangesNothing)
{
    CurveTag& start = Lay(mTags, eCurveTagType_PowerslideStart_Right, {0, 0, 0}, kAhead);
    start.mAITypeHighSkill.mHardRight = 1.0f;
    Lay(mTags, eCurveTagType_PowerslideStop, {0, 0, 20}, kAhead);
    GCurveTagManager::GCurveTagInfoPowerslide info;
    mTags.IsInZone({0, 0, 1}, eCurveTagKind_Powerslide, false, &info);
    ASSERT_TRUE(info.isInZone);
    EXPECT_TRUE(info.leftRight);
    EXPECT_EQ(info.AITypeHighSkill.mHardRight, 1.0f);
    // The car is now 1 m past the stop tag, using the same info, so this query sees the change
    // from inside to outside.
    mTags.IsInZone({0, 0, 21}, eCurveTagKind_Powerslide, false, &info);
    EXPECT_FALSE(info.isInZone);
    EXPECT_TRUE(info.wasInZone);
    EXPECT_FALSE(info.leftRight);
    EXPECT_EQ(info.AITypeHighSkill.mHardRight, 1.0f) << "the odds stay";

    // No powerslide query would leave this pair as it is, since it would copy the true into
    // wasInZone. Finding both unchanged shows that a kind without tags returns before it touches
    // the info.
    info.isInZone = true;
    info.wasInZone = false;
    mTags.IsInZone({0, 0, 1}, eCurveTagKind_SplitCollisionAvoidance, false, &info);
    EXPECT_TRUE(info.isInZone);
    EXPECT_FALSE(info.wasInZone);
    // A null info must be accepted; the test passes if the call returns.
    mTags.IsInZone({0, 0, 1}, eCurveTagKind_Powerslide, false, nullptr);
}

TEST_F(CurveTagTest, TheFirstSplitTagWithinTwentyMetresIsFound)
{
    Lay(mTags, eCurveTagType_SplitCollisionAvoidance, {0, 0, 0}, kAhead);
    // This tag faces +x instead of +z, so the direction handed back tells which tag was found as
    // well as the position does.
    Lay(mTags, eCurveTagType_SplitCollisionAvoidance, {10, 0, 0}, {1, 0, 0});
    // The first car is at 20 m because 12 squared plus 16 squared is 400. It is only about 16.1 m
    // from the second tag, yet the first in the list wins. At x 30.01 the distances are 30.01 and
    // 20.01, both too far.
    const struct {
        UMath::Vector3 car;
        bool found;
        float tagX;
    } cases[] = {
        {{12, 0, 16}, true, 0},       // exactly 20 m from the first
        {{20, 0, 0}, true, 0},        // exactly 20 m, and nearer the second: list order decides
        {{0, 50, 0}, true, 0},        // height does not count
        {{30.01f, 0, 0}, false, 0},   // past both
        {{25, 0, 0}, true, 10},       // only the second
    };
    for (const auto& c : cases) {
        // Neither tag has -1 in its position or direction, so a result that was never written
        // can't pass for a real one.
        UMath::Vector3 at = {-1, -1, -1}, dir = {-1, -1, -1};
        EXPECT_EQ(mTags.GetNearSplitCollisionAvoidTag(c.car, at, dir), c.found) << c.car.x << " " << c.car.z;
        if (!c.found) continue;
        EXPECT_EQ(at.x, c.tagX);
        EXPECT_EQ(dir.x, c.tagX == 0 ? 0.0f : 1.0f);
    }
}

TEST_F(CurveTagTest, EachListHoldsFortyTagsAndRefusesMore)
{
    for (unsigned int i = 0; i < gMaxCurveTags; ++i) mTags.AddCurveTag({0, 0, 0}, kAhead, eCurveTagType_BoostStop, 0);
    // Asserts throw in these tests, and FailureOf returns the text of the one that fired.
    // Searching it for the condition proves that this check refused the tag, not some other one.
    EXPECT_NE(FailureOf([&] { mTags.AddCurveTag({0, 0, 0}, kAhead, eCurveTagType_BoostStop, 0); })
                  .find("mBoostStopTagList.size() <= gMaxCurveTags"),
              std::string::npos);
    EXPECT_EQ(mTags.mBoostStopTagList.size(), gMaxCurveTags);
    // Types just past either end of the enumeration are dropped without an assert and without
    // landing in another list.
    mTags.AddCurveTag({0, 0, 0}, kAhead, eCurveTagType_Num, 0);
    mTags.AddCurveTag({0, 0, 0}, kAhead, static_cast<eCurveTagType>(-1), 0);
    // The sizes are unsigned, so their sum is zero only if each of the four lists is empty.
    EXPECT_EQ(mTags.mPowerslideStartTagList.size() + mTags.mPowerslideStopTagList.size() +
                  mTags.mBoostStartTagList.size() + mTags.mSplitCollisionAvoidTagList.size(),
              0u);
    mTags.Init();
    EXPECT_TRUE(mTags.mBoostStopTagList.empty());
}

// A tag takes from its record only the settings its kind uses.
TEST(CurveTagRecordTest, ATagReadsTheSettingsOfItsKindAndItsTiers)
{
    // The braces zero every field, so only the two values set below differ from zero in the
    // record.
    GAIPowerslideTypeSkill low{}, high{};
    low.mEasyLeft = 0.25f;
    high.mNone = 0.5f;
    // The capture is by copy, so low and high must have their values before this line; later
    // changes would not reach the record.
    const auto settings = [=](VaultWriter::CollectionBuilder& c) {
        EXPECT_TRUE(c.Set("AIPowerslideLowSkill", 0, RaceRecords::Raw(low)));
        EXPECT_TRUE(c.Set("AIPowerslideHighSkill", 0, RaceRecords::Raw(high)));
        RaceRecords::Float(c, "AILowBoostSkill", 0.1f);
        RaceRecords::Float(c, "AIHighBoostSkill", 0.2f);
        RaceRecords::Float(c, "AIPowerslideLowBoostSkill", 0.3f);
        RaceRecords::Float(c, "AIPowerslideHighBoostSkill", 0.4f);
        EXPECT_TRUE(c.Set("AIUseAllBoost", 0, GameplayVault::Byte(1)));
        // Tier fields count from 1 and the tag's tiers from 0, so these two enable tiers 0 and 2.
        // Tier 2 has no field, which reads as disabled.
        RaceRecords::Bool(c, "Tier1Enabled");
        RaceRecords::Bool(c, "Tier3Enabled");
    };
    RaceRecords::Database records({{"tag", "", settings}}, false);
    const unsigned int key = GameplayVault::Key("tag");

    // All the tags below use the same record key, so any difference between them comes from the
    // tag type alone.
    const CurveTag slide({1, 2, 3}, kAhead, eCurveTagType_PowerslideStart_Left, key);
    EXPECT_EQ(slide.mPos.y, 2.0f);
    EXPECT_EQ(slide.mAITypeLowSkill.mEasyLeft, 0.25f);
    EXPECT_EQ(slide.mAITypeHighSkill.mNone, 0.5f);
    EXPECT_EQ(slide.mAILowBoostSkill, 0.0f) << "no nitrous odds on a powerslide tag";
    EXPECT_TRUE(slide.IsEnabledForTier(0));
    EXPECT_FALSE(slide.IsEnabledForTier(1));
    EXPECT_TRUE(slide.IsEnabledForTier(2));

    const CurveTag boost({0, 0, 0}, kAhead, eCurveTagType_BoostStart, key);
    EXPECT_EQ(boost.mAILowBoostSkill, 0.1f);
    EXPECT_EQ(boost.mAIHighBoostSkill, 0.2f);
    EXPECT_EQ(boost.mAIPowerslideLowBoostSkill, 0.3f);
    EXPECT_EQ(boost.mAIPowerslideHighBoostSkill, 0.4f);
    // The record stores a byte of 1, which the tag holds as the float 1.0.
    EXPECT_EQ(boost.mAIUseAllBoost, 1.0f);
    EXPECT_EQ(boost.mAITypeLowSkill.mEasyLeft, 0.0f) << "no drift odds on a boost tag";

    const CurveTag stop({0, 0, 0}, kAhead, eCurveTagType_BoostStop, key);
    // A stop tag takes no boost odds even though the record has them; the zone keeps those of its
    // start tag.
    EXPECT_EQ(stop.mAIHighBoostSkill, 0.0f);
    EXPECT_TRUE(stop.IsEnabledForTier(2)) << "every tag reads its tiers";

    // With no record behind the key, the settings stay zero and each tier is off, so such a tag
    // can't open a zone for any car.
    const CurveTag missing({0, 0, 0}, kAhead, eCurveTagType_BoostStart, GameplayVault::Key("no_such_tag"));
    EXPECT_EQ(missing.mAIUseAllBoost, 0.0f);
    EXPECT_FALSE(missing.IsEnabledForTier(0));
}

}  // namespace
