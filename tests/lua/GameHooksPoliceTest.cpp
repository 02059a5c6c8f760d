// The police hooks as a race script drives them: cops spawned out of the
// player's sight, trigger-fired cop spawners and roadblocks, the forwarding
// to the police manager, threat ranges, and scripted cars and traffic.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/AICopManager.h"
#include "attrib/AttribHash.h"
#include "camera/Camera.h"
#include "support/TestRenderConn.h"
#include "core/math/bCoordSys.h"
#include "events/messages/Messages.h"
#include "gameplay/CharacterFixture.h"
#include "gameplay/GManager.h"
#include "gameplay/GTrafficMarker.h"
#include "lua/GameHooksPolice.h"
#include "lua/GameHooksThreat.h"
#include "render/View.h"
#include "support/PickupSounds.h"
#include "support/CopsOnDuty.h"
#include "support/RaceCar.h"
#include "ScriptRaceFixture.h"
#include "support/RunningRace.h"

namespace {

using GameplayVault::Key;
using ScriptRace::Car;
using ScriptRace::PlayerCar;

// A police manager that writes down what the hooks ask of it.
struct PoliceLog : CopsOnDuty {
    struct Spawn {
        UMath::Vector3 at;
        std::string name;
        bool inPursuit, inRoadblock, bother;
        int viewport;
        GCharacter* character;
        ISimable* target;
        int ranking;
    };
    std::string mCalls;
    std::vector<Spawn> mSpawns;

    void Call(const std::string& what) { mCalls += (mCalls.empty() ? "" : ", ") + what; }
    void LockoutCops(bool on) override { Call(on ? "lock" : "unlock"); }
    bool SpawnCop(UMath::Vector3& at, UMath::Vector3&, const char* name, bool inPursuit, bool inRoadblock,
                  bool bother, int viewport) override
    {
        Call("spawn");
        mSpawns.push_back({at, name != nullptr ? name : "(default)", inPursuit, inRoadblock, bother, viewport, nullptr,
                           nullptr, 0});
        return true;
    }
    bool SpawnCop(UMath::Vector3& at, UMath::Vector3&, GCharacter* character, ISimable* target) override
    {
        Call("spawn");
        mSpawns.push_back({at, "", false, false, false, 0, character, target, 0});
        return true;
    }
    bool SpawnEliminationRaceCop(UMath::Vector3& at, UMath::Vector3&, int ranking, const char* name) override
    {
        Call("spawn");
        mSpawns.push_back({at, name, false, false, false, 0, nullptr, nullptr, ranking});
        return true;
    }
    bool SpawnBotherCop() override
    {
        Call("bother");
        return true;
    }
    void NoNewPursuitsOrCops() override { Call("no new"); }
    void AllowNewPursuitsOrCops() override { Call("allow"); }
    void ResetCopsForRestart(bool kill) override { Call(kill ? "reset kill" : "reset"); }
    void ResetOneCopSpawned() override { Call("reset one"); }
    void ResetDeploymentCount() override { Call("reset deployments"); }
    void AllCopsFlee() override { Call("flee"); }
    void ClearCopsInViewport(unsigned int viewport) override { Call("clear " + std::to_string(viewport)); }
};

// A police car's driver that counts the laps it was spawned on.
struct CopCar : Car, Stubs::StubPursuitAI {
    CopCar() : StubPursuitAI(this) {}
    int GetLapSpawned() override { return mLap; }
    void SetLapSpawned(int lap) override { mLap = lap; }
    int mLap = 0;
};

// The race's police data: a trigger whose cop spawner lists three cops and
// whose roadblock list names two markers, a trigger whose spawner and
// roadblock name no marker, and a traffic spawner.
class GameHooksPoliceTest : public ScriptRace::Fixture {
protected:
    struct Objects {
        GActivity race{Key("test_race")};
        GMarker spawner{Key("cop_spawner")};
        GMarker blockA{Key("block_a")};
        GMarker blockB{Key("block_b")};
        GTrigger trigger{Key("cop_trigger")};
        GTrigger bare{Key("bare_trigger")};
        GCharacter copA{Key("cop_a")}, copB{Key("cop_b")}, copC{Key("cop_c")};
        GTrafficMarker traffic{Key("traffic_spot")};
    };

    void SetUp() override
    {
        Fixture::SetUp();
        mSavedKey = Player1Camera.CurrentKey;
        gTheDALManager.GetInt(DALManager::kCarClassRestriction, mSavedTier);
    }
    void TearDown() override
    {
        mObjects.reset();
        Player1Camera.CurrentKey = mSavedKey;
        gTheDALManager.SetInt(DALManager::kCarClassRestriction, mSavedTier);
        fThreatLow = fBaseThreatLow;
        fThreatHigh = fBaseThreatHigh;
        gCopsStickAround = false;
        Fixture::TearDown();
    }

    // A fresh race of that type whose activity allows `maxCops`, with the
    // police data bound to it.
    Objects& PoliceRace(const char* type, int maxCops, int spawnerCops = 3)
    {
        mObjects.reset();
        mParms.mRaceFields = [maxCops](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "MaxCops", maxCops); };
        mParms.mCharacters = {
            {"cop_spawner", "marker",
             [spawnerCops](VaultWriter::CollectionBuilder& c) {
                 RaceRecords::Vector3(c, "Position", 10.0f, 20.0f, 3.0f);
                 for (int i = 0; i < spawnerCops; ++i)
                     RaceRecords::Key(c, "Cops", "cop_" + std::string(1, static_cast<char>('a' + i)),
                                      static_cast<unsigned int>(i));
             }},
            {"block_a", "marker", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Vector3(c, "Position", 1, 2, 3); }},
            {"block_b", "marker", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Vector3(c, "Position", 4, 5, 6); }},
            {"cop_trigger", "marker",
             [](VaultWriter::CollectionBuilder& c) {
                 RaceRecords::Key(c, "CopsSpawner", "cop_spawner");
                 RaceRecords::Key(c, "RoadblockSpawners", "block_a", 0);
                 RaceRecords::Key(c, "RoadblockSpawners", "block_b", 1);
             }},
            {"bare_trigger", "marker",
             [](VaultWriter::CollectionBuilder& c) {
                 RaceRecords::Key(c, "CopsSpawner", "nowhere");
                 RaceRecords::Key(c, "RoadblockSpawners", "nowhere");
             }},
            {"cop_a", "marker", nullptr},
            {"cop_b", "marker", nullptr},
            {"cop_c", "marker", nullptr},
            {"traffic_spot", "marker", nullptr},
        };
        NewRace(type);
        mObjects = std::make_unique<Objects>();
        Box("trigger", &mObjects->trigger);
        Box("bare", &mObjects->bare);
        Box("spawner", &mObjects->spawner);
        Box("copA", &mObjects->copA);
        Box("blockA", &mObjects->blockA);
        Box("traffic", &mObjects->traffic);
        return *mObjects;
    }
    void Box(const char* name, GRuntimeInstance* instance)
    {
        lua_pushstring(L(), name);
        LuaBoxes::PushBox(L(), instance, LuaBoxes::kInstanceMeta);
        lua_settable(L(), LUA_GLOBALSINDEX);
    }
    // The first player's camera at a world position, looking along `forward`.
    static void Aim(const UMath::Vector3& at, const UMath::Vector3& forward)
    {
        bConvertFromVesk(Player1Camera.CurrentKey.Position, bVector3(at.x, at.y, at.z));
        bConvertFromVesk(Player1Camera.CurrentKey.Direction, bVector3(forward.x, forward.y, forward.z));
    }

    std::optional<PoliceLog> mCops{std::in_place};
    std::unique_ptr<Objects> mObjects;
    CameraParams mSavedKey;
    int mSavedTier = 0;
};

TEST_F(GameHooksPoliceTest, SimpleHooksForwardToThePoliceManagerWhileItRuns)
{
    struct Case {
        const char* script;
        const char* calls;
    } cases[] = {
        {"Game.NoNewPursuitsOrCops()", "no new"},
        {"Game.AllowNewPursuitsOrCops()", "allow"},
        {"Game.ResetCops()", "reset"},
        {"Game.ResetCopsForRestart(true)", "reset kill"},
        {"Game.ResetDidOneCopSpawn()", "reset one"},
        {"Game.ResetDeploymentCount()", "reset deployments"},
        {"Game.AllCopsFlee()", "flee"},
        // Every hook that spawns lifts an earlier lock-out first.
        {"Game.SpawnBotherCopCharacter(nil)", "unlock, bother"},
        {"Game.ForcePursuitStart(2, 5)", "unlock"},
        {"Game.PlayBustedSFX() Game.PlayEvadedSFX() Game.PlayEscapedSFX() Game.PlayTotalledSFX()", ""},
    };
    for (const Case& c : cases) {
        mCops->mCalls.clear();
        Run(c.script);
        EXPECT_EQ(mCops->mCalls, c.calls) << c.script;
    }
    const auto* force = static_cast<const MForcePursuitStart*>(ScriptTest::QueuedMessages().back());
    EXPECT_EQ(force->mKind, EventSys::Hash32("MForcePursuitStart"));
    EXPECT_EQ(force->mPort, EventSys::Hash32("AICopManager"));
    EXPECT_EQ(force->fLowThreatLevel, 2.0f);
    EXPECT_EQ(force->fHighThreatLevel, 5.0f);

    // Without a police manager nothing is asked and no pursuit is forced.
    EventSys::ClearQueues(-1);
    mCops.reset();
    for (const Case& c : cases) Run(c.script);
    Run("Game.SpawnPatrolCar() Game.TriggerRoadblock(nil, nil) Game.TriggerCopsSpawner(nil, nil)");
    EXPECT_EQ(Queued("MForcePursuitStart"), 0);
}

TEST_F(GameHooksPoliceTest, ACopNearARacerSpawnsOnlyOutOfThePlayersSight)
{
    PlayerCar& player = AddPlayerCar();
    // Far off the world's origin, where the camera's render axes and the
    // world's would disagree about what is in sight.
    player.mPosition = {-3000.0f, 7.0f, 200.0f};
    SetCar("car", &player);

    // The camera far behind the car looks at it: every place drawn is in sight.
    Aim({-3000.0f, 7.0f, -1000.0f}, {0.0f, 0.0f, 1.0f});
    Run("Game.SpawnCopNearRacer(1, 50, true)");
    EXPECT_EQ(mCops->mCalls, "") << "no cop, and the lock-out stays";

    // The camera ahead of the car looks away from it.
    Aim({-3000.0f, 7.0f, 1000.0f}, {0.0f, 0.0f, 1.0f});
    Run("Game.SpawnCopNearRacer(1, 50, true)");
    EXPECT_EQ(mCops->mCalls, "unlock, spawn");
    ASSERT_EQ(mCops->mSpawns.size(), 1u);
    const PoliceLog::Spawn& near = mCops->mSpawns[0];
    EXPECT_EQ(near.name, "copmidsize");
    EXPECT_TRUE(near.inPursuit);
    EXPECT_FALSE(near.inRoadblock);
    EXPECT_FALSE(near.bother);
    EXPECT_EQ(near.viewport, -1);
    EXPECT_LE(std::fabs(near.at.x + 3000.0f), 50.0f);
    EXPECT_LE(std::fabs(near.at.z - 200.0f), 50.0f);
    EXPECT_EQ(near.at.y, 7.0f);

    // `Game.SpawnCop` spawns the script's car near the first local player's.
    Run("Game.SpawnCop(nil, 'mcoprally', false, true, true)");
    ASSERT_EQ(mCops->mSpawns.size(), 2u);
    const PoliceLog::Spawn& named = mCops->mSpawns[1];
    EXPECT_EQ(named.name, "mcoprally");
    EXPECT_FALSE(named.inPursuit);
    EXPECT_TRUE(named.inRoadblock);
    EXPECT_TRUE(named.bother);
    EXPECT_LE(std::fabs(named.at.x + 3000.0f), GameHooksPolice::kSpawnCopRadius);

    // Racer 1 without a car, or no racer at all, draws no patrol car.
    mCops->mCalls.clear();
    Racer(0).mIsimable = nullptr;
    Run("Game.SpawnPatrolCar() Game.SpawnCopNearRacer(5, 50, false)");
    EXPECT_EQ(mCops->mCalls, "");
    Racer(0).mIsimable = &player;
}

// Which racers draw police from a trigger's spawner: humans always, AI
// racers up to the limit the race's cop allowance leaves them.
TEST_F(GameHooksPoliceTest, ACopSpawnerFiresForHumansAndOnlyTheLeadingAIRacers)
{
    struct Case {
        int maxCops;
        int activeCops;
        bool human;
        int aiRanking;
        bool fires;
    } cases[] = {
        {-1, 0, true, 0, true},   // limit min(2, 4) - 1 = 1
        {-1, 0, false, 1, true},  // the leading AI racer
        {-1, 0, false, 2, false},
        {2, 2, true, 0, false},   // the allowance is used up
        {1, 0, false, 1, false},  // limit min(1, 4) - 1 = 0: the human's cop only
        {1, 0, true, 0, true},
        {0, 0, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxCops << " " << c.activeCops << " " << c.human << " " << c.aiRanking);
        Objects& objects = PoliceRace("circuit", c.maxCops);
        AddPlayerCar();
        Car& ai = AddAICar();
        Racer(1).mAiRanking = c.aiRanking;
        SetCar("car", c.human ? Racer(0).mIsimable : &ai);
        mCops->mActive = c.activeCops;
        mCops->mCalls.clear();
        mCops->mSpawns.clear();

        Run("Game.TriggerCopsSpawner(trigger, car)");
        if (!c.fires) {
            EXPECT_EQ(mCops->mCalls, "");
            continue;
        }
        // Three cops at the spawner, each tied to its character and the car.
        EXPECT_EQ(mCops->mCalls, "unlock, spawn, spawn, spawn");
        ASSERT_EQ(mCops->mSpawns.size(), 3u);
        GCharacter* characters[] = {&objects.copA, &objects.copB, &objects.copC};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(mCops->mSpawns[i].character, characters[i]);
            EXPECT_EQ(mCops->mSpawns[i].target, c.human ? Racer(0).mIsimable : &ai);
            EXPECT_EQ(mCops->mSpawns[i].at.x, objects.spawner.mPosition.x);
            EXPECT_EQ(mCops->mSpawns[i].at.z, objects.spawner.mPosition.z);
        }
    }
}

TEST_F(GameHooksPoliceTest, TheFirstCopsOfAPlayerAnnounceTheHeatAndAnEmptySpawnerSendsTheDefaultCop)
{
    PickupSounds sounds;
    PoliceRace("circuit", -1, 0);
    PlayerCar& player = AddPlayerCar();
    SetCar("car", &player);
    TestRenderConn lights(player.GetWorldID());
    lights.Loaded();
    sounds.Clear();

    Run("Game.TriggerCopsSpawner(trigger, car)");
    EXPECT_EQ(mCops->mCalls, "unlock, spawn");
    ASSERT_EQ(mCops->mSpawns.size(), 1u);
    EXPECT_EQ(mCops->mSpawns[0].character, nullptr);
    EXPECT_EQ(mCops->mSpawns[0].target, &player);
    EXPECT_EQ(lights.FX(), 1);
    ASSERT_EQ(sounds.Count(), 1);
    EXPECT_EQ(sounds.Newest(0).key, Attrib::StringHash32("street_racing"));

    // A car outside the race draws nothing; a spawner that names no marker
    // is reported.
    mCops->mCalls.clear();
    Car stranger;
    SetCar("stranger", &stranger);
    Run("Game.TriggerCopsSpawner(trigger, stranger)");
    EXPECT_EQ(mCops->mCalls, "");
    EXPECT_THAT(AssertionOf("Game.TriggerCopsSpawner(bare, car)"),
                testing::HasSubstr(
                    "(\"Was unable to cast the cop spawner in Game_TriggerCopsSpawner into a GMarker\\n\")"));
    EXPECT_EQ(mCops->mCalls, "");
}

// In an elimination race only a pursuable car without police draws cops,
// and an empty spawner sends the cop of the race's car-class tier.
TEST_F(GameHooksPoliceTest, AnEliminationRaceSendsTheCopOfItsTier)
{
    PickupSounds sounds;
    for (int tier : {1, 2, 3}) {
        SCOPED_TRACE(tier);
        PoliceRace("eliminationrace", -1, 0);
        PlayerCar& player = AddPlayerCar();
        Car& ai = AddAICar();
        Racer(0).mRanking = 2;
        SetCar("car", &player);
        SetCar("ai", &ai);
        gTheDALManager.SetInt(DALManager::kCarClassRestriction, tier);
        mCops->mSpawns.clear();
        sounds.Clear();

        Run("Game.TriggerCopsSpawner(trigger, ai)");  // no perpetrator: never chased
        Run("Game.TriggerCopsSpawner(trigger, car)");
        ASSERT_EQ(mCops->mSpawns.size(), 1u);
        EXPECT_EQ(mCops->mSpawns[0].name, CopNameByTier[tier - 1]);
        EXPECT_EQ(mCops->mSpawns[0].ranking, 2);
        EXPECT_EQ(sounds.Count(), 0) << "no heat announcement in an elimination race";
    }
    gTheDALManager.SetInt(DALManager::kCarClassRestriction, 0);
    mCops->mSpawns.clear();
    EXPECT_THAT(AssertionOf("Game.TriggerCopsSpawner(trigger, car)"),
                testing::HasSubstr("\"Unhandled car class restriction\""));
    EXPECT_TRUE(mCops->mSpawns.empty());
}

TEST_F(GameHooksPoliceTest, ARoadblockSpawnsAtEachMarkerAndInSplitScreenOnlyInThePlayersView)
{
    Objects& objects = PoliceRace("circuit", -1);
    PlayerCar& player = AddPlayerCar();
    SetCar("car", &player);
    mPlayer.mIndex = 1;

    Run("Game.TriggerRoadblock(trigger, car)");
    EXPECT_EQ(mCops->mCalls, "unlock, spawn, unlock, spawn") << "no view cleared";
    ASSERT_EQ(mCops->mSpawns.size(), 2u);
    const GMarker* markers[] = {&objects.blockA, &objects.blockB};
    for (int i = 0; i < 2; ++i) {
        const PoliceLog::Spawn& s = mCops->mSpawns[i];
        EXPECT_EQ(s.at.x, markers[i]->mPosition.x);
        EXPECT_EQ(s.at.y, markers[i]->mPosition.y);
        EXPECT_EQ(s.name, "(default)");
        EXPECT_FALSE(s.inPursuit);
        EXPECT_TRUE(s.inRoadblock);
        EXPECT_FALSE(s.bother);
        EXPECT_EQ(s.viewport, -1);
    }

    // Split screen: the player's own view is cleared and used.
    const RunningRace speedTrap("speedtrap");
    mCops->mCalls.clear();
    mCops->mSpawns.clear();
    Run("Game.TriggerRoadblock(trigger, car)");
    EXPECT_EQ(mCops->mCalls, "clear 1, unlock, spawn, unlock, spawn");
    ASSERT_EQ(mCops->mSpawns.size(), 2u);
    EXPECT_EQ(mCops->mSpawns[1].viewport, 1);

    // A roadblock marker that is not there is reported.
    mCops->mCalls.clear();
    EXPECT_THAT(AssertionOf("Game.TriggerRoadblock(bare, car)"),
                testing::HasSubstr(
                    "(\"Was unable to cast the cop spawner in Game_TriggerRoadblock into a GMarker\\n\")"));
    EXPECT_EQ(mCops->mCalls, "clear 1");
}

TEST_F(GameHooksPoliceTest, ThreatRangeAndStayingCopsHoldUntilTheRaceIsDone)
{
    Run("Game.SetLowThreat(2) Game.SetHighThreat(7) Game.SetCopsStickAroundFlag(true)");
    EXPECT_EQ(fThreatLow, 2.0f);
    EXPECT_EQ(fThreatHigh, 7.0f);
    EXPECT_TRUE(gCopsStickAround);
    Run("Game.RaceDone()");
    EXPECT_EQ(fThreatLow, 1.0f);
    EXPECT_EQ(fThreatHigh, 4.0f);
}

TEST_F(GameHooksPoliceTest, ScriptedCarsTrafficSpawnersAndCopLaps)
{
    Objects& objects = PoliceRace("circuit", -1);
    CharacterTest::ArmedFactory factory;
    CharacterTest::Factory().fail = true;

    // A character placed at a marker waits with the manager for its car.
    Run("Game.SpawnCharacter(copA, spawner, nil, 30)");
    EXPECT_EQ(objects.copA.GetTargetPos().x, objects.spawner.mPosition.x) << "no goal: it heads where it stands";
    EXPECT_EQ(objects.copA.GetTargetPos().z, objects.spawner.mPosition.z);
    Run("Game.SpawnCharacter(copA, spawner, blockA, 30)");
    EXPECT_EQ(objects.copA.GetTargetPos().x, objects.blockA.mPosition.x);
    EXPECT_EQ(objects.copA.GetTargetPos().z, objects.blockA.mPosition.z);
    EXPECT_FLOAT_EQ(objects.copA.GetSpawnSpeed(), 30.0f * GCharacter::kMphToMetresPerSecond);
    EXPECT_TRUE(objects.copA.IsFlagSet(GCharacter::kCharFlag_AttachedToManager));
    Run("Game.UnspawnAllCharacters()");
    EXPECT_FALSE(objects.copA.IsFlagSet(GCharacter::kCharFlag_AttachedToManager));
    // Objects of the wrong kind are no character and no marker.
    Run("Game.SpawnCharacter(spawner, spawner, nil, 30) Game.SpawnCharacter(copA, nil, nil, 30)");
    EXPECT_FALSE(objects.copA.IsFlagSet(GCharacter::kCharFlag_AttachedToManager));

    EventSys::ClearQueues(-1);
    Run("Game.NotifyTriggerScriptedCar(copA) Game.NotifyTriggerScriptedCar(spawner)");
    ASSERT_EQ(Queued("MNotifyTriggerScriptedCar"), 1);
    const auto* scripted = static_cast<const MNotifyTriggerScriptedCar*>(ScriptTest::QueuedMessages().back());
    EXPECT_EQ(scripted->fCharacter, &objects.copA);
    EXPECT_EQ(scripted->mPort, EventSys::Hash32("Gameplay"));

    // The traffic spawner toggles for each local player driving the car.
    ScriptRace::Player second;
    Car secondCar;
    second.mCar = &secondCar;
    SetCar("second", &secondCar);
    Run("Game.NotifyTriggerTrafficSpawnToggle(traffic, second) Game.NotifyTriggerTrafficSpawnToggle(nil, second)");
    EXPECT_EQ(objects.traffic.mEnabled, 2u);
    Run("Game.NotifyTriggerTrafficSpawnToggle(spawner, second)");
    EXPECT_EQ(objects.traffic.mEnabled, 2u);

    CopCar cop;
    cop.mLap = 2;
    SetCar("cop", &cop);
    Run("Game.Game_NotifyCopMadeALap(cop) Game.Game_NotifyCopMadeALap(nil)");
    EXPECT_EQ(cop.mLap, 3);
    EXPECT_TRUE(Holds("Game.NotifyCopMadeALap == nil"));
}

// The police cars the hooks ask for by name are cars of the demo disc.
TEST(PoliceCarNames, AreCarsOfTheDemoData)
{
    std::vector<uint8_t> pack = RaceCar::DemoPack();
    Attrib::Vault* db = LoadAttributeVaultFromPack("DEMO.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
    ASSERT_NE(db, nullptr);
    for (const char* name : {GCharacter::kPoliceCarType, CopNameByTier[0], CopNameByTier[1], CopNameByTier[2]}) {
        const Attrib::Gen::pvehicle car(Attrib::StringToKey(name), 0);
        EXPECT_TRUE(car.IsValid()) << name;
    }
    VaultTest::UnloadVault("db", db, true);
}

}  // namespace
