// Speed traps, speed cameras and awards as race scripts drive them: the
// records a crossing reaches, the flashers in the player's units, hiding
// traps the local players have passed, camera zones and points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "gameplay/GManager.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/GTrigger.h"
#include "lua/GameHooksAwards.h"
#include "render/RenderFrameServices.h"
#include "render/VisualLookEffect.h"
#include "render/ScreenEffects.h"
#include "support/FlashScope.h"
#include "support/PickupSounds.h"
#include "support/TestSound.h"
#include "support/UiSounds.h"
#include "support/GameplayFakes.h"
#include "RacerHooksFixture.h"
#include "support/ScopedFEProfiles.h"

namespace {

using GameplayVault::Key;
using RacerHooks::HookCar;

// A HUD that takes generic messages.
struct MessageHud : GameplayFakes::Hud, Stubs::StubHud {
    MessageHud() : StubHud(this) {}
};

struct MessagePlayer : RacerHooks::LocalPlayer {
    MessagePlayer(ISimable* car, int index) : LocalPlayer(car, true), mIndex(index) {}
    IHud* GetHud() const override { return const_cast<MessageHud*>(&mHud); }
    bool IsLocal() const override { return true; }
    int GetSettingsIndex() const override { return mIndex; }
    MessageHud mHud;
    int mIndex;
};

// A car that carries heat, so a violated camera can add to it.
struct CameraCar : HookCar, Stubs::StubPerpetrator {
    CameraCar() : HookCar(DRIVER_HUMAN), StubPerpetrator(this) {}
    void AddHeat(float heat) override { mHeatAdded.push_back(heat); }
    std::vector<float> mHeatAdded;
};

struct Flasher {
    int player;
    std::string text;
    int icon;
    int script;
    int mode;
};

bool operator==(const Flasher& a, const Flasher& b)
{
    return a.player == b.player && a.text == b.text && a.icon == b.icon && a.script == b.script && a.mode == b.mode;
}

std::ostream& operator<<(std::ostream& out, const Flasher& f)
{
    return out << "{" << f.player << ", \"" << f.text << "\", " << f.icon << ", " << f.script << ", " << f.mode << "}";
}

const int kTrapIcon = static_cast<int>(bStringHash("SPEEDTRAP_FLASHER_ICON"));

// A speed-trap race listing trap_a, trap_b and trap_a again; the gameplay
// manager keeps an armed record of trap_a and an unarmed one of trap_b.
class AwardsTest : public RacerHooks::RacerHooksTest {
protected:
    // The options the data interfaces read.
    ScopedFEProfiles mProfiles;
    void SetUp() override
    {
        RacerHooksTest::SetUp();
        ClearLanguageStrings();
        AddLanguageString(GameHooksAwards::kTextUnitMph, "MPH");
        AddLanguageString(GameHooksAwards::kTextUnitKmh, "KM/H");
        AddLanguageString(GameHooksAwards::kTextPenaltyTitle, "PENALTY");
        AddLanguageString(GameHooksAwards::kTextPenaltyBody, "SLOW DOWN");
        mSounds.Clear();
        IVisualTreatmentPlat::Init();
        mSound.emplace();

        // The camera's record outlives the race records each new race makes.
        Race().mRaceParms = nullptr;
        mParms.Clear();
        mPlacements = std::make_unique<RaceRecords::Database>(
            std::vector<RaceRecords::Record>{
                {"cam", "", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Float(c, "SpeedLimit", 45.0f); }}},
            false);
        mParms.mSpeedTrapList = {"trap_a", "trap_b", "trap_a"};
        NewRace("speedtrap");
        mCamera = std::make_unique<GTrigger>(Key("cam"));
        mTrapA = std::make_unique<GTrigger>(Key("trap_a"));
        mTrapB = std::make_unique<GTrigger>(Key("trap_b"));
        Box("camera", mCamera.get());
        Box("trapA", mTrapA.get());
        Box("trapB", mTrapB.get());

        mRecords[0].mSpeedTrapKey = Key("trap_a");
        mRecords[0].mFlags = GSpeedTrap::kFlag_Active | GSpeedTrap::kFlag_Armed;
        mRecords[1].mSpeedTrapKey = Key("trap_b");
        mRecords[1].mFlags = GSpeedTrap::kFlag_Active;
        mRecords[1].mRecordedValue = 5.0f;
        GManager& manager = GManager::Get();
        mSavedTraps = manager.mSpeedTraps;
        mSavedTrapCount = manager.mNumSpeedTraps;
        manager.mSpeedTraps = mRecords;
        manager.mNumSpeedTraps = 2;
        EventSys::ClearQueues(0);
    }
    void TearDown() override
    {
        GManager& manager = GManager::Get();
        manager.mSpeedTraps = mSavedTraps;
        manager.mNumSpeedTraps = mSavedTrapCount;
        mSound.reset();
        gTheDALManager.SetInt(DALManager::kMetricUnits, 1);
        ClearLanguageStrings();
        mMessagePlayers.clear();
        mCamera.reset();
        mTrapA.reset();
        mTrapB.reset();
        GRaceStatus::Shutdown();
        mParms.Clear();
        mPlacements.reset();
        RacerHooksTest::TearDown();
    }
    // A fresh race status of that type, without racers.
    void NewRace(const char* type)
    {
        if (GRaceStatus::Exists()) GRaceStatus::Shutdown();
        GRaceStatus::Init();
        mParms.mRaceTypeName = type;
        Rebind();
        mCars.clear();
        mPlayers.clear();
        mMessagePlayers.clear();
    }
    void Box(const char* name, GRuntimeInstance* instance)
    {
        LuaBoxes::PushBox(L(), instance, LuaBoxes::kInstanceMeta);
        lua_setglobal(L(), name);
    }
    // A racing human car named `name` whose local player has a message HUD.
    HookCar& AddHumanWithHud(const char* name, int settingsIndex = 0)
    {
        HookCar& car = AddCar(DRIVER_HUMAN, name);
        mMessagePlayers.push_back(std::make_unique<MessagePlayer>(&car, settingsIndex));
        car.mPlayer = mMessagePlayers.back().get();
        return car;
    }
    static std::vector<Flasher> Flashers()
    {
        std::vector<Flasher> out;
        for (const EventSys::Event* e : ScriptTest::PendingEvents()) {
            const auto* f = dynamic_cast<const EFlasherGeneric*>(e);
            if (f != nullptr)
                out.push_back({f->fPlayerIndex, f->fString != nullptr ? f->fString : "", f->fIconHash, f->fScript,
                               f->fMessageMode});
        }
        return out;
    }
    static std::vector<EventSys::Hash32> QueuedKinds()
    {
        std::vector<EventSys::Hash32> kinds;
        for (const Dudaza::Message* m : ScriptTest::QueuedMessages()) kinds.push_back(m->mKind);
        return kinds;
    }
    template <typename M>
    static const M* FirstQueued()
    {
        for (const Dudaza::Message* m : ScriptTest::QueuedMessages())
            if (m->mKind == EventSys::Hash32(M::kKind)) return static_cast<const M*>(m);
        return nullptr;
    }

    std::unique_ptr<RaceRecords::Database> mPlacements;
    std::unique_ptr<GTrigger> mCamera;
    std::unique_ptr<GTrigger> mTrapA;
    std::unique_ptr<GTrigger> mTrapB;
    GSpeedTrap mRecords[2];
    GSpeedTrap* mSavedTraps = nullptr;
    unsigned int mSavedTrapCount = 0;
    std::optional<TestSound> mSound;
    std::vector<std::unique_ptr<MessagePlayer>> mMessagePlayers;
    PickupSounds mSounds;
};

// In free roaming a crossing reaches the scripts and the trap's record and
// passes the challenge, but no racer records it and no flasher shows.
TEST_F(AwardsTest, ACrossingInFreeRoamingTellsTheScriptsAndArmedRecordsOnly)
{
    HookCar& car = AddHumanWithHud("car");
    Race().mPlayMode = kPlayMode_Roaming;
    Run("Game.NotifySpeedTrapTriggered(trapA, trapA, car, 100) Game.NotifySpeedTrapTriggered(trapB, trapB, car, 90)");

    const std::vector<EventSys::Hash32> expected = {EventSys::Hash32("MNotifySpeedTrap"), EventSys::Hash32("MNotifyChallengePassed"),
                                                EventSys::Hash32("MNotifySpeedTrap"), EventSys::Hash32("MNotifyChallengePassed")};
    EXPECT_EQ(QueuedKinds(), expected);
    const MNotifySpeedTrap* crossing = FirstQueued<MNotifySpeedTrap>();
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(crossing->fTrapActivity.mCollectionKey, Key("trap_a"));
    EXPECT_EQ(crossing->fRacer, car.GetInstanceHandle());
    EXPECT_EQ(crossing->fSpeedKmh, 100.0f);
    const MNotifyChallengePassed* passed = FirstQueued<MNotifyChallengePassed>();
    ASSERT_NE(passed, nullptr);
    EXPECT_STREQ(passed->fChallengeName, "");
    EXPECT_TRUE(Flashers().empty());

    EXPECT_NEAR(mRecords[0].mRecordedValue, 27.778f, 1e-3f) << "100 km/h in m/s";
    EXPECT_EQ(mRecords[0].mFlags, GSpeedTrap::kFlag_Active | GSpeedTrap::kFlag_Triggered);
    EXPECT_EQ(mRecords[1].mRecordedValue, 5.0f) << "a trap that is not armed keeps what it had";
    EXPECT_EQ(mRecords[1].mFlags, GSpeedTrap::kFlag_Active);
    EXPECT_EQ(Racer(0).mSpeedTrapsCrossed, 0);
}

// Racing, each listing of the trap records the crossing for the racer, the
// human's screen flashes, and the HUD shows the speed in the player's units.
TEST_F(AwardsTest, ARacingCrossingIsRecordedUnderEveryListingAndShownInThePlayersUnits)
{
    const struct {
        int metric;
        const char* text;
    } cases[] = {{0, "62 MPH"}, {1, "100 KM/H"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        NewRace("speedtrap");
        AddHumanWithHud("car", 1);
        EventSys::ClearQueues(0);
        mSounds.Clear();
        FlashScope flashes;
        FlashFX::Get(Racer(0).GetIndex())->mMode = FlashFX::eMode_Off;
        gTheDALManager.SetInt(DALManager::kMetricUnits, c.metric);

        Run("Game.NotifySpeedTrapTriggered(trapA, trapA, car, 100)");
        EXPECT_NEAR(Racer(0).mSpeedTrapSpeed[0], 27.778f, 1e-3f);
        EXPECT_EQ(Racer(0).mSpeedTrapSpeed[1], 0.0f);
        EXPECT_NEAR(Racer(0).mSpeedTrapSpeed[2], 27.778f, 1e-3f);
        EXPECT_EQ(Racer(0).mSpeedTrapsCrossed, 2);
        EXPECT_EQ(FlashFX::Get(Racer(0).GetIndex())->mMode, FlashFX::eMode_FadeIn);
        EXPECT_EQ(mSounds.Count(), 2);
        EXPECT_EQ(Flashers(), std::vector<Flasher>({{1, c.text, kTrapIcon, GameHooksAwards::kScriptSpeedTrapFlasher, 1}}));
        EXPECT_EQ(QueuedKinds(), std::vector<EventSys::Hash32>({EventSys::Hash32("MNotifySpeedTrap")}));
    }
}

// A racer without a HUD or a car that is not racing: only the steps that
// need them are left out.
TEST_F(AwardsTest, ACrossingSkipsWhatTheCarLacks)
{
    HookCar& quiet = AddCar(DRIVER_HUMAN, "quiet");
    AddPlayer(quiet, false);
    AddCar(DRIVER_HUMAN, "stranger", false);
    EXPECT_EQ(ScriptTest::AssertionOf(L(), "Game.NotifySpeedTrapTriggered(trapB, trapB, quiet, 100)"
                                           "Game.NotifySpeedTrapTriggered(trapA, trapA, stranger, 100)"),
              "");
    EXPECT_EQ(Racer(0).mSpeedTrapsCrossed, 1);
    EXPECT_TRUE(Flashers().empty());
    EXPECT_EQ(QueuedKinds().size(), 2u);
    EXPECT_NE(ScriptTest::AssertionOf(L(), "Game.NotifySpeedTrapTriggered(trapA, trapA, nil, 100)"), "");
}

// Only outside races and pursuits does an armed trap of the manager count.
TEST_F(AwardsTest, OnlyArmedTrapsCountAndOnlyOutsideRaces)
{
    Race().mPlayMode = kPlayMode_Racing;
    EXPECT_TRUE(Holds("Game.IsActiveSpeedTrap(trapA) == false"));
    Race().mPlayMode = kPlayMode_Roaming;
    EXPECT_TRUE(Holds("Game.IsActiveSpeedTrap(trapA) == true"));
    EXPECT_TRUE(Holds("Game.IsActiveSpeedTrap(trapB) == false"));
    EXPECT_TRUE(Holds("Game.IsActiveSpeedTrap(camera) == false"));
    EXPECT_TRUE(Holds("Game.IsActiveSpeedTrap(nil) == false"));
}

// A trap hides once every local human racer has crossed as many traps as
// its place in the race's list; never without local human racers.
TEST_F(AwardsTest, ATrapHidesOnceEveryLocalHumanHasPassedIt)
{
    EXPECT_TRUE(Holds("Game.ShouldHideSpeedTrap(trapA) == false")) << "no racers";
    AddCar(DRIVER_RACER, "ai");
    Racer(0).mSpeedTrapsCrossed = 3;
    EXPECT_TRUE(Holds("Game.ShouldHideSpeedTrap(trapA) == false")) << "no local human racers";

    AddHumanWithHud("one");
    AddHumanWithHud("two", 1);
    AddCar(DRIVER_HUMAN, "remote");  // human, but no local player
    const struct {
        int one, two;
        const char* trap;
        bool hidden;
    } cases[] = {
        {1, 1, "trapA", true}, {1, 0, "trapA", false}, {1, 1, "trapB", false},
        {2, 2, "trapB", true}, {2, 2, "camera", false}, {3, 3, "camera", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trap) + " " + std::to_string(c.one) + " " + std::to_string(c.two));
        Racer(1).mSpeedTrapsCrossed = c.one;
        Racer(2).mSpeedTrapsCrossed = c.two;
        EXPECT_EQ(Holds(std::string("Game.ShouldHideSpeedTrap(") + c.trap + ") == true"), c.hidden);
    }
    mParms.mRaceTypeName = "circuit";
    Rebind();
    EXPECT_TRUE(Holds("Game.ShouldHideSpeedTrap(trapA) == false")) << "only speed-trap races hide traps";
}

// A zone is entered, left, then ignored for half a second.
TEST_F(AwardsTest, ASpeedCameraZoneIsEnteredLeftAndThenIgnoredForAWhile)
{
    mCars.push_back(std::make_unique<CameraCar>());
    auto& car = static_cast<CameraCar&>(*mCars.back());
    SetCar("car", &car);
    GArcadeStatus& arcade = car.GetArcadeStatus();

    Run("Game.TriggerSpeedCameraZone(camera, car)");
    EXPECT_TRUE(arcade.mIsInSpeedCameraZone);
    EXPECT_FALSE(arcade.mHasObeyedSpeedLimit);
    EXPECT_EQ(arcade.mSpeedLimit, 45.0f);
    Run("Game.TriggerSpeedCameraZone(camera, car)");
    EXPECT_FALSE(arcade.mIsInSpeedCameraZone);
    EXPECT_EQ(arcade.mNumCamerasViolated, 1);
    EXPECT_EQ(arcade.mNumCamerasObeyed, 0);
    EXPECT_EQ(car.mHeatAdded.size(), 1u);
    EXPECT_EQ(arcade.mCameraResetTimer, GameHooksAwards::kSpeedCameraRearm);
    Run("Game.TriggerSpeedCameraZone(camera, car)");
    EXPECT_FALSE(arcade.mIsInSpeedCameraZone) << "ignored while the reset timer runs";

    // Once the timer has run out: an obeyed limit is counted, without heat.
    arcade.mCameraResetTimer = 0.0f;
    Run("Game.TriggerSpeedCameraZone(camera, car)");
    arcade.mHasObeyedSpeedLimit = true;
    Run("Game.TriggerSpeedCameraZone(camera, car)");
    EXPECT_EQ(arcade.mNumCamerasObeyed, 1);
    EXPECT_EQ(car.mHeatAdded.size(), 1u);

    EXPECT_EQ(ScriptTest::AssertionOf(L(), "Game.TriggerSpeedCameraZone(camera, nil)"), "");
    EXPECT_THAT(ScriptTest::AssertionOf(L(), "Game.TriggerSpeedCameraZone(nil, car)"),
                testing::HasSubstr("Was unable to cast the speed camera in Game_TriggerSpeedCameraZone into a GTrigger"));
}

// Speed-trap points are km/h counted in whole miles per hour where the player
// uses them; a penalty shows its flasher; every award pulses and sounds.
TEST_F(AwardsTest, AwardsRoundToThePlayersUnitsAndReactOnScreen)
{
    uisound::Listener ui;
    const struct {
        const char* race;
        int metric;
        float points;
        float total;
        bool penalty;
    } cases[] = {
        {"speedtrap", 0, 100.0f, 99.777f, false},  // 62 mph
        {"speedtrap", 1, 100.0f, 100.0f, false},
        {"circuit", 0, 100.0f, 100.0f, false},
        {"circuit", 1, 10.0f, 10.0f, false},
        {"circuit", 1, -10.0f, 0.0f, true},  // totals never fall below zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.race) + " " + std::to_string(c.points));
        NewRace(c.race);
        AddHumanWithHud("car", 2);
        gTheDALManager.SetInt(DALManager::kMetricUnits, c.metric);
        EventSys::ClearQueues(0);
        IVisualTreatment::Get()->CameraFlash->Stop();
        ui.heard.clear();

        Run("Game.AwardPoints(car, " + std::to_string(c.points) + ")");
        EXPECT_NEAR(Racer(0).mPointTotal, c.total, 1e-3f);
        const std::vector<Flasher> penalty = {{2, "PENALTY\nSLOW DOWN", 0, GameHooksAwards::kScriptPenaltyFlasher, 2}};
        EXPECT_EQ(Flashers(), c.penalty ? penalty : std::vector<Flasher>{});
        EXPECT_EQ(IVisualTreatment::Get()->CameraFlash->PulseLength, 0.2f) << "the camera flash runs 0.2 s";
        EXPECT_EQ(ui.LastId(), UISND_COMMON_SELECT);
    }

    // Cash is awarded as points; a car that is not racing only gets the reaction.
    Run("Game.AwardCash(car, 5)");
    EXPECT_EQ(Racer(0).mPointTotal, 5.0f);
    HookCar& stranger = AddCar(DRIVER_HUMAN, "stranger", false);
    AddPlayer(stranger);
    ui.heard.clear();
    EXPECT_EQ(ScriptTest::AssertionOf(L(), "Game.AwardPoints(stranger, 50) Game.AwardPlayerBounty(10)"), "");
    EXPECT_EQ(Racer(0).mPointTotal, 5.0f);
    EXPECT_EQ(ui.LastId(), UISND_COMMON_SELECT);
}

}  // namespace
