// The scroll bar's handle and arrows, and the toggle widget's arrows.
#include <gtest/gtest.h>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEScript.h"
#include "menus/FEScrollBar.h"
#include "menus/FEWidget.h"
#include "menus/MenuFixtures.h"
#include "menus/MenuMessages.h"

namespace {
using menutest::Obj;

// Checks scroll bar and toggle widget code against a package called "Bar" that is pushed before
// the test body runs. The package holds the backing, handle and end arrows under the name prefix
// the bar is given, plus two pairs of left and right arrows for the toggle. Each test drives the
// widget through its public members, then reads the result back from the package objects: the id
// of an arrow's current script, or the handle's size and top edge.
struct ScrollBarFixture : menutest::PackageFixture {
    ScrollBarFixture()
    {
        Push("Bar", {Obj("ScrollBar_Backing", FE_Image, 5.0f, 50.0f, 10.0f, 100.0f),
                     Obj("ScrollBar_Handle", FE_Image, 5.0f, 5.0f, 10.0f, 10.0f),
                     Obj("ScrollBar_Arrow_1", FE_Image, 5.0f, -10.0f, 10.0f, 10.0f, {MenuScript::DIM, MenuScript::NORMAL}),
                     Obj("ScrollBar_Arrow_2", FE_Image, 5.0f, 110.0f, 10.0f, 10.0f, {MenuScript::DIM, MenuScript::NORMAL}),
                     Obj("LEFT_ARROW", FE_Image, 0.0f, 0.0f, 1.0f, 1.0f, {MenuScript::NORMAL, MenuScript::INACTIVE}),
                     Obj("RIGHT_ARROW", FE_Image, 0.0f, 0.0f, 1.0f, 1.0f, {MenuScript::NORMAL, MenuScript::INACTIVE}),
                     Obj("LEFT_ARROW_1", FE_Image, 0.0f, 0.0f, 1.0f, 1.0f, {MenuScript::NORMAL, MenuScript::INACTIVE}),
                     Obj("RIGHT_ARROW_1", FE_Image, 0.0f, 0.0f, 1.0f, 1.0f, {MenuScript::NORMAL, MenuScript::INACTIVE})});
    }
    static FEObject* Find(const char* name) { return FE::Object::FindObject("Bar.fng", FEHashUpper(name)); }
    static unsigned long Script(const char* name)
    {
        // An object that is missing or has no current script yields 0, so a comparison fails with
        // a readable value and nothing is dereferenced through null.
        const FEObject* o = Find(name);
        return o != nullptr && o->pCurrentScript != nullptr ? o->pCurrentScript->ID : 0;
    }
};

TEST_F(ScrollBarFixture, TheArrowsDimAtTheListsEndsAndTheHandleShowsTheVisiblePart)
{
    FEScrollBar bar("Bar.fng", "ScrollBar", true, true, false);
    ASSERT_NE(bar.pHandle, nullptr);
    EXPECT_FLOAT_EQ(bar.vBackingSize.y, 100.0f);
    struct Row {
        int view, list, head, selected;
        bool firstDim, secondDim;
        float handleLength, handleTop;
    };
    // The expected handle length is the backing's 100 times view/list, and its top is 100 times
    // (head - 1)/list. The last row gives 100 * 2/5 = 40 and 100 * 1/5 = 20. In that row the head
    // is 2 but the selection is 5, so it is the selected entry, not the head, that dims the second
    // arrow.
    const Row rows[] = {
        {1, 10, 1, 1, true, false, 10.0f, 0.0f},
        {1, 10, 10, 10, false, true, 10.0f, 90.0f},
        {1, 10, 5, -1, false, false, 10.0f, 40.0f},   // -1: the head is selected
        {5, 3, 1, 2, false, false, 100.0f, 0.0f},     // a list that fits the view
        {2, 5, 2, 5, false, true, 40.0f, 20.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.view << " of " << r.list << " from " << r.head << " at " << r.selected);
        bar.Update(r.view, r.list, r.head, r.selected);
        EXPECT_EQ(Script("ScrollBar_Arrow_1"), r.firstDim ? MenuScript::DIM : MenuScript::NORMAL);
        EXPECT_EQ(Script("ScrollBar_Arrow_2"), r.secondDim ? MenuScript::DIM : MenuScript::NORMAL);
        EXPECT_FLOAT_EQ(FE::Object::GetSizeY(bar.pHandle), r.handleLength);
        EXPECT_FLOAT_EQ(FE::Object::GetTopLeftY(bar.pHandle), r.handleTop);
        EXPECT_FALSE(bar.pHandle->Flags & FF_Hidden);
    }
}

TEST_F(ScrollBarFixture, ADisabledToggleShowsBothArrowsInactiveAndAnEnabledOneBothNormal)
{
    // The second false pass shows that the arrows return to INACTIVE after having been NORMAL,
    // which one pass over each value would not prove.
    for (bool enabled : {false, true, false}) {
        SCOPED_TRACE(enabled);
        FEToggleWidget toggle(0u, nullptr, enabled, false, 7);
        toggle.m_pPackageName = const_cast<char*>("Bar.fng");
        // The toggle receives pointers to the _1 pair alone, yet the loop below expects the
        // unnumbered pair to follow as well.
        toggle.m_pLeftArrow = Find("LEFT_ARROW_1");
        toggle.m_pRightArrow = Find("RIGHT_ARROW_1");
        toggle.UpdateForSelectedProperty();
        const unsigned long expected = enabled ? MenuScript::NORMAL : MenuScript::INACTIVE;
        for (const char* arrow : {"LEFT_ARROW_1", "RIGHT_ARROW_1", "LEFT_ARROW", "RIGHT_ARROW"})
            EXPECT_EQ(Script(arrow), expected) << arrow;
    }
}

}  // namespace
