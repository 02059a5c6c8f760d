// The grid menus: moves by cell, the sliding window, disabled items, the cells' scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEScript.h"
#include "menus/ArrayScroller.h"
#include "menus/ArrayScrollerMenu.h"
#include "menus/FEWidget.h"
#include "menus/MenuFixtures.h"
#include "menus/MenuMessages.h"
#include "support/ThrowingAsserts.h"

namespace {
using menutest::Obj;

// Puts up a package with three cells, one above the other, each carrying the scripts that the
// scroller plays on it. The cells are numbered from 1, the items that Fill adds from 0, so with
// the window at its start item 0 is in CELL_1.
struct ArrayFixture : menutest::PackageFixture {
    ArrayFixture()
    {
        std::vector<fng::Object> cells;
        const unsigned long scripts[] = {FEHashUpper("GREY"), FEHashUpper("HIGHLIGHT"), FEHashUpper("UNHIGHLIGHT")};
        for (int i = 1; i <= 3; ++i) {
            const std::string name = "CELL_" + std::to_string(i);
            cells.push_back(Obj(name.c_str(), FE_Image, 0.0f, 40.0f * i, 100.0f, 30.0f, {scripts[0], scripts[1], scripts[2]}));
        }
        Push("Grid", cells);
    }
    // The package is pushed as "Grid" but looked up as "Grid.fng".
    static FEObject* Cell(int i) { return FE::Object::FindObject("Grid.fng", FEHashUpper(("CELL_" + std::to_string(i)).c_str())); }
    // One column of three cells over `items` items, the disabled ones given.
    void Fill(ArrayScroller& a, int items, std::vector<int> disabled = {})
    {
        for (int i = 1; i <= 3; ++i) a.AddSlot(new ArraySlot(Cell(i)));
        for (int i = 0; i < items; ++i) {
            ArrayDatum* d = new ArrayDatum(0, 100 + static_cast<unsigned int>(i));
            // The && can only clear the flag, so an item stays enabled when it matches no entry in
            // the list. With {1}, item 1 ends up disabled and items 0 and 2 keep their state.
            for (int off : disabled) d->enabled = d->enabled && off != i;
            a.AddDatum(d);
        }
    }
};

// The window shows three of the five items, starting at startDatum. It moves only when the
// selection would leave it, and then by one row.
TEST_F(ArrayFixture, DownMovesTheSelectionAndSlidesTheWindowByARow)
{
    ArrayScroller a("Grid.fng", 1, 3, true, false, true);
    Fill(a, 5);
    // Item 2 is the last one that fits the window 0 to 2, so the next step down has to slide it to
    // 1 to 3.
    a.SetInitialPosition(2, 0);
    ASSERT_EQ(a.GetIndex(a.currentDatum), 2);
    EXPECT_EQ(a.startDatum, 0);
    EXPECT_TRUE(a.ScrollVer(eSD_DOWN));
    EXPECT_EQ(a.GetIndex(a.currentDatum), 3);
    EXPECT_EQ(a.startDatum, 1);
    EXPECT_TRUE(FE::Object::IsScriptSet(Cell(3), FEHashUpper("HIGHLIGHT"))) << "the third cell shows item 3";
    // This cell now shows item 2, which was selected a moment ago, but the highlight was on the
    // third cell, so this one has nothing to undo and plays no UNHIGHLIGHT.
    EXPECT_TRUE(FE::Object::IsScriptSet(Cell(2), FEHashUpper("INIT")));
    EXPECT_TRUE(a.ScrollVer(eSD_UP));
    EXPECT_EQ(a.startDatum, 1) << "still in view";
    EXPECT_TRUE(FE::Object::IsScriptSet(Cell(3), FEHashUpper("UNHIGHLIGHT"))) << "it had the highlight";

    a.SetInitialPosition(4, 0);
    // The window stops at the last full one: 5 items less 3 cells gives a start of 2.
    EXPECT_EQ(a.startDatum, 2);
    EXPECT_FALSE(a.ScrollVer(eSD_DOWN)) << "the last item";
    EXPECT_EQ(a.GetIndex(a.currentDatum), 4);
    for (eScrollDir side : {eSD_PREV, eSD_NEXT}) {
        EXPECT_FALSE(a.ScrollHor(side)) << "one column never moves sideways";
        EXPECT_EQ(a.GetIndex(a.currentDatum), 4);
    }
    // From item 4 the three steps reach 3, 2 and 1. The window 2 to 4 still holds the first two;
    // only item 1 lies above it and pulls the start to 1.
    EXPECT_TRUE(a.ScrollVer(eSD_UP));
    EXPECT_TRUE(a.ScrollVer(eSD_UP));
    EXPECT_TRUE(a.ScrollVer(eSD_UP));
    EXPECT_EQ(a.startDatum, 1) << "the window follows the selection up";
}

TEST_F(ArrayFixture, ADisabledItemIsSteppedOverAndNeverSelected)
{
    ArrayScroller a("Grid.fng", 1, 3, true, false, true);
    Fill(a, 3, {1});
    a.SetInitialPosition(0, 0);
    EXPECT_TRUE(a.ScrollVer(eSD_DOWN));
    EXPECT_EQ(a.GetIndex(a.currentDatum), 2);
    // The second cell still shows the disabled item 1, greyed; it is skipped by the selection, not
    // removed from the grid.
    EXPECT_TRUE(FE::Object::IsScriptSet(Cell(2), FEHashUpper("GREY")));
    // Selecting the disabled item directly is refused as well, and the selection stays on item 2.
    a.SetSelection(a.GetDatumAt(1), 0);
    EXPECT_EQ(a.GetIndex(a.currentDatum), 2);
    EXPECT_TRUE(a.ScrollVer(eSD_UP));
    EXPECT_EQ(a.GetIndex(a.currentDatum), 0);
}

TEST_F(ArrayFixture, ACellWithoutScriptsIsAFatalError)
{
    ArraySlot slot(Cell(1));
    ArrayDatum datum(0, 1);
    // Turns a failed assertion into an exception, so it has to exist before Update is called for
    // the catch below to see it.
    ThrowingAsserts asserts;
    try {
        slot.Update(&datum, false, nullptr);
        ADD_FAILURE() << "no assertion";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("scripts != NULL"), std::string::npos) << e.what();
    }
    // Without an item the missing scripts do not matter: the same null argument raises no
    // assertion here.
    slot.Update(nullptr, false, nullptr);
    EXPECT_TRUE(Cell(1)->Flags & FF_Hidden) << "no item hides the cell";
}

}  // namespace

namespace {

// Two rows of a widget array, each a group with its title, value and arrows.
std::vector<fng::Object> WidgetRows()
{
    std::vector<fng::Object> objects;
    for (int row = 1; row <= 2; ++row) {
        const std::string n = std::to_string(row);
        fng::Object group = Obj(("WIDGET_GROUP_" + n).c_str(), FE_Image, 0.0f, 40.0f * row, 100.0f, 30.0f,
                                {FEHashUpper("HIGHLIGHT"), FEHashUpper("UNHIGHLIGHT"), FEHashUpper("GREY")});
        // The group is given the hash of the formatted name, while the arrows below keep the one
        // that Obj sets.
        group.nameHash = FE::String::HashString("WIDGET_GROUP_%d", row);
        objects.push_back(group);
        for (const char* part : {"LEFT_ARROW_", "RIGHT_ARROW_"})
            objects.push_back(Obj((part + n).c_str(), FE_Image, 0.0f, 0.0f, 1.0f, 1.0f,
                                  {MenuScript::PRESSED, MenuScript::NORMAL, MenuScript::INACTIVE}));
    }
    return objects;
}

// A flow noting the options chosen.
struct Chosen : FEStateManager {
    // Passes no parent manager on; the tests only need the options that arrive in
    // HandleOptionSelected, kept in order.
    Chosen() : FEStateManager(nullptr) {}
    void Start() override {}
    void HandleOptionSelected(unsigned int option, ePadButton) override { selected.push_back(option); }
    std::vector<unsigned int> selected;
};

struct WidgetArrayFixture : menutest::PackageFixture {
    WidgetArrayFixture() { fe.mFE.mChildManager = &flow; }
    // The flow is a member of this fixture and dies before the base does, so the pointer to it
    // must be cleared first.
    ~WidgetArrayFixture() override { fe.mFE.mChildManager = nullptr; }
    Chosen flow;
    // Gives the ID of the script an object is playing, or 0 both when the object is not found and
    // when it has no current script.
    static unsigned long Script(const char* name)
    {
        const FEObject* o = FE::Object::FindObject("Rows.fng", FEHashUpper(name));
        return o != nullptr && o->pCurrentScript != nullptr ? o->pCurrentScript->ID : 0;
    }
};

TEST_F(WidgetArrayFixture, SidewaysPadsPressTheTogglesArrowsAndNeverMoveTheRow)
{
    FEPackage* pkg = Push("Rows", WidgetRows());
    ScreenConstructorData data = {"Rows.fng", pkg, 0};
    ArrayWidgetMenu menu(&data, 2);
    // The first toggle is enabled and reports option 1; the second is disabled and would report
    // option 2.
    menu.AddToggleOption(new FEToggleWidget(0u, nullptr, true, false, 1));
    menu.AddToggleOption(new FEToggleWidget(0u, nullptr, false, false, 2));
    menu.SetInitialPosition(0, 0);
    ASSERT_EQ(menu.GetIndex(menu.currentDatum), 0);

    menu.BaseNotify(MenuMsg::PAD_LEFT, nullptr, 0, 0);
    EXPECT_EQ(menu.GetIndex(menu.currentDatum), 0);
    EXPECT_EQ(Script("LEFT_ARROW_1"), MenuScript::PRESSED);
    EXPECT_EQ(Script("RIGHT_ARROW_1"), MenuScript::NORMAL) << "an enabled toggle's arrows are live";
    EXPECT_TRUE(flow.selected.empty()) << "a sideways pad changes the value, it chooses nothing";
    menu.BaseNotify(MenuMsg::BUTTON_PRESSED, nullptr, 0, 0);
    // Exactly one entry: the button chose option 1, and the sideways pad before it added nothing.
    EXPECT_EQ(flow.selected, std::vector<unsigned int>{1});

    // The disabled row is never selected, so down has nowhere to go.
    menu.BaseNotify(MenuMsg::PAD_DOWN, nullptr, 0, 0);
    EXPECT_EQ(menu.GetIndex(menu.currentDatum), 0);
}

}  // namespace
