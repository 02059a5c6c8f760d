// The off-road chase: the delayed view of the target's speed, when the chase
// applies, the speed cap, the steering terms, and the chase on small test cars.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/AIOffRoadPursuit.h"
#include "ai/ActionCar.h"
#include "ai/ChaseTuning.h"
#include "support/RaceCar.h"

namespace {

// The delays run from zero, through the stretch the ring covers, to far past its end. The
// comparison is exact, so reading between two equal entries must return 17 with no rounding error,
// and a delay that is too long must fall back on a stored value.
TEST(SpeedDelay, AfterAResetEveryDelayReadsTheResetValue)
{
    time_delay_filter<speed_delay_traits> filter;
    filter.reset(17.0f);
    for (float delay : {0.0f, 0.05f, 0.3f, 1.9f, 2.5f, 100.0f}) EXPECT_EQ(filter.get_sample(delay), 17.0f) << delay;
}

// One sample of 0.3 s takes the speed from 10 to 40, a slope of 100 per second. The ring stores a
// value each 0.125 s, so a long step has to fill several entries with values along the ramp, not
// with copies of 40.
TEST(SpeedDelay, ASampleIsSpreadOverTheRingAndReadBackBetweenEntries)
{
    time_delay_filter<speed_delay_traits> filter;
    filter.reset(10.0f);
    filter.add_sample(40.0f, 0.3f);
    // Two entries, at 0.125 s and 0.25 s of the 0.3 s ramp; 0.05 s left over.
    EXPECT_EQ(filter.cursor, 2u);
    // What is left of the step is carried over: 0.3 - 2 x 0.125 = 0.05 s. This is also the age of
    // the newest entry, so a wrong offset would shift each delayed reading.
    EXPECT_NEAR(filter.offset, 0.05f, 1e-6f);
    // Index 0 is the newest entry and higher indices are older: 10 + 100 x 0.25 = 35, then 10 +
    // 100 x 0.125 = 22.5. Index 2 still holds the reset value.
    EXPECT_NEAR(filter.at(0), 35.0f, 1e-4f);
    EXPECT_NEAR(filter.at(1), 22.5f, 1e-4f);
    EXPECT_EQ(filter.at(2), 10.0f);
    // A delay shorter than the 0.05 s offset is read between the latest sample and entry 0: 0.025
    // s lies halfway from 40 to 35, so 37.5. Longer ones are read between entries: 0.1125 s is
    // 0.0625 s past entry 0, half an interval, so 28.75. Entry 2 is 0.05 + 2 x 0.125 = 0.3 s old
    // and gives 10.
    struct Case {
        float delay, speed;
    } cases[] = {
        {0.0f, 40.0f},    {0.025f, 37.5f},  {0.05f, 35.0f}, {0.1125f, 28.75f},
        {0.175f, 22.5f},  {0.3f, 10.0f},    {1.9f, 10.0f},  {9.0f, 10.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(filter.get_sample(c.delay), c.speed, 1e-4f) << c.delay;
}

TEST(SpeedDelay, ASteadyRampIsReadAsItWasUpToTwoSecondsAgo)
{
    time_delay_filter<speed_delay_traits> filter;
    filter.reset(0.0f);
    const float dt = 1.0f / 60.0f;
    float t = 0.0f;
    // 180 steps make 3 s, longer than the ring reaches back, so none of the reset value is left
    // when the readings start.
    for (int i = 0; i < 180; ++i) {
        t += dt;
        filter.add_sample(10.0f * t, dt);
    }
    // Entry 15 is at least 15 x 0.125 = 1.875 s old whatever the offset, so 1.8 s can still be
    // read between entries. The speed rises in a straight line, so reading between entries adds no
    // error but rounding.
    for (float delay : {0.0f, 0.01f, 0.3f, 0.77f, 1.5f, 1.8f})
        EXPECT_NEAR(filter.get_sample(delay), 10.0f * (t - delay), 1e-3f) << delay;
    // Beyond the ring the oldest entry stands.
    EXPECT_NEAR(filter.get_sample(5.0f), filter.at(15), 1e-6f);
    EXPECT_LT(filter.at(15), 10.0f * (t - 1.8f));
}

TEST(OffRoadPursuit, TheTargetIsWithinReachSixtyMetresPlusItsDistanceFromItsRoad)
{
    // The limit itself counts as within reach: 75 - 15 is exactly 60 and passes, while 80 - 15 =
    // 65 does not.
    struct Case {
        float distance, offRoad;
        bool within;
    } cases[] = {{70.0f, 15.0f, true}, {75.0f, 15.0f, true}, {80.0f, 15.0f, false},
                 {60.0f, 0.0f, true},  {60.5f, 0.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(AIActionPursuitOffRoad::WithinReach(c.distance, c.offRoad), c.within)
            << c.distance << " m, " << c.offRoad << " m off the road";
}

TEST(OffRoadPursuit, TheSpeedCapNeverExceedsTheOwnTopSpeedNorTheTargetsShare)
{
    // Metres per second in one km/h. The own top speed goes in as km/h, while the target's top
    // speed and the resulting cap are in m/s.
    constexpr float kKmh = 0.2777778f;
    // The cap is the lower of the own top speed and the target's top speed times its share. A
    // pursuit multiplies the own top by 1.1, the share by 1.2 and the acceleration by 1.5: with a
    // share of 0.5 the cap is 40 x 0.5 x 1.2 = 24. Uphill, the forward y of 0.1 costs 0.1 x 9.81 =
    // 0.981 of acceleration. With the target on NOS a fifth is left: 5 x 2 x 0.2 = 2.
    struct Case {
        const char* what;
        float topKmh, topShare, accelShare;
        bool pursuit;
        float targetTop, targetAccel, forwardY;
        bool targetNOS;
        float top, accel;
    } cases[] = {
        {"the target's top speed is lower", 250.0f, 1.0f, 1.0f, false, 40.0f, 5.0f, 0.0f, false, 40.0f, 5.0f},
        {"the own top speed is lower", 100.0f, 1.0f, 1.0f, false, 40.0f, 5.0f, 0.0f, false, 100.0f * kKmh, 5.0f},
        {"a pursuit raises all three", 100.0f, 1.0f, 1.0f, true, 40.0f, 5.0f, 0.0f, false, 110.0f * kKmh, 7.5f},
        {"a pursuit, the target's share lower", 250.0f, 0.5f, 1.0f, true, 40.0f, 5.0f, 0.0f, false, 24.0f, 7.5f},
        {"uphill", 250.0f, 1.0f, 1.0f, false, 40.0f, 5.0f, 0.1f, false, 40.0f, 5.0f - 0.981f},
        {"the target on NOS", 250.0f, 1.0f, 2.0f, false, 40.0f, 5.0f, 0.0f, true, 40.0f, 2.0f},
    };
    for (const Case& c : cases) {
        // Both results start at a value no case expects, so an output left unwritten fails the
        // checks.
        float top = -1.0f, accel = -1.0f;
        AIActionPursuitOffRoad::SpeedCapLimits(c.topKmh, c.topShare, c.accelShare, c.pursuit, c.targetTop,
                                               c.targetAccel, c.forwardY, c.targetNOS, top, accel);
        EXPECT_NEAR(top, c.top, 1e-4f) << c.what;
        EXPECT_NEAR(accel, c.accel, 1e-4f) << c.what;
        // However fast the car goes, the limiter eases towards the cap and never passes it.
        performance_limiter limiter;
        // The limit starts at 90, above each cap in the table, so the very first update must
        // already bring it down to the cap. Over the 10 s of updates the car's speed falls from 90
        // to about 30.
        limiter.init(90.0f);
        for (int i = 0; i < 600; ++i) {
            limiter.update(90.0f - 0.1f * static_cast<float>(i), top, accel, 1.0f / 60.0f);
            ASSERT_LE(limiter.speed_limit, top) << c.what;
        }
    }
}

TEST(PursuitSteering, WallsAreLookedForOnlyFromTwoMetresASecondAndPushOnlyWhenApproached)
{
    // The expected distances are the speed plus 10, up to 80: 50 m/s gives 60 m, and 75 m/s gives
    // 80 m instead of 85.
    struct Look {
        float speed, look;
    } looks[] = {{0.0f, 0.0f}, {1.9f, 0.0f}, {2.0f, 12.0f}, {50.0f, 60.0f}, {75.0f, 80.0f}};
    for (const Look& l : looks) EXPECT_FLOAT_EQ(AIActionPursuitBase::WallLookAhead(l.speed), l.look) << l.speed;

    // The push runs along the wall's normal with the size 2.7777779 x a² / t², where a is the
    // cosine between the car's way and the normal, and t is the distance over the car's full
    // speed. In the glancing case that is 2.7777779 x 0.25 / 1 = 0.6944, times the normal. With a
    // at zero or above there is no push.
    struct Case {
        const char* what;
        UMath::Vector3 velocity;
        float distance;
        UMath::Vector3 normal, push;
    } cases[] = {
        // Met head on in 0.5 s: 2.7777779 / 0.25 along the normal.
        {"head on", {20, 0, 0}, 10.0f, {-1, 0, 0}, {-11.111112f, 0, 0}},
        // At 60 degrees: a = -0.5, met in 1 s.
        {"glancing", {10, 0, 0}, 10.0f, {-0.5f, 0, 0.8660254f}, {-0.34722224f, 0, 0.60140926f}},
        {"moving away", {20, 0, 0}, 10.0f, {1, 0, 0}, {0, 0, 0}},
        {"alongside", {20, 0, 0}, 10.0f, {0, 0, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const UMath::Vector3 p = AIActionPursuitBase::WallPush(c.velocity, c.distance, c.normal);
        EXPECT_NEAR(p.x, c.push.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.z, c.push.z, 1e-4f) << c.what;
    }
    // At distance 0 the time to the wall is 0, and dividing by its square would give infinity. The
    // two checks hold the result between bounds: finite, yet above 1000 in size, as for a wall met
    // in less than about 0.05 s.
    const UMath::Vector3 touching = AIActionPursuitBase::WallPush({20, 0, 0}, 0.0f, {-1, 0, 0});
    EXPECT_TRUE(std::isfinite(touching.x)) << "a wall met at once still pushes by a bounded amount";
    EXPECT_LT(touching.x, -1000.0f);
}

TEST(PursuitSteering, TheWayToASlotAheadIsStretchedAndToOneBehindIsShortened)
{
    const UMath::Vector3 ahead{0, 0, 1};
    // For a slot behind, the least closing speed is the larger of 5.555556 m/s and a fifth of the
    // target's speed: 5.555556 at 20 m/s, 8 at 40 m/s. The gain stops at 1, so a slot 4 m behind
    // keeps its 4 m instead of growing to 5.56. The zero vector must come back as zero, without a
    // division by its length.
    struct Case {
        const char* what;
        UMath::Vector3 toSlot, lead;
        float targetSpeed;
        UMath::Vector3 expected;
    } cases[] = {
        {"slot straight ahead", {0, 0, 30}, {0, 0, 6}, 20.0f, {0, 0, 54}},
        // Behind: the gain is the least closing speed over the distance.
        {"slot 20 m behind", {0, 0, -20}, {0, 0, 6}, 20.0f, {0, 0, -5.555556f}},
        {"slot 20 m behind a fast target", {0, 0, -20}, {0, 0, 12}, 40.0f, {0, 0, -8.0f}},
        {"slot near behind: never longer", {0, 0, -4}, {0, 0, 6}, 20.0f, {0, 0, -4}},
        {"slot beside, lead ahead: the sideways way stands", {10, 0, 0}, {0, 0, 6}, 20.0f, {10, 0, 0}},
        {"no lead", {3, 0, 30}, {0, 0, 0}, 0.0f, {3, 0, 30}},
        {"at the slot", {0, 0, 0}, {0, 0, 6}, 20.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const UMath::Vector3 v = AIActionPursuitBase::StretchTowardsSlot(c.toSlot, c.lead, ahead, c.targetSpeed);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.what;
    }
}

TEST(PursuitSteering, CorrectionsAgainstTheSeekWeakenItsPartAlongThem)
{
    // The share of the seek along corrections opposing it by 5 m/s that is kept.
    const float kKept = (9.722222f - 5.0f) / 6.944445f;
    // The kept share is (9.722222 - k) / 6.944445, held between 0 and 1, where k is the speed of
    // the corrections against the seek. It stays 1 up to k = 2.78 and reaches 0 at k = 9.72. Only
    // the part along the corrections shrinks: at an angle, the seek (20, 0, 0) splits into (10, 0,
    // -10), kept at 0.68, and (10, 0, 10), kept whole, which gives (16.8, 0, 3.2).
    struct Case {
        const char* what;
        UMath::Vector3 corrections, expected;
    } cases[] = {
        {"none", {0, 0, 0}, {20, 0, 0}},
        {"with the seek", {5, 0, 0}, {20, 0, 0}},
        {"across the seek", {0, 0, 5}, {20, 0, 0}},
        {"5 m/s against", {-5, 0, 0}, {20.0f * kKept, 0, 0}},
        {"10 m/s against: cancelled", {-10, 0, 0}, {0, 0, 0}},
        // Against at 45 degrees: k = 5, the part along the corrections (10, 0, -10) is kept at 0.68.
        {"at an angle", {-5, 0, 5}, {10.0f + 10.0f * kKept, 0, 10.0f - 10.0f * kKept}},
    };
    for (const Case& c : cases) {
        const UMath::Vector3 v = AIActionPursuitBase::YieldToCorrections({20, 0, 0}, c.corrections);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f) << c.what;
    }
}

TEST(PursuitSteering, ATurnAwayFromTheCarsWaySlowsItDownToFortyKilometresAnHour)
{
    // The fraction in the cap is the car's speed over the length of the desired way, so a shorter
    // way is cut harder: 60 m leaves 125 - 87.96 = 37.04, while 30 m would leave a negative length
    // and takes the floor of 11.111111. A car that is all but standing has no usable direction, so
    // its 200 passes even the cap of 125.
    struct Case {
        const char* what;
        UMath::Vector3 desired, velocity;
        float length;
    } cases[] = {
        {"straight on, fast", {0, 0, 200}, {0, 0, 20}, 125.0f},
        {"straight on", {0, 0, 30}, {0, 0, 20}, 30.0f},
        // 90 degrees: 125 - 263.8889 x 20 / 60, but never below 40 km/h.
        {"a right angle, long", {60, 0, 0}, {0, 0, 20}, 125.0f - 263.8889f * 20.0f / 60.0f},
        {"a right angle, short", {30, 0, 0}, {0, 0, 20}, 11.111111f},
        {"turning back", {0, 0, -30}, {0, 0, 20}, 11.111111f},
        {"standing still", {0, 0, -200}, {0, 0, 0.05f}, 200.0f},
    };
    for (const Case& c : cases) {
        const UMath::Vector3 v = AIActionPursuitBase::CapForTurning(c.desired, c.velocity);
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), c.length, 1e-3f) << c.what;
    }
}

TEST(PursuitSteering, TheRoadEdgesPushTheCarBackTheHarderTheNearerAndFasterItGoesAtThem)
{
    // A road 10 m wide along +z, its right edge at x = 5.
    NavCookie cookie{};
    cookie.Left = {-5.0f, 0.0f};
    cookie.Right = {5.0f, 0.0f};
    cookie.Forward = {0.0f, 1.0f};
    // The distance d is the one to the edge plus 1 m: at x = 3 the right edge is 2 m away and
    // counts as 3, the left one 8 m away and counts as 9. The speed v counts only for the edge the
    // car moves towards. Drifting right at 3 m/s in the middle gives 0.5 / 36 - 18.5 / 36 = -0.5,
    // a push to the left.
    const auto push = [](float d, float v) { return std::fmin((0.5f + 2.0f * v * v) / (d * d), 27.777779f); };
    struct Case {
        const char* what;
        float x, sideways, expected;
    } cases[] = {
        {"in the middle", 0.0f, 0.0f, 0.0f},
        {"near the right edge", 3.0f, 0.0f, push(9.0f, 0.0f) - push(3.0f, 0.0f)},
        {"near the left edge", -3.0f, 0.0f, push(3.0f, 0.0f) - push(9.0f, 0.0f)},
        {"in the middle, drifting right", 0.0f, 3.0f, push(6.0f, 0.0f) - push(6.0f, 3.0f)},
        {"beyond the right edge: capped", 7.0f, 0.0f, push(13.0f, 0.0f) - 27.777779f},
    };
    for (const Case& c : cases) {
        // The car stands 40 m along the road from the cookie's edge points and drives forward at
        // 20 m/s. Neither may change the result, as only distance and speed across the road count.
        const UMath::Vector3 v =
            AIActionPursuitBase::RoadAffinityTerm(cookie, {c.x, 0.0f, 40.0f}, {c.sideways, 0.0f, 20.0f});
        EXPECT_NEAR(v.x, c.expected, 1e-4f) << c.what;
        EXPECT_EQ(v.z, 0.0f) << c.what;
    }
    EXPECT_EQ(AIActionPursuitBase::RoadAffinityTerm(NavCookie{}, {3, 0, 0}, {1, 0, 0}).x, 0.0f) << "no cookie, no road";
}

// A car of the chase: its velocity, its target and slot, the AI tuning of the
// test racer, and what the chase reads of a target (top speed, acceleration,
// NOS, pursuit level).
struct ChaseCar : ActionTest::Car, Stubs::StubTransmission {
    explicit ChaseCar(const UMath::Vector3& at) : Car(at, 1), StubTransmission(this) {}
    // Sets speed and heading to match the velocity but does not move the car. At zero velocity the
    // old heading stays, since there is no direction to divide out.
    void Drive(const UMath::Vector3& v)
    {
        mVelocity = v;
        mSpeed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (mSpeed > 0.0f) mForward = {v.x / mSpeed, v.y / mSpeed, v.z / mSpeed};
    }
    const UMath::Vector3& GetLinearVelocity() const override { return mVelocity; }
    bool GetDrivableToTargetPos() const override { return mDrivable; }
    bool GetDrivableToDriveToNav() override { return mDrivable; }
    UMath::Vector3& GetPursuitOffset() override { return mSlot; }
    const Attrib::Gen::aivehicle& GetAttributes() const override { return mAITuning; }
    float GetTopSpeed() const override { return mTop; }
    float GetAcceleration(float) const override { return mAccel; }
    bool IsNOSEngaged() const override { return mOnNOS; }
    bool GetControlNOS() const override { return mOnNOS; }
    // Counts only the calls that switch NOS off; a call that switches it on leaves no trace here.
    void SetControlNOS(bool on) override { mNOSOffs += on ? 0 : 1; }
    const Attrib::Gen::pursuitlevels& GetPursuitLevelAttrib() override { return mLevel; }
    float GetLastSpawnTime() override { return mSpawnTime; }
    void SetSpeed(float speed) override { mSetSpeed = speed; }
    void DoDriving(unsigned int flags) override { mFlags = flags; }

    UMath::Vector3 mVelocity{};
    bool mDrivable = true;
    UMath::Vector3 mSlot{};
    Attrib::Gen::pvehicle mTuning{Attrib::StringToKey(RaceCar::kName), 0};
    // Built from mTuning, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    Attrib::Gen::aivehicle mAITuning{mTuning.aivehicle().GetCollectionKey(), 0};
    float mTop = 40.0f;
    float mAccel = 5.0f;
    bool mOnNOS = false;
    int mNOSOffs = 0;
    // Left empty, which the chase treats as a level without a reaction delay, so the target's
    // speed is seen at once.
    Attrib::Gen::pursuitlevels mLevel;
    float mSpawnTime = 1.0f;
    float mSetSpeed = -1.0f;
    unsigned int mFlags = 0;
};

// A cop at the origin heading +z at 20 m/s; its target 30 m ahead and 5 m to
// the right at 20 m/s, its slot 5 m to the target's left.
class OffRoadChaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mVaults.Loaded());
        // 250 km/h is about 69.4 m/s, well above the target's 40. The speed tests rely on this:
        // the own top speed must not be the limit that takes hold.
        ASSERT_FLOAT_EQ(mCop.mAITuning.MaxAISpeed(), 250.0f);
        mCop.Drive({0, 0, 20});
        mTarget.Drive({0, 0, 20});
        // The offset is relative to the target at x = 5, so the slot lies at x = 0, straight ahead
        // of the cop. The steering test needs this to expect no sideways part.
        mCop.mSlot = {-5.0f, 0.0f, 0.0f};
        mCop.mTarget.Aquire(&mTarget);
    }

    // Declared before the cars because their tuning members look up their data by key while they
    // are constructed.
    RaceCar mVaults;
    ChaseTuning mChaseTuning;
    ChaseCar mCop{{0, 0, 0}};
    ChaseCar mTarget{{5, 0, 30}};
    AIActionParams mParams{&mCop};
};

TEST_F(OffRoadChaseTest, ACloseDrivableTargetIsChasedAndAFarOneOrAStagingCarIsNot)
{
    AIActionPursuitOffRoad chase(&mParams);
    EXPECT_FLOAT_EQ(chase.GetScore(), 0.01f);
    EXPECT_TRUE(chase.ShouldDoIt());
    EXPECT_TRUE(chase.CanBeAttempted(0.1f));
    EXPECT_FALSE(chase.IsFinished());

    mTarget.mPosition = {0.0f, 0.0f, 61.0f};
    // The position is written straight into the car, so Track has to run before the chase is asked
    // again.
    AITarget::Track(&mTarget);
    EXPECT_FALSE(chase.ShouldDoIt()) << "61 m away, the target on its road";
    EXPECT_TRUE(chase.IsFinished());
    mTarget.mPosition = {0.0f, 0.0f, 59.0f};
    AITarget::Track(&mTarget);
    EXPECT_TRUE(chase.ShouldDoIt()) << "59 m away";

    mCop.mDrivable = false;
    EXPECT_FALSE(chase.ShouldDoIt()) << "no way to the target";
    mCop.mDrivable = true;
    mCop.mStaging = 1;
    EXPECT_FALSE(chase.CanBeAttempted(0.1f)) << "staging";
    mCop.mTarget.Clear();
    // Staging is taken back before the last check, so that the lost target is the only reason left
    // for the chase to end.
    mCop.mStaging = 0;
    EXPECT_TRUE(chase.IsFinished()) << "no target";
}

TEST_F(OffRoadChaseTest, TheCopSteersForTheSlotLedAheadHeldToWhatTheTargetCanDo)
{
    AIActionPursuitOffRoad chase(&mParams);
    mCop.mSpawnTime = 0.0f;
    chase.BeginAction(0.1f);
    EXPECT_FLOAT_EQ(mCop.mSetSpeed, 26.8218f) << "spawned this step: 60 mph";
    ASSERT_EQ(mCop.mNavResets.size(), 1u);
    EXPECT_EQ(mCop.mNavResets[0], SELECT_CENTER_LANE);
    EXPECT_FLOAT_EQ(chase.mLimiter.speed_limit, 20.0f) << "from the own speed";

    const float dt = 0.1f;
    chase.Update(dt);
    EXPECT_EQ(mCop.mFlags, 7u);
    // The slot is straight ahead: the seek is far longer than the limit, which
    // is the cop's speed plus one step of the target's acceleration.
    const float limit = 20.0f + 5.0f * dt;
    // 20 + 5 x 0.1 = 20.5 m/s. The limit grows from the cop's own speed, one step at a time, and
    // does not jump to the target's top speed.
    EXPECT_NEAR(chase.mLimiter.speed_limit, limit, 1e-4f);
    EXPECT_NEAR(mCop.mDriveSpeed, limit, 1e-3f);
    EXPECT_NEAR(mCop.mDriveTarget.x, 0.0f, 1e-4f);
    EXPECT_NEAR(mCop.mDriveTarget.z, limit, 1e-3f);

    // A cop already faster than the target can go is held to its share of the
    // target's top speed.
    const float share = AITuning::kTopSpeedMultiplier;
    mCop.Drive({0, 0, 50});
    for (int i = 0; i < 3; ++i) chase.Update(dt);
    EXPECT_NEAR(mCop.mDriveSpeed, share * 40.0f, 1e-3f);
    // A target on NOS is followed with a fifth of its acceleration.
    mTarget.mTop = 80.0f;
    // With the target's top speed raised to 80 the cap no longer holds the cop at its speed of 50,
    // so the acceleration decides: a fifth of 5 is 1, and 0.1 s of it gives 50.1.
    mTarget.mOnNOS = true;
    chase.Update(dt);
    EXPECT_NEAR(mCop.mDriveSpeed, 50.0f + 1.0f * dt, 1e-3f);
}

TEST_F(OffRoadChaseTest, WhenTheTargetFiresItsNOSTheCopHoldsItsOwnForOneAndAHalfSeconds)
{
    AIActionPursuitOffRoad chase(&mParams);
    chase.BeginAction(0.5f);
    chase.Update(0.5f);
    EXPECT_EQ(mCop.mNosCalls.size(), 1u) << "the driver decides";
    mTarget.mOnNOS = true;
    chase.Update(0.5f);
    // The wait is started by the target's NOS going from off to on, not by its being on. Otherwise
    // it would start again with each update and the cop would never get its turn.
    EXPECT_FLOAT_EQ(chase.mNOSCountDown, 1.5f);
    EXPECT_EQ(mCop.mNosCalls.size(), 1u);
    for (int i = 0; i < 3; ++i) chase.Update(0.5f);
    EXPECT_EQ(mCop.mNosCalls.size(), 1u) << "held for 1.5 s";
    EXPECT_EQ(mCop.mNOSOffs, 3);
    chase.Update(0.5f);
    EXPECT_EQ(mCop.mNosCalls.size(), 2u) << "the target still on NOS: no new wait";

    chase.mNOSAllowed = false;
    // One update with the target's NOS off makes the next one see it fire afresh. The driver is
    // not asked in either update, and the off count ends two higher than before.
    mTarget.mOnNOS = false;
    chase.Update(0.5f);
    mTarget.mOnNOS = true;
    chase.Update(0.5f);
    EXPECT_EQ(mCop.mNosCalls.size(), 2u) << "NOS not allowed";
    EXPECT_EQ(mCop.mNOSOffs, 5);
}

TEST_F(OffRoadChaseTest, TheCopSeesTheTargetsSpeedAsItWasTheLevelsReactionDelayAgo)
{
    AIActionPursuitOffRoad chase(&mParams);
    chase.BeginAction(0.1f);
    // The speed jumps after BeginAction has started the delayed view at 20, so the older readings
    // still hold 20.
    mTarget.Drive({0, 0, 30});
    for (int i = 0; i < 3; ++i) chase.Update(0.1f);
    EXPECT_FLOAT_EQ(chase.GetApparentTargetSpeed(), 30.0f) << "a level without the delay: at once";
    // The level is set on the target, as the chase takes the reaction delay from the car it
    // follows. The validity check matters because a level that was not found could pass for one
    // without a delay.
    mTarget.mLevel = Attrib::Gen::pursuitlevels(Attrib::StringToKey("hard_level"), 0);
    ASSERT_TRUE(mTarget.mLevel.IsValid());
    EXPECT_NEAR(chase.GetApparentTargetSpeed(), 20.0f, 1e-4f) << "half a second ago it had not sped up";
    // Seven updates make 0.7 s since the jump, so half a second back is 0.2 s after it. That point
    // lies between the entries at 0.125 s and 0.25 s, and both already hold 30.
    for (int i = 0; i < 4; ++i) chase.Update(0.1f);
    EXPECT_NEAR(chase.GetApparentTargetSpeed(), 30.0f, 1e-4f);
}

}  // namespace
