// The roadblock layouts and their choice, the roadblock activity (its cops,
// props, pursuit and distance to the pursued car) and the standing cop's
// action.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ActionCar.h"
#include "PursuitTestSupport.h"
#include "ai/AIActionStaticRoadBlock.h"
#include "ai/AIRoadBlock.h"
#include "ai/AIRoadBlockDeploy.h"
#include "ai/AIRoadblockSetup.h"
#include "core/com/UCOMFactory.h"
#include "sim/interfaces/IActivity.h"
#include "sim/interfaces/IPlaceableScenery.h"

namespace {

using PursuitTest::Cop;

// The index of the layout in its table, -1 for none.
int IndexOf(const RoadblockSetup* setup, bool spikes)
{
    if (setup == nullptr) return -1;
    // Subtracting pointers only has meaning within one array, so spikes must be the flag the
    // layout was picked with.
    return static_cast<int>(setup - (spikes ? SPIKES_RoadblockCandidateList : RoadblockCandidateList));
}

// Layouts are compared by their index in the table, so inserting or reordering entries shifts the
// numbers expected here even when the choice itself is unchanged.
TEST(RoadblockSetupTest, TheBestLayoutIsTheTightestThatNeedsNoMoreCarsThanThereAre)
{
    struct Case {
        const char* what;
        float width;
        int cars;
        bool spikes;
        int layout;
    } cases[] = {
        {"a 10 m road with 4 cars: the plain layout of width 10 (slack 1.0)", 11.0f, 4, false, 9},
        {"width equal to the least width does not fit it", 8.5f, 2, false, 0},
        {"a little more fits it", 9.0f, 2, false, 4},
        {"the layouts of more cars are passed over", 11.0f, 3, false, 4},
        {"of equal slack the first is taken", 16.0f, 4, false, 5},
        {"nothing fits a road too narrow", 5.5f, 5, false, -1},
        {"nothing fits without cars", 30.0f, 0, false, -1},
        {"spikes with one car", 9.0f, 1, true, 0},
        {"spikes on a wide road", 29.0f, 4, true, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexOf(PickRoadblockSetup(c.width, c.cars, c.spikes), c.spikes), c.layout) << c.what;

    // Every layout holds exactly the cars it asks for.
    for (const RoadblockSetup* table : {RoadblockCandidateList, SPIKES_RoadblockCandidateList}) {
        int layouts = 0;
        // The walk stops at the first entry whose least width is 0.1 or less. Each table must
        // therefore end in such an entry, or the loop runs past the array.
        for (const RoadblockSetup* s = table; s->mMinimumWidthRequired > 0.1f; ++s, ++layouts) {
            int cars = 0;
            for (const RoadblockElement& e : s->mContents) cars += e.mElementType == kCar;
            EXPECT_EQ(cars, s->mRequiredVehicles) << layouts;
        }
        // The closing entry is not counted, so the valid indexes run to 14 and 8. Adding a layout
        // to a table means raising its number here.
        EXPECT_EQ(layouts, table == RoadblockCandidateList ? 15 : 9);
    }
}

TEST(RoadblockSetupTest, TheRoadWidthSetsTheCarsWanted)
{
    // The pair 6.9 and 7.0 brackets the step from 3 to 4 cars, with 7.0 already on the upper side.
    // 27 and 40 both give 6, so the extra width adds no car.
    struct Case {
        float width;
        int cars;
    } cases[] = {{10.0f, 4}, {2.0f, 3}, {6.9f, 3}, {7.0f, 4}, {22.0f, 5}, {27.0f, 6}, {40.0f, 6}};
    for (const Case& c : cases) EXPECT_EQ(RoadBlockDeploy::CarsWanted(c.width), c.cars) << c.width;
}

// A prop that counts its placing and removal.
struct FakeProp : UCOM::Object, IPlaceableScenery {
    // Bases are built in the order the struct lists them, so UCOM::Object is complete before
    // IPlaceableScenery receives this.
    FakeProp() : UCOM::Object(1), IPlaceableScenery(this) {}
    void PickUp() override {}
    bool Place(const UMath::Matrix4& m, bool snap) override
    {
        placed = m;
        snapped = snap;
        ++places;
        return true;
    }
    // Nothing is freed here, so a prop can live on the test's stack and its count can still be
    // read after the roadblock has let it go.
    void Destroy() override { ++destroys; }
    UMath::Matrix4 placed = {};
    bool snapped = false;
    int places = 0, destroys = 0;
};

// A cop that can be switched off and that notes the roadblock and engagement.
struct BlockCop : Cop {
    BlockCop(const UMath::Vector3& at) : Cop("copmidsize", at) {}
    bool IsActive() const override { return mActive; }
    void AttachRoadBlock(AIRoadBlock* roadBlock) override { mRoadBlock = roadBlock; }
    AIRoadBlock* GetRoadBlock() override { return mRoadBlock; }
    // Nothing sets the flag back, so a false mEngaged means the cop was not engaged at any time so
    // far in the test.
    void SetWithinEngagementRadius() override { mEngaged = true; }
    bool mActive = true;
    bool mEngaged = false;
    AIRoadBlock* mRoadBlock = nullptr;
};

class AIRoadBlockTest : public PursuitTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Chase();
    }
    void TearDown() override
    {
        // The roadblock goes first, while the cops in its list still exist. Left to the
        // destructor, the members would go in reverse order of declaration, cops before roadblock.
        mRoadBlock.reset();
        mBlockers.clear();
        Fixture::TearDown();
    }
    BlockCop& Block(const UMath::Vector3& at)
    {
        // Each cop has its own heap allocation, so the references handed out earlier stay valid
        // when the vector grows.
        mBlockers.push_back(std::make_unique<BlockCop>(at));
        // An ASSERT macro would not compile here, since it returns without a value and this method
        // returns a reference.
        EXPECT_TRUE(mRoadBlock->AddVehicle(mBlockers.back().get()));
        return *mBlockers.back();
    }

    // Built with the fixture itself, so a test starts with one roadblock already counted towards
    // the limit of eight.
    std::unique_ptr<AIRoadBlock> mRoadBlock = std::make_unique<AIRoadBlock>(Sim::Param());
    std::vector<std::unique_ptr<BlockCop>> mBlockers;
};

TEST_F(AIRoadBlockTest, IsMadeByNameAndAtMostEightStandAtOnce)
{
    const auto make = [] {
        // A dynamic_cast of null gives null, so a refused creation reaches the caller as nullptr.
        return dynamic_cast<AIRoadBlock*>(
            UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::CreateInstance(UCrc32("AIRoadBlock"), Sim::Param()));
    };
    std::vector<AIRoadBlock*> made;
    for (int i = 0; i < 7; ++i) {
        made.push_back(make());
        ASSERT_NE(made.back(), nullptr) << i;
    }
    EXPECT_EQ(make(), nullptr) << "the fixture's and seven more make eight";
    delete made.back();
    made.back() = make();
    EXPECT_NE(made.back(), nullptr) << "room again once one goes";
    for (AIRoadBlock* r : made) delete r;
    // The seven made here are deleted, and the one entry left in the table is the fixture's own.
    EXPECT_EQ(AIRoadBlock::_mTable.size(), 1u);
}

TEST_F(AIRoadBlockTest, CopsJoinInTheirRoleAndLeaveAndThePursuitIsHeldUntilItGoes)
{
    BlockCop& a = Block({0.0f, 0.0f, 50.0f});
    BlockCop& b = Block({0.0f, 0.0f, 60.0f});
    EXPECT_EQ(mRoadBlock->GetNumCops(), 2);
    EXPECT_EQ(a.mRoadBlockStarts, 1);
    EXPECT_EQ(a.mRoadBlock, mRoadBlock.get());
    EXPECT_TRUE(mRoadBlock->RemoveVehicle(&a));
    EXPECT_EQ(mRoadBlock->GetNumCops(), 1);
    // The first cop stood at index 0, so finding the second there shows that removal closes the
    // gap.
    EXPECT_EQ(mRoadBlock->VehicleList[0], static_cast<IVehicle*>(&b));

    // The link has two halves: this call gives the pursuit its roadblock, and SetPursuit gives the
    // roadblock its pursuit. The tests below set both in the same order.
    mPursuit->AddRoadBlock(mRoadBlock.get());
    mRoadBlock->SetPursuit(mPursuit.get());
    EXPECT_EQ(mRoadBlock->Pursuit, mPursuit.get());
    // Setting the same pursuit again must leave the attachment in place, which the next check
    // confirms.
    mRoadBlock->SetPursuit(mPursuit.get());
    EXPECT_TRUE(mRoadBlock->IsAttached(static_cast<IAttachable*>(mPursuit.get())));

    // Another pursuit takes over: the first lets the roadblock go.
    AIPursuit other{Sim::Param()};
    mRoadBlock->SetPursuit(&other);
    EXPECT_EQ(mRoadBlock->Pursuit, &other);
    EXPECT_EQ(mPursuit->GetRoadBlock(), nullptr);
    EXPECT_FALSE(mRoadBlock->IsAttached(static_cast<IAttachable*>(mPursuit.get())));
    // The pursuit going clears it.
    other.DetachAll();
    // The local pursuit is destroyed before the fixture's roadblock, so a pointer kept here would
    // dangle.
    EXPECT_EQ(mRoadBlock->Pursuit, nullptr);
}

TEST_F(AIRoadBlockTest, PropsAreCountedAndAllTakenAway)
{
    FakeProp bar1, spikes, bar2;
    mRoadBlock->AddSmackable(&bar1, false);
    mRoadBlock->AddSmackable(&spikes, true);
    mRoadBlock->AddSmackable(&bar2, false);
    EXPECT_EQ(mRoadBlock->RoadblockSmackableList.size(), 3u);
    EXPECT_EQ(mRoadBlock->mNumSpikeStrips, 1);
    mRoadBlock->ReleaseAllSmackables();
    EXPECT_EQ(bar1.destroys + spikes.destroys + bar2.destroys, 3);
    EXPECT_EQ(mRoadBlock->RoadblockSmackableList.size(), 0u);
    EXPECT_EQ(mRoadBlock->mNumSpikeStrips, 0);
}

TEST_F(AIRoadBlockTest, TheNearestCopAndTheGroundDistanceOfCopsLevelWithThePursuedCar)
{
    float minXZ = 0.0f;
    IVehicle* nearest = nullptr;
    EXPECT_FLOAT_EQ(mRoadBlock->GetMinDistanceToTarget(0.0f, minXZ, &nearest), 200.0f) << "no pursuit";

    mPursuit->AddRoadBlock(mRoadBlock.get());
    mRoadBlock->SetPursuit(mPursuit.get());
    // With a pursuit but no cops, both distances come back as 3.4e38, so a caller must read that
    // value as nothing found.
    EXPECT_EQ(mRoadBlock->GetMinDistanceToTarget(0.0f, minXZ, &nearest), 3.4e38f) << "no cops";
    EXPECT_EQ(minXZ, 3.4e38f);

    // The pursued car is at the origin.
    BlockCop& above = Block({0.0f, 1.6f, 8.0f});
    BlockCop& below = Block({6.0f, -1.6f, 0.0f});
    const float d = mRoadBlock->GetMinDistanceToTarget(0.0f, minXZ, &nearest);
    // This distance includes height: the first cop is at sqrt(64 + 2.56), about 8.16 m, and the
    // second at sqrt(36 + 2.56), about 6.21 m, so the second is nearest.
    EXPECT_FLOAT_EQ(d, std::sqrt(36.0f + 1.6f * 1.6f));
    EXPECT_EQ(nearest, static_cast<IVehicle*>(&below));
    EXPECT_EQ(minXZ, 3.4e38f) << "1.6 m above or below never counts on the ground";
    // At 1.5 m up this cop still counts on the ground, while 1.6 m does not, so the limit lies
    // between the two or at 1.5 itself.
    BlockCop& level = Block({0.0f, 1.5f, 30.0f});
    BlockCop& far = Block({0.0f, 0.0f, 301.0f});
    // At 2 m this cop would win both distances if it were counted, so the unchanged results below
    // prove it is skipped.
    BlockCop& off = Block({0.0f, 0.0f, 2.0f});
    off.mActive = false;
    // The nearest cop is optional: a caller that wants just the distances passes nullptr.
    EXPECT_FLOAT_EQ(mRoadBlock->GetMinDistanceToTarget(0.0f, minXZ, nullptr), d) << "an inactive cop is not counted";
    EXPECT_FLOAT_EQ(minXZ, 30.0f);
    EXPECT_TRUE(above.mEngaged && below.mEngaged && level.mEngaged);
    EXPECT_FALSE(far.mEngaged) << "beyond 300 m";
    EXPECT_FALSE(off.mEngaged);
}

TEST_F(AIRoadBlockTest, APursuedCarLingeringNearTheRoadblockIsCheatingAfterTwentySeconds)
{
    mPursuit->AddRoadBlock(mRoadBlock.get());
    mRoadBlock->SetPursuit(mPursuit.get());
    Block({0.0f, 0.0f, 100.0f});
    mRoadBlock->mRoadBlockCentre = {0.0f, 0.0f, 100.0f};
    float minXZ = 0.0f;
    // Whole seconds add up exactly in a float, so the timer lands on 20.0 itself and the limit can
    // be tested without rounding.
    for (int i = 0; i < 20; ++i) mRoadBlock->GetMinDistanceToTarget(1.0f, minXZ, nullptr);
    EXPECT_FLOAT_EQ(mRoadBlock->mPerpCheatTime, 20.0f);
    EXPECT_FALSE(mRoadBlock->mPerpCheating) << "only beyond 20 s";
    mRoadBlock->GetMinDistanceToTarget(0.0f, minXZ, nullptr);
    EXPECT_FLOAT_EQ(mRoadBlock->mPerpCheatTime, 20.0f) << "no time passes without dt";
    mRoadBlock->GetMinDistanceToTarget(0.5f, minXZ, nullptr);
    EXPECT_TRUE(mRoadBlock->mPerpCheating);

    // Far from the centre the watch starts again from where the car is.
    mPerp->mPosition = {0.0f, 0.0f, -250.0f};
    // The car is now 350 m from the centre at z = 100, and this one call clears the flag, zeroes
    // the timer and moves the watch point to the car.
    mRoadBlock->GetMinDistanceToTarget(1.0f, minXZ, nullptr);
    EXPECT_FALSE(mRoadBlock->mPerpCheating);
    EXPECT_FLOAT_EQ(mRoadBlock->mPerpCheatTime, 0.0f);
    EXPECT_FLOAT_EQ(mRoadBlock->mPerpCheatPoint.z, -250.0f);
    // A pursuit cooling down counts as cheating at once.
    mPerp->mPosition = {0.0f, 0.0f, 0.0f};
    mPursuit->mPursuitStatus = PS_COOL_DOWN;
    // The timer was zeroed just before, so one more second cannot pass the 20 s limit, and the
    // flag must come from the pursuit's status.
    mRoadBlock->GetMinDistanceToTarget(1.0f, minXZ, nullptr);
    EXPECT_TRUE(mRoadBlock->mPerpCheating);
}

TEST(AIActionStaticRoadBlockTest, TheStandingCopBrakesAndNeverFinishes)
{
    ActionTest::Car car({0.0f, 0.0f, 0.0f});
    // Gas, steering and handbrake start away from zero, so the zeros checked after Update show
    // that it wrote them.
    car.mGas = 1.0f;
    car.mSteering = 0.4f;
    car.mHandBrake = 1.0f;
    AIActionParams params{&car};
    AIActionStaticRoadBlock action(&params);
    EXPECT_FLOAT_EQ(action.GetScore(), 0.5f);
    EXPECT_TRUE(action.CanBeAttempted(0.0f));
    EXPECT_FALSE(action.IsFinished());
    action.Update(0.1f);
    EXPECT_FLOAT_EQ(car.mGas, 0.0f);
    EXPECT_FLOAT_EQ(car.mBrake, 1.0f);
    EXPECT_FLOAT_EQ(car.mSteering, 0.0f);
    EXPECT_FLOAT_EQ(car.mHandBrake, 0.0f);

    // Construction has to accept a missing car, because the refusal comes later, from
    // CanBeAttempted.
    AIActionParams none{nullptr};
    AIActionStaticRoadBlock orphan(&none);
    EXPECT_FALSE(orphan.CanBeAttempted(0.0f)) << "no car, no input";

    // Registered under its name.
    bool registered = false;
    // The prototypes form a linked list from mHead through mTail. Name and constructor must match
    // on the same entry, so a name registered with another action's constructor does not pass.
    for (auto* p = AIAction::Prototype::mHead(); p != nullptr; p = p->mTail)
        registered |= p->mSignature == UCrc32("AIActionStaticRoadBlock") &&
                      p->mConstructor == &AIActionStaticRoadBlock::Construct;
    EXPECT_TRUE(registered);
}

}  // namespace
