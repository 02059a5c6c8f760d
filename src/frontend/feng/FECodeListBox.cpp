// Code list boxes: a window of cells over a table only the game knows, a
// ring refilled a row or column at a time, text cells borrowing strings from
// a pool allocated in advance.
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEWideString.h"
#include "frontend/feng/FEngStd.h"

namespace {
unsigned long FEMin(unsigned long a, unsigned long b) { return a < b ? a : b; }
}  // namespace

// The box starts without cells or strings: Initialize makes the cells and AllocateStrings the
// pool. The default selection callback is already set, so Update works on the selection colour
// from the start.
FECodeListBox::FECodeListBox()
    : mpobRenderer(nullptr), mulNumVisibleColumns(0), mulNumVisibleRows(0), mulFlags(FECODELISTBOX_FLAGS_DONTWRAP),
      mulNumTotalColumns(0), mulNumTotalRows(0), mulCurrentVirtualColumn(0), mulCurrentVirtualRow(0),
      mulTargetColumn(0), mulTargetRow(0), mstViewDimensions{0.0f, 0.0f}, mpstCells(nullptr), mulNumStrings(0),
      mulStringSize(0), mulCurrentString(0), mppsStringData(nullptr), mpsStrings(nullptr), mfCurrentAlpha(1.0f),
      mfAlphaDelta(FEListAlphaDelta), mstSelectionColor(255, 255, 255, 255), mpSelectionCallback(&DefaultSelectCallback),
      mpSetCellCallback(nullptr), mpvCallbackData(nullptr)
{
    Type = FE_CodeList;
}

// The copy shares the renderer, the callbacks and their data with the source, but gets its own
// cells and string pool. Its selection starts at column 0, row 0, whatever the source has
// selected.
FECodeListBox::FECodeListBox(const FECodeListBox& src, bool reference)
    : FEObject(src, reference), mpobRenderer(src.mpobRenderer),
      mulNumVisibleColumns(0), mulNumVisibleRows(0),
      mulFlags(src.mulFlags &
               (FECODELISTBOX_FLAGS_DONTWRAP | FECODELISTBOX_FLAGS_MOVEWINDOW | FECODELISTBOX_FLAGS_SCROLLFROMCENTER)),
      mulNumTotalColumns(src.mulNumTotalColumns), mulNumTotalRows(src.mulNumTotalRows), mulCurrentVirtualColumn(0),
      mulCurrentVirtualRow(0), mulTargetColumn(0), mulTargetRow(0), mstViewDimensions(src.mstViewDimensions),
      mpstCells(nullptr), mulNumStrings(0), mulStringSize(0), mulCurrentString(0), mppsStringData(nullptr),
      mpsStrings(nullptr), mfCurrentAlpha(1.0f), mfAlphaDelta(FEListAlphaDelta), mstSelectionColor(255, 255, 255, 255),
      mpSelectionCallback(src.mpSelectionCallback), mpSetCellCallback(src.mpSetCellCallback),
      mpvCallbackData(src.mpvCallbackData)
{
    // The cells and then the pool must exist before the loop below, which writes the cells and
    // takes strings from the pool.
    Initialize(src.mulNumVisibleColumns, src.mulNumVisibleRows);
    AllocateStrings(src.mulNumStrings, src.mulStringSize);
    for (unsigned long i = 0; i < GetNumVisibleCells(); ++i) {
        const FEListBoxCell& from = src.mpstCells[i];
        if (from.ulType == FE_String && from.u.string == nullptr) break;
        FEListBoxCell& to = mpstCells[i];
        // This also copies the source's string pointer. Text cells get a string from this box's
        // own pool below, otherwise both boxes would use the same one.
        to = from;
        if (from.ulType != FE_String) continue;
        to.u.string = AllocateString();
        // Both pools have the same string size, so one limit holds for source and destination.
        if (to.u.string != nullptr) CopyString(to.u.string, from.u.string, mulStringSize);
    }
}

FECodeListBox::~FECodeListBox()
{
    // Text cells borrow the pool's strings: the cells own no text.
    FEngFree(mpstCells);
    // The strings are one block and the stack only points into it, so two frees release the whole
    // pool.
    FEngFree(mpsStrings);
    FEngFree(mppsStringData);
}

FEObject* FECodeListBox::Clone(bool reference)
{
    return new (kMemCategory_FE, "FEObject", 0) FECodeListBox(*this, reference);
}

// Resizes the window. Cells inside both the old and the new size keep their column, row and
// content; text cells that fall outside give their string back to the pool.
void FECodeListBox::Initialize(unsigned long columns, unsigned long rows)
{
    FEListBoxCell* cells = FENewCells(columns * rows);
    if (mpstCells != nullptr) {
        for (unsigned long y = 0; y < mulNumVisibleRows; ++y)
            for (unsigned long x = 0; x < mulNumVisibleColumns; ++x) {
                // Cells lie row by row, so an index changes with the width: column 1 of row 2 is
                // cell 9 in a window 4 wide and cell 7 in one 3 wide.
                FEListBoxCell& old = mpstCells[y * mulNumVisibleColumns + x];
                if (y < rows && x < columns)
                    cells[y * columns + x] = old;
                else if (old.ulType == FE_String && old.u.string != nullptr)
                    DeallocateString(old.u.string);
            }
        // By now each string has moved with its copied cell or gone back to the pool, so only the
        // array itself is released.
        FEngFree(mpstCells);
    }
    mpstCells = cells;
    mulNumVisibleColumns = columns;
    mulNumVisibleRows = rows;
    // The totals don't change, but setting them again works out the first visible column and row
    // for the new window size. The visible counts must therefore be stored first.
    SetTotalNumColumns(mulNumTotalColumns);
    SetTotalNumRows(mulNumTotalRows);
    mulFlags |= FECODELISTBOX_FLAGS_INITIALISED;
}

// Only the count and the window position change. No cell is refilled; FillAllCells does that.
void FECodeListBox::SetTotalNumColumns(unsigned long n)
{
    mulNumTotalColumns = n;
    mulCurrentVirtualColumn = CalculateCurrentFromTarget(mulTargetColumn, n, mulNumVisibleColumns);
}

void FECodeListBox::SetTotalNumRows(unsigned long n)
{
    mulNumTotalRows = n;
    mulCurrentVirtualRow = CalculateCurrentFromTarget(mulTargetRow, n, mulNumVisibleRows);
}

// Gives the first visible line for a selected one. Normally that is the selected line itself; when
// scrolling from the centre it lies half a window before it and wraps. With target 1, total 10 and
// visible 5, 1 - 2 = -1 becomes 9.
unsigned long FECodeListBox::CalculateCurrentFromTarget(unsigned long target, unsigned long total,
                                                        unsigned long visible) const
{
    // Also keeps total - 1 below from wrapping round to a huge value.
    if (total == 0) return 0;
    if (target > total - 1) target = total - 1;
    if ((mulFlags & FECODELISTBOX_FLAGS_SCROLLFROMCENTER) == 0) return target;
    return static_cast<unsigned long>(
        GetValidIndex(static_cast<long>(target) - static_cast<long>(visible / 2), static_cast<long>(total)));
}

// Replaces the pool with count strings of size 16-bit units each, cut from one block. The stack
// lists them: entries from mulCurrentString on are free, those before it count as handed out. A
// count or size of 0 leaves no pool.
void FECodeListBox::AllocateStrings(unsigned long count, unsigned long size)
{
    short* strings = nullptr;
    short** stack = nullptr;
    if (count > 0 && size > 0) {
        strings = static_cast<short*>(FEngMalloc(count * size * sizeof(short), "FECodeListBox strings"));
        bAssert(strings);
        FEngMemSet(strings, 0, count * size * sizeof(short));
        stack = static_cast<short**>(FEngMalloc(count * sizeof(short*), "FECodeListBox string stack"));
        bAssert(stack);
        for (unsigned long i = 0; i < count; ++i) stack[i] = strings + i * size;
    }
    // The text cells move into the new pool.
    unsigned long used = 0;
    // This has to run before the old pool is freed, because the texts are copied out of it.
    for (unsigned long i = 0; i < GetNumVisibleCells(); ++i) {
        FEListBoxCell& cell = mpstCells[i];
        if (cell.ulType != FE_String) continue;
        bAssert(strings != nullptr && used < count);
        // Where the assert doesn't stop the program, text cells beyond the new pool end up with a
        // null string.
        if (strings == nullptr || used >= count) {
            cell.u.string = nullptr;
            continue;
        }
        short* moved = stack[used++];
        if (cell.u.string != nullptr) CopyString(moved, cell.u.string, size);
        cell.u.string = moved;
    }
    FEngFree(mpsStrings);
    FEngFree(mppsStringData);
    mpsStrings = strings;
    mppsStringData = stack;
    mulNumStrings = strings != nullptr ? count : 0;
    mulStringSize = strings != nullptr ? size : 0;
    // The moved cells took the first entries, so the free ones start right after them.
    mulCurrentString = used;
}

// Takes the next free string, or gives null when the pool is used up, so callers have to test the
// result.
short* FECodeListBox::AllocateString()
{
    bAssert(mulCurrentString < mulNumStrings);
    if (mulCurrentString >= mulNumStrings) return nullptr;
    short* string = mppsStringData[mulCurrentString++];
    // A string that was given back can still hold its old text.
    string[0] = 0;
    return string;
}

// Strings may come back in any order, but each must be from this pool and returned once. With A
// and B out of A, B, C, returning A writes it over entry 1. Entries 1 and 2 then list A and C as
// free while B stays in use.
void FECodeListBox::DeallocateString(short* string)
{
    bAssert(mulCurrentString);
    if (mulCurrentString == 0 || string == nullptr) return;
    mppsStringData[--mulCurrentString] = string;
}

// Column and row are table indices, not window positions. The callback takes precedence over the
// renderer; with neither set the cell stays as it is.
void FECodeListBox::FillCell(unsigned long column, unsigned long row)
{
    if (mpSetCellCallback != nullptr)
        mpSetCellCallback(mpvCallbackData, this, column, row);
    else if (mpobRenderer != nullptr)
        mpobRenderer->SetCellData(this, column, row);
}

void FECodeListBox::FillAllCells()
{
    // Totals of 0 would make the remainders below divide by zero.
    if (mulNumTotalColumns == 0 || mulNumTotalRows == 0 || mulNumVisibleColumns == 0 || mulNumVisibleRows == 0) return;
    // A table smaller than the window is filled once, without repeating its lines.
    const unsigned long rows = FEMin(mulNumVisibleRows, mulNumTotalRows);
    const unsigned long columns = FEMin(mulNumVisibleColumns, mulNumTotalColumns);
    for (unsigned long r = 0; r < rows; ++r)
        for (unsigned long c = 0; c < columns; ++c)
            FillCell((mulCurrentVirtualColumn + c) % mulNumTotalColumns, (mulCurrentVirtualRow + r) % mulNumTotalRows);
}

// In C++ the remainder takes the sign of i, hence the second step: for -1 of 10, -1 + 10 gives 9,
// while 12 gives 2. An n of 0 returns i unchanged.
long FECodeListBox::GetValidIndex(long i, long n)
{
    if (n == 0) return i;
    return ((i % n) + n) % n;
}

long FECodeListBox::GetRealValue(long i, unsigned long total, unsigned long current, unsigned long visible) const
{
    if (total == 0 || visible == 0) return -1;
    i %= static_cast<long>(total);
    bAssert(i >= 0);
    // A negative remainder is not wrapped here; it ends as -1, for which GetPCellData returns
    // null.
    if (i < 0) return -1;
    long v = i - static_cast<long>(current);
    if (v < 0) v += static_cast<long>(total);
    return v % static_cast<long>(visible);
}

long FECodeListBox::GetRealColumn(long column) const
{
    return GetRealValue(column, mulNumTotalColumns, mulCurrentVirtualColumn, mulNumVisibleColumns);
}

long FECodeListBox::GetRealRow(long row) const
{
    return GetRealValue(row, mulNumTotalRows, mulCurrentVirtualRow, mulNumVisibleRows);
}

// The pointer leads into the box's own array and is valid only until Initialize replaces that
// array. Null means an empty table or window, a negative index or no cells yet.
FEListBoxCell* FECodeListBox::GetPCellData(unsigned long column, unsigned long row) const
{
    const long x = GetRealColumn(static_cast<long>(column));
    const long y = GetRealRow(static_cast<long>(row));
    if (x < 0 || y < 0 || mpstCells == nullptr) return nullptr;
    return &mpstCells[static_cast<unsigned long>(y) * mulNumVisibleColumns + static_cast<unsigned long>(x)];
}

namespace {
// Applies set to a rectangle given in table indices and skips positions for which GetPCellData
// returns null.
template <typename Set>
void FEForCellRect(const FECodeListBox* list, unsigned long column, unsigned long row, unsigned long columns,
                   unsigned long rows, Set set)
{
    for (unsigned long y = row; y < row + rows; ++y)
        for (unsigned long x = column; x < column + columns; ++x)
            if (FEListBoxCell* cell = list->GetPCellData(x, y)) set(*cell);
}
}  // namespace

void FECodeListBox::SetCellColor(unsigned long column, unsigned long row, unsigned long color, unsigned long columns,
                                 unsigned long rows)
{
    FEForCellRect(this, column, row, columns, rows, [color](FEListBoxCell& c) { c.ulColor = color; });
}

void FECodeListBox::SetCellScale(unsigned long column, unsigned long row, const FEPoint& scale, unsigned long columns,
                                 unsigned long rows)
{
    FEForCellRect(this, column, row, columns, rows, [scale](FEListBoxCell& c) { c.stScale = scale; });
}

void FECodeListBox::SetCellJustification(unsigned long column, unsigned long row, unsigned long justification,
                                         unsigned long columns, unsigned long rows)
{
    FEForCellRect(this, column, row, columns, rows, [justification](FEListBoxCell& c) { c.ulJustification = justification; });
}

void FECodeListBox::NotifyGame(const char* text)
{
    // Without a renderer the message is dropped.
    if (mpobRenderer != nullptr) mpobRenderer->NotificationMessage(FEHashUpper(text), this, 0xFFFF, 0);
}

// Tells whether a step may be made and reports a refused one to the game. The callers guarantee a
// total above 0, on which total - 1 relies.
bool FECodeListBox::CheckMovement(long step, unsigned long current, unsigned long target, unsigned long total,
                                  unsigned long visible)
{
    const bool moveWindow = (mulFlags & FECODELISTBOX_FLAGS_MOVEWINDOW) != 0;
    // A window that already shows the whole table has nowhere to go, so it is at both ends at
    // once, whether or not wrapping is on.
    if (moveWindow && total <= visible) {
        NotifyGame("CLB AT MIN");
        NotifyGame("CLB AT MAX");
        return false;
    }
    if ((mulFlags & FECODELISTBOX_FLAGS_DONTWRAP) == 0) return true;
    // The window stops where it shows the last row (column); the selection at the last one.
    const long next = static_cast<long>(moveWindow ? current : target) + step;
    // With 10 lines and 4 visible, a moving window stops at 6, showing 6 to 9, while a selection
    // goes on to 9. The subtraction can't wrap, since a total within the window has returned
    // above.
    const long last = static_cast<long>(moveWindow ? total - visible : total - 1);
    if (next < 0) {
        NotifyGame("CLB AT MIN");
        return false;
    }
    if (next > last) {
        NotifyGame("CLB AT MAX");
        return false;
    }
    return true;
}

void FECodeListBox::ScrollSelection(long columns, long rows)
{
    ScrollSelection(columns, mulCurrentVirtualColumn, mulTargetColumn, mulNumTotalColumns, mulNumVisibleColumns, true);
    // The rows come second, so their refill uses the column position the first call may have
    // changed.
    ScrollSelection(rows, mulCurrentVirtualRow, mulTargetRow, mulNumTotalRows, mulNumVisibleRows, false);
}

void FECodeListBox::ScrollSelection(long step, unsigned long& current, unsigned long& target, unsigned long total,
                                    unsigned long visible, bool isColumn)
{
    if (step == 0) return;
    // One line at a time, because only a single line is refilled per call.
    bAssert((step < 2) && (step > -2));
    bAssert(!((mulFlags & FECODELISTBOX_FLAGS_DONTWRAP) != 0 && (mulFlags & FECODELISTBOX_FLAGS_SCROLLFROMCENTER) != 0));
    // An empty table or window has nothing to move through.
    if (step > 1 || step < -1 || total == 0 || visible == 0) return;
    if (!CheckMovement(step, current, target, total, visible)) return;

    // Signed copies, so that a step back from 0 gives -1 for GetValidIndex to wrap rather than a
    // huge unsigned value.
    const long n = static_cast<long>(total);
    const long cur = static_cast<long>(current);
    const long sel = static_cast<long>(target);
    bool windowMoved = false;
    if ((mulFlags & FECODELISTBOX_FLAGS_SCROLLFROMCENTER) != 0) {
        // Window and selection move together and both wrap, which keeps the selection at the same
        // distance from the window's start.
        current = static_cast<unsigned long>(GetValidIndex(cur + step, n));
        target = static_cast<unsigned long>(GetValidIndex(sel + step, n));
        windowMoved = true;
    } else if ((mulFlags & FECODELISTBOX_FLAGS_MOVEWINDOW) != 0 && (mulFlags & FECODELISTBOX_FLAGS_DONTWRAP) != 0) {
        // No wrapping is needed: CheckMovement has already held the result between 0 and total -
        // visible. The selection is always the first visible line in this mode.
        current = target = static_cast<unsigned long>(cur + step);
        windowMoved = true;
    } else {
        const long next = GetValidIndex(sel + step, n);
        if (step < 0 && sel == cur) {
            current = static_cast<unsigned long>(GetValidIndex(cur - 1, n));
            windowMoved = true;
        } else if (step > 0 && GetValidIndex(next - cur, n) >= static_cast<long>(visible)) {
            current = static_cast<unsigned long>(GetValidIndex(cur + 1, n));
            windowMoved = true;
        }
        target = static_cast<unsigned long>(next);
    }
    // A selection moving inside the window changes no cell content.
    if (!windowMoved) return;

    // Refill the cells that came into view: the first visible line moving back, the last moving on.
    const unsigned long line =
        step < 0 ? current : static_cast<unsigned long>(GetValidIndex(static_cast<long>(current + visible - 1), n));
    const unsigned long otherTotal = isColumn ? mulNumTotalRows : mulNumTotalColumns;
    const unsigned long otherFirst = isColumn ? mulCurrentVirtualRow : mulCurrentVirtualColumn;
    // If the other direction has no lines this is 0, so the loop never reaches the remainder by
    // otherTotal.
    const unsigned long otherVisible = FEMin(isColumn ? mulNumVisibleRows : mulNumVisibleColumns, otherTotal);
    for (unsigned long i = 0; i < otherVisible; ++i) {
        const unsigned long other = (otherFirst + i) % otherTotal;
        if (isColumn)
            FillCell(line, other);
        else
            FillCell(other, line);
    }
}

void FECodeListBox::Update(float ticks)
{
    // The callback runs before the pulse, so the default one uses the alpha left by the previous
    // update.
    if (mpSelectionCallback != nullptr) mpSelectionCallback(this);
    FEPulseAlpha(mfCurrentAlpha, mfAlphaDelta, ticks);
}

void FECodeListBox::DefaultSelectCallback(FECodeListBox* list)
{
    // The fraction is cut off: an alpha of 0.5 gives 127.
    list->mstSelectionColor.a = static_cast<long>(255.0f * list->mfCurrentAlpha);
}
