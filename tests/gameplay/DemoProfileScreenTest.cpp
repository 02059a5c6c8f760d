// The demo's new-profile screen: the name typed on its key grid names the
// selected profile and goes on to the career screen, refused keys change
// nothing, B goes back unnamed; the main menu's Career opens it for a profile
// without a name, and the career screen shows the name it was given.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "database/UserProfile.h"
#include "fyt/FytHostCalls.h"
#include "fyt/FytInputTypes.h"
#include "fyt/fytaux/IAnimationTarget.h"
#include "support/FytIntegrationScope.h"
#include "support/ScopedFEProfiles.h"

namespace {

constexpr const char* kNewProfileScreen = "screens/Profile/NewProfile";
constexpr const char* kCareerScreen = "screens/CareerMode/CareerMode";
constexpr const char* kMainMenuScreen = "screens/example/introtest";

struct DemoProfileScreenTest : ::testing::Test {
    static void Prepare(DemoUIMoviesDisc& disc) { disc.WriteMovie("main", FytProbeRootThatLoadsScreens()); }

    // A screen opened afresh, with the screens asked for so far forgotten.
    void Open(const char* screen)
    {
        FytProbe("assign", FytText("_level0"), FytText("calls"), FytText(""));
        FytProbe("load", FytText(screen));
        ui.Updates(4);
    }
    // A press and release of player 0's pad, each held a few updates (the
    // movie's frames are longer than the front end's).
    void Press(FytInputType button)
    {
        ui.fyt->mAnimationTarget->QueueControllerInput(0, button, true);
        ui.Updates(3);
        ui.fyt->mAnimationTarget->QueueControllerInput(0, button, false);
        ui.Updates(3);
    }
    void Press(const std::vector<FytInputType>& buttons)
    {
        for (FytInputType button : buttons) Press(button);
    }
    std::string Shown(const char* object, const char* member) { return FytProbe("readMember", FytText(object), FytText(member)); }
    // The screens asked for since the screen was opened, without their panes.
    std::vector<std::string> Asked()
    {
        std::vector<std::string> screens;
        const std::string calls = FytProbe("getCalls");
        for (size_t at = 0; at < calls.size();) {
            const size_t end = calls.find(';', at);
            const std::string call = calls.substr(at, end - at);
            screens.push_back(call.substr(0, call.rfind('/')));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return screens;
    }
    std::string NameOf(int slot) { return mProfiles.User(slot).mName; }

    FytIntegrationScope ui{"fyt_profile_demo", false, Prepare};
    ScopedFEProfiles mProfiles;
};

constexpr FytInputType kLeft = FytInputType_Left, kRight = FytInputType_Right, kUp = FytInputType_Up,
                       kDown = FytInputType_Down, kA = FytInputType_PadA, kB = FytInputType_PadB;

TEST_F(DemoProfileScreenTest, ItShowsTheGridAndAnEmptyName)
{
    Open(kNewProfileScreen);
    // The disc here has no language table: each label shows as its key.
    EXPECT_EQ(Shown("_level1", "title"), "MENU_NEW_PROFILE");
    EXPECT_EQ(Shown("_level1", "promptText"), "MENU_ENTER_NAME");
    EXPECT_EQ(Shown("_level1", "nameText"), "_");
    const struct {
        const char* key;
        const char* label;
    } keys[] = {{"_level1.key0", "A"},  {"_level1.key6", "G"},  {"_level1.key7", "H"},
                {"_level1.key25", "Z"}, {"_level1.key26", "MENU_NAME_DELETE"}, {"_level1.key27", "MENU_NAME_DONE"}};
    for (const auto& k : keys) EXPECT_EQ(Shown(k.key, "text"), k.label) << k.key;
}

// Every way round the grid wraps: left off the first column, right off the
// last, up off the first row and down off the last.
TEST_F(DemoProfileScreenTest, ANameTypedWithMovesNamesTheSelectedProfileAndGoesOnToTheCareer)
{
    mProfiles.mFE.SetPlayerProfileIndex(0, 2);
    Open(kNewProfileScreen);
    Press({kLeft, kA});        // A to G
    Press({kRight, kUp, kA});  // G to A, then up to V
    Press({kDown, kA});        // V to A
    EXPECT_EQ(Shown("_level1", "nameText"), "GVA_");
    EXPECT_TRUE(Asked().empty());
    Press({kUp, kLeft});       // A to V, then left to done
    EXPECT_EQ(Shown("_level1.cursor", "_x"), "480");
    EXPECT_EQ(Shown("_level1.cursor", "_y"), "374");
    Press(kA);
    EXPECT_EQ(NameOf(2), "GVA");
    EXPECT_EQ(NameOf(0), "") << "only the selected profile is named";
    EXPECT_EQ(Asked(), std::vector<std::string>{kCareerScreen});
    Press(kA);
    EXPECT_EQ(Asked(), std::vector<std::string>{kCareerScreen}) << "the screen stops listening once it is done";
}

TEST_F(DemoProfileScreenTest, RefusedKeysChangeNothing)
{
    Open(kNewProfileScreen);
    Press({kUp, kLeft, kLeft, kA});  // delete, with no letter to delete
    EXPECT_EQ(Shown("_level1", "nameText"), "_");
    Press({kRight, kA});  // done, with no name
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(NameOf(0), "");

    Press(kDown);  // done to G
    for (int i = 0; i < 13; ++i) Press(kA);
    EXPECT_EQ(Shown("_level1", "nameText"), "GGGGGGGGGGGG_") << "twelve letters at most";
    Press({kUp, kLeft, kA});  // delete
    EXPECT_EQ(Shown("_level1", "nameText"), "GGGGGGGGGGG_");
    Press({kRight, kA});
    EXPECT_EQ(NameOf(0), "GGGGGGGGGGG");
}

TEST_F(DemoProfileScreenTest, BGoesBackToTheMainMenuUnnamed)
{
    Open(kNewProfileScreen);
    Press({kA, kB});
    EXPECT_EQ(Asked(), std::vector<std::string>{kMainMenuScreen});
    EXPECT_EQ(NameOf(0), "");
    Press(kA);
    EXPECT_EQ(Shown("_level1", "nameText"), "A_") << "the screen stops listening once it has gone back";
}

TEST_F(DemoProfileScreenTest, TheMainMenusCareerNamesAProfileWithoutANameFirst)
{
    const struct {
        int selected;
        int named;  // the slot given a name, or -1
        const char* screen;
    } cases[] = {
        {0, -1, kNewProfileScreen},
        {0, 0, kCareerScreen},
        {1, 0, kNewProfileScreen},
        {3, 3, kCareerScreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << ", named " << c.named);
        for (int slot = 0; slot < UserProfile::kNumSlots; ++slot) mProfiles.User(slot).mName[0] = '\0';
        if (c.named >= 0) std::snprintf(mProfiles.User(c.named).mName, sizeof(UserProfile::mName), "ACE");
        mProfiles.mFE.SetPlayerProfileIndex(0, c.selected);
        Open(kMainMenuScreen);
        Press({kDown, kA});
        EXPECT_EQ(Asked(), std::vector<std::string>{c.screen});
    }
}

TEST_F(DemoProfileScreenTest, TheCareerScreenShowsTheProfilesName)
{
    Open(kCareerScreen);
    EXPECT_EQ(Shown("_level1", "playerText"), "") << "no line for a profile without a name";
    std::snprintf(mProfiles.User(0).mName, sizeof(UserProfile::mName), "ACE");
    Open(kCareerScreen);
    EXPECT_EQ(Shown("_level1", "playerText"), "MENU_CAREER_DRIVER ACE");
}

}  // namespace
