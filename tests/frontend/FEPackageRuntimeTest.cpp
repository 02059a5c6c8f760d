// Packages at run time: start-up and resources, button navigation, the
// current button and pointer targets.
#include <gtest/gtest.h>

#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEMessages.h"
#include "support/ThrowingAsserts.h"
#include "FEngPackageTestSupport.h"

namespace {

// Loads small packages built in memory and checks what they do once running: which resource
// handles they take, which button a direction reaches, what clearing the current button sends and
// where pointer targets lie. Load writes the description to bytes and hands them to the engine, so
// the tests go through the real loader. It does not put the package in the engine's list, so a
// test deletes the package itself unless it adds it there. The destructor body runs before the
// members are destroyed, so the engine no longer has a game when it goes.
struct RuntimeFixture : ::testing::Test {
    RuntimeFixture() { engine.pInterface = &game; }
    ~RuntimeFixture() override { engine.pInterface = nullptr; }
    FEPackage* Load(const fng::Package& package)
    {
        const fng::Bytes image = fng::WritePackage(package);
        return engine.LoadPackage(image.data(), static_cast<unsigned long>(image.size()), false);
    }
    PackageGame game;
    FEngine engine;
};

TEST_F(RuntimeFixture, StartupConnectsResourcesWhateverTheGameAnswers)
{
    fng::Package p;
    p.resources = {{1, "a.tpl"}, {2, "b.tpl"}};
    fng::Object image = ObjectAt(1, FEVector3(0, 0, 1));
    image.resource = 1;
    fng::Object list = ObjectAt(2, FEVector3(0, 0, 1), FE_List);
    list.columns = 2;
    list.rows = 1;
    list.cells = {fng::Cell{}, fng::Cell{}};
    // Cell 0 keeps its default and has no resource while cell 1 names resource 0, so one list
    // covers both outcomes.
    list.cells[1].resource = 0;
    p.objects = {image, list};
    FEPackage* pkg = Load(p);
    ASSERT_NE(pkg, nullptr);

    // The game now refuses; the package still takes the handles it was given.
    game.resourcesLoad = false;
    FEListBox* box = FEObjectAs<FEListBox>(pkg->FindObjectByGUID(2), FE_List);
    box->GetPCellData(0, 0)->stResource.Handle = 0x55;  // a cell without a resource loses any handle
    box->GetPCellData(0, 0)->stResource.UserParam = 0x56;
    // Startup runs again here and reports failure, but it must not stop early: the zeroed cell
    // below shows that it still went through the list.
    EXPECT_FALSE(pkg->Startup(&game));
    FEObject* obj = pkg->FindObjectByGUID(1);
    // The handle follows the resource's index: the image uses resource 1 and gets 0x1001, the
    // second cell uses resource 0 and gets 0x1000.
    EXPECT_EQ(obj->Handle, 0x1001u);
    EXPECT_EQ(obj->UserParam, 0x2001u);
    EXPECT_EQ(box->GetPCellData(0, 0)->stResource.Handle, 0u);
    EXPECT_EQ(box->GetPCellData(0, 0)->stResource.UserParam, 0u);
    EXPECT_EQ(box->GetPCellData(1, 0)->stResource.Handle, 0x1000u);
    delete pkg;

    // A package whose resources the game cannot load is refused.
    ReportCatcher reports;
    EXPECT_EQ(Load(p), nullptr);
}

// Buttons at given places; navigation from the first.
struct NavigationCase {
    const char* what;
    std::vector<FEVector3> buttons;  // [0] is where the press starts
    // 2 looks towards larger x, 0 towards smaller y.
    long direction;
    FEButtonWrapMode wrap;
    int expected;  // index of the chosen button; -1: none
    unsigned long excludedFlags = 0;  // on button 1
};

TEST_F(RuntimeFixture, NavigationChoosesTheNearestButtonInTheDirection)
{
    // The first two cases bracket the reach, which ends somewhere between 1400 and 1600. In the
    // off-axis case (100, 90) is about 135 away in a straight line and still loses to 160 on the
    // axis, so plain distance does not decide.
    const std::vector<NavigationCase> cases = {
        {"straight ahead at 1400", {{0, 0, 1}, {1400, 0, 1}}, 2, Wrap_None, 1},
        {"straight ahead at 1600", {{0, 0, 1}, {1600, 0, 1}}, 2, Wrap_None, -1},
        {"the nearer of two", {{0, 0, 1}, {300, 0, 1}, {200, 0, 1}}, 2, Wrap_None, 2},
        {"off-axis loses to a farther one on it", {{0, 0, 1}, {100, 90, 1}, {160, 0, 1}}, 2, Wrap_None, 2},
        {"nothing behind", {{300, 0, 1}, {100, 0, 1}}, 2, Wrap_None, -1},
        {"hidden left, found right only with wrap", {{600, 240, 1}, {-30, 240, 1}}, 2, Wrap_Horizontal, 1},
        {"hidden left, not without wrap", {{600, 240, 1}, {-30, 240, 1}}, 2, Wrap_None, -1},
        {"vertical wrap does not wrap sideways", {{600, 240, 1}, {-30, 240, 1}}, 2, Wrap_Vertical, -1},
        {"excluded button", {{0, 0, 1}, {100, 0, 1}}, 2, Wrap_None, -1, FF_ButtonExcluded},
        {"up is screen y downwards", {{0, 100, 1}, {0, 0, 1}}, 0, Wrap_None, 1},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.what);
        fng::Package p;
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            fng::Object b = ObjectAt(static_cast<unsigned long>(i + 1), c.buttons[i]);
            b.flags = FF_Button | (i == 1 ? c.excludedFlags : 0);
            p.objects.push_back(b);
        }
        FEPackage* pkg = Load(p);
        ASSERT_NE(pkg, nullptr);
        // Buttons are added to the package in case order, and pList is expected to keep it, so one
        // index serves both lists.
        FEObject* from = pkg->ButtonMap.pList[0];
        FEObject* chosen = pkg->ButtonMap.GetButtonFrom(from, c.direction, &game, c.wrap);
        EXPECT_EQ(chosen, c.expected < 0 ? nullptr : pkg->ButtonMap.pList[c.expected]);
        delete pkg;
    }
}

TEST_F(RuntimeFixture, ClearingTheCurrentButtonUnhighlightsTheOldOne)
{
    fng::Package p;
    fng::Object b = ObjectAt(1, FEVector3(0, 0, 1));
    b.flags = FF_Button;
    b.responses = {{FEMsg::BUTTON_UNHIGHLIGHT, {{FERC_SendGameMessage, 0x99, 0, ""}}}};
    p.objects = {b};
    FEPackage* pkg = Load(p);
    ASSERT_NE(pkg, nullptr);
    engine.PackList.AddPackage(pkg);
    pkg->pEnginePtr = &engine;
    FEObject* button = pkg->ButtonMap.pList[0];
    // With false as the second argument this call must leave no sound behind, or the count of one
    // below would not hold.
    pkg->SetCurrentButton(button, false, true);
    pkg->SetCurrentButton(nullptr, true, true);
    EXPECT_EQ(pkg->pCurrentButton, nullptr);
    // The current button is already null before the queue runs; the response and the sound are
    // checked after it.
    engine.ProcessMessageQueue();
    // The button ran its unhighlight response, and the sound hook heard it from the button.
    ASSERT_EQ(game.notified.size(), 1u);
    EXPECT_EQ(game.notified[0].msg, 0x99u);
    ASSERT_EQ(game.sounds.size(), 1u);
    EXPECT_EQ(game.sounds[0].msg, FEMsg::BUTTON_UNHIGHLIGHT);
    EXPECT_EQ(game.sounds[0].from, button);
}

TEST_F(RuntimeFixture, PointerTargetsAreListedWithTheirOffsets)
{
    fng::Package p;
    p.objects = {ObjectAt(1, FEVector3(5, 5, 1))};
    FEPackage* plain = Load(p);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->NumMouseObjects, 0);
    // Without a target there is no state array, and a lookup gives null.
    EXPECT_EQ(plain->MouseObjectStates, nullptr);
    EXPECT_EQ(plain->GetMouseObjectState(plain->FindObjectByGUID(1)), nullptr);
    delete plain;

    // A target inside a group scaled by 2 and moved by (100, 50).
    fng::Object group = ObjectAt(1, FEVector3(100, 50, 1), FE_Group, [](FEObjData& d) { d.Size = FEVector3(2, 2, 1); });
    fng::Object target = ObjectAt(2, FEVector3(10, 20, 1));
    target.parent = 1;
    target.flags = FF_MouseObject;
    p.objects = {group, target};
    FEPackage* pkg = Load(p);
    ASSERT_NE(pkg, nullptr);
    ASSERT_EQ(pkg->NumMouseObjects, 1);
    FEObjectMouseState* state = pkg->GetMouseObjectState(pkg->FindObjectByGUID(2));
    ASSERT_NE(state, nullptr);
    // The scale applies before the move: 100 + 2 * 10 = 120 and 50 + 2 * 20 = 90. Moving first
    // would give 220 and 140.
    EXPECT_EQ(state->Offset.h, 120.0f);
    EXPECT_EQ(state->Offset.v, 90.0f);
    delete pkg;
}

}  // namespace
