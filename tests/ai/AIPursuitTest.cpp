// The pursuit activity: its announcements, cops joining and leaving, spawn
// pacing, the choice of formation, threat changes, spike hits on a
// roadblock, the pursued car leaving and the support request.
#include "PursuitTestSupport.h"

#include "ai/AIRoadBlock.h"
#include "sim/interfaces/IActivity.h"

namespace PursuitTest {
namespace {

class AIPursuitTest : public Fixture {
protected:
    // Runs a whole step through the pursuit's own simulation task, so formation choice and timers
    // are covered, where the formation tests call UpdateFormation alone.
    void Step(float dt = 0.25f) { mPursuit->OnTask(mPursuit->mSimulateTask, dt); }
    // Returns the count of the first entry for the model. A model without an entry gives 0, so
    // callers cannot tell a missing entry from one whose count is zero.
    unsigned int Contingent(const char* name) const
    {
        for (const AIPursuit::CopContingent& c : mPursuit->mCopContingent)
            if (c.mType == UCrc32(name)) return c.mCount;
        return 0;
    }
};

TEST_F(AIPursuitTest, AnnouncesItsStartAndEndAndIsMadeByName)
{
    // The announcements are events, so the counters are compared only after a flush has delivered
    // them.
    EventSys::Flush(0);
    EXPECT_EQ(sStarts, 1);
    EXPECT_EQ(sOvers, 0);
    EXPECT_EQ(mPursuit->GetFormationType(), FORMATION_FOLLOWFAR);
    EXPECT_TRUE(mPursuit->IsFollowFormation());
    EXPECT_FALSE(mPursuit->IsFinisherActive());
    EXPECT_TRUE(mPursuit->ShouldEnd()) << "nobody to chase yet";
    // Destroying the pursuit must announce its end. It must also take the pursuit out of the
    // shared table, or the size check further down would find two entries and not one.
    mPursuit.reset();
    EventSys::Flush(0);
    EXPECT_EQ(sOvers, 1);

    Sim::IActivity* made =
        UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::CreateInstance(UCrc32("AIPursuit"), Sim::Param());
    AIPursuit* pursuit = dynamic_cast<AIPursuit*>(made);
    ASSERT_NE(pursuit, nullptr);
    // This has to stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(AIPursuit::_mTable.size(), 1u);
    EXPECT_EQ(AIPursuit::_mTable[0], pursuit);
    // The factory hands over ownership, so the test deletes the activity, and its destructor must
    // leave the table empty.
    delete pursuit;
    EXPECT_EQ(AIPursuit::_mTable.size(), 0u);
}

TEST_F(AIPursuitTest, CopsJoinTheChaseAndAreTalliedByModel)
{
    Chase();
    EXPECT_FALSE(mPursuit->ShouldEnd());
    EXPECT_EQ(mPursuit->GetTargetSimable(), static_cast<ISimable*>(mPerp.get()));
    Cop& a = Join();
    Cop& b = Join();
    Cop& brell = Join({0.0f, 0.0f, -30.0f}, "copbrell");
    EXPECT_EQ(a.mPursuit, mPursuit.get());
    EXPECT_EQ(a.mPursuitStarts, 1);
    EXPECT_EQ(a.mPursuitTarget, mPursuit->GetTarget());
    EXPECT_EQ(Contingent("copmidsize"), 2u);
    EXPECT_EQ(Contingent("copbrell"), 1u);
    // Only the two midsize cars count as cop cars here. The copbrell goes to the support tally
    // instead, while the total below covers all three.
    EXPECT_EQ(mPursuit->mNumCopCarsDeployed, 2);
    EXPECT_EQ(mPursuit->mNumSupportVehiclesDeployed, 1);
    EXPECT_EQ(mPursuit->mBrellState, BRELL_SPAWNED);
    EXPECT_EQ(mPursuit->mTotalCopsInvolved, 3);

    // A cop already chasing is not started again.
    Cop chasing("copmidsize", {0.0f, 0.0f, -40.0f});
    // Set before AddVehicle, because the flag has to be there when the pursuit decides whether to
    // start the cop.
    chasing.mInPursuit = true;
    mPursuit->AddVehicle(&chasing);
    EXPECT_EQ(chasing.mPursuitStarts, 0);
    // Brings the midsize count back to two, so that removing b below leaves exactly one.
    mPursuit->RemoveVehicle(&chasing);

    // Removing the copbrell ends its own chase and makes the state available again, so another one
    // may be called.
    mPursuit->RemoveVehicle(&brell);
    EXPECT_EQ(mPursuit->mBrellState, BRELL_AVAILABLE);
    EXPECT_EQ(brell.mPursuitEnds, 1);
    mPursuit->RemoveVehicle(&b);
    EXPECT_EQ(Contingent("copmidsize"), 1u);
    EXPECT_TRUE(mPursuit->ContingentHasActiveCops());
    mPursuit->RemoveVehicle(&a);
    EXPECT_FALSE(mPursuit->ContingentHasActiveCops());
    EXPECT_EQ(mPursuit->GetVehicleList().size(), 0u);
}

TEST_F(AIPursuitTest, SpawnPacingFollowsTheLevel)
{
    // Without a pursued car there is no level: no pause.
    Join();
    EXPECT_FLOAT_EQ(mPursuit->mSpawnCopTimer, 0.0f);

    // The cop that joined before the chase still counts. The next two joins therefore make it the
    // third cop, not the second.
    Chase();
    Join();
    Join();
    EXPECT_FLOAT_EQ(mPursuit->mSpawnCopTimer, 5.0f) << "the third cop still gets the first interval";
    Join();
    // The fourth cop is the first to get the longer interval.
    EXPECT_FLOAT_EQ(mPursuit->mSpawnCopTimer, 7.0f);
    Join();
    EXPECT_FLOAT_EQ(mPursuit->mSpawnCopTimer, 7.0f) << "no hurry while two cops or fewer are needed";
    mPursuit->mNumCopsNeeded = 3;
    // These are the sixth to ninth cops. With three needed, the pause alternates between 7 s and
    // 0.2 s, so each long wait is followed closely by a further cop.
    for (float expected : {7.0f, 0.2f, 7.0f, 0.2f}) {
        Join();
        EXPECT_FLOAT_EQ(mPursuit->mSpawnCopTimer, expected);
    }
}

TEST_F(AIPursuitTest, AFormationIsDrawnByWeight)
{
    const Attrib::Gen::pursuitlevels level = Level("level");
    struct Case {
        float draw;
        int pick;
    };
    // A draw of 1.0 still picks the first entry and 2.0 still the second. A draw beyond the
    // weights, such as 4.5, picks nothing and gives -1, which a caller must not use as an index.
    for (const Case& c : {Case{0.0f, 0}, Case{1.0f, 0}, Case{1.5f, 1}, Case{2.0f, 1}, Case{2.5f, 2}, Case{3.99f, 2},
                          Case{4.5f, -1}})
        EXPECT_EQ(AIPursuit::PickFormation(level, c.draw), c.pick) << c.draw;

    // The step chooses one of the level's formations once the time is up,
    // for its time plus up to 3 s.
    Chase();
    Step();
    const FormationType chosen = mPursuit->GetFormationType();
    // The step draws at random, so any of the three listed formations is accepted, and the least
    // time below is looked up for the one that came up.
    EXPECT_TRUE(chosen == FORMATION_RAMPIT || chosen == FORMATION_BLOCK || chosen == FORMATION_SIDERAM) << chosen;
    const float least = chosen == FORMATION_RAMPIT ? 6.0f : chosen == FORMATION_BLOCK ? 7.0f : 8.0f;
    // The time is 6, 7 or 8 s plus a random part from 0 to just under 3 s. A RAMPIT therefore
    // lasts at least 6 s and less than 9 s.
    EXPECT_GE(mPursuit->mActiveFormationTime, least);
    EXPECT_LT(mPursuit->mActiveFormationTime, least + 3.0f);
    EXPECT_EQ(mPursuit->mNumCopsToTriggerBackupTime, 4);

    // A forced formation holds, step after step, until it is lifted.
    mPursuit->SetForcedFormationWithTime(FORMATION_NOSRAM, 2.0f);
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(mPursuit->GetFormationType(), FORMATION_NOSRAM);
        // The time must not be below 2 s after any of the steps, so a forced formation does not
        // run out by itself.
        EXPECT_GE(mPursuit->mActiveFormationTime, 2.0f);
    }
    // The invalid type with no time lifts the force. The next step draws from the level again, and
    // NOSRAM is not among its three formations, so the check below cannot fail by chance.
    mPursuit->SetForcedFormationWithTime(FORMATION_INVALID, 0.0f);
    Step();
    EXPECT_NE(mPursuit->GetFormationType(), FORMATION_NOSRAM);
}

TEST_F(AIPursuitTest, ThreatChangesChooseAgainWhenTheFormationNoLongerFits)
{
    Chase();
    struct Case {
        const char* what;
        FormationType active;
        bool increased, finisher, forced, chooseAgain;
    };
    // A follow formation is chosen again in both directions here, and a listed one is kept in
    // both. One the level does not list is dropped when the threat falls. A running finisher holds
    // it against a rise but not against a fall, and a forced formation stays.
    const Case cases[] = {
        {"following, threat up", FORMATION_FOLLOWCLOSE, true, false, false, true},
        {"following, threat down, not in the level", FORMATION_FOLLOWCLOSE, false, false, false, true},
        {"listed, threat down", FORMATION_SIDERAM, false, false, false, false},
        {"listed, threat up", FORMATION_SIDERAM, true, false, false, false},
        {"not listed, threat down", FORMATION_NOSRAM, false, false, false, true},
        {"threat up during a finisher", FORMATION_NOSRAM, true, true, false, false},
        {"threat down during a finisher", FORMATION_NOSRAM, false, true, false, true},
        {"forced", FORMATION_NOSRAM, false, false, true, false},
    };
    for (const Case& c : cases) {
        // Used only to install the active formation. The next line must come after it, so that the
        // forced mark is set just in the case that asks for it.
        mPursuit->SetForcedFormation(c.active);
        mPursuit->mForcedFormation = c.forced ? c.active : FORMATION_INVALID;
        // A timer of zero stands for a finisher under way, -1 for none.
        mPursuit->mBreakerTimer = c.finisher ? 0.0f : -1.0f;
        // Starts above zero so that a zero afterwards can only come from ThreatChange, which
        // clears the time to have a formation chosen again.
        mPursuit->mActiveFormationTime = 5.0f;
        mPursuit->ThreatChange(2, c.increased);
        EXPECT_EQ(mPursuit->mActiveFormationTime == 0.0f, c.chooseAgain) << c.what;
    }
}

TEST_F(AIPursuitTest, ASpikeHitPullsAtMostThreeRoadblockCopsIntoTheChaseOnce)
{
    Chase();
    AIRoadBlock roadBlock{Sim::Param()};
    std::vector<std::unique_ptr<Cop>> blockers;
    // The distances are out of order on purpose: pulling the first three in the list would give
    // 70, 50 and 90 m and fail the check below.
    for (float z : {70.0f, 50.0f, 90.0f, 40.0f, 60.0f}) {
        blockers.push_back(std::make_unique<Cop>("copmidsize", UMath::Vector3{0.0f, 0.0f, z}));
        ASSERT_TRUE(roadBlock.AddVehicle(blockers.back().get()));
    }
    // The link has two ends. The pursuit learns of the roadblock here and the roadblock of its
    // pursuit on the next line; both are checked.
    mPursuit->AddRoadBlock(&roadBlock);
    roadBlock.SetPursuit(mPursuit.get());
    EXPECT_EQ(mPursuit->GetRoadBlock(), &roadBlock);
    EXPECT_EQ(roadBlock.Pursuit, mPursuit.get());

    // A hit without a car must not use up the one pull either: the next hit still brings three
    // cops.
    mPursuit->SpikesHit(nullptr);
    EXPECT_EQ(mPursuit->mNumRBCopsAdded, 0) << "no car, no pull";
    mPursuit->SpikesHit(mPerp.get());
    EXPECT_EQ(mPursuit->mNumRBCopsAdded, 3);
    ASSERT_EQ(mPursuit->GetVehicleList().size(), 3u);
    EXPECT_EQ(roadBlock.VehicleList.size(), 2u);
    // The nearest three: 40, 50 and 60 m away.
    for (int i : {3, 1, 4}) EXPECT_EQ(blockers[i]->mPursuit, mPursuit.get()) << i;
    // Two cops are still at the roadblock, so the list could grow if the pull were not limited to
    // once.
    mPursuit->SpikesHit(mPerp.get());
    EXPECT_EQ(mPursuit->GetVehicleList().size(), 3u) << "a second hit pulls none";

    // Taking the roadblock down must also clear the pursuit's pointer to it, as the roadblock is
    // local to this test.
    roadBlock.DetachAll();
    EXPECT_EQ(mPursuit->GetRoadBlock(), nullptr);
    // The blockers are destroyed when the test ends, before the fixture's pursuit, which must not
    // keep pointers to them. All five are detached, including the two that never joined.
    for (auto& cop : blockers) mPursuit->Detach(static_cast<IVehicle*>(cop.get()));
}

TEST_F(AIPursuitTest, WhenThePursuedCarLeavesTheCopsTurnOnThePlayer)
{
    Car playerCar("player", {0.0f, 0.0f, 100.0f});
    Player player(&playerCar);
    Chase();
    Cop& a = Join();
    Cop& b = Join();
    // The target goes, but the cops are not released with it. The pursuit only reports that it
    // should end, while each cop gets the player's car as its own target.
    mPursuit->Detach(static_cast<IVehicle*>(mPerp.get()));
    EXPECT_TRUE(mPursuit->ShouldEnd());
    EXPECT_EQ(mPursuit->GetTargetSimable(), nullptr);
    for (Cop* cop : {&a, &b}) {
        EXPECT_TRUE(cop->mTarget.mValid);
        EXPECT_EQ(cop->mTarget.mTargetSimable, static_cast<ISimable*>(&playerCar));
    }
    EXPECT_EQ(mPursuit->GetVehicleList().size(), 2u) << "the cops stay until the pursuit ends";
    mPursuit->Detach(static_cast<IVehicle*>(&a));
    mPursuit->Detach(static_cast<IVehicle*>(&b));
}

TEST_F(AIPursuitTest, TheLastSupportCarLeavingResetsTheRequest)
{
    Chase();
    for (bool heavyRoadblock : {false, true}) {
        // The request below points at this object, which lives for one round only, so the pointer
        // must be cleared before the round ends.
        HeavySupport heavy{heavyRoadblock ? HEAVY_ROADBLOCK : RAM, 1.0f, 10.0f, 0.0f};
        Cop support("copsuv", {0.0f, 0.0f, -20.0f});
        // Set before joining, since a cop with a support goal is started as support and counted as
        // an active support vehicle.
        support.mSupportGoal = UCrc32("AIGoalPursuit");
        Cop helper("copsuvl", {0.0f, 0.0f, -25.0f});
        helper.mSupportGoal = UCrc32("AIGoalPursuit");
        mPursuit->AddVehicle(&support);
        EXPECT_EQ(support.mSupportStarts, 1);
        EXPECT_EQ(mPursuit->mNumSupportVehiclesActive, 1);
        GroundSupportRequest& request = mPursuit->mGroundSupportRequest;
        request.mHeavySupport = &heavy;
        request.mSupportRequestStatus = GroundSupportRequest::ACTIVE;
        // Leaves plenty of time, and no step runs before the car is removed. The reset can
        // therefore only come from the last support car leaving, not from the timer.
        request.mSupportTimer = 10.0f;
        request.mIVehicleList.push_back(&helper);

        mPursuit->RemoveVehicle(&support);
        EXPECT_EQ(mPursuit->mNumSupportVehiclesActive, 0);
        EXPECT_EQ(request.mSupportRequestStatus, GroundSupportRequest::NOT_ACTIVE);
        EXPECT_EQ(request.mHeavySupport, nullptr);
        EXPECT_EQ(request.mIVehicleList.size(), 0u);
        // After a RAM request the helper loses its support goal with the reset. For a heavy
        // roadblock the list is emptied too, but the goal stays.
        EXPECT_EQ(helper.mSupportGoal != UCrc32::kNull, heavyRoadblock) << "a heavy roadblock keeps its goals";
    }

    // A pending request runs out on its own.
    GroundSupportRequest& request = mPursuit->mGroundSupportRequest;
    request.mSupportRequestStatus = GroundSupportRequest::PENDING;
    // The first step of 0.25 s leaves 0.05 s, so the request is still pending; the second takes
    // the timer below zero and closes it.
    request.mSupportTimer = 0.3f;
    Step();
    EXPECT_EQ(request.mSupportRequestStatus, GroundSupportRequest::PENDING);
    Step();
    EXPECT_EQ(request.mSupportRequestStatus, GroundSupportRequest::NOT_ACTIVE);
}

}  // namespace
}  // namespace PursuitTest
