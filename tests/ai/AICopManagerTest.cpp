// The police manager: breaker blasts, switching pursuits, passing moves, the
// pursuit timer, the attack notes, the vehicle cache and its making by name.
#include "CopManagerTestSupport.h"

#include "ai/AIPursuit.h"
#include "attrib/gen/AttribKeyHash.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceStatus.h"
#include "main/Startup.h"
#include "sim/interfaces/IActivity.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IHud.h"
#include "support/PickupSounds.h"
#include "support/RaceKinds.h"

namespace {

using namespace CopTest;
using PursuitTest::Perp;

class AICopManagerTest : public CopTest::Fixture {
protected:
    std::unique_ptr<Perp> NewPerp(const V3& at = {0.0f, 0.0f, 0.0f})
    {
        return std::make_unique<Perp>(at, Level("level"));
    }
    // A pool car on the road, chasing `perp`.
    PoolCop& Chaser(Perp& perp, const V3& at)
    {
        PoolCop& cop = Pool(at, true);
        mManager->GetPursuitActivity(&perp)->AddVehicle(&cop);
        return cop;
    }
};

TEST_F(AICopManagerTest, IsMadeByNameAndStartsLockedOutWithTheBudgetAsItsCeiling)
{
    Sim::IActivity* made =
        UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::CreateInstance(UCrc32("AICopManager"), Sim::Param());
    AICopManager* other = dynamic_cast<AICopManager*>(made);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(TheOneCopManager, other);
    EXPECT_EQ(ICopMgr::mInstance, static_cast<ICopMgr*>(other));
    EXPECT_EQ(other->mMaxCopCars, 6);
    EXPECT_FLOAT_EQ(other->GetLockoutTimeRemaining(), 15.0f);
    EXPECT_FALSE(other->VehicleSpawningEnabled(true)) << "locked out for the first 15 s";
    EXPECT_STREQ(other->GetCacheName(), "AICopManager");
    // The lockout runs down on every task call and stops at 0.
    other->OnTask(nullptr, 10.0f);
    EXPECT_FLOAT_EQ(other->GetLockoutTimeRemaining(), 5.0f);
    other->OnTask(nullptr, 10.0f);
    EXPECT_FLOAT_EQ(other->GetLockoutTimeRemaining(), 0.0f);
    delete other;
    EXPECT_EQ(TheOneCopManager, nullptr);
}

// The ceiling of active cops: a count as given; -1 restores 8, or the direct
// start's cap within the budget when one is set.
TEST_F(AICopManagerTest, SetMaxCopsTakesACountOrRestoresTheDefaultCeiling)
{
    const int savedCap = SkipFEMaxCops;
    const int budget = mManager->mMaxCopCars;
    const struct {
        int count, cap, ceiling;
    } cases[] = {{5, 0, 5}, {0, 3, 0}, {-1, 0, 8}, {-1, -1, 8}, {-1, 1, 1}, {-1, 100, budget}};
    for (const auto& c : cases) {
        SkipFEMaxCops = c.cap;
        mManager->mMaxActiveCopCars = 77;
        mManager->SetMaxCops(c.count);
        EXPECT_EQ(mManager->mMaxActiveCopCars, c.ceiling) << c.count << " " << c.cap;
    }
    mManager->EndPursuit();
    EXPECT_EQ(mManager->mMaxActiveCopCars, 0);
    SkipFEMaxCops = savedCap;
}

TEST_F(AICopManagerTest, ABreakerBlastWrecksPursuingCopsInItsGroundCircleUntilItEnds)
{
    PoolCop& above = Pool({3.0f, 50.0f, 0.0f}, true);  // 3 m away on the ground, far overhead
    PoolCop& rim = Pool({5.0f, 0.0f, 0.0f}, true);     // on the radius: outside
    PoolCop& later = Pool({30.0f, 0.0f, 0.0f}, true);
    // A car without a police driver is never touched (its status would abort).
    PursuitTest::Car bystander("traffic", {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(mManager->Attach(static_cast<IVehicle*>(&bystander)));

    MBreakerStopCops(nullptr, V3{0.0f, 0.0f, 0.0f}, 10.0f, 5.0f, 0.0f).Send(EventSys::Hash32("AICopManager"));
    ASSERT_EQ(mManager->mBreakerZones.size(), 1u);
    Step();
    EXPECT_TRUE(above.Wrecked());
    EXPECT_FALSE(rim.Wrecked());
    EXPECT_FALSE(later.Wrecked());
    later.mPosition = {0.0f, -20.0f, 4.0f};
    Step();
    EXPECT_TRUE(later.Wrecked()) << "the blast holds until its end time";

    // A blast already past its end time works for one step and goes.
    PoolCop& first = Pool({100.0f, 0.0f, 1.0f}, true);
    PoolCop& second = Pool({200.0f, 0.0f, 0.0f}, true);
    MBreakerStopCops(nullptr, V3{100.0f, 0.0f, 0.0f}, -1.0f, 5.0f, 0.0f).Send(EventSys::Hash32("AICopManager"));
    Step();
    EXPECT_TRUE(first.Wrecked());
    EXPECT_EQ(mManager->mBreakerZones.size(), 1u);
    second.mPosition = {100.0f, 0.0f, 0.0f};
    Step();
    EXPECT_FALSE(second.Wrecked());
}

TEST_F(AICopManagerTest, SwitchPursuitMovesEligibleCopsFromTheBackOfTheList)
{
    struct Case {
        int maximum;
        bool remember;
        std::vector<int> moved;  // indices of the cops that change pursuit
    };
    // Cop 1 carries an old target and cop 3 is not chasing: neither moves.
    for (const Case& c : {Case{0, false, {0, 2}}, Case{-1, true, {0, 2}}, Case{1, true, {2}}}) {
        auto from = NewPerp(), to = NewPerp({50.0f, 0.0f, 0.0f}), older = NewPerp({90.0f, 0.0f, 0.0f});
        std::vector<PoolCop*> cops;
        for (int i = 0; i < 4; ++i) cops.push_back(&Chaser(*from, {0.0f, 0.0f, -10.0f * (i + 1)}));
        cops[1]->mOld = older.get();
        cops[3]->mInPursuit = false;
        AIPursuit* source = mManager->FindPursuit(from.get());
        mManager->SwitchPursuit(from.get(), to.get(), c.remember, c.maximum, false);
        AIPursuit* dest = mManager->FindPursuit(to.get());
        ASSERT_NE(dest, nullptr);
        for (int i = 0; i < 4; ++i) {
            const bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            EXPECT_EQ(cops[i]->mPursuit, moved ? dest : source) << c.maximum << " cop " << i;
            if (moved) {
                EXPECT_EQ(cops[i]->mOld, c.remember ? from.get() : nullptr);
            }
        }
        EXPECT_EQ(source->mPursuitLocked, c.remember);

        // Retargeting hands the remembered old target on.
        mManager->SwitchPursuit(older.get(), from.get(), false, 0, false);  // no pursuit of `older`: nothing
        mManager->SwitchPursuit(from.get(), to.get(), false, 0, true);
        if (c.remember) {
            EXPECT_EQ(cops[c.moved.back()]->mOld, to.get());
        }
        EXPECT_EQ(cops[1]->mOld, older.get());
        mManager->ResetCopsForRestart(false);
        Collect();
        mPool.clear();
    }
}

TEST_F(AICopManagerTest, APassingMoveHandsCopsOverOnlyWhenEnoughArePresent)
{
    mRace.reset();
    GRaceStatus::Init();
    auto passing = NewPerp(), passed = NewPerp({0.0f, 0.0f, 20.0f});
    auto pass = [&] {
        MNotifyPassingMove(passing->GetInstanceHandle(), passed->GetInstanceHandle()).Send(EventSys::Hash32("Gameplay"));
    };

    // Outside an elimination race the passed car's cops go to a passer without any.
    PoolCop& a = Chaser(*passed, {0.0f, 0.0f, 0.0f});
    PoolCop& b = Chaser(*passed, {0.0f, 0.0f, -5.0f});
    pass();
    AIPursuit* passer = mManager->FindPursuit(passing.get());
    ASSERT_NE(passer, nullptr);
    EXPECT_EQ(a.mPursuit, passer);
    EXPECT_EQ(b.mPursuit, passer);

    {
        const RaceKinds::Kind elimination("eliminationrace");
        GRaceStatus::fObj->mRaceParms = elimination.Parms();
        PoolCop& c = Chaser(*passed, {0.0f, 0.0f, 10.0f});
        AIPursuit* chased = mManager->FindPursuit(passed.get());
        ASSERT_EQ(mManager->GetActiveCops(), 3);
        pass();
        EXPECT_EQ(a.mPursuit, passer) << "three cops: nothing changes hands";
        EXPECT_EQ(c.mPursuit, chased);

        // A fourth cop (a queued one counts) and the two sides swap their cops.
        ASSERT_TRUE(mManager->QueueSpawnRequest({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, "copmidsize", nullptr, 0, ~0u,
                                                FORMATION_INVALID, 0.0f));
        pass();
        EXPECT_EQ(a.mPursuit, chased);
        EXPECT_EQ(b.mPursuit, chased);
        EXPECT_EQ(c.mPursuit, passer);
        GRaceStatus::fObj->mRaceParms = nullptr;
    }
    mManager->ResetCopsForRestart(false);
    Collect();
    mPool.clear();
    GRaceStatus::Shutdown();
}

TEST_F(AICopManagerTest, ACopsPursuitTimerRunsOnlyWithin100MetresOfItsTarget)
{
    auto perp = NewPerp();
    PoolCop& near = Chaser(*perp, {0.0f, 0.0f, -99.9f});
    PoolCop& rim = Chaser(*perp, {60.0f, 0.0f, 80.0f});  // exactly 100 m
    PoolCop& far = Chaser(*perp, {0.0f, 0.0f, -100.1f});
    Step(0.5f);
    EXPECT_FLOAT_EQ(near.mPursuitTimer, 0.5f);
    EXPECT_FLOAT_EQ(rim.mPursuitTimer, 0.5f);
    EXPECT_FLOAT_EQ(far.mPursuitTimer, 0.0f);
    EXPECT_EQ(mManager->GetNumCopsInPlayerPursuit(perp.get()), 3);
}

// The pursued car's driver attaches the new pursuit to the car, and the
// pursuit takes the car as its target through that attachment; a car with
// no driver leaves it without one. There is always a pursuit to hand back.
TEST_F(AICopManagerTest, APursuitTakesItsTargetThroughTheCarsAttachment)
{
    auto perp = NewPerp();
    AIPursuit* pursuit = mManager->GetPursuitActivity(perp.get());
    ASSERT_NE(pursuit, nullptr);
    EXPECT_TRUE(perp->IsAttached(static_cast<IAttachable*>(pursuit)));
    EXPECT_EQ(pursuit->GetTargetSimable(), perp.get());
    EXPECT_EQ(perp->mPursuit, pursuit);
    EXPECT_EQ(mManager->GetPursuitActivity(perp.get()), pursuit) << "found again by its car";

    // Let go of the car, and the pursuit has no target and ends.
    ASSERT_TRUE(perp->Detach(static_cast<IAttachable*>(pursuit)));
    EXPECT_EQ(pursuit->GetTargetSimable(), nullptr);
    EXPECT_TRUE(pursuit->ShouldEnd());

    struct Driverless : PursuitTest::Perp {
        using Perp::Perp;
        IVehicleAI* GetAIVehiclePtr() const override { return nullptr; }
    } parked({0.0f, 0.0f, 50.0f}, Level("level"));
    AIPursuit* idle = mManager->GetPursuitActivity(&parked);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->GetTargetSimable(), nullptr);
    EXPECT_NE(mManager->GetPursuitActivity(nullptr), nullptr);
    Step();
    EXPECT_TRUE(mManager->GetPursuits().empty());
}

// Once its pursuit has busted its car, a cop leaves it and is unspawned;
// a cop of a pursuit still running stays.
TEST_F(AICopManagerTest, CopsOfABustedPursuitLeaveAndAreUnspawned)
{
    auto busted = NewPerp();
    auto running = NewPerp({0.0f, 0.0f, 50.0f});
    PoolCop& done = Chaser(*busted, {0.0f, 0.0f, -20.0f});
    PoolCop& chasing = Chaser(*running, {0.0f, 0.0f, 30.0f});
    ASSERT_EQ(mManager->GetActiveCops(), 2);
    mManager->FindPursuit(busted.get())->mPursuitStatus = PS_BUSTED;
    Step();
    EXPECT_EQ(done.mUnspawns, 1);
    EXPECT_FALSE(done.mInPursuit);
    EXPECT_EQ(chasing.mUnspawns, 0);
    EXPECT_TRUE(chasing.mInPursuit);
    EXPECT_EQ(mManager->GetActiveCops(), 1);
}

TEST_F(AICopManagerTest, APursuitWithoutItsCarEndsAndLetsItsCopsGo)
{
    auto perp = NewPerp();
    PoolCop& cop = Chaser(*perp, {0.0f, 0.0f, -20.0f});
    AIPursuit* pursuit = mManager->FindPursuit(perp.get());
    ASSERT_NE(pursuit, nullptr);
    EXPECT_EQ(perp->mPursuit, pursuit);
    perp.reset();
    Step();
    EXPECT_TRUE(mManager->GetPursuits().empty());
    EXPECT_EQ(cop.mPursuit, nullptr);
    EXPECT_FALSE(cop.mInPursuit);
}

// The HUD of a player's car, keeping the last generic message.
struct NoteHud : UCOM::Object, Stubs::StubHud, IGenericMessage {
    NoteHud() : UCOM::Object(2), StubHud(this), IGenericMessage(this) {}
    bool RequestGenericMessage(const char* text, unsigned int icon, unsigned int, MESSAGE_MODE, MESSAGE_PLACEMENT,
                               MESSAGE_PRIORITY) override
    {
        mText = text;
        mIcon = icon;
        ++mCount;
        return true;
    }
    void HideLoopingGenericMessage(MESSAGE_PLACEMENT, MESSAGE_PRIORITY) override {}
    bool AreAnyGenericMessagesVisible(MESSAGE_PLACEMENT) override { return false; }
    bool IsGenericMessageVisible(MESSAGE_PLACEMENT, const char*) override { return false; }
    bool ShowQuickMessage(const char*, MESSAGE_MODE, MESSAGE_PRIORITY) override { return false; }
    void HideQuickMessage(MESSAGE_PRIORITY) override {}
    void FlushGenericMessages(MESSAGE_PLACEMENT) override {}
    std::string mText;
    unsigned int mIcon = 0;
    int mCount = 0;
};

struct PlayerWithHud : PursuitTest::Player {
    PlayerWithHud(ISimable* car, int index) : Player(car), mIndex(index) {}
    IHud* GetHud() const override { return const_cast<NoteHud*>(&mHud); }
    int GetSettingsIndex() const override { return mIndex; }
    NoteHud mHud;
    int mIndex;
};

struct PlayerCar : PursuitTest::Car {
    using Car::Car;
    bool IsPlayer() const override { return mPlayer != nullptr; }
};

TEST_F(AICopManagerTest, AnAttackedPlayerIsToldWhoAttackedIt)
{
    PlayerCar victim("victim", {0.0f, 0.0f, 0.0f}), attacker("attacker", {0.0f, 0.0f, 10.0f});
    PlayerWithHud victimPlayer(&victim, 0), attackerPlayer(&attacker, 1);
    victim.mPlayer = &victimPlayer;
    attacker.mPlayer = &attackerPlayer;
    MNotifyPlayerAttacked(attacker.GetInstanceHandle(), victim.GetInstanceHandle(), ePickUpType{})
        .Send(EventSys::Hash32("Gameplay"));
    EXPECT_EQ(victimPlayer.mHud.mText, "You were\nattacked by\nPlayer 1");
    EXPECT_EQ(victimPlayer.mHud.mIcon, FEHashUpper("MSG_ICON_LVL_1"));
    EXPECT_EQ(attackerPlayer.mHud.mCount, 0);

    // A car that is not a player's is told nothing.
    PursuitTest::Car ai("ai", {0.0f, 0.0f, 0.0f});
    MNotifyPlayerAttacked(attacker.GetInstanceHandle(), ai.GetInstanceHandle(), ePickUpType{})
        .Send(EventSys::Hash32("Gameplay"));
    EXPECT_EQ(victimPlayer.mHud.mCount, 1);
    EXPECT_EQ(attackerPlayer.mHud.mCount, 0);
}

// The rival whose attack worked is told so, and hears it in a race other
// than an elimination race.
TEST_F(AICopManagerTest, AnAttackThatWorkedIsToldToTheAttacker)
{
    PickupSounds sounds;
    PlayerCar attacker("attacker", {0.0f, 0.0f, 0.0f}), target("target", {0.0f, 0.0f, 10.0f});
    PlayerWithHud attackerPlayer(&attacker, 1);
    attacker.mPlayer = &attackerPlayer;
    const auto success = [&](bool busted) {
        sounds.Clear();
        MNotifyAttackSuccess(attacker.GetInstanceHandle(), target.GetInstanceHandle(), busted)
            .Send(EventSys::Hash32("Gameplay"));
    };
    struct Case {
        bool busted;
        unsigned int text;
        const char* sound;
    } cases[] = {
        {false, 0x98c2c216, "rival_damage"},
        {true, 0x346617cc, "rival_damage_busted"},
    };
    mRace.reset();
    GRaceStatus::Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        success(c.busted);
        EXPECT_EQ(attackerPlayer.mHud.mText, GetLocalizedString(c.text));
        ASSERT_EQ(sounds.Count(), 1);
        EXPECT_EQ(sounds.Newest(0).key, Attrib::Gen::FieldKey(c.sound, 0));
        EXPECT_EQ(sounds.Newest(0).car, &attacker);
    }
    {
        const RaceKinds::Kind elimination("eliminationrace");
        GRaceStatus::fObj->mRaceParms = elimination.Parms();
        success(true);
        EXPECT_EQ(sounds.Count(), 0) << "no sound in an elimination race";
        GRaceStatus::fObj->mRaceParms = nullptr;
    }
    GRaceStatus::Shutdown();
    // Without a race the note still shows; no sound plays.
    const int notes = attackerPlayer.mHud.mCount;
    success(false);
    EXPECT_EQ(attackerPlayer.mHud.mCount, notes + 1);
    EXPECT_EQ(sounds.Count(), 0);
}

TEST_F(AICopManagerTest, TheCacheWantsOnlyCarsInPlayForItselfOrTheTraffic)
{
    PoolCop& active = Pool({0.0f, 0.0f, 0.0f}, true);
    PoolCop& parked = Pool();
    PoolCop& support = Pool();
    support.mSupportGoal = UCrc32("AIGoalRam");
    PoolCop stranger("copmidsize", {0.0f, 0.0f, 0.0f});
    stranger.mActive = true;
    const IVehicleCache* self = mManager.get();
    EXPECT_EQ(mManager->OnQueryVehicleCache(&active, self), VCR_WANT);
    EXPECT_EQ(mManager->OnQueryVehicleCache(&support, self), VCR_WANT);
    EXPECT_EQ(mManager->OnQueryVehicleCache(&parked, self), VCR_DONTCARE);
    EXPECT_EQ(mManager->OnQueryVehicleCache(&stranger, self), VCR_DONTCARE);
    EXPECT_EQ(mManager->OnQueryVehicleCache(&active, nullptr), VCR_DONTCARE);
    EXPECT_EQ(mManager->CountPendingSupportCops(), 1);

    // A car taken away while on the road leaves the count.
    const int before = mManager->mNumActiveCopCars;
    mManager->OnRemovedVehicleCache(&active);
    mManager->OnRemovedVehicleCache(&parked);
    EXPECT_EQ(mManager->mNumActiveCopCars, before - 1);
}

}  // namespace
