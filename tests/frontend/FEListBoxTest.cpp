// List boxes: the gliding selection of a full grid, the window of a code
// list over the game's table, and the selection alpha of both.
#include <gtest/gtest.h>

#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEWideString.h"
#include "FEngPackageTestSupport.h"

namespace {

// A game that records the cells a code list asks it to fill.
class CellGame : public PackageGame {
public:
    // The pair recorded is the table's column and row, not a cell of the window: a window of four
    // rows that has moved on by one asks for row 4.
    bool SetCellData(FECodeListBox*, unsigned long column, unsigned long row) override
    {
        filled.push_back({column, row});
        return true;
    }
    std::vector<std::pair<unsigned long, unsigned long>> filled;
};

// One engine with at most one loaded package. The engine calls back into the game, so game is
// declared before engine and outlives it when the members are destroyed in reverse order.
struct ListFixture : ::testing::Test {
    ListFixture() { engine.pInterface = &game; }
    ~ListFixture() override
    {
        // The package goes first, while the engine and its interface are still in place.
        delete pkg;
        engine.pInterface = nullptr;
    }
    // The package's only object, read from a writer-made image.
    template <typename T>
    T* Read(const fng::Object& o, unsigned long type)
    {
        fng::Package p;
        p.objects = {o};
        const fng::Bytes image = fng::WritePackage(p);
        // The previous package is deleted with its objects, so a list returned by an earlier call
        // must not be used once the next one has been read.
        delete pkg;
        pkg = engine.LoadPackage(image.data(), static_cast<unsigned long>(image.size()), false);
        // GUID 1 is the number the callers give their object. A refused package yields null, which
        // is why the tests check the list before using it.
        return pkg != nullptr ? FEObjectAs<T>(pkg->FindObjectByGUID(1), static_cast<FEObjType>(type)) : nullptr;
    }
    // A list of `columns` columns of `width` and one row of height 10, the view one column wide.
    FEListBox* Row(unsigned long columns, float width, bool wrap, FEPoint speed = {1.0f, 1.0f}, float view = 0.0f)
    {
        fng::Object o = ObjectAt(1, FEVector3(0, 0, 1), FE_List);
        o.columns = columns;
        o.rows = 1;
        o.columnWidths.assign(columns, width);
        o.rowHeights = {10.0f};
        o.cells.resize(columns);
        o.listWrap = wrap ? 1 : 0;
        o.hasListView = o.hasListSpeed = true;
        // A view of 0 stands for the width of one column, so the default shows exactly one.
        o.listView = {view > 0.0f ? view : width, 10.0f};
        o.listSpeed = speed;
        FEListBox* list = Read<FEListBox>(o, FE_List);
        // Reading leaves the selection on the last cell read.
        if (list != nullptr) list->SetCurrentColumn(0);
        return list;
    }
    // The window size and the flags come from the image, while the size of the table is set after
    // loading. The result is null when the package is refused.
    FECodeListBox* CodeList(unsigned long totalRows, unsigned long visibleRows, unsigned long flags)
    {
        fng::Object o = ObjectAt(1, FEVector3(0, 0, 1), FE_CodeList);
        o.visibleColumns = 1;
        o.visibleRows = visibleRows;
        o.codeListFlags = flags;
        FECodeListBox* list = Read<FECodeListBox>(o, FE_CodeList);
        if (list == nullptr) return nullptr;
        list->SetTotalNumColumns(1);
        list->SetTotalNumRows(totalRows);
        return list;
    }
    // Keeps the order in which the messages were heard, so comparing the result checks both the
    // order and that nothing else was sent.
    std::vector<unsigned long> Notified() const
    {
        std::vector<unsigned long> ids;
        for (const HeardMessage& m : game.notified) ids.push_back(m.msg);
        return ids;
    }
    CellGame game;
    FEngine engine;
    FEPackage* pkg = nullptr;
};

TEST_F(ListFixture, AWrappingListSteppingBackFromTheFirstColumnSlidesInFromTheRight)
{
    FEListBox* list = Row(3, 10.0f, true);
    ASSERT_NE(list, nullptr);
    list->ScrollSelection(-1, 0);
    EXPECT_EQ(list->mulCurrentColumn, 2u);
    // Two columns of 10 lie before column 2, so it starts at 20.
    EXPECT_FLOAT_EQ(list->mstTargetLocation.h, 20.0f);
    EXPECT_FLOAT_EQ(list->mstCurrentLocation.h, 30.0f);  // the whole row further on, so it glides left
    EXPECT_FLOAT_EQ(list->mstDirection.h, -1.0f);
    EXPECT_NE(list->mulFlags & FELISTBOX_FLAGS_WRAPPED_H, 0u);

    // Stepping on from the last column glides right into the wrapped first one.
    list->CompleteScroll();
    list->ScrollSelection(1, 0);
    EXPECT_EQ(list->mulCurrentColumn, 0u);
    // The target is the wrapped first column, one width past the last: 20 + 10 = 30. With a target
    // of 0 the list would glide back to the left instead.
    EXPECT_FLOAT_EQ(list->mstTargetLocation.h, 30.0f);
    // At speed 1 the remaining 10 units need ten ticks; the spare ones show that the list stays at
    // rest after it has wrapped back to 0.
    for (int i = 0; i < 20; ++i) list->Update(1.0f);
    EXPECT_FLOAT_EQ(list->mstCurrentLocation.h, 0.0f);  // column 0 again: back to the start
    EXPECT_EQ(list->mulFlags & (FELISTBOX_FLAGS_MOVING | FELISTBOX_FLAGS_WRAPPED_H), 0u);
}

TEST_F(ListFixture, AClampingListIgnoresAStepPastItsLastColumn)
{
    FEListBox* list = Row(3, 10.0f, false);
    ASSERT_NE(list, nullptr);
    list->ScrollSelection(1, 0);
    list->CompleteScroll();
    list->ScrollSelection(1, 0);
    list->CompleteScroll();
    ASSERT_EQ(list->mulCurrentColumn, 2u);
    // The selection is on the last column by now, so this third step has nowhere to go.
    list->ScrollSelection(1, 0);
    EXPECT_EQ(list->mulCurrentColumn, 2u);
    EXPECT_FLOAT_EQ(list->mstTargetLocation.h, 20.0f);
    EXPECT_EQ(list->mulFlags & FELISTBOX_FLAGS_MOVING, 0u);  // nothing to glide: done at once

    // A view wider than the last column stops with that column at its right edge.
    FEListBox* wide = Row(3, 10.0f, false, {1.0f, 1.0f}, 15.0f);
    ASSERT_NE(wide, nullptr);
    // One call may step over several columns; this one goes from 0 to 2.
    wide->ScrollSelection(2, 0);
    EXPECT_EQ(wide->mulCurrentColumn, 2u);
    // The row is 30 wide and the view 15, so the furthest the view can go is 30 - 15 = 15, short
    // of the 20 where column 2 starts.
    EXPECT_FLOAT_EQ(wide->mstTargetLocation.h, 15.0f);
}

TEST_F(ListFixture, TheSelectionGlidesAtItsSpeedAndAStepTooSmallToSeeCompletesAtOnce)
{
    // The horizontal speed is 2 units a tick: one tick reaches 2, three more reach 8, and the
    // target at 10 is still ahead.
    FEListBox* list = Row(3, 10.0f, false, {2.0f, 1.0f});
    ASSERT_NE(list, nullptr);
    list->ScrollSelection(1, 0);
    list->Update(1.0f);
    EXPECT_FLOAT_EQ(list->mstCurrentLocation.h, 2.0f);
    list->Update(3.0f);
    EXPECT_FLOAT_EQ(list->mstCurrentLocation.h, 8.0f);
    EXPECT_NE(list->mulFlags & FELISTBOX_FLAGS_MOVING, 0u);
    // A step moves a column during a glide only once the glide is over.
    list->ScrollSelection(1, 0);
    EXPECT_EQ(list->mulCurrentColumn, 1u);
    // Two more ticks would carry the list from 8 to 12; it stops at the target, 10, and the moving
    // flag drops.
    list->Update(2.0f);
    EXPECT_FLOAT_EQ(list->mstCurrentLocation.h, 10.0f);
    EXPECT_EQ(list->mulFlags & FELISTBOX_FLAGS_MOVING, 0u);

    FEListBox* tiny = Row(3, 0.05f, false);
    ASSERT_NE(tiny, nullptr);
    tiny->ScrollSelection(1, 0);
    // No update has run since the step, so the move of 0.05 was finished inside ScrollSelection
    // itself.
    EXPECT_EQ(tiny->mulFlags & (FELISTBOX_FLAGS_MOVING | FELISTBOX_FLAGS_COLUMN_MOVE), 0u);
    EXPECT_FLOAT_EQ(tiny->mstCurrentLocation.h, 0.05f);
}

TEST_F(ListFixture, TheSelectionAlphaOfBothKindsFadesOutAndBackIn720Ticks)
{
    FEListBox box;
    FECodeListBox code;
    auto check = [](auto& list, auto alpha) {
        // The alpha starts at 1 and loses 1/720 a tick, so 360 ticks leave 0.5 and 720 leave 0.
        for (int i = 0; i < 360; ++i) list.Update(1.0f);
        EXPECT_NEAR(alpha(), 0.5f, 1e-3f);
        for (int i = 0; i < 360; ++i) list.Update(1.0f);
        EXPECT_NEAR(alpha(), 0.0f, 1e-3f);
        // One tick more than the 720 of the way back. The tolerance of 0.003 is about two ticks'
        // worth, which leaves room for the turn at either end.
        for (int i = 0; i < 721; ++i) list.Update(1.0f);
        EXPECT_NEAR(alpha(), 1.0f, 3e-3f);
        // A single update of 360 ticks must fade as far as 360 updates of one tick.
        list.Update(360.0f);
        EXPECT_NEAR(alpha(), 0.5f, 3e-3f);
    };
    check(box, [&] { return box.mfCurrentAlpha; });
    check(code, [&] { return code.mfCurrentAlpha; });
    // The code list's selection colour follows it at its next update.
    code.Update(0.0f);
    // Half of 255 is 127.5, so either neighbour is accepted.
    EXPECT_NEAR(code.mstSelectionColor.a, 127, 1);
}

TEST_F(ListFixture, ACodeListThatStopsAtItsEndsTellsTheGameAndStaysPut)
{
    const unsigned long AtMin = FEHashUpper("CLB AT MIN"), AtMax = FEHashUpper("CLB AT MAX");
    // One step against an end of the table. The heard list is compared whole, so the order of the
    // messages counts and an extra one fails.
    struct Case {
        const char* what;
        unsigned long total, visible, flags, selection;
        long step;
        std::vector<unsigned long> heard;
    };
    // A table that fits its window is at both ends at once, so with a moving window a step either
    // way reports the minimum and then the maximum, even when the list may wrap.
    const std::vector<Case> cases = {
        {"selection at the last row", 10, 4, FECODELISTBOX_FLAGS_DONTWRAP, 9, 1, {AtMax}},
        {"selection at the first row", 10, 4, FECODELISTBOX_FLAGS_DONTWRAP, 0, -1, {AtMin}},
        {"whole table visible, stepping on", 8, 8, FECODELISTBOX_FLAGS_MOVEWINDOW, 3, 1, {AtMin, AtMax}},
        {"whole table visible, stepping back", 8, 8, FECODELISTBOX_FLAGS_MOVEWINDOW | FECODELISTBOX_FLAGS_DONTWRAP, 3,
         -1, {AtMin, AtMax}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FECodeListBox* list = CodeList(c.total, c.visible, c.flags);
        ASSERT_NE(list, nullptr);
        // The selection is planted directly, without steps that could send messages. The window is
        // read only after the total has been set again, so the row it then has is the one the
        // refused step must keep.
        list->mulTargetRow = c.selection;
        list->SetTotalNumRows(c.total);
        const unsigned long window = list->mulCurrentVirtualRow;
        // Anything heard or filled while the list was being set up must not count towards the
        // step.
        game.notified.clear();
        game.filled.clear();
        list->ScrollSelection(0, c.step);
        EXPECT_EQ(Notified(), c.heard);
        EXPECT_EQ(list->mulTargetRow, c.selection);
        EXPECT_EQ(list->mulCurrentVirtualRow, window);
        EXPECT_TRUE(game.filled.empty());
    }
}

TEST_F(ListFixture, AWrappingCodeListMovesItsWindowOnlyAtItsEdgesAndRefillsTheNewRow)
{
    FECodeListBox* list = CodeList(10, 4, 0);
    ASSERT_NE(list, nullptr);
    // Rows 0 to 3 are shown, so three steps down stay inside the window and need no new cells.
    for (int i = 0; i < 3; ++i) list->ScrollSelection(0, 1);
    EXPECT_EQ(list->mulTargetRow, 3u);
    EXPECT_EQ(list->mulCurrentVirtualRow, 0u);
    // The record has not been cleared since the list was made, so loading it and setting its size
    // asked for no cells either.
    EXPECT_TRUE(game.filled.empty());
    list->ScrollSelection(0, 1);
    EXPECT_EQ(list->mulTargetRow, 4u);
    EXPECT_EQ(list->mulCurrentVirtualRow, 1u);
    // The window went from rows 0-3 to rows 1-4. Row 4 alone is new, so it is the one row asked
    // for.
    EXPECT_EQ(game.filled, (std::vector<std::pair<unsigned long, unsigned long>>{{0, 4}}));
    // Back up to the window's first row, then past it.
    for (int i = 0; i < 3; ++i) list->ScrollSelection(0, -1);
    EXPECT_EQ(list->mulCurrentVirtualRow, 1u);
    list->ScrollSelection(0, -1);
    EXPECT_EQ(list->mulCurrentVirtualRow, 0u);
    list->ScrollSelection(0, -1);
    EXPECT_EQ(list->mulTargetRow, 9u);
    // The window wraps with the table: starting at row 9, it shows rows 9, 0, 1 and 2.
    EXPECT_EQ(list->mulCurrentVirtualRow, 9u);
    EXPECT_EQ(game.filled.back(), (std::pair<unsigned long, unsigned long>{0, 9}));
    // Row 9 is shown in the ring's cell (9 - 9) = 0.
    EXPECT_EQ(list->GetRealRow(9), 0);
    // Row 2 lies past the wrap, so the table's 10 rows are added first: 2 + 10 - 9 = 3, the last
    // cell of the window.
    EXPECT_EQ(list->GetRealRow(2), 3);
}

TEST_F(ListFixture, AWindowThatMovesWithTheSelectionReachesTheLastRowAndNoFurther)
{
    FECodeListBox* list = CodeList(10, 4, FECODELISTBOX_FLAGS_MOVEWINDOW | FECODELISTBOX_FLAGS_DONTWRAP);
    ASSERT_NE(list, nullptr);
    // With this flag the window follows from the first step, without waiting for the selection to
    // reach its edge.
    for (int i = 0; i < 6; ++i) list->ScrollSelection(0, 1);
    EXPECT_EQ(list->mulCurrentVirtualRow, 6u);  // rows 6 to 9 shown
    EXPECT_EQ(game.filled.back(), (std::pair<unsigned long, unsigned long>{0, 9}));
    game.notified.clear();
    // A seventh step would show rows 7 to 10, one past the table's last row.
    list->ScrollSelection(0, 1);
    EXPECT_EQ(list->mulCurrentVirtualRow, 6u);
    EXPECT_EQ(Notified(), std::vector<unsigned long>{FEHashUpper("CLB AT MAX")});
}

TEST_F(ListFixture, ResizingAListKeepsTheCellsOfTheColumnsItKeeps)
{
    fng::Object o = ObjectAt(1, FEVector3(0, 0, 1), FE_List);
    o.columns = 2;
    o.rows = 2;
    o.columnWidths = {10.0f, 20.0f};
    o.rowHeights = {5.0f, 5.0f};
    for (unsigned long i = 0; i < 4; ++i) {
        fng::Cell cell;
        // The colour carries the cell's index in row order, so a cell that ends up in the wrong
        // place can be recognised: row 1, column 1 is cell 3.
        cell.color = 0xFF000000u + i;
        cell.type = FE_String;
        cell.text = u"cell";
        o.cells.push_back(cell);
    }
    FEListBox* list = Read<FEListBox>(o, FE_List);
    ASSERT_NE(list, nullptr);
    // With a third column the second row starts at index 3 instead of 2, so the old cells have to
    // be moved row by row; copying them straight across would mix the rows.
    list->SetNumColumns(3);
    for (unsigned long row = 0; row < 2; ++row) {
        for (unsigned long column = 0; column < 2; ++column) {
            const FEListBoxCell* cell = list->GetCellData(column, row);
            EXPECT_EQ(cell->ulColor, 0xFF000000u + row * 2 + column);
            // The type is asserted first because the union's string may be read only in a string
            // cell.
            ASSERT_EQ(cell->ulType, static_cast<unsigned long>(FE_String));
            EXPECT_EQ(GetStringLength(cell->u.string), 4u);
        }
        const FEListBoxCell* added = list->GetCellData(2, row);
        EXPECT_EQ(added->ulColor, 0xFFFFFFFFu);
        EXPECT_EQ(added->ulType, static_cast<unsigned long>(FE_None));
    }
    EXPECT_FLOAT_EQ(list->GetColumnData(1)->fValue, 20.0f);
    // An added column has no width until one is set.
    EXPECT_FLOAT_EQ(list->GetColumnData(2)->fValue, 0.0f);
}

TEST_F(ListFixture, CodeListStringsComeFromThePoolAndSurviveANewPool)
{
    FECodeListBox list;
    list.Initialize(1, 3);
    list.AllocateStrings(3, 8);
    // Two of the three strings are handed out, so the pool's count stands at 2.
    for (unsigned long i = 0; i < 2; ++i) {
        list.mpstCells[i].ulType = FE_String;
        list.mpstCells[i].u.string = list.AllocateString();
    }
    const short text[] = {'l', 'o', 'n', 'g', ' ', 't', 'e', 'x', 't', 0};
    CopyString(list.mpstCells[0].u.string, text, 8);
    // The new pool has just enough strings for the two in use, each with room for four characters
    // and the terminator.
    list.AllocateStrings(2, 5);
    EXPECT_EQ(list.mulCurrentString, 2u);
    EXPECT_EQ(GetStringLength(list.mpstCells[0].u.string), 4u);  // cut to the new size
    // The cells must point into the new block of 2 * 5 = 10 characters; a pointer into the old one
    // would fail here.
    EXPECT_GE(list.mpstCells[0].u.string, list.mpsStrings);
    EXPECT_LT(list.mpstCells[0].u.string, list.mpsStrings + 10);
    // Shrinking the window gives the dropped cell's string back.
    list.Initialize(1, 1);
    EXPECT_EQ(list.mulCurrentString, 1u);
    FECodeListBox* copy = static_cast<FECodeListBox*>(list.Clone(false));
    EXPECT_EQ(GetStringLength(copy->mpstCells[0].u.string), 4u);
    // The copy has a string of its own, so deleting it leaves the original's alone.
    EXPECT_NE(copy->mpstCells[0].u.string, list.mpstCells[0].u.string);
    delete copy;
}

TEST_F(ListFixture, ACodeListBothStoppingAtItsEndsAndCentredIsRefused)
{
    ReportCatcher reports;
    EXPECT_EQ(CodeList(10, 4, FECODELISTBOX_FLAGS_DONTWRAP | FECODELISTBOX_FLAGS_SCROLLFROMCENTER), nullptr);
    // The centring flag loads by itself, so it is the combination that is refused.
    EXPECT_NE(CodeList(10, 4, FECODELISTBOX_FLAGS_SCROLLFROMCENTER), nullptr);
}

}  // namespace
