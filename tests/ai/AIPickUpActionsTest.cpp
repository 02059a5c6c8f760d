// The racer's pick-up game on small test cars: which free pick-ups it drives
// for (distance, cone, wall, skill roll, a wrecked car), when the run ends,
// and when each kind of carried pick-up is fired.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "ai/ActionCar.h"
#include "ai/AIPickUpActions.h"
#include "gameplay/GManager.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GRaceStatus.h"
#include "sim/SimSurface.h"
#include "support/RaceCar.h"
#include "support/PickUpFakes.h"
#include "support/RaceSetup.h"
#include "support/ThrowingAsserts.h"
#include "world/CollisionWorld.h"
#include "world/TrackChunkMemory.h"

namespace {

// Converts degrees to radians for the `ahead` helper below, since `std::cos` and `std::sin` take
// radians.
constexpr float kDeg = 3.14159265f / 180.0f;

// The action car with a gearbox, a skill per kind, wheel surfaces, heat and
// the targeted and wrong-way flags.
struct PickUpCar : ActionTest::Car, Stubs::StubTransmission {
    // `mSkills` has no initialiser of its own, so the loop here gives each skill a known zero. A
    // test then raises just the skill it depends on.
    explicit PickUpCar(const UMath::Vector3& at) : Car(at, 1), StubTransmission(this)
    {
        for (float& s : mSkills) s = 0.0f;
    }
    float GetSkill(AISkill skill, bool) override { return mSkills[skill]; }
    bool IsFacingWrongWay() const override { return mWrongWay; }
    bool GetIsTargeted() override { return mTargeted; }
    float GetHeat() const override { return mHeat; }
    const SimSurface& GetWheelRoadSurface(unsigned int wheel, bool) const override
    {
        // The result is a reference, so both branches must name objects that outlive the call: a
        // member for wheels 0 to 3, the shared `kNull` surface for a higher index.
        return wheel < 4 ? mSurfaces[wheel] : SimSurface::kNull;
    }

    float mSkills[kAISkill_Num];
    bool mWrongWay = false;
    bool mTargeted = false;
    float mHeat = 0.0f;
    SimSurface mSurfaces[4];
};

// The manager belongs to the `GManager` singleton and outlives each test, so pick-ups left in it
// would still be listed for the next one. That is why the fixtures call `ReleaseAll` in both
// `SetUp` and `TearDown`.
GPickUpManager& PickUps() { return GManager::Get().mPickUpMan; }

using Plain = PickUpFakes::Counting<GPickUpPlain>;
using PickUpFakes::Listed;

// A racing AI car at the origin facing +x, its racer record in a running race.
class PickUpActionTest : public ::testing::Test {
protected:
    // `GRaceStatus::Init` must run before the first `Get`, and the racer must be registered before
    // its ranking can be set. The ranking of 2 leaves room for a leader in the firing test. The
    // target 200 m ahead is where the car should be heading again once a gathering run finishes.
    void SetUp() override
    {
        ASSERT_TRUE(mVaults.Loaded());
        GRaceStatus::Init();
        mRacer = GRaceStatus::Get().AddSimablePlayer(&mCar);
        ASSERT_NE(mRacer, nullptr);
        mRacer->SetRanking(2);
        GRaceStatus::Get().StartMasterTimer();
        PickUps().ReleaseAll();
        mCar.mTarget.Aquire(UMath::Vector3{200.0f, 0.0f, 0.0f});
    }
    // Runs after a failed assertion too, so it has to cope with a half-finished test. The pick-ups
    // go first, while the car and spawner they were made with still exist. The active EMP may be a
    // local of a test body that has ended, so that pointer is cleared.
    void TearDown() override
    {
        PickUps().ReleaseAll();
        GPickUpEMP::SetMostRecentActiveEMP(nullptr);
        // One test shuts the race status down itself, and a failed `SetUp` may never have created
        // it. `mRaceParms` is cleared before the shutdown because a failed `ASSERT` in the firing
        // test returns early and leaves it pointing at a destroyed local race.
        if (GRaceStatus::fObj != nullptr) {
            GRaceStatus::fObj->mRaceParms = nullptr;
            GRaceStatus::Shutdown();
        }
    }
    // A free pick-up of a kind at a place, listed by the manager.
    Plain& Lay(ePickUpType type, const UMath::Vector3& at) { return Listed<Plain>(mSpawner, at, type); }
    // The racer carries the listed pick-up.
    void Carry(GPickUp& pickUp)
    {
        pickUp.mIsActive = false;
        pickUp.mCarrier = &mCar;
        mRacer->GatherPickup(&pickUp);
    }

    // Members are destroyed in reverse order, so the vaults are loaded before the spawner and the
    // car are built and outlive both.
    RaceCar mVaults;
    GFixedPickUpSpawner mSpawner;
    PickUpCar mCar{{0, 0, 0}};
    GRacerInfo* mRacer = nullptr;
};

TEST_F(PickUpActionTest, GathersOnlyAFreePickUpBetweenOneAndFiftyMetresWithinTheConeAhead)
{
    // A full skill keeps the skill roll from deciding these rows, leaving just the geometry and
    // the flags.
    mCar.mSkills[kAISkill_PickUpGatherSkill] = 1.0f;
    // Places a point in the ground plane by distance and angle from the +x heading. `ahead(30,
    // 31)` gives about (25.7, 0, 15.5), still 30 m away, so the angle rows change the angle alone.
    const auto ahead = [](float metres, float degrees) {
        return UMath::Vector3{metres * std::cos(degrees * kDeg), 0.0f, metres * std::sin(degrees * kDeg)};
    };
    // Each refused row differs from "30 m ahead" in one condition, so a wrong answer points at
    // that condition. The 31 and 33 degree rows bracket the edge of the cone on the positive z
    // side.
    const struct {
        const char* what;
        UMath::Vector3 at;
        bool carried;
        bool active;
        bool wrongWay;
        bool gathered;
    } cases[] = {
        {"30 m ahead", ahead(30, 0), false, true, false, true},
        {"30 m, 31 degrees off the heading", ahead(30, 31), false, true, false, true},
        {"30 m, 33 degrees off the heading", ahead(30, 33), false, true, false, false},
        {"0.5 m ahead", ahead(0.5f, 0), false, true, false, false},
        {"55 m ahead", ahead(55, 0), false, true, false, false},
        {"30 m behind", ahead(30, 180), false, true, false, false},
        {"carried by another car", ahead(30, 0), true, true, false, false},
        {"not active", ahead(30, 0), false, false, false, false},
        {"the car faces the wrong way", ahead(30, 0), false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With the earlier pick-ups gone, the one laid in this row is the only candidate.
        PickUps().ReleaseAll();
        PickUpCar other({100, 0, 100});
        GPickUp& pickUp = Lay(ePickUpType_Rocket, c.at);
        pickUp.mCarrier = c.carried ? &other : nullptr;
        pickUp.mIsActive = c.active;
        mCar.mWrongWay = c.wrongWay;
        // A successful attempt raises this flag on the shared car. Without the reset, a refused
        // row could fail on the flag left by the row before it.
        mCar.mArcade.mGatheringPickup = false;
        AIActionParams params{&mCar};
        AIActionGatherPickUp gather(&params);
        EXPECT_EQ(gather.CanBeAttempted(0.1f), c.gathered);
        EXPECT_EQ(mCar.mArcade.mGatheringPickup, c.gathered);
        if (!c.gathered) continue;
        EXPECT_EQ(gather.GetPickUpTarget(), &pickUp);
        // The attempt alone already steers the car, before `BeginAction` is called. The comparison
        // has no tolerance, so the drive target must carry the pick-up's exact x and z.
        EXPECT_EQ(mCar.mDriveTarget.x, c.at.x);
        EXPECT_EQ(mCar.mDriveTarget.z, c.at.z);
    }
}

TEST_F(PickUpActionTest, NothingIsGatheredWhileCarryingPowerslidingOrBeforeTheRaceClockRuns)
{
    mCar.mSkills[kAISkill_PickUpGatherSkill] = 1.0f;
    GPickUp& pickUp = Lay(ePickUpType_EMP, {30, 0, 0});
    // Each row blocks the attempt, then lifts the block and asks the same action again. The
    // immediate success shows that the condition alone was the obstacle, and that such a refusal
    // starts no retry wait, unlike a lost roll.
    const struct {
        const char* what;
        std::function<void()> set;
        std::function<void()> undo;
    } cases[] = {
        {"carrying a pick-up", [&] { mRacer->mPickUp = &pickUp; }, [&] { mRacer->mPickUp = nullptr; }},
        {"powersliding", [&] { mCar.mSliding = true; }, [&] { mCar.mSliding = false; }},
        {"race clock stopped", [] { GRaceStatus::Get().StopMasterTimer(); },
         [] { GRaceStatus::Get().StartMasterTimer(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AIActionParams params{&mCar};
        AIActionGatherPickUp gather(&params);
        c.set();
        EXPECT_FALSE(gather.CanBeAttempted(0.1f));
        c.undo();
        EXPECT_TRUE(gather.CanBeAttempted(0.1f));
    }
}

TEST_F(PickUpActionTest, ALostRollWaitsFiveSecondsAndAWreckedCarTakesEveryPickUp)
{
    // No roll can come out below a skill under zero.
    mCar.mSkills[kAISkill_PickUpGatherSkill] = -1.0f;
    GPickUp& pickUp = Lay(ePickUpType_EMP, {30, 0, 0});
    AIActionParams params{&mCar};
    AIActionGatherPickUp gather(&params);
    EXPECT_FALSE(gather.CanBeAttempted(0.1f));
    EXPECT_EQ(gather.GetDelayBeforeRetrying(), 5.0f);

    // Damage class 3 wins whatever the roll, once the wait is over.
    mCar.mArcade.mVehicleDamage.mHitpoints = 0.2f;
    // Ten calls of 0.5 s use up the five seconds and are all refused, even the tenth; the eleventh
    // succeeds. So the damage overrides the roll but not the wait. Both 0.5 and 5.0 are exact in
    // binary floating point, so the count cannot drift.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(gather.CanBeAttempted(0.5f)) << i;
    EXPECT_TRUE(gather.CanBeAttempted(0.5f));
    EXPECT_EQ(gather.GetPickUpTarget(), &pickUp);
}

TEST_F(PickUpActionTest, AGatheringRunEndsWhenThePickUpIsTakenGoneOrBehind)
{
    mCar.mSkills[kAISkill_PickUpGatherSkill] = 1.0f;
    PickUpCar other({100, 0, 100});
    // The lambdas capture this pointer by reference, so each one acts on the pick-up laid for its
    // own row, although the pointer is still null when the table is built.
    GPickUp* pickUp = nullptr;
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"taken by another car", [&] { pickUp->mCarrier = &other; }},
        {"no longer active", [&] { pickUp->mIsActive = false; }},
        {"deleted by the manager", [] { PickUps().ReleaseAll(); }},
        {"driven past", [&] { mCar.mPosition = {31, 0, 0}; }},
        {"the car turned the wrong way", [&] { mCar.mWrongWay = true; }},
        {"the race target lost", [&] { mCar.mTarget.Clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PickUps().ReleaseAll();
        pickUp = &Lay(ePickUpType_EMP, {30, 0, 0});
        // Position, direction flag and race target are put back because the later rows change them
        // on the shared car.
        mCar.mPosition = {0, 0, 0};
        mCar.mWrongWay = false;
        mCar.mTarget.Aquire(UMath::Vector3{200.0f, 0.0f, 0.0f});
        AIActionParams params{&mCar};
        AIActionGatherPickUp gather(&params);
        ASSERT_TRUE(gather.CanBeAttempted(0.1f));
        gather.BeginAction(0.1f);
        EXPECT_FALSE(gather.IsFinished());
        EXPECT_FALSE(gather.CanBeAttempted(0.1f)) << "a started run is not attempted again";
        c.change();
        // There is no `Update` between the change and this check, so `IsFinished` has to look at
        // the current state itself. In the deleted row `pickUp` now dangles, and the test does not
        // dereference it again.
        EXPECT_TRUE(gather.IsFinished());
        // Zeroing the drive target first proves that the 200 checked below was written by
        // `FinishAction`. In the row that lost its race target nothing is written, and x stays 0.
        mCar.mDriveTarget = {};
        gather.FinishAction(0.1f);
        EXPECT_EQ(gather.GetPickUpTarget(), nullptr);
        EXPECT_FALSE(mCar.mArcade.mGatheringPickup);
        // Finishing sets the car back on its race target.
        EXPECT_EQ(mCar.mDriveTarget.x, mCar.mTarget.IsValid() ? 200.0f : 0.0f);
    }
}

// Kinds and the moment each is fired, one racer against the others.
TEST_F(PickUpActionTest, EachKindIsFiredWhenItsMomentHasCome)
{
    PickUpCar leader({100, 0, 0});
    // This car is never added to the race status. As a registered racer 10 m behind, it could
    // satisfy the oil-slick condition in rows that expect a refusal.
    PickUpCar human({-10, 0, 0});
    human.mPlayer = true;
    GRacerInfo* leaderInfo = GRaceStatus::Get().AddSimablePlayer(&leader);
    ASSERT_NE(leaderInfo, nullptr);
    leaderInfo->SetRanking(1);

    using LongRange = PickUpFakes::Counting<GPickUpLongRangeRocket>;
    using Rocket = PickUpFakes::Counting<GPickUpRocket>;
    using Heat = PickUpFakes::Counting<GPickUpHeatOpponents>;
    // These stay null until a row makes its pick-up. The `set` lambdas hold them by reference and
    // may dereference only the one that matches their row's type.
    Rocket* rocket = nullptr;
    LongRange* longRange = nullptr;
    Heat* heat = nullptr;
    GPickUpEMP activeEMP(PickUps(), mSpawner);
    // `set` runs once the pick-up is carried and changes the neutral state that the loop restores
    // for each row. `fired` is the answer expected from `CanBeAttempted`.
    struct Case {
        const char* what;
        ePickUpType type;
        std::function<void()> set;
        bool fired;
    };
    // Some rows sit close to a limit. The blast-margin row puts the leader 4% beyond the blast
    // radius, so a 50 m radius would mean 52 m, and the rocket is still held back. The oil slick
    // needs a racer behind that faces the same way, with the distance limit between 15 and 25 m.
    // Heat is fired for a human target or for the car's own heat, the latter without any target.
    // The delay row uses an EMP because the first row shows it is otherwise fired unconditionally.
    const Case cases[] = {
        {"EMP", ePickUpType_EMP, [] {}, true},
        {"camera jammer", ePickUpType_CameraJammer, [] {}, true},
        {"rocket, target in sight", ePickUpType_Rocket, [&] { rocket->mTargetVehicle = &leader; }, true},
        {"rocket, target lost from sight", ePickUpType_Rocket,
         [&] { rocket->mTargetVehicle = &leader, rocket->mTimeSinceLostSightOfTarget = 0.5f; }, false},
        {"rocket without a target", ePickUpType_Rocket, [] {}, false},
        {"long-range rocket, leader 100 m off", ePickUpType_LongRangeRocket, [] {}, true},
        {"long-range rocket, leader inside the blast margin", ePickUpType_LongRangeRocket,
         [&] { leader.mPosition = {1.04f * std::sqrt(longRange->GetAOESquareDistance()), 0, 0}; }, false},
        {"long-range rocket, in the lead", ePickUpType_LongRangeRocket,
         [&] { mRacer->SetRanking(1), leaderInfo->SetRanking(2); }, false},
        {"shell, second and unhurt", ePickUpType_ProtectiveShell, [] {}, false},
        {"shell, in the lead", ePickUpType_ProtectiveShell, [&] { mRacer->SetRanking(1); }, true},
        {"shell, fourth", ePickUpType_ProtectiveShell, [&] { mRacer->SetRanking(4); }, true},
        {"shell, hurt", ePickUpType_ProtectiveShell, [&] { mCar.mArcade.mVehicleDamage.mHitpoints = 0.65f; }, true},
        {"shell, targeted", ePickUpType_ProtectiveShell, [&] { mCar.mTargeted = true; }, true},
        {"shell, an EMP active", ePickUpType_ProtectiveShell,
         [&] { GPickUpEMP::SetMostRecentActiveEMP(&activeEMP); }, true},
        {"repair, unhurt", ePickUpType_Repair, [] {}, false},
        {"repair, hurt", ePickUpType_Repair, [&] { mCar.mArcade.mVehicleDamage.mHitpoints = 0.75f; }, true},
        {"oil slick, a racer 15 m behind our way", ePickUpType_OilSlick, [&] { leader.mPosition = {-15, 0, 0}; },
         true},
        {"oil slick, a racer 25 m behind", ePickUpType_OilSlick, [&] { leader.mPosition = {-25, 0, 0}; }, false},
        {"oil slick, a racer 15 m behind facing us", ePickUpType_OilSlick,
         [&] { leader.mPosition = {-15, 0, 0}, leader.mForward = {-1, 0, 0}; }, false},
        {"lose heat, no heat", ePickUpType_LoseHeat, [] {}, false},
        {"lose heat, hot", ePickUpType_LoseHeat, [&] { mCar.mHeat = 0.4f; }, true},
        {"heat on a human", ePickUpType_HeatOpponents, [&] { heat->mTargetVehicle = &human; }, true},
        {"heat without a target", ePickUpType_HeatOpponents, [] {}, false},
        {"heat on a human, second half of the last lap", ePickUpType_HeatOpponents,
         [&] { heat->mTargetVehicle = &human, mRacer->mLapsCompleted = 2, mRacer->mPctLapComplete = 60.0f; }, false},
        {"heat when hot, first half of the last lap", ePickUpType_HeatOpponents,
         [&] { mCar.mHeat = 0.4f, mRacer->mLapsCompleted = 2, mRacer->mPctLapComplete = 40.0f; }, true},
        {"any kind while the usage delay runs", ePickUpType_EMP, [&] { mRacer->mAIPickUpDelayTimer = 0.5f; },
         false},
    };
    RaceSetup::Race race;
    // With three laps, `mLapsCompleted = 2` puts the racer on its last lap, where the 40 and 60
    // percent rows fall in the first and second half.
    race.mNumLaps = 3;
    GRaceStatus::Get().mRaceParms = race.Bind(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PickUps().ReleaseAll();
        // `ReleaseAll` has just dropped the previous row's pick-up, so the racer must not keep
        // pointing at it.
        mRacer->mPickUp = nullptr;
        mRacer->SetRanking(2), leaderInfo->SetRanking(1);
        mRacer->mAIPickUpDelayTimer = 0.0f;
        mRacer->mLapsCompleted = 0, mRacer->mPctLapComplete = 0.0f;
        leader.mPosition = {100, 0, 0}, leader.mForward = {1, 0, 0};
        mCar.mArcade.mVehicleDamage.mHitpoints = 1.0f;
        mCar.mTargeted = false, mCar.mHeat = 0.0f;
        GPickUpEMP::SetMostRecentActiveEMP(nullptr);
        rocket = nullptr, heat = nullptr, longRange = nullptr;
        int* presses = nullptr;
        int* releases = nullptr;
        GPickUp* carried = nullptr;
        // The kinds are different types, so this generic lambda notes the base pointer and the
        // addresses of both counters for the shared checks below. It also returns the typed
        // pointer, which the `set` lambdas need for fields such as `mTargetVehicle`.
        const auto made = [&](auto& pickUp) {
            carried = &pickUp, presses = &pickUp.mPresses, releases = &pickUp.mReleases;
            return &pickUp;
        };
        if (c.type == ePickUpType_Rocket) rocket = made(Listed<Rocket>(mSpawner, {}));
        else if (c.type == ePickUpType_LongRangeRocket) longRange = made(Listed<LongRange>(mSpawner, {}));
        else if (c.type == ePickUpType_HeatOpponents) heat = made(Listed<Heat>(mSpawner, {}));
        else made(Listed<Plain>(mSpawner, {}, c.type));
        // Carrying comes before `set`, so the values a row chooses, such as the delay timer, are
        // the ones in force when the action is asked.
        Carry(*carried);
        c.set();

        AIActionParams params{&mCar};
        AIActionUsePickUp use(&params);
        // An `ASSERT`, because the steps below make sense only after an accepted attempt.
        ASSERT_EQ(use.CanBeAttempted(0.1f), c.fired);
        if (!c.fired) continue;
        use.BeginAction(0.1f);
        // `BeginAction` leaves a fireable kind pending. A single `Update` then presses and
        // releases it exactly once and completes the action.
        EXPECT_FALSE(use.IsFinished());
        use.Update(0.1f);
        EXPECT_EQ(*presses, 1);
        EXPECT_EQ(*releases, 1);
        EXPECT_TRUE(use.IsFinished());
    }
    // `race` is a local, so the status must let go of its parameters before the function returns.
    GRaceStatus::Get().mRaceParms = nullptr;
}

TEST_F(PickUpActionTest, NitrousAndTheVirusAreNeverFiredHereAndEachUseStartsTheUsageDelay)
{
    // This skill slot is used as a duration, not a chance: the 4.0 set here turns up unchanged in
    // `mAIPickUpDelayTimer` after a use.
    mCar.mSkills[kAISkill_PickUpUsageDelay] = 4.0f;
    for (ePickUpType type : {ePickUpType_Nitro, ePickUpType_Virus}) {
        SCOPED_TRACE(type);
        PickUps().ReleaseAll();
        // The first kind leaves 4 seconds on the timer, which would make the attempt for the
        // second kind fail.
        mRacer->mAIPickUpDelayTimer = 0.0f;
        Plain& pickUp = Lay(type, {});
        Carry(pickUp);
        AIActionParams params{&mCar};
        AIActionUsePickUp use(&params);
        // The action begins and ends at once without touching the pick-up.
        ASSERT_TRUE(use.CanBeAttempted(0.1f));
        use.BeginAction(0.1f);
        EXPECT_TRUE(use.IsFinished());
        // Called although the action has already finished, to show that even an extra `Update`
        // does not press the pick-up.
        use.Update(0.1f);
        use.FinishAction(0.1f);
        EXPECT_EQ(pickUp.mPresses, 0);
        EXPECT_EQ(mRacer->mAIPickUpDelayTimer, 4.0f);
        EXPECT_FALSE(use.CanBeAttempted(0.1f)) << "the delay runs";
    }
}

TEST_F(PickUpActionTest, APickUpTheManagerNoLongerListsIsNotFiredButLetGo)
{
    Carry(Lay(ePickUpType_EMP, {}));
    AIActionParams params{&mCar};
    AIActionUsePickUp use(&params);
    ASSERT_TRUE(use.CanBeAttempted(0.1f));
    // An EMP stays pending after this call, so the deletion falls between the start of the action
    // and the `Update` that would have fired it.
    use.BeginAction(0.1f);
    // Deleted by the manager: nothing may touch it any more.
    PickUps().ReleaseAll();
    use.Update(0.1f);
    // The pick-up and its counters are gone, so the end of the action is the only result that can
    // still be checked.
    EXPECT_TRUE(use.IsFinished());
}

TEST_F(PickUpActionTest, WithoutARaceStatusNothingIsUsed)
{
    // From here on `mRacer` must not be used. The two calls differ without a status:
    // `CanBeAttempted` quietly answers no, while `ShouldDoIt` fails an assertion whose text names
    // the missing precondition.
    GRaceStatus::Shutdown();
    AIActionParams params{&mCar};
    AIActionUsePickUp use(&params);
    EXPECT_FALSE(use.CanBeAttempted(0.1f));
    EXPECT_NE(FailureOf([&] { use.ShouldDoIt(0.1f); }).find("GRaceStatus::Exists()"), std::string::npos);
}

// The test surfaces ("asphalt", "road", "cobbles") and a small collision
// world: the car at (5, 0, 20) facing +x, a free pick-up 30 m ahead.
class PickUpWorldTest : public CollisionWorldTest {
protected:
    // The base class sets up first and tears down last, so the race status and pick-ups exist only
    // inside its lifetime. No race target is set, as the tests here go no further than
    // `CanBeAttempted`.
    void SetUp() override
    {
        CollisionWorldTest::SetUp();
        // Gathering posts its sound and effect events, even in a test run on its own.
        if (!EventSys::Exists()) InitEventSystem();
        GRaceStatus::Init();
        mRacer = GRaceStatus::Get().AddSimablePlayer(&mCar);
        ASSERT_NE(mRacer, nullptr);
        GRaceStatus::Get().StartMasterTimer();
        PickUps().ReleaseAll();
    }
    void TearDown() override
    {
        PickUps().ReleaseAll();
        GRaceStatus::Shutdown();
        CollisionWorldTest::TearDown();
    }
    PickUpCar mCar{{5, 0, 20}};
    GRacerInfo* mRacer = nullptr;
    GFixedPickUpSpawner mSpawner;
};

TEST_F(PickUpWorldTest, APickUpBehindAWallIsNotGathered)
{
    mCar.mSkills[kAISkill_PickUpGatherSkill] = 1.0f;
    // Laid once for both rows, 30 m straight ahead of the car. The open row runs first and shows
    // that the pick-up is gatherable, so the refusal in the second row comes from the wall.
    Listed<Plain>(mSpawner, {35, 0, 20}, ePickUpType_EMP);
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall);
        CollisionWorld world;
        // Across x = 20, from 1 m under the ground to 5 m over it.
        const CollisionPackWriter::Barrier across{{0.0f, -1.0f, -10.0f}, {0.0f, 5.0f, 10.0f}};
        if (wall) world.pack.articles[0].barriers = {across};
        // The instance's bounds reach up to the raised sight line.
        UMath::Matrix4 place = UMath::Matrix4::kIdentity;
        // Moves the barrier from its local corners into the world: x = 20, y from -1 to 5, z from
        // 10 to 30. It therefore crosses the line from the car at x = 5 to the pick-up at x = 35,
        // both at z = 20, at its midpoint.
        place.v3 = {20.0f, 0.0f, 20.0f, 1.0f};
        world.pack.instances[0] = CollisionPackWriter::MakeInstance(3, place, {20.0f, 5.0f, 20.0f}, 29.0f);
        TrackChunkMemory memory;
        memory.Load(world.Write());
        AIActionParams params{&mCar};
        AIActionGatherPickUp gather(&params);
        // `EXPECT` rather than `ASSERT`, so a failure still reaches `Unload` and this row's chunk
        // is gone before the next one loads.
        EXPECT_EQ(gather.CanBeAttempted(0.1f), !wall);
        memory.Unload();
    }
}

TEST_F(PickUpWorldTest, OffRoadTyresAreUsedAsSoonAsAFrontWheelLeavesAsphalt)
{
    const SimSurface asphalt(SimSurface::Lookup(UCrc32("asphalt")));
    const SimSurface road(SimSurface::Lookup(UCrc32("road")));
    // If both names led to the same surface, the rows could not tell a wheel on the road from one
    // on asphalt.
    ASSERT_NE(asphalt, road);
    const struct {
        const char* what;
        int wheel;  // the wheel on the road; -1 for none
        bool fired;
    } cases[] = {
        {"all four on asphalt", -1, false},
        {"front wheel 0 on the road", 0, true},
        {"front wheel 1 on the road", 1, true},
        {"a rear wheel on the road", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PickUps().ReleaseAll();
        GPickUp& tyres = Listed<Plain>(mSpawner, {}, ePickUpType_OffRoadTire);
        tyres.mCarrier = &mCar;
        mRacer->mPickUp = &tyres;
        // With `c.wheel` at -1 no index matches, so all four wheels get asphalt.
        for (int w = 0; w < 4; ++w) mCar.mSurfaces[w] = w == c.wheel ? road : asphalt;
        AIActionParams params{&mCar};
        AIActionUsePickUp use(&params);
        EXPECT_EQ(use.CanBeAttempted(0.1f), c.fired);
        // The next `ReleaseAll` drops these tyres, so the racer lets go of them first.
        mRacer->mPickUp = nullptr;
    }
}

}  // namespace
