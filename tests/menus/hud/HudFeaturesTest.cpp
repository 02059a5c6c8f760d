// Which HUD elements a frame wants, from the race set-up, the options and
// the game state, and what a fade, a bust or a finish leaves of them.
#include <gtest/gtest.h>

#include <memory>

#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "menus/hud/Countdown.h"
#include "menus/hud/FEngHud.h"
#include "support/DataIdRace.h"
#include "support/EventQueues.h"
#include "support/RaceKinds.h"

namespace {

struct HudFeaturesTest : ::testing::Test {
    // The pick-up elements listen on the message bus.
    HudFeaturesTest()
    {
        gTheDALManager.Reset();
        EnsureEventQueues();
    }
    ~HudFeaturesTest() override
    {
        Unloaded();
        gTheDALManager.SetInt(DALManager::kSplitScreen, 0);
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
    }
    // The first player's pack of `loaded` is in, the minimap too when asked
    // (after the HUD that asked for them was made: they arrive later).
    static void Loaded(ePlayerHudType loaded, bool minimap)
    {
        TheHudResourceManager.mHudResourcesState = HRM_LOADED;
        TheHudResourceManager.LoadingResourcesForHudType = loaded;
        TheHudResourceManager.mMinimapResourcesState = minimap ? HRM_LOADED : HRM_NOT_LOADED;
    }
    // As after the first player's HUD went (a borrowing layout unloads nothing).
    static void Unloaded()
    {
        TheHudResourceManager.mHudResourcesState = HRM_NOT_LOADED;
        TheHudResourceManager.mMinimapResourcesState = HRM_NOT_LOADED;
        TheHudResourceManager.LoadingResourcesForHudType = PHT_NONE;
    }
    static void SetUpRace(int players, bool split, bool gauges, bool score)
    {
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, players);
        gTheDALManager.SetInt(DALManager::kSplitScreen, split ? 1 : 0);
        for (int p = 0; p < players; ++p) {
            gTheDALManager.SetInt(5023, gauges ? 1 : 0, p);
            gTheDALManager.SetInt(5026, score ? 1 : 0, p);
        }
    }
};

TEST_F(HudFeaturesTest, FeaturesOfTheRaceSetUp)
{
    struct Case {
        const char* name;
        const char* raceType;  // null: no race parameters, so the event type cannot be read
        int player;
        bool split, gauges, score, minimap;
        unsigned long long features;
    };
    const Case cases[] = {
        {"circuit", "circuit", 0, false, true, true, true, 0x1FBFE},
        {"sprint", "p2p", 0, false, true, true, true, 0x13AFE},
        {"sprint without minimap", "p2p", 0, false, true, true, false, 0x13ABE},
        {"split circuit, second player", "circuit", 1, true, false, true, true, 0x1F99C},
        {"event type unreadable", nullptr, 0, false, true, true, true, 0x32A2},
        // The data layer gives a checkpoint race no event type: its HUD has
        // no countdown (0x10) to release the race at GO.
        {"checkpoint race", "checkpointrace", 0, false, true, true, true, 0x32A2},
        {"split drag: no style points", "drag", 0, true, false, false, true, 0x3000 | 0x81C | 0x80},
        {"speed trap", "speedtrap", 0, false, false, true, false, 0x3000 | 0x81C | 0x40000 | 0x20000 | 0x10000 | 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataIdRace::Race race(2, 2);
        std::unique_ptr<RaceKinds::Kind> kind;
        if (c.raceType != nullptr) {
            kind = std::make_unique<RaceKinds::Kind>(c.raceType);
            GRaceStatus::fObj->mRaceParms = kind->Parms();
        }
        SetUpRace(c.split ? 2 : 1, c.split, c.gauges, c.score);
        FEngHud hud(c.split ? (c.player == 0 ? PHT_SPLIT1 : PHT_SPLIT2) : PHT_STANDARD, nullptr, nullptr, c.player);
        Loaded(c.split ? PHT_SPLIT1 : PHT_STANDARD, c.minimap);
        EXPECT_EQ(hud.DetermineHudFeatures(nullptr), c.features);
        // A staging car wants the ready prompt only.
        race.CarOf(c.player).mStaging = 1;
        EXPECT_EQ(hud.DetermineHudFeatures(nullptr), 0x400u);
        GRaceStatus::fObj->mRaceParms = nullptr;
        if (c.split) Unloaded();
    }
}

TEST_F(HudFeaturesTest, NothingUntilTheTexturesAndDuringCinematics)
{
    DataIdRace::Race race(1, 1);
    FEngHud hud(PHT_STANDARD, nullptr, nullptr, 0);
    EXPECT_EQ(hud.DetermineHudFeatures(nullptr), 0u) << "no textures";
    Loaded(PHT_SPLIT1, false);
    EXPECT_EQ(hud.DetermineHudFeatures(nullptr), 0u) << "another layout's textures";
    Loaded(PHT_STANDARD, false);
    EXPECT_NE(hud.DetermineHudFeatures(nullptr), 0u);

    FEngHud::mIsWaitingForPlayers = true;
    EXPECT_EQ(hud.DetermineHudFeatures(nullptr), 0x400u);
    FEngHud::mIsWaitingForPlayers = false;
    {
        struct Cinematic : UCOM::Object, Stubs::StubNIS {
            Cinematic() : UCOM::Object(1), Stubs::StubNIS(this) {}
            bool GetDrawHud() const override { return draw; }
            bool draw = false;
        } nis;
        EXPECT_EQ(hud.DetermineHudFeatures(nullptr), 0x10u);
        nis.draw = true;
        EXPECT_EQ(hud.DetermineHudFeatures(nullptr), 0u);
    }
    // The screen's shape last sent to the package must be the option's.
    hud.mCurrentWidescreenSetting = !hud.mCurrentWidescreenSetting;
    EXPECT_EQ(hud.DetermineHudFeatures(nullptr), 0u);
    hud.SetWideScreenMode();
    EXPECT_NE(hud.DetermineHudFeatures(nullptr), 0u);
}

TEST_F(HudFeaturesTest, ABustOrAFinishLeavesTheMessagesAndTheMinimapInSplitScreen)
{
    struct Case {
        const char* name;
        bool split, busted, finished;
        unsigned long long features;
    };
    constexpr unsigned long long kCircuit = 0x1FBFE;
    const Case cases[] = {
        {"racing", false, false, false, kCircuit},
        {"busted", false, true, false, 0x80},
        {"busted in split screen", true, true, false, kCircuit & 0xC0},
        {"finished", false, false, true, kCircuit & 0x84},
        {"finished in split screen", true, false, true, kCircuit & 0xC4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataIdRace::Race race(1, 2);
        RaceKinds::Kind circuit("circuit");
        GRaceStatus::fObj->mRaceParms = circuit.Parms();
        SetUpRace(1, false, true, true);
        FEngHud hud(PHT_STANDARD, nullptr, nullptr, 0);
        Loaded(PHT_STANDARD, true);
        gTheDALManager.SetInt(DALManager::kSplitScreen, c.split ? 1 : 0);
        race.CarOf(0).mArcade.mBusted = c.busted;
        if (c.finished) race.Racer(0).SetFinishReason(kFinishReason_CrossedFinish);
        IPlayer* player = &race.PlayerOf(0);
        EXPECT_EQ(hud.SelectGameModeHudFeatures(player, kCircuit), c.features);
        GRaceStatus::fObj->mRaceParms = nullptr;
    }
}

TEST_F(HudFeaturesTest, OnlyChangedLowBitsToggleElements)
{
    FEngHud hud(PHT_DRAG, nullptr, nullptr, 2);
    Countdown* countdown = FEngHud::p321Go[2];
    ASSERT_NE(countdown, nullptr);
    hud.SetHudFeatures(0x10);
    EXPECT_TRUE(countdown->IsElementActive());
    EXPECT_TRUE(hud.IsHudVisible());
    // A change above the low 32 bits switches nothing: the element keeps its old copy.
    hud.SetHudFeatures(0x10ull | (1ull << 40));
    EXPECT_EQ(countdown->CurrentHudFeatures, 0x10u);
    EXPECT_EQ(hud.CurrentHudFeatures, 0x10ull | (1ull << 40));
    hud.SetHudFeatures(0x2);
    EXPECT_FALSE(countdown->IsElementActive());
    hud.HideAll();
    EXPECT_FALSE(hud.IsHudVisible());
    FEngHud::ClearHudElements();
    EXPECT_EQ(FEngHud::p321Go[2], nullptr);
}

}  // namespace
