// Pursuit formations: who flies them, which slot each cop gets, being in
// position, the finisher and its end, the heat-following distance and the
// places of the cops left out.
#include "PursuitTestSupport.h"

#include <string>

#include "ai/AIPursuitFormation.h"

namespace {

using namespace PursuitTest;

// The goal a cop must hold while the PIT finisher runs. The first test compares against it, then
// expects the plain AIGoalPursuit once the finisher is over.
const UCrc32 kPitGoal("AIGoalPursuitAndPit");

class AIPursuitFormationTest : public Fixture {
protected:
    // The tests here start with a chase already under way. AIPursuitTest leaves this to the single
    // test, because some of its checks need a pursuit that has no target yet.
    void SetUp() override
    {
        Fixture::SetUp();
        Chase();
    }
    // Compares axis by axis, so a failure names the axis as well as the place. The checks are
    // EXPECTs, so a wrong place does not stop the cases after it.
    static void ExpectAt(const UMath::Vector3& got, const UMath::Vector3& want, const char* what)
    {
        EXPECT_FLOAT_EQ(got.x, want.x) << what;
        EXPECT_FLOAT_EQ(got.y, want.y) << what;
        EXPECT_FLOAT_EQ(got.z, want.z) << what;
    }
};

TEST_F(AIPursuitFormationTest, APitCopInPositionRunsTheFinisherAndReturnsToTheChase)
{
    mPursuit->SetForcedFormation(FORMATION_RAMPIT);
    // The slot is at (-3.5, 0, 2) and the cop stands 4.5 m further along z. That is too far to
    // count as in position, though the cop already belongs to the formation.
    Cop& far = Join({-3.5f, 0.0f, 2.0f + 4.5f});
    mPursuit->UpdateFormation(0.25f);
    EXPECT_TRUE(far.mInFormation);
    EXPECT_FALSE(far.mInPosition) << "4.5 m from its slot";
    EXPECT_FALSE(mPursuit->IsFinisherActive());

    // The offsets of 2 m and 3 m give sqrt(4 + 9) = 3.6 m to the left slot. The right slot at x =
    // 3.5 is sqrt(25 + 9) = 5.8 m away, so the left one must be chosen. Together with the 4.5 m
    // above, this brackets the in-position limit.
    far.mPosition = {-3.5f + 2.0f, 0.0f, 2.0f + 3.0f};  // 3.6 m off
    mPursuit->UpdateFormation(0.25f);
    ExpectAt(far.mPursuitOffset, {-3.5f, 0.0f, 2.0f}, "the nearer side");
    EXPECT_TRUE(far.mInPosition);
    EXPECT_TRUE(mPursuit->IsFinisherActive()) << "no build-up before a PIT";
    EXPECT_EQ(far.mGoal, kPitGoal);

    // The finisher runs 5 s, then the cop chases again.
    const int starts = far.mPursuitStarts;
    // Twenty steps of 0.25 s add up to exactly 5 s, and the finisher must still be active then.
    // The unchanged start count shows that the chase is not restarted while it runs.
    for (int i = 0; i < 20; ++i) mPursuit->UpdateFormation(0.25f);
    EXPECT_TRUE(mPursuit->IsFinisherActive());
    EXPECT_EQ(far.mPursuitStarts, starts);
    // The first step past 5 s ends the finisher and starts the chase again exactly once.
    mPursuit->UpdateFormation(0.25f);
    EXPECT_FALSE(mPursuit->IsFinisherActive());
    EXPECT_EQ(far.mPursuitStarts, starts + 1);
    EXPECT_EQ(far.mGoal, UCrc32("AIGoalPursuit"));
}

TEST_F(AIPursuitFormationTest, HelicoptersAndFarOrBlockedCopsFlyNoFormationUnlessForced)
{
    // This call only selects the formation, and the usual conditions still decide who flies it.
    // The variant with a time, used further down, is the one that lifts them.
    mPursuit->SetForcedFormation(FORMATION_RAMPIT);
    Cop& chopper = Join({-3.5f, 0.0f, 2.0f});
    // The helicopter stands right on a slot, so its class alone can keep it out. The class is set
    // after joining but before the update that reads it.
    chopper.mClass = VehicleClass::CHOPPER;
    Cop& near = Join({0.0f, 0.0f, -599.0f});
    Cop& far = Join({0.0f, 0.0f, -601.0f});
    // This cop also stands on a slot, so distance cannot be what excludes it. The false argument
    // makes it a cop that cannot drive to its place.
    Cop& blocked = Join({3.5f, 0.0f, 2.0f}, "copmidsize", false);
    mPursuit->UpdateFormation(0.25f);
    EXPECT_FALSE(chopper.mInFormation);
    EXPECT_FALSE(chopper.mInPosition);
    EXPECT_TRUE(near.mInFormation) << "within 600 m";
    EXPECT_FALSE(far.mInFormation) << "beyond 600 m";
    EXPECT_FALSE(blocked.mInFormation) << "no way to drive there";

    // Forced, every cop flies it and is in position at once.
    mPursuit->SetForcedFormationWithTime(FORMATION_RAMPIT, 10.0f);
    mPursuit->UpdateFormation(0.25f);
    // The cops about 600 m away count as in position too, so forcing with a time bypasses the
    // distance to the slot as well as the conditions for joining.
    for (Cop* cop : {&chopper, &near, &far, &blocked}) {
        EXPECT_TRUE(cop->mInFormation) << cop->mPosition.z;
        EXPECT_TRUE(cop->mInPosition) << cop->mPosition.z;
    }
}

TEST_F(AIPursuitFormationTest, CopsLeftOutSpreadAheadAndBehindInTheThreeLanes)
{
    // The order matters: the middle lane comes first, then x = 3.5, then x = -3.5, each ahead
    // before behind. After these six places at 25 m the next row starts 5 m further out, again
    // from the middle.
    const UMath::Vector3 slots[] = {{0.0f, 0.0f, 25.0f},  {0.0f, 0.0f, -25.0f}, {3.5f, 0.0f, 25.0f},
                                    {3.5f, 0.0f, -25.0f}, {-3.5f, 0.0f, 25.0f}, {-3.5f, 0.0f, -25.0f},
                                    {0.0f, 0.0f, 30.0f},  {0.0f, 0.0f, -30.0f}};
    // Each cop stands on its slot, so each gets its own.
    for (const UMath::Vector3& at : slots) Join(at, "copmidsize", false);
    mPursuit->UpdateFormation(0.25f);
    // The cops are stored in the order they joined, so index i pairs each cop with the slot it was
    // put on and also labels a failure.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(mCops[i]->mInFormation);
        EXPECT_FALSE(mCops[i]->mInPosition);
        ExpectAt(mCops[i]->mPursuitOffset, slots[i], std::to_string(i).c_str());
    }
}

TEST_F(AIPursuitFormationTest, TheFarthestPlaceGoesToTheCopNearestIt)
{
    Cop a("copmidsize", {0.0f, 0.0f, 0.0f});
    Cop b("copmidsize", {0.0f, 0.0f, 0.0f});
    AIPursuit::VehicleList cops;
    cops.push_back(&a);
    cops.push_back(&b);
    // Entry i holds the position used for cop i, so this list must run parallel to the list of
    // cops. Both cops are built at the origin, so only these entries can tell them apart.
    AIPursuit::OffsetList at;
    at.push_back({0.0f, 0.0f, 0.0f});
    at.push_back({10.0f, 0.0f, 0.0f});
    AIPursuit::TargetList places;
    places.push_back({{2.0f, 0.0f, 0.0f}, {}, UCrc32::kNull});
    places.push_back({{20.0f, 0.0f, 0.0f}, {}, UCrc32::kNull});
    // a is worst placed (20 m from its farthest place), but b is nearer that place.
    mPursuit->AssignClosestOffsets(at, cops, places, true);
    // Cop a is 2 m and 20 m from the two places, b is 8 m and 10 m from them. Giving the far place
    // to b costs 2 + 10 = 12 m in all, the other way round 20 + 8 = 28 m.
    ExpectAt(a.mPursuitOffset, {2.0f, 0.0f, 0.0f}, "a");
    ExpectAt(b.mPursuitOffset, {20.0f, 0.0f, 0.0f}, "b");
    EXPECT_TRUE(a.mInFormation && b.mInFormation);
}

TEST_F(AIPursuitFormationTest, EachCopInFormationGetsAPlaceOfItsOwn)
{
    struct Case {
        FormationType type;
        UMath::Vector3 first, second;  // where the two cops stand
        UMath::Vector3 want0, want1;   // the places they get
    };
    // In the second case both cops are on the left and nearest to the left slot. One of them must
    // still take the right slot, because a place is never shared.
    const Case cases[] = {
        {FORMATION_RAMPIT, {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {-3.5f, 0.0f, 2.0f}, {3.5f, 0.0f, 2.0f}},
        {FORMATION_RAMPIT, {-5.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}, {-3.5f, 0.0f, 2.0f}, {3.5f, 0.0f, 2.0f}},
        {FORMATION_NOSRAM, {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {-3.5f, 0.0f, 2.0f}, {3.5f, 0.0f, 2.0f}},
        {FORMATION_FOLLOWHEAT, {0.0f, 0.0f, -30.0f}, {4.0f, 0.0f, -30.0f}, {0.0f, 0.0f, -20.0f}, {3.5f, 0.0f, -20.0f}},
    };
    for (const Case& c : cases) {
        Cop& one = Join(c.first);
        Cop& two = Join(c.second);
        mPursuit->SetForcedFormation(c.type);
        mPursuit->UpdateFormation(0.25f);
        EXPECT_TRUE(one.mInFormation && two.mInFormation) << c.type;
        // A case fixes the places but not which cop takes which. If the first cop is not on the
        // first place it is checked against the second, so two cops on one place still fail.
        const bool swapped = one.mPursuitOffset.x != c.want0.x || one.mPursuitOffset.z != c.want0.z;
        ExpectAt(swapped ? two.mPursuitOffset : one.mPursuitOffset, c.want0, "first place");
        ExpectAt(swapped ? one.mPursuitOffset : two.mPursuitOffset, c.want1, "second place");
        // Both cops leave before the next case, otherwise they would compete with the next pair
        // for its two places.
        mPursuit->RemoveVehicle(&one);
        mPursuit->RemoveVehicle(&two);
    }

    // A formation places two cops; a third is left out.
    mPursuit->SetForcedFormation(FORMATION_BLOCK);
    for (float x : {-3.5f, 0.0f, 3.5f}) Join({x, 0.0f, 15.0f});
    mPursuit->UpdateFormation(0.25f);
    int inFormation = 0;
    // The last three entries are the cops just joined; counting from the end skips the pairs from
    // the cases above. Which of the three is left out is not fixed, only that two fly.
    for (auto cop = mCops.end() - 3; cop != mCops.end(); ++cop) inFormation += (*cop)->mInFormation;
    EXPECT_EQ(inFormation, 2);
}

TEST_F(AIPursuitFormationTest, FollowingByHeatComesCloserAsHeatRises)
{
    struct Case {
        float heat, distance;
    };
    // Heat outside 0 to 1 is held at the nearer end: -0.3 gives the same -20 m as 0, while 1.2 and
    // 50 give the same -1 m as 1.
    for (const Case& c : {Case{0.0f, -20.0f}, Case{0.55f, -10.0f}, Case{0.99f, -2.0f}, Case{1.0f, -1.0f},
                          Case{-0.3f, -20.0f}, Case{1.2f, -1.0f}, Case{50.0f, -1.0f}})
        EXPECT_FLOAT_EQ(FollowHeatFormation::DistanceForHeat(c.heat), c.distance) << c.heat;

    mPursuit->SetForcedFormation(FORMATION_FOLLOWHEAT);
    mPerp->mHeat = 0.55f;
    mPursuit->UpdateFormation(0.25f);
    EXPECT_FLOAT_EQ(mPursuit->GetFormation()->mPursuitDistance, -10.0f);
    // The heat changes while the formation is already flying, so the distance must be worked out
    // again at the update and not just when the formation is chosen.
    mPerp->mHeat = 1.0f;
    mPursuit->UpdateFormation(0.25f);
    EXPECT_FLOAT_EQ(mPursuit->GetFormation()->mPursuitDistance, -1.0f);
    EXPECT_TRUE(mPursuit->IsFollowFormation());
}

}  // namespace
