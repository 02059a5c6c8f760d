// List boxes: their grids of cells and the gliding selection of FEListBox.
#include "frontend/feng/FEListBox.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEWideString.h"
#include "frontend/feng/FEngStd.h"

// Keeps a list box's cells in one row-major array, beside an array of column sizes and one of row
// sizes. A resize builds a new grid, copies the overlap and then drops the old grid, so cell
// pointers do not outlive it. Scrolling reads the running sums that RecalculateCummulative fills,
// so these must be current first. ScrollSelection changes the selected indices at once and sets a
// target for the view; Update moves the view there over later calls, and CompleteScroll lands it
// and frees the axes for the next step.
FEListBoxCell* FENewCells(unsigned long n)
{
    if (n == 0) return nullptr;
    // This is raw memory with no constructor run, so each cell needs Init before Release or
    // CopyFrom may read its type.
    FEListBoxCell* cells = static_cast<FEListBoxCell*>(FEngMalloc(n * sizeof(FEListBoxCell), "FEListBoxCell"));
    bAssert(cells);
    for (unsigned long i = 0; i < n; ++i) cells[i].Init();
    return cells;
}

void FEPulseAlpha(float& alpha, float& delta, float ticks)
{
    // The overshoot is dropped, not reflected: alpha 0.1 with a step of -0.3 becomes 0, and the
    // next call climbs from there. Putting alpha back on the limit keeps delta from flipping again
    // on the next call.
    alpha += delta * ticks;
    if (alpha < 0.0f) {
        alpha = 0.0f;
        delta = -delta;
    } else if (alpha > 1.0f) {
        alpha = 1.0f;
        delta = -delta;
    }
}

namespace {
short* FECellStringCopy(const short* text)
{
    if (text == nullptr) return nullptr;
    // One element more than the length, for the terminator; the allocation below turns elements
    // into bytes.
    const unsigned long n = GetStringLength(text) + 1;
    short* copy = static_cast<short*>(FEngMalloc(n * sizeof(short), "FEListBoxCell"));
    CopyString(copy, text);
    return copy;
}

void FEFreeCells(FEListBoxCell*& cells, unsigned long n)
{
    if (cells == nullptr) return;
    // The texts go before the array that holds their pointers. `n` must be the count the array was
    // made with, or the texts of later cells are lost.
    for (unsigned long i = 0; i < n; ++i) cells[i].Release();
    FEngFree(cells);
    cells = nullptr;
}

}  // namespace

void FEListBoxCell::Init()
{
    // Overwrites the union without freeing anything, so a cell that owns text needs Release first.
    ulColor = 0xFFFFFFFFu;
    stScale = {1.0f, 1.0f};
    stResource = {0, 0, 0xFFFFFFFFu};
    ulType = FE_None;
    ulJustification = 0;
    u.r = {0.0f, 0.0f, 1.0f, 1.0f};
}

void FEListBoxCell::Release()
{
    // The union holds a pointer only in a string cell; in others the same bytes are a rectangle.
    // The type stays FE_String, with null text, until the caller changes it.
    if (ulType == FE_String) {
        FEngFree(u.string);
        u.string = nullptr;
    }
}

void FEListBoxCell::CopyFrom(const FEListBoxCell& src)
{
    *this = src;
    // The assignment above left both cells pointing at one text; this gives the destination its
    // own, so each can free its text. The destination's former text is not freed here, which is
    // why the copy constructor calls Release first.
    if (ulType == FE_String) u.string = FECellStringCopy(src.u.string);
}

FEListBox::FEListBox()
    : mulFlags(FELISTBOX_FLAGS_NOWRAP), mulNumColumns(0), mulNumRows(0), mstViewDimensions{0.0f, 0.0f},
      mpstColumnData(nullptr), mpstRowData(nullptr), mstSelectionSpeed{1.0f, 1.0f}, mulCurrentColumn(0),
      mulCurrentRow(0), mpstCells(nullptr), mstCurrentLocation{0.0f, 0.0f}, mstTargetLocation{0.0f, 0.0f},
      mstDirection{0.0f, 0.0f}, mfCurrentAlpha(1.0f), mfAlphaDelta(FEListAlphaDelta)
{
    Type = FE_List;
}

FEListBox::FEListBox(const FEListBox& src, bool reference)
    : FEObject(src, reference), mulFlags(FELISTBOX_FLAGS_NOWRAP), mulNumColumns(0), mulNumRows(0),
      mstViewDimensions(src.mstViewDimensions), mpstColumnData(nullptr), mpstRowData(nullptr),
      mstSelectionSpeed(src.mstSelectionSpeed), mulCurrentColumn(0), mulCurrentRow(0), mpstCells(nullptr),
      mstCurrentLocation(src.mstCurrentLocation), mstTargetLocation(src.mstTargetLocation),
      mstDirection(src.mstDirection), mfCurrentAlpha(src.mfCurrentAlpha), mfAlphaDelta(src.mfAlphaDelta)
{
    // The counts are still 0, so Resize has no old cells to carry over and only allocates.
    Resize(src.mulNumColumns, src.mulNumRows);
    for (unsigned long i = 0; i < mulNumColumns * mulNumRows; ++i) {
        mpstCells[i].Release();
        mpstCells[i].CopyFrom(src.mpstCells[i]);
    }
    // Entries hold plain numbers, so a byte copy is enough and brings the running sums along;
    // cells need CopyFrom for their text.
    if (mulNumColumns > 0) FEngMemCpy(mpstColumnData, src.mpstColumnData, mulNumColumns * sizeof(FEListEntryData));
    if (mulNumRows > 0) FEngMemCpy(mpstRowData, src.mpstRowData, mulNumRows * sizeof(FEListEntryData));
    // Replaces the flags Resize has just set. The move flags come along with location, target and
    // direction, so a copy taken in mid-glide goes on gliding.
    mulFlags = src.mulFlags;
    mulCurrentColumn = src.mulCurrentColumn;
    mulCurrentRow = src.mulCurrentRow;
}

FEListBox::~FEListBox()
{
    FEFreeCells(mpstCells, mulNumColumns * mulNumRows);
    FEngFree(mpstColumnData);
    FEngFree(mpstRowData);
}

// `reference` matters only to the FEObject base; the cells and texts are duplicated either way.
FEObject* FEListBox::Clone(bool reference) { return new (kMemCategory_FE, "FEObject", 0) FEListBox(*this, reference); }

void FEListBox::Resize(unsigned long columns, unsigned long rows)
{
    // The old grid stays in place while it is read, since the row strides differ: going from 3
    // columns to 2, the cell at column 1, row 1 moves from index 4 to index 3.
    FEListBoxCell* cells = FENewCells(columns * rows);
    for (unsigned long y = 0; y < rows && y < mulNumRows; ++y)
        for (unsigned long x = 0; x < columns && x < mulNumColumns; ++x)
            cells[y * columns + x].CopyFrom(mpstCells[y * mulNumColumns + x]);
    // The old counts are needed here and by the two array resizes, so the members take the new
    // ones only afterwards.
    FEFreeCells(mpstCells, mulNumColumns * mulNumRows);
    mpstColumnData = FEngResizeArray(mpstColumnData, mulNumColumns, columns, "FEListEntryData");
    mpstRowData = FEngResizeArray(mpstRowData, mulNumRows, rows, "FEListEntryData");
    mpstCells = cells;
    mulNumColumns = columns;
    mulNumRows = rows;
    if (cells != nullptr) mulFlags |= FELISTBOX_FLAGS_ALLOCATED; else mulFlags &= ~FELISTBOX_FLAGS_ALLOCATED;
    // Clamps the selection again under the new counts: column 4 becomes 2 when 3 columns remain.
    SetCurrentColumn(mulCurrentColumn);
    SetCurrentRow(mulCurrentRow);
}

// A count of 0 clears the other axis too. On an empty box, setting 3 columns makes column entries
// but no cells; setting 2 rows after that makes all 6.
void FEListBox::SetNumColumns(unsigned long n) { Resize(n, n == 0 ? 0 : mulNumRows); }
void FEListBox::SetNumRows(unsigned long n) { Resize(n == 0 ? 0 : mulNumColumns, n); }

void FEListBox::SetAutoWrap(bool wrap)
{
    // The flag has the opposite sense: set, it makes ScrollAxis clamp at the ends.
    if (wrap) mulFlags &= ~FELISTBOX_FLAGS_NOWRAP; else mulFlags |= FELISTBOX_FLAGS_NOWRAP;
}

void FEListBox::SetCurrentColumn(unsigned long column)
{
    mulCurrentColumn = mulNumColumns == 0 ? 0 : (column < mulNumColumns ? column : mulNumColumns - 1);
}

void FEListBox::SetCurrentRow(unsigned long row)
{
    mulCurrentRow = mulNumRows == 0 ? 0 : (row < mulNumRows ? row : mulNumRows - 1);
}

void FEListBox::IncrementCellByColumn()
{
    // Only the indices move; location and target stay, so the view does not follow.
    if (++mulCurrentColumn < mulNumColumns) return;
    mulCurrentColumn = 0;
    if (++mulCurrentRow >= mulNumRows) mulCurrentRow = 0;
}

FEListBoxCell* FEListBox::GetPCellData(unsigned long column, unsigned long row) const
{
    bAssert(mpstCells && column < mulNumColumns && row < mulNumRows);
    return &mpstCells[row * mulNumColumns + column];
}

FEListEntryData* FEListBox::GetColumnData(unsigned long column) const
{
    bAssert(mpstColumnData && (column < mulNumColumns));
    return &mpstColumnData[column];
}

FEListEntryData* FEListBox::GetRowData(unsigned long row) const
{
    bAssert(mpstRowData && (row < mulNumRows));
    return &mpstRowData[row];
}

void FEListBox::SetCellType(unsigned long type)
{
    FEListBoxCell* cell = GetCurrentCell();
    // The text must be freed before the rectangle overwrites its pointer. In the other direction
    // the pointer is nulled, since SetCellString would otherwise free rectangle bytes as an
    // address.
    if (cell->ulType == FE_String && type != FE_String) {
        cell->Release();
        cell->u.r = {0.0f, 0.0f, 1.0f, 1.0f};
    } else if (cell->ulType != FE_String && type == FE_String) {
        cell->u.string = nullptr;
    }
    cell->ulType = type;
}

void FEListBox::SetCellString(const short* text)
{
    FEListBoxCell* cell = GetCurrentCell();
    bAssert(cell->ulType == FE_String);
    FEngFree(cell->u.string);
    cell->u.string = FECellStringCopy(text);
}

void FEListBox::SetCellUV(const FERect& rect)
{
    FEListBoxCell* cell = GetCurrentCell();
    // In a string cell this write would destroy the text pointer, so the type has to be set to
    // FE_Image first.
    bAssert(cell->ulType == FE_Image);
    cell->u.r = rect;
}

void FEListBox::RecalculateCummulative()
{
    // Each sum leaves out the entry's own size and so is its start offset: sizes 10, 20, 30 give
    // 0, 10, 30.
    float sum = 0.0f;
    for (unsigned long i = 0; i < mulNumColumns; ++i) {
        mpstColumnData[i].fCummulativeValue = sum;
        sum += mpstColumnData[i].fValue;
    }
    sum = 0.0f;
    for (unsigned long i = 0; i < mulNumRows; ++i) {
        mpstRowData[i].fCummulativeValue = sum;
        sum += mpstRowData[i].fValue;
    }
}

namespace {
// The sizes from column (row) `from` up to but not including `to`, wrapping past the last.
float FEWrappedSum(const FEListEntryData* sizes, unsigned long count, unsigned long from, unsigned long to)
{
    float sum = 0.0f;
    // With 4 entries, from 3 to 1 adds entries 3 and 0. Equal indices give 0, not a full round,
    // and `to` must be below `count` for the loop to end.
    for (unsigned long i = from; i != to; i = (i + 1) % count) sum += sizes[i].fValue;
    return sum;
}
}  // namespace

void FEListBox::ScrollAxis(long step, unsigned long& current, unsigned long count, const FEListEntryData* sizes,
                           float view, float& location, float& target, unsigned long wrappedFlag,
                           unsigned long moveFlag)
{
    // Signed, so that a step back from 0 gives -1 and not a huge index.
    const long n = static_cast<long>(current) + step;
    const long c = static_cast<long>(count);
    const bool clamp = (mulFlags & FELISTBOX_FLAGS_NOWRAP) != 0;
    if (clamp) {
        current = static_cast<unsigned long>(n < 0 ? 0 : (n >= c ? c - 1 : n));
        target = sizes[current].fCummulativeValue;
    } else if (n < 0) {
        // The view slides in from the far side.
        const unsigned long wrapped = static_cast<unsigned long>(((n % c) + c) % c);
        // C++ keeps the sign in `%`, hence the added `c`: with 5 entries, -2 becomes 3. The
        // location then jumps ahead of the target by the sizes in between, so the glide still runs
        // backwards.
        target = sizes[wrapped].fCummulativeValue;
        location = target + FEWrappedSum(sizes, count, wrapped, current);
        mulFlags |= wrappedFlag;
        current = wrapped;
    } else if (n < c) {
        current = static_cast<unsigned long>(n);
        target = sizes[current].fCummulativeValue;
    } else {
        // The target may lie past the end of the table, which keeps the glide running forwards:
        // with 4 entries of 10, two steps from entry 3 at location 30 give target 50 and entry 1.
        float ahead = 0.0f;
        for (long i = static_cast<long>(current); i < n; ++i) ahead += sizes[i % c].fValue;
        target = location + ahead;
        mulFlags |= wrappedFlag;
        current = static_cast<unsigned long>(n % c);
    }
    // The extent from the selected entry's start to the table's end. With 4 entries of 10, a view
    // of 25 and entry 3 selected it is 10, so a clamping list moves its target from 30 to 15.
    const float toEnd = sizes[count - 1].fCummulativeValue + sizes[count - 1].fValue - sizes[current].fCummulativeValue;
    if (toEnd < view) {
        // A clamping list keeps its last column at the far edge.
        if (clamp)
            target -= view - toEnd;
        else
            mulFlags |= wrappedFlag;
    }
    mulFlags |= moveFlag;
}

void FEListBox::ScrollSelection(long columns, long rows)
{
    const bool columnMove = (mulFlags & FELISTBOX_FLAGS_COLUMN_MOVE) != 0;
    const bool rowMove = (mulFlags & FELISTBOX_FLAGS_ROW_MOVE) != 0;
    // One axis may still start while the other glides; the direction is then worked out anew from
    // the present location.
    if (columnMove && rowMove) return;
    // A step of an axis already moving, or of an axis without cells, is dropped.
    if (columnMove || mulNumColumns == 0 || mpstColumnData == nullptr) columns = 0;
    if (rowMove || mulNumRows == 0 || mpstRowData == nullptr) rows = 0;
    if (columns == 0 && rows == 0) return;
    if (columns != 0)
        ScrollAxis(columns, mulCurrentColumn, mulNumColumns, mpstColumnData, mstViewDimensions.h, mstCurrentLocation.h,
                   mstTargetLocation.h, FELISTBOX_FLAGS_WRAPPED_H, FELISTBOX_FLAGS_COLUMN_MOVE);
    if (rows != 0)
        ScrollAxis(rows, mulCurrentRow, mulNumRows, mpstRowData, mstViewDimensions.v, mstCurrentLocation.v,
                   mstTargetLocation.v, FELISTBOX_FLAGS_WRAPPED_V, FELISTBOX_FLAGS_ROW_MOVE);
    mulFlags |= FELISTBOX_FLAGS_MOVING;
    const float dx = mstTargetLocation.h - mstCurrentLocation.h;
    const float dy = mstTargetLocation.v - mstCurrentLocation.v;
    const float length = FEngSqrt(dx * dx + dy * dy);
    // Too short to divide by; a clamped step at the end of the list typically lands here and
    // finishes at once.
    if (length < 0.1f) {
        CompleteScroll();
        return;
    }
    mstDirection = {dx / length, dy / length};
}

void FEListBox::Update(float ticks)
{
    FEPulseAlpha(mfCurrentAlpha, mfAlphaDelta, ticks);
    if ((mulFlags & FELISTBOX_FLAGS_MOVING) == 0) return;
    // The direction carries the sign, so the step is a plain distance: direction -1 along h, speed
    // 2 and 5 ticks give a step of 10 and move h by -10.
    const float step = FEngAbs(mstDirection.h * mstSelectionSpeed.h + mstDirection.v * mstSelectionSpeed.v) * ticks;
    mstCurrentLocation.h += mstDirection.h * step;
    mstCurrentLocation.v += mstDirection.v * step;
    // The distance left, measured along the direction; it turns negative once the target is
    // passed. From 28 towards 30, a step of 5 leaves -3 and ends the glide.
    const float ahead = (mstTargetLocation.h - mstCurrentLocation.h) * mstDirection.h +
                        (mstTargetLocation.v - mstCurrentLocation.v) * mstDirection.v;
    if (ahead < 0.0f) CompleteScroll();
}

void FEListBox::CompleteScroll()
{
    // Takes back any overshoot from the last step.
    mstCurrentLocation = mstTargetLocation;
    mulFlags &= ~(FELISTBOX_FLAGS_MOVING | FELISTBOX_FLAGS_COLUMN_MOVE | FELISTBOX_FLAGS_ROW_MOVE);
    // Entry 0 starts at offset 0, so a view that wrapped forwards onto it, say to 40 in a table 40
    // wide, is set back to 0.
    if (mulCurrentColumn == 0) {
        mulFlags &= ~FELISTBOX_FLAGS_WRAPPED_H;
        mstCurrentLocation.h = 0.0f;
    }
    if (mulCurrentRow == 0) {
        mulFlags &= ~FELISTBOX_FLAGS_WRAPPED_V;
        mstCurrentLocation.v = 0.0f;
    }
}
