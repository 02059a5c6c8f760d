// The memory-card list and profile-name screens: the alias menu's options by
// whether there is a profile, the list's one live instance, and a row that
// prints a save entry's text as it stands.
#include <gtest/gtest.h>

#include <string>

#include "database/memcard/WiiMemcardManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEPackageManager.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "menus/MenuFixtures.h"
#include "menus/memcard/FEMemcardListScreen.h"
#include "menus/memcard/FeAliasManager.h"

namespace {
using menutest::Obj;

// A vertical option region with room for three options, and the alias title.
std::vector<fng::Object> AliasObjects()
{
    std::vector<fng::Object> objects = {Obj("ICON_SCROLL_REGION", FE_Image, 320.0f, 240.0f, 100.0f, 300.0f),
                                        Obj("OPTION_bookend_top_1", FE_Image, 0.0f, 0.0f, 100.0f, 50.0f),
                                        Obj("OPTION_bookend_bottom_1", FE_Image, 0.0f, 0.0f, 100.0f, 50.0f),
                                        menutest::Text("0xB71B576D", u"", 320.0f, 40.0f)};
    // The name is only the hash written out as text, so the hash is set by hand for the lookup by
    // 0xB71B576D to find the title. This must come before the loop below, while the title is still
    // the last object.
    objects.back().nameHash = 0xB71B576Du;
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "OPTION_" + std::to_string(i);
        objects.push_back(menutest::Text(name.c_str(), u"", 0.0f, 0.0f));
    }
    return objects;
}

// The manager singleton points at a member of this fixture, so no screen may outlive the test
// body's cleanup. Members of this struct are destroyed before the base's engine.
struct MemcardScreensTest : menutest::PackageFixture {
    MemcardScreensTest() { MemcardManager::spInstance = &card; }
    ~MemcardScreensTest() override
    {
        // The pop takes effect on the frame, so the screen goes while `card` is alive and still
        // the manager's instance. Clearing the pointer first would let the closing screen find no
        // manager.
        feng->QueuePackagePop(0);
        feng.Frame();
        MemcardManager::spInstance = nullptr;
        IsMemcardEnabled = 1;
    }
    FeAliasManager* Alias()
    {
        Push("FeAliasManager", AliasObjects());
        return static_cast<FeAliasManager*>(FEPackageManager::Get()->FindScreen("FeAliasManager.fng"));
    }
    WiiMemcardManager card;
};

TEST_F(MemcardScreensTest, TheAliasMenuOffersTheThirdChoiceOnlyWithAProfileOrWithoutSaving)
{
    // Two options when saving is enabled and no profile is loaded; either a profile or disabled
    // saving brings the third.
    const struct {
        bool profile;
        int enabled;
        int options;
    } cases[] = {{false, 1, 2}, {true, 1, 3}, {false, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.profile) + " " + std::to_string(c.enabled));
        // Both inputs are set before the push, because the options are read straight after it with
        // no further message to refresh them.
        card.mProfileLoaded = c.profile;
        IsMemcardEnabled = c.enabled;
        FeAliasManager* menu = Alias();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Options.GetNumSelectable(), c.options);
        // The first two swap places: option 1 stands at position 0 and option 0 at position 1,
        // while option 2, if there, stands at position 2.
        EXPECT_EQ(menu->Options.GetOptionIndex(1), 0);
        EXPECT_EQ(menu->Options.GetOptionIndex(0), 1);
        if (c.options == 3) {
            EXPECT_EQ(menu->Options.GetOptionIndex(2), 2);
        }
        const FEString* title = FE::String::FindString("FeAliasManager.fng", 0xB71B576Du);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->LabelHash, 0xD0133898u);
        // The next case pushes the same package name again, so the screen is popped first and its
        // chunks are unloaded after.
        feng->QueuePackagePop(0);
        feng.Frame();
        ScopedFEng::UnloadChunks();
    }
}

TEST_F(MemcardScreensTest, TheListKeepsItsNewestScreenAndARowPrintsItsTextAsItStands)
{
    std::vector<fng::Object> objects = AliasObjects();
    objects.push_back(menutest::Text("ROW_DATA", u"________________________________", 100.0f, 100.0f));
    objects.push_back(menutest::Text("ROW_TITLE", u"", 100.0f, 60.0f));
    FEPackage* pkg = Push("MC_List_WII", objects);
    ASSERT_NE(pkg, nullptr);
    FEMemcardListScreen* pushed = FEMemcardListScreen::sInstance;
    ASSERT_NE(pushed, nullptr) << "the factory makes the list";
    ScreenConstructorData data = {"MC_List_WII.fng", pkg, 0};
    {
        // The pushed screen is still up when this one ends, yet the instance becomes null and does
        // not go back to the pushed one.
        FEMemcardListScreen second(&data);
        EXPECT_EQ(FEMemcardListScreen::sInstance, &second);
    }
    EXPECT_EQ(FEMemcardListScreen::sInstance, nullptr) << "destroying any of them clears it";

    FEObject* rowData = FE::Object::FindObject("MC_List_WII.fng", FEHashUpper("ROW_DATA"));
    FEObject* rowTitle = FE::Object::FindObject("MC_List_WII.fng", FEHashUpper("ROW_TITLE"));
    FEMemcardListWidget row(0, rowTitle, true, false, 0);
    row.m_pData = rowData;
    // Used as a format string, this would make %s and %n read arguments nobody passed. The row
    // must copy it unchanged, percent signs included.
    char text[] = "100% %s%n %d";
    row.mpData = text;
    row.Draw();
    std::string shown;
    // The string holds 16-bit characters; narrowing them loses nothing here because the text is
    // ASCII. A null string leaves `shown` empty and fails the comparison.
    for (const short* c = static_cast<FEString*>(rowData)->string.GetString(); c != nullptr && *c != 0; ++c)
        shown += static_cast<char>(*c);
    EXPECT_EQ(shown, "100% %s%n %d");

    // Showing a row with data reveals the data object and hides its title object, so the two are
    // not shown together.
    row.Show();
    EXPECT_FALSE(rowData->Flags & FF_Hidden);
    EXPECT_TRUE(rowTitle->Flags & FF_Hidden);
    row.Hide();
    EXPECT_TRUE(rowData->Flags & FF_Hidden);
}

}  // namespace
