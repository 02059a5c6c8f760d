// The shared HUD textures: which layouts a loaded pack serves, the load
// state's guard, and the minimap pack's name.
#include <gtest/gtest.h>

#include <cstring>

#include "database/DALManager.h"
#include "menus/hud/FeHudResourceManager.h"
#include "support/ThrowingAsserts.h"
#include "world/TrackInfo.h"

namespace {

// Tests a manager of its own, not the global one that HUDs use, and sets its state by hand, so no
// texture file has to be loaded.
struct HudResourceManagerTest : ::testing::Test {
    HudResourceManagerTest() { gTheDALManager.Reset(); }
    ~HudResourceManagerTest() override
    {
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
        // One test points this global at a track on its own stack; without the restore it would
        // dangle.
        TrackInfo::LoadedTrackInfo = mSavedTrack;
    }
    HudResourceManager manager;
    // Saved by a member initialiser, so it is read before a test can change it.
    TrackInfo* mSavedTrack = TrackInfo::LoadedTrackInfo;
};

TEST_F(HudResourceManagerTest, LoadedPackServesTheLayoutsThatBorrowIt)
{
    struct Case {
        int racers;
        ePlayerHudType loaded, asking;
        bool served;
    };
    // The number of local racers decides whose pack is borrowed. With two or three racers
    // PHT_QUAD3 or PHT_SPLIT2 look for PHT_SPLIT1's, with four they look for PHT_QUAD1's: the same
    // loaded PHT_QUAD1 serves PHT_QUAD3 at 4 but not at 3.
    const Case cases[] = {
        {1, PHT_STANDARD, PHT_STANDARD, true}, {1, PHT_STANDARD, PHT_DRAG, false},
        {2, PHT_SPLIT1, PHT_SPLIT2, true},     {2, PHT_STANDARD, PHT_SPLIT2, false},
        {3, PHT_SPLIT1, PHT_QUAD3, true},      {3, PHT_SPLIT1, PHT_QUAD4, true},
        {3, PHT_QUAD1, PHT_QUAD3, false},      {4, PHT_QUAD1, PHT_QUAD3, true},
        {4, PHT_SPLIT1, PHT_QUAD3, false},     {4, PHT_QUAD1, PHT_QUAD2, true},
        {2, PHT_QUAD1, PHT_QUAD2, false},
    };
    for (const Case& c : cases) {
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, c.racers);
        manager.LoadingResourcesForHudType = c.loaded;
        manager.mHudResourcesState = HRM_LOADED;
        EXPECT_EQ(manager.AreResourcesLoaded(c.asking), c.served) << c.racers << " " << c.loaded << " " << c.asking;
        // Nothing is served before the pack has loaded.
        manager.mHudResourcesState = HRM_LOADING_IN_PROGRESS;
        EXPECT_FALSE(manager.AreResourcesLoaded(c.asking));
    }
}

TEST_F(HudResourceManagerTest, LoadingTwiceIsAnAssertion)
{
    // While this object lives a failed assertion throws, so the test can catch it and go on.
    ThrowingAsserts asserts;
    manager.mHudResourcesState = HRM_LOADING_IN_PROGRESS;
    try {
        manager.LoadRequiredResources(PHT_STANDARD, "HUD_SingleRace.fng");
        // Reached only if the call returns, which would mean that the guard let a second load
        // through.
        ADD_FAILURE() << "no assertion";
    } catch (const AssertionThrown& e) {
        // Looks for the condition's text, so some other assertion on the way does not count.
        EXPECT_NE(std::string(e.what()).find("mHudResourcesState == HRM_NOT_LOADED"), std::string::npos) << e.what();
    }
}

TEST_F(HudResourceManagerTest, PackagesPacksAndMinimapNames)
{
    EXPECT_STREQ(manager.GetHudFengName(PHT_STANDARD), "HUD_SingleRace.fng");
    EXPECT_STREQ(manager.GetHudFengName(PHT_DRAG_SPLIT2), "HUD_SingleRace.fng");
    EXPECT_STREQ(manager.GetHudFengName(PHT_QUAD3), "HUD_QUAD_Player3.fng");
    EXPECT_STREQ(manager.GetHudTexPackFilename(PHT_SPLIT2), "GLOBAL\\HUDTEXSPLIT.BIN");
    EXPECT_STREQ(manager.GetHudTexPackFilename(PHT_QUAD1), "GLOBAL\\HUDTEXRACE.BIN");

    TrackInfo track{};
    // Copies four letters without an ending zero; the track was zeroed by its braces beforehand.
    std::memcpy(track.RegionName, "DEMO", 4);
    TrackInfo::LoadedTrackInfo = &track;
    char name[64] = {};
    // A drag race has no minimap, so no name is chosen and the remembered one stays empty.
    EXPECT_FALSE(manager.ChooseMinimapTextureName(PHT_DRAG, name, sizeof(name)));
    EXPECT_STREQ(manager.mLoadedMinimapTextureName, "");
    EXPECT_TRUE(manager.ChooseMinimapTextureName(PHT_STANDARD, name, sizeof(name)));
    EXPECT_STREQ(name, "TRACKS\\DEMO\\MINI_MAP.bin");
    EXPECT_STREQ(manager.mLoadedMinimapTextureName, "MINI_MAP");
    // A short buffer is cut, never overrun.
    char shortName[8] = {};
    EXPECT_TRUE(manager.ChooseMinimapTextureName(PHT_STANDARD, shortName, sizeof(shortName)));
    // Eight bytes hold the seven characters of the folder and the ending zero. The call still
    // returns true, so its result does not tell that the name was cut.
    EXPECT_STREQ(shortName, "TRACKS\\");
}

}  // namespace
