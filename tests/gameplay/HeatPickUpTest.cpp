// The heat pick-ups: tipping the police off about the closest opponent ahead,
// and shedding the user's own heat.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArcadeCar.h"
#include "ai/AIPursuit.h"
#include "attrib/AttribHash.h"
#include "support/TestRenderConn.h"
#include "events/messages/Messages.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRacerInfo.h"
#include "lib/VaultWriter.h"
#include "render/EmitterSystem.h"
#include "support/PickupSounds.h"
#include "support/CopsOnDuty.h"
#include "support/GameplayVault.h"
#include "support/SimHost.h"

namespace {


constexpr char kVault[] = R"({"vaults": [{"name": "db", "database": true, "classes": ["pickups"],
  "collections": [
    {"class": "pickups", "name": "default", "fields": {"GatherSquareRadius": 4.0}},
    {"class": "pickups", "name": "heatopponents",
     "fields": {"TargetingRange": 60.0, "OwnerChangeInHeat": 0.25, "OpponentChangeInHeat": 1.5}},
    {"class": "pickups", "name": "loseheat", "fields": {"OwnerChangeInHeat": -2.0}}
  ]}]})";

// A failed build is recorded with the builder's error text, but the pack is still returned and the
// test goes on, so later failures may only follow from this one.
std::vector<uint8_t> Pack()
{
    std::vector<uint8_t> pack;
    std::string error;
    EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(kVault, pack, error)) << error;
    return pack;
}

// A racer whose car effects, AI driver and police pursuit the test sees.
struct HeatCar : RaceTest::ArcadeCar {
    // The car is its own AI driver: GetAIVehiclePtr returns the car itself, so a rivalry call made
    // through that interface ends in mRivalOf here.
    HeatCar(bool human, unsigned int worldID) : ArcadeCar(human), mWorldID(worldID), mConn(worldID) { mConn.Loaded(); }
    unsigned int GetWorldID() const override { return mWorldID; }
    IVehicleAI* GetAIVehiclePtr() const override { return const_cast<HeatCar*>(this); }
    void RivalryOnCopTipoff(int racer) override { mRivalOf = racer; }
    AIPursuit* GetPursuit() override { return mPursuit; }
    int CarFX() const { return mConn.FX(); }

    unsigned int mWorldID;
    TestRenderConn mConn;
    // Stays -1 until RivalryOnCopTipoff is called, which lets a test tell "no rival" from racer
    // index 0.
    int mRivalOf = -1;
    // Not owned. A test that points this at a local pursuit must set it back to null before that
    // pursuit is destroyed.
    AIPursuit* mPursuit = nullptr;
};

// A racer the police keep no heat on.
struct HeatlessCar : RaceTest::RacerCar {
    // It has an arcade status like the other racers, so only the missing heat sets it apart from a
    // HeatCar.
    HeatlessCar() : mArcade(this, Attrib::Gen::pvehicle()) {}
    GArcadeStatus& GetArcadeStatus() override { return mArcade; }
    GArcadeStatus mArcade;
};

// What the police heard of attacks on the gameplay port.
std::vector<MNotifyPlayerAttacked> sAttacks;

// Each test gets its own vault, pick-up manager and message handler on top of the race status.
// Cars and pick-ups point at each other, so the order in which they are built and torn down
// matters.
class HeatPickUpTest : public RaceTest::RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        mVault = std::make_unique<GameplayVault::Loaded>(Pack());
        mPickUps = std::make_unique<GPickUpManager>();
        mSounds.Clear();
        // Messages left in the queues by an earlier test are dropped before the handler exists, so
        // they can't show up in sAttacks.
        EventSys::ClearQueues(-1);
        sAttacks.clear();
        // The plus sign turns the lambda into a plain function pointer. Such a lambda can't
        // capture the fixture, which is why sAttacks lives outside it.
        mHandler = Dudaza::Handler::Create(+[](const MNotifyPlayerAttacked& m) { sAttacks.push_back(m); },
                                           EventSys::Hash32("Gameplay"), 0);
    }
    void TearDown() override
    {
        Dudaza::Handler::Destroy(mHandler);
        EventSys::ClearQueues(-1);
        // Pick-ups go before the cars, because a carried one still holds a pointer to its carrier.
        // The vault goes after both.
        mPickUps.reset();
        gEmitterSystem.KillEverything();
        mCars.clear();
        mVault.reset();
        mSounds.Clear();
        RaceStatusTest::TearDown();
    }
    // World IDs count up from 1 and start again once mCars is cleared. The returned reference
    // survives later calls, since the vector holds pointers and only those move when it grows.
    HeatCar& AddCar(const UMath::Vector3& at, bool human = false)
    {
        mCars.push_back(std::make_unique<HeatCar>(human, static_cast<unsigned int>(mCars.size() + 1)));
        HeatCar& car = *mCars.back();
        car.mPosition = at;
        car.AddToList(VEHICLE_RACERS);
        Race().AddSimablePlayer(&car);
        car.mHeat = 0.5f;  // joining the race cleared it
        return car;
    }
    GRacerInfo& RacerOf(ISimable& car) { return *Race().GetRacerInfo(&car); }
    // Puts a pick-up straight into a racer's hands without CheckForPickup. Three links are needed:
    // the manager's list, the pick-up's carrier and the racer's record of what it holds. With one
    // left out, a release through the manager and the pick-up itself could disagree about who
    // carries it.
    template <class Kind>
    Kind& Carried(HeatCar& car)
    {
        Kind* pickUp = new Kind(*mPickUps, mSpawner);
        mPickUps->AddPickUp(pickUp);
        pickUp->mCarrier = &car;
        RacerOf(car).GatherPickup(pickUp);
        return *pickUp;
    }
    // Runs the pick-up's own simulate task by hand, so exactly dt seconds pass for it and nothing
    // else in the simulation moves.
    static void Step(GPickUp& pickUp, float dt) { pickUp.OnTask(pickUp.mSimulateTask, dt); }
    unsigned long NewestSound() const { return mSounds.LastKey(); }
    // Whether the sound has played at the car since the listener was cleared.
    bool Played(const char* sound, ISimable& at) const { return mSounds.Played(Attrib::StringToKey(sound), &at); }

    std::unique_ptr<GameplayVault::Loaded> mVault;
    GFixedPickUpSpawner mSpawner;
    std::unique_ptr<GPickUpManager> mPickUps;
    std::vector<std::unique_ptr<HeatCar>> mCars;
    CopsOnDuty mCops;
    Dudaza::HHANDLER mHandler = nullptr;
    PickupSounds mSounds;
};

// The car at -5 is nearer than the one at 40, yet the latter is chosen because only cars ahead
// count. The choice is made again on each step: a car added at 20 takes over from the one at 40.
TEST_F(HeatPickUpTest, TheTargetIsTheClosestOpponentAheadKeptCurrentWhileCarried)
{
    HeatCar& user = AddCar({0, 0, 0}, true);
    HeatCar& far = AddCar({40, 0, 0});
    AddCar({-5, 0, 0});
    GPickUpHeatOpponents& heat = Carried<GPickUpHeatOpponents>(user);
    Step(heat, 0.25f);
    EXPECT_EQ(heat.getTargetVehicle(), &far) << "the car behind is no target";
    EXPECT_EQ(heat.mTargetSimable, static_cast<ISimable*>(&far));
    HeatCar& near = AddCar({20, 0, 0});
    Step(heat, 0.25f);
    EXPECT_EQ(heat.getTargetVehicle(), &near);
    user.mArcade.SetSmokeVisionTimer(1.0f);
    Step(heat, 0.25f);
    EXPECT_EQ(heat.getTargetVehicle(), nullptr) << "blinded by smoke";
    EXPECT_EQ(heat.mTargetSimable, nullptr);
    // The step that loses the target adds nothing to this time: it reads 0 although the step was
    // 0.25 long.
    EXPECT_FLOAT_EQ(heat.getTimeSinceLostSightOfTarget(), 0.0f);

    // Let go, nothing changes any more.
    user.mArcade.SetSmokeVisionTimer(0.0f);
    // The smoke is cleared first, so a carried pick-up would find the car at 20 again. That the
    // target stays null is therefore due to the missing carrier alone.
    heat.mCarrier = nullptr;
    Step(heat, 0.25f);
    EXPECT_EQ(heat.getTargetVehicle(), nullptr);
}

// A failed tip-off still uses up the pick-up, raises the user's heat to 0.75 and clears the user
// with the police. What must not happen is any effect on the other car: no heat, no car effect, no
// pursuit switch and no attack message.
TEST_F(HeatPickUpTest, ATipOffWithNobodyAheadWhileBlindedOrUsedAutomaticallyFailsButCostsTheUserHeat)
{
    const char* const ways[] = {"nobody ahead", "blinded", "used automatically"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        const std::string w = way;
        HeatCar& user = AddCar({0, 0, 0}, true);
        HeatCar& other = AddCar({w == "nobody ahead" ? -20.0f : 20.0f, 0, 0});
        GPickUpHeatOpponents& heat = Carried<GPickUpHeatOpponents>(user);
        if (w == "blinded") user.mArcade.SetSmokeVisionTimer(1.0f);
        Step(heat, 0.25f);
        if (w == "used automatically") {
            // A new box gathered over the carried one fires it.
            GPickUpLoseHeat* box = new GPickUpLoseHeat(*mPickUps, mSpawner);
            mPickUps->AddPickUp(box);
            box->mIsActive = box->mIsVisible = true;
            // Step has already seen the car 20 ahead, so a target is there to be hit. The tip-off
            // fails only because it is fired by the gathering and not by a release.
            box->CheckForPickup(&user);
            EXPECT_EQ(RacerOf(user).GetPickUp(), box);
        } else {
            mPickUps->OnTriggerPickUpRelease(&user);
        }
        EXPECT_TRUE(heat.mIsMarkedAsDelete);
        EXPECT_EQ(heat.GetCarrier(), nullptr);
        EXPECT_FLOAT_EQ(user.mHeat, 0.75f);
        if (w != "used automatically") {
            EXPECT_EQ(user.CarFX(), 5) << "the gathering flash follows an automatic use";
        }
        EXPECT_EQ(mCops.mCleared, static_cast<ISimable*>(&user));
        EXPECT_TRUE(Played("heat_opponent_used_fail", user));
        EXPECT_FLOAT_EQ(other.mHeat, 0.5f);
        EXPECT_EQ(other.CarFX(), 0);
        EXPECT_EQ(mCops.mSwitched.to, nullptr);
        // Attack messages wait in a queue, so the list would be empty here even after a wrong
        // post. Flushing first gives the next check its meaning.
        EventSys::Flush(0);
        EXPECT_TRUE(sAttacks.empty());
        mCars.clear();
        // Cleared so that the next pass can't succeed on this pass's value. The race status is
        // rebuilt for the same reason: its racers belong to cars that are gone.
        mCops.mCleared = nullptr;
        GRaceStatus::Shutdown();
        GRaceStatus::Init();
    }
}

TEST_F(HeatPickUpTest, ATipOffHeatsTheTargetSwitchesThePursuitAndMakesAnAIRacerThePlayersRival)
{
    // The rival call needs a human user and an AI target; the second sound is heard in the row
    // with a human target. The last row, AI against AI, has neither, but heat, effects and the
    // pursuit switch are the same in all three.
    const struct {
        bool userHuman, targetHuman;
        bool rival, victimSound;
    } cases[] = {{true, false, true, false}, {true, true, false, true}, {false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.userHuman << c.targetHuman);
        AddCar({-30, 0, 0});
        HeatCar& user = AddCar({0, 0, 0}, c.userHuman);
        HeatCar& target = AddCar({20, 0, 0}, c.targetHuman);
        GPickUpHeatOpponents& heat = Carried<GPickUpHeatOpponents>(user);
        Step(heat, 0.25f);
        // Cleared after the step, so the count below covers the release alone: one sound for the
        // user and, in one row, a second for the victim.
        mSounds.Clear();
        mPickUps->OnTriggerPickUpRelease(&user);

        EXPECT_TRUE(heat.mIsMarkedAsDelete);
        EXPECT_EQ(heat.GetCarrier(), nullptr);
        EXPECT_FLOAT_EQ(user.mHeat, 0.75f);
        EXPECT_FLOAT_EQ(target.mHeat, 2.0f);
        EXPECT_EQ(target.mAttacker, user.GetInstanceHandle());
        EXPECT_EQ(user.CarFX(), 5);
        EXPECT_EQ(target.CarFX(), 6);
        ASSERT_EQ(mSounds.Count(), c.victimSound ? 2 : 1);
        EXPECT_EQ(mSounds.Oldest(0).key, Attrib::StringToKey("heat_opponent_used_success"));
        EXPECT_EQ(mSounds.Oldest(0).car, static_cast<ISimable*>(&user));
        if (c.victimSound) {
            EXPECT_EQ(mSounds.Oldest(1).key, Attrib::StringToKey("heat_opponent_victim"));
            EXPECT_EQ(mSounds.Oldest(1).car, static_cast<ISimable*>(&target));
        }
        EXPECT_EQ(mCops.mCleared, static_cast<ISimable*>(&user));
        EXPECT_EQ(mCops.mSwitched.from, static_cast<ISimable*>(&user));
        EXPECT_EQ(mCops.mSwitched.to, static_cast<ISimable*>(&target));
        EXPECT_TRUE(mCops.mSwitched.remember);
        EXPECT_EQ(mCops.mSwitched.maximumCount, 1);
        EXPECT_FALSE(mCops.mSwitched.retargetOld);
        EXPECT_EQ(target.mRivalOf, c.rival ? RacerOf(user).GetIndex() : -1);
        EventSys::Flush(0);
        ASSERT_EQ(sAttacks.size(), 1u);
        EXPECT_EQ(sAttacks[0].fPlayer, user.GetInstanceHandle());
        EXPECT_EQ(sAttacks[0].fTarget, target.GetInstanceHandle());
        EXPECT_EQ(sAttacks[0].fPickUpType, ePickUpType_HeatOpponents);

        // Already used: a second release does nothing more.
        EXPECT_TRUE(heat.OnTriggerRelease());
        EXPECT_FLOAT_EQ(user.mHeat, 0.75f);
        mCars.clear();
        sAttacks.clear();
        mCops.mSwitched = {};
        GRaceStatus::Shutdown();
        GRaceStatus::Init();
    }
}

// The failed heat change is reported through the assert hook and no attack message is sent, but
// the user still pays and the pursuit still moves to the target.
TEST_F(HeatPickUpTest, ATargetWithoutHeatIsReportedAndTheTipOffStillSwitchesThePursuit)
{
    static std::string sReported;
    sReported.clear();
    // The hook is a plain function pointer, so the lambda can't capture; sReported is static to be
    // reachable from it.
    bAssertFailFunction = [](const char* text) { sReported = text; };
    HeatCar& user = AddCar({0, 0, 0}, true);
    HeatlessCar target;
    target.mPosition = {20, 0, 0};
    target.AddToList(VEHICLE_RACERS);
    Race().AddSimablePlayer(&target);
    GPickUpHeatOpponents& heat = Carried<GPickUpHeatOpponents>(user);
    // No step has run since the pick-up was handed over, so the release must look for the target
    // itself.
    mPickUps->OnTriggerPickUpRelease(&user);
    EXPECT_NE(sReported.find("\"Could not change heat of target for GPickupHeatOpponents!\""), std::string::npos)
        << sReported;
    EXPECT_FLOAT_EQ(user.mHeat, 0.75f);
    EXPECT_EQ(mCops.mSwitched.to, static_cast<ISimable*>(&target));
    EXPECT_TRUE(heat.mIsMarkedAsDelete);
    EventSys::Flush(0);
    EXPECT_TRUE(sAttacks.empty());
    // The target is a local of this test and dies before TearDown runs, so the pick-ups that may
    // still refer to it are destroyed here.
    mPickUps.reset();
}

TEST_F(HeatPickUpTest, LosingHeatChangesTheUsersHeatAndEndsThePursuitFormation)
{
    // Without a carrier there is nobody to use it.
    GPickUpLoseHeat loose(*mPickUps, mSpawner);
    EXPECT_FALSE(loose.OnTriggerPress());
    EXPECT_FALSE(loose.mIsMarkedAsDelete);

    HeatCar& user = AddCar({0, 0, 0}, true);
    // Stays set for the pursuit's whole life, including its destructor at the end of the inner
    // block.
    SimHost::SetExists(true);
    {
        AIPursuit pursuit{Sim::Param()};
        // Both timers start above zero, so the checks after the press can see that they were
        // ended.
        pursuit.mActiveFormationTime = 4.0f;
        pursuit.mBreakerTimer = 1.0f;
        user.mPursuit = &pursuit;
        GPickUpLoseHeat& lose = Carried<GPickUpLoseHeat>(user);
        // This kind acts on the press, unlike the tip-off, which acts on the release. The release
        // comes first to show that it leaves the pick-up carried.
        mPickUps->OnTriggerPickUpRelease(&user);
        EXPECT_EQ(lose.GetCarrier(), static_cast<ISimable*>(&user)) << "used on the press";
        mPickUps->OnTriggerPickUpPress(&user);
        EXPECT_EQ(lose.GetCarrier(), nullptr);
        EXPECT_TRUE(lose.mIsMarkedAsDelete);
        // The result is not held at zero: 0.5 - 2.0 gives -1.5.
        EXPECT_FLOAT_EQ(user.mHeat, -1.5f);
        EXPECT_EQ(user.CarFX(), 5);
        EXPECT_TRUE(Played("lose_heat_used", user));
        EXPECT_FLOAT_EQ(pursuit.mActiveFormationTime, 0.0f);
        EXPECT_FALSE(pursuit.IsFinisherActive());
        user.mPursuit = nullptr;
        mPickUps.reset();
    }
    SimHost::SetExists(false);
}

}  // namespace
