// Police cars coming into play and leaving it: the spawn permission, the
// request queue and its pacing, names from scripts, the budget eviction, the
// preset city of a track and the unspawn notes sent to the sound side.
#include "CopManagerTestSupport.h"

#include <string>

#include "ai/AIPursuit.h"
#include "core/com/UCOMFactory.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GRaceStatus.h"
#include "physics/PVehicle.h"
#include "support/RaceKinds.h"

namespace {

using namespace CopTest;

constexpr float kStep = 0.25f;
const V3 kNorth = {0.0f, 0.0f, 1.0f};

class AICopSpawnTest : public CopTest::Fixture {
protected:
    // The player's car at the origin heading along +z.
    void PlacePlayer()
    {
        mCar = std::make_unique<PlayerCar>();
        mPlayer = std::make_unique<PursuitTest::Player>(mCar.get());
    }
    void TearDown() override
    {
        mPlayer.reset();
        CopTest::Fixture::TearDown();
        mCar.reset();
    }
    bool Queue(const char* name, float delay, const V3& at = {0.0f, 0.0f, 500.0f})
    {
        return mManager->QueueSpawnRequest(at, kNorth, name, nullptr, 0, ~0u, FORMATION_INVALID, delay);
    }

    // Its body faces along +z.
    struct PlayerCar : PursuitTest::Car {
        PlayerCar() : Car("player", V3{0.0f, 0.0f, 0.0f}) {}
        IRigidBody* GetRigidBody() override { return this; }
        const IRigidBody* GetRigidBody() const override { return this; }
        void GetForwardVector(V3& out) const override { out = kNorth; }
    };
    std::unique_ptr<PlayerCar> mCar;
    std::unique_ptr<PursuitTest::Player> mPlayer;
};

TEST_F(AICopSpawnTest, SpawningNeedsNoLockoutAndForceBeyondTheBudget)
{
    struct Case {
        const char* what;
        int active;
        bool lockout, noNew, disabled, force, expected;
    };
    const Case cases[] = {
        {"free", 5, false, false, false, false, true},
        {"budget reached", 6, false, false, false, false, false},
        {"budget reached, forced", 6, false, false, false, true, true},
        {"forced into a lockout", 6, true, false, false, true, false},
        {"no new cops", 0, false, true, false, false, false},
        {"no new cops, forced", 0, false, true, false, true, true},
        {"cops disabled, forced", 0, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        mManager->mNumActiveCopCars = c.active;
        mManager->LockoutCops(c.lockout);
        if (c.noNew) mManager->NoNewPursuitsOrCops();
        ICopMgr::mDisableCops = c.disabled ? 1 : 0;
        EXPECT_EQ(mManager->VehicleSpawningEnabled(c.force), c.expected) << c.what;
        mManager->LockoutCops(false);
        ICopMgr::mDisableCops = 0;
    }
    // A parked support car counts against the budget.
    mManager->mNumActiveCopCars = 5;
    Pool().mSupportGoal = UCrc32("AIGoalRam");
    EXPECT_FALSE(mManager->VehicleSpawningEnabled(false));

    // Speed traps and drift challenges always allow them; time trials never.
    mRace.reset();
    GRaceStatus::Init();
    const RaceKinds::Kind speedTrap("speedtrap");
    GRaceStatus::fObj->mRaceParms = speedTrap.Parms();
    mManager->LockoutCops(true);
    EXPECT_TRUE(mManager->VehicleSpawningEnabled(false));
    GRaceStatus::fObj->SetRaceContext(GRace::kRaceContext_TimeTrial);
    EXPECT_FALSE(mManager->VehicleSpawningEnabled(true));
    GRaceStatus::fObj->mRaceParms = nullptr;
    GRaceStatus::Shutdown();
    mManager->mNumActiveCopCars = 0;
}

TEST_F(AICopSpawnTest, ADelayedRequestWaitsForItsTimeAfterTheLastSpawn)
{
    PoolCop& first = Pool();
    PoolCop& second = Pool();
    EXPECT_FALSE(mManager->IsCopRequestPending());
    ASSERT_TRUE(Queue("copmidsize", 0.0f, {0.0f, 0.0f, 500.0f}));
    ASSERT_TRUE(Queue("copmidsize", 2.0f, {0.0f, 0.0f, 700.0f}));
    EXPECT_TRUE(mManager->IsCopSpawnPending());
    EXPECT_TRUE(mManager->IsCopRequestPending());
    mManager->LockoutCops(true);
    EXPECT_FALSE(mManager->IsCopRequestPending()) << "nothing is pending while spawning is refused";
    mManager->LockoutCops(false);
    EXPECT_EQ(mManager->GetActiveCops(), 2) << "queued requests count as cops";

    float now = 0.0f, firstAt = -1.0f, secondAt = -1.0f;
    for (; now < 5.0f && secondAt < 0.0f; now += kStep) {
        mManager->UpdateSpawnRequests(kStep);
        if (firstAt < 0.0f && first.mActive) firstAt = now;
        if (second.mActive) secondAt = now;
    }
    EXPECT_FLOAT_EQ(firstAt, 0.0f);
    ASSERT_GE(secondAt, 0.0f);
    EXPECT_GE(secondAt - firstAt, 2.0f);
    EXPECT_LT(secondAt - firstAt, 2.0f + 2 * kStep);
    EXPECT_FALSE(mManager->IsCopSpawnPending());
    EXPECT_EQ(mManager->mNumActiveCopCars, 2);
    EXPECT_EQ(mManager->GetActiveCops(), 2);
    EXPECT_TRUE(mManager->DidOneCopSpawned());

    // Placed a metre above the spot, patrolling, on the default tier-3 profile.
    EXPECT_FLOAT_EQ(first.mPosition.y, 1.0f);
    EXPECT_EQ(first.mSpawns, 1);
    EXPECT_EQ(first.mPatrols, 1);
    EXPECT_EQ(first.mViewports, -1);
    EXPECT_EQ(static_cast<int>(first.mProfile), 20);
}

TEST_F(AICopSpawnTest, ARequestStaysQueuedWhileNoCarCanBePlaced)
{
    // A spot within 2 m plus both radii of a simulated car is taken.
    PoolCop& blocker = Pool({0.0f, 0.0f, 505.9f}, true);
    blocker.AddToList(VEHICLE_ALL);
    Pool();
    ASSERT_TRUE(Queue("copmidsize", 0.0f, {0.0f, 0.0f, 500.0f}));
    mManager->UpdateSpawnRequests(kStep);
    EXPECT_TRUE(mManager->IsCopSpawnPending());
    blocker.mPosition = {0.0f, 0.0f, 506.1f};
    mManager->UpdateSpawnRequests(kStep);
    EXPECT_FALSE(mManager->IsCopSpawnPending());
    blocker.UnList();
}

TEST_F(AICopSpawnTest, NamesThatDoNotFitARequestAreRefused)
{
    const std::string fits(31, 'c');
    const std::string full(32, 'c');
    const std::string long40(40, 'c');
    V3 at = {0.0f, 0.0f, 500.0f}, heading = kNorth;
    struct Case {
        const char* how;
        std::string name;
        bool queued;
    };
    for (const Case& c : {Case{"script", fits, true}, Case{"script", full, false}, Case{"script", long40, false},
                          Case{"elimination", fits, true}, Case{"elimination", long40, false}}) {
        const size_t before = mManager->GetSpawnRequests().size();
        const bool queued = std::string(c.how) == "script"
                                ? mManager->SpawnCop(at, heading, c.name.c_str(), false, false, false, -1)
                                : mManager->SpawnEliminationRaceCop(at, heading, 2, c.name.c_str());
        EXPECT_EQ(queued, c.queued) << c.how << " " << c.name.size();
        EXPECT_EQ(mManager->GetSpawnRequests().size(), before + (c.queued ? 1 : 0));
        if (c.queued) {
            EXPECT_EQ(std::string(mManager->GetSpawnRequests().back().VehicleName), c.name);
        }
    }
    // A script name that fits takes the pool car of exactly that name.
    mManager->mSpawnRequests.resize(1);
    PoolCop& longName = Pool({0.0f, 0.0f, 300.0f}, false, fits.c_str());
    mManager->UpdateSpawnRequests(kStep);
    EXPECT_TRUE(longName.mActive);

    // Without police in the race a script cop is not queued, a roadblock cop is.
    mRace.reset();
    EXPECT_FALSE(mManager->SpawnCop(at, heading, "copmidsize", false, false, false, -1));
    EXPECT_TRUE(mManager->SpawnCop(at, heading, nullptr, false, true, false, -1));
    EXPECT_STREQ(mManager->GetSpawnRequests().back().VehicleName, "mcoptruck") << "the default name";
}

// Character records name their car in data: a pursuit level that wants two
// cops, and police characters whose car names fit or do not.
class AICopCharacterTest : public AICopSpawnTest {
protected:
    void AddRecords(VaultWriter::VaultBuilder& db) override
    {
        db.AddClass("gameplay");
        VaultWriter::CollectionBuilder* wanted = db.AddCollection("pursuitlevels", "wanted");
        EXPECT_TRUE(wanted->Set("cops", 0, VaultWriter::NamedCount("copmidsize", 2)));
        EXPECT_TRUE(wanted->Set("cops", 1, VaultWriter::NamedCount("mcoprally", 1)));
        EXPECT_TRUE(db.AddCollection("gameplay", "plaincop")->SetStringKey("CarType", "copmidsize"));
        EXPECT_TRUE(db.AddCollection("gameplay", "longcop")->SetStringKey("CarType", std::string(40, 'c')));
    }
};

TEST_F(AICopCharacterTest, ACharactersCarNameThatDoesNotFitIsRefused)
{
    auto perp = std::make_unique<PursuitTest::Perp>(V3{0.0f, 0.0f, 0.0f},
                                                    Attrib::Gen::pursuitlevels(Attrib::StringToKey("wanted"), 0));
    ASSERT_EQ(perp->mLevel.Num_cops(), 2u);
    V3 at = {0.0f, 0.0f, 400.0f}, heading = kNorth;
    GCharacter longCop(Attrib::StringToKey("longcop")), plainCop(Attrib::StringToKey("plaincop"));

    EXPECT_FALSE(mManager->SpawnCop(at, heading, &longCop, perp.get()));
    EXPECT_TRUE(mManager->GetSpawnRequests().empty());
    ASSERT_TRUE(mManager->SpawnCop(at, heading, &plainCop, perp.get()));
    ASSERT_EQ(mManager->GetSpawnRequests().size(), 1u);
    const SpawnCopRequest& asked = mManager->GetSpawnRequests().back();
    EXPECT_STREQ(asked.VehicleName, "copmidsize");
    EXPECT_EQ(asked.Target, static_cast<ISimable*>(perp.get()));
    EXPECT_EQ(asked.TypeOfFormation, FORMATION_INVALID) << "the record names no formation";
    EXPECT_FLOAT_EQ(asked.DelayAfterLastSpawn, 2.0f);

    // Without a character: one request per missing cop, under the default name.
    mManager->mSpawnRequests.clear();
    ASSERT_TRUE(mManager->SpawnCop(at, heading, nullptr, perp.get()));
    ASSERT_EQ(mManager->GetSpawnRequests().size(), 2u);
    EXPECT_STREQ(mManager->GetSpawnRequests()[1].VehicleName, "mcoptruck");

    // A locked pursuit asks for nobody.
    mManager->mSpawnRequests.clear();
    mManager->FindPursuit(perp.get())->mPursuitLocked = true;
    EXPECT_FALSE(mManager->SpawnCop(at, heading, nullptr, perp.get()));
    mManager->ResetCopsForRestart(false);
    Collect();
}

TEST_F(AICopSpawnTest, TheBudgetEvictsTheLeastUsefulCopButNeverOneJustSeenNearby)
{
    PlacePlayer();
    struct Case {
        V3 at;
        float hidden;
        bool evicted;
    };
    // Scores: -2 * hidden + facing - distance / 50; only below -2 may go.
    const Case cases[] = {
        {{0.0f, 0.0f, -150.0f}, 0.4f, false},  // seen 0.4 s ago, 150 m away: kept whatever its score
        {{0.0f, 0.0f, 20.0f}, 0.6f, false},    // -1.2 + 1 - 0.4 = -0.6
        {{0.0f, 0.0f, -250.0f}, 1.0f, true},   // -2 - 1 - 5 = -8: the lowest
        {{0.0f, 0.0f, -199.0f}, 0.6f, false},  // -1.2 - 1 - 3.98 = -6.18
    };
    std::vector<PoolCop*> cops;
    for (const Case& c : cases) {
        cops.push_back(&Pool(c.at, true));
        cops.back()->mOffscreen = c.hidden;
    }
    mManager->UpdateCopPriorities(6);
    for (PoolCop* cop : cops) EXPECT_TRUE(cop->mActive) << "within the budget nobody goes";
    mManager->UpdateCopPriorities(7);
    EXPECT_EQ(mManager->mNumActiveCopCars, 3);
    ASSERT_EQ(sUnspawns.size(), 1u);
    EXPECT_EQ(sUnspawns[0], 1);
    for (size_t i = 0; i < cops.size(); ++i) EXPECT_EQ(!cops[i]->mActive, cases[i].evicted) << i;

    // A close cop just seen stays even when it is the only one.
    mManager->ResetCopsForRestart(false);
    PoolCop& only = Pool({0.0f, 0.0f, -190.0f}, true);
    only.mOffscreen = 0.5f;
    mManager->UpdateCopPriorities(100);
    EXPECT_TRUE(only.mActive);
}

TEST_F(AICopSpawnTest, AnImmediateCopStartsBehindThePlayerInTheFirstPursuit)
{
    PlacePlayer();
    EXPECT_FALSE(mManager->SpawnCop()) << "no pursuit yet";
    auto perp = std::make_unique<PursuitTest::Perp>(V3{0.0f, 0.0f, 40.0f}, Level("level"));
    AIPursuit* pursuit = mManager->GetPursuitActivity(perp.get());
    PoolCop& cop = Pool();
    ASSERT_TRUE(mManager->SpawnCop());
    EXPECT_TRUE(cop.mActive);
    EXPECT_EQ(cop.mSpawns, 1);
    EXPECT_FLOAT_EQ(cop.mPosition.z, -15.0f);
    EXPECT_EQ(cop.mPursuit, pursuit);
    EXPECT_EQ(mManager->mNumActiveCopCars, 1);
    EXPECT_EQ(mManager->GetClosestCop({0.0f, 0.0f, -10.0f}, 5.1f), static_cast<IVehicle*>(&cop));
    EXPECT_EQ(mManager->GetClosestCop({0.0f, 0.0f, -10.0f}, 5.0f), nullptr) << "strictly within the distance";
    mManager->ResetCopsForRestart(false);
    Collect();
}

TEST_F(AICopSpawnTest, TheTrackNumberChoosesThePresetCity)
{
    const struct {
        int track;
        const char* suffix;
    } cases[] = {{2011, "_madrid"}, {2017, "_madrid"}, {2022, "_madrid"}, {2014, "_cairo"},
                 {2018, "_cairo"},  {2019, "_singapore"}, {2025, "_singapore"}, {2020, "_rio"},
                 {2028, "_rio"},    {2021, "_dubai"}, {2030, "_dubai"}, {2031, "_dubai"},
                 {2032, "_madrid"}, {0, "_madrid"}};
    for (const auto& c : cases) EXPECT_STREQ(CopPresetSuffix(c.track), c.suffix) << c.track;
}

// Makes the pool's new cars in place of vehicles while a test hands one over;
// otherwise the vehicle factory's own maker is used. Installed on first use,
// after every static registration, so it comes first.
struct MadeCars {
    typedef UCOM::Factory<Sim::Param, ISimable, UCrc32>::Prototype Prototype;
    static inline PoolCop* sNext = nullptr;
    static inline DriverClass sDriver = DRIVER_NONE;
    static ISimable* Make(Sim::Param param);
    static const Prototype& Install()
    {
        static const Prototype prototype(UCrc32("PVehicle"), &Make);
        return prototype;
    }
};

ISimable* MadeCars::Make(Sim::Param param)
{
    if (sNext == nullptr) {
        for (const Prototype* p = Install().mTail; p != nullptr; p = p->mTail)
            if (p->mSignature == UCrc32("PVehicle")) return p->mConstructor(param);
        return nullptr;
    }
    const VehicleParams* params = param.As<VehicleParams>();
    sDriver = params != nullptr ? params->carClass : DRIVER_NONE;
    PoolCop* made = sNext;
    sNext = nullptr;
    made->mActive = true;  // as a new vehicle is, until its driver parks it
    return made;
}

TEST_F(AICopSpawnTest, EveryWayOutOfPlayIsToldToTheSoundSideWithItsReason)
{
    PlacePlayer();
    // 4: a car made for the pool is parked at once.
    PoolCop made("copsuv", {0.0f, 0.0f, 0.0f});
    MadeCars::Install();
    MadeCars::sNext = &made;
    EXPECT_EQ(mManager->GetAvailableCopVehicleByName("copsuv", true), &made);
    EXPECT_EQ(MadeCars::sDriver, DRIVER_ROADBLOCKCOP);
    EXPECT_FALSE(made.mActive);
    EXPECT_EQ(mManager->GetVehicles().back(), &made);

    // 5: the farthest car off screen for over 5 s and beyond 100 m is reused.
    PoolCop& hidden = Pool({0.0f, 0.0f, 400.0f}, true);
    hidden.mOffscreen = 6.0f;
    hidden.mDistanceToView = 400.0f;
    PoolCop& seen = Pool({0.0f, 0.0f, 500.0f}, true);
    seen.mOffscreen = 1.0f;
    seen.mDistanceToView = 500.0f;
    EXPECT_EQ(mManager->GetActiveCopVehicleFromOutOfView(VehicleClass::CAR), &hidden);
    EXPECT_EQ(hidden.mGoal, UCrc32("AIGoalStopShort"));

    // 3: cleared from its viewport (parked cars are not counted out again).
    seen.mViewports = 2;
    made.mViewports = 2;
    mManager->ClearCopsInViewport(2);
    EXPECT_FALSE(seen.mActive);

    // 6: an idle cop with a pursuit goes once the police are switched off.
    auto perp = std::make_unique<PursuitTest::Perp>(V3{0.0f, 0.0f, 0.0f}, Level("level"));
    PoolCop& idle = Pool({0.0f, 0.0f, 50.0f}, true);
    mManager->GetPursuitActivity(perp.get())->AddVehicle(&idle);
    idle.mInPursuit = false;
    mManager->UpdateUnspawn();
    EXPECT_TRUE(idle.mActive) << "still allowed and not ready to respawn";
    MSetCopsEnabled(false).Send(EventSys::Hash32("AICopManager"));
    mManager->UpdateUnspawn();
    EXPECT_FALSE(idle.mActive);
    MSetCopsEnabled(true).Send(EventSys::Hash32("AICopManager"));

    // 1: evicted by the budget; 0: taken off by a restart.
    PoolCop& far = Pool({0.0f, 0.0f, -400.0f}, true);
    far.mOffscreen = 10.0f;
    mManager->UpdateCopPriorities(mManager->mPlatformBudgetCopCars + 1);
    EXPECT_FALSE(far.mActive);
    PoolCop& last = Pool({0.0f, 0.0f, 30.0f}, true);
    mManager->ResetCopsForRestart(false);
    EXPECT_FALSE(last.mActive);

    EXPECT_EQ(sUnspawns, (std::vector<int>{4, 5, 3, 6, 1, 0}));
    EXPECT_EQ(mManager->mNumActiveCopCars, 0);
    Collect();
    perp.reset();
}

}  // namespace
