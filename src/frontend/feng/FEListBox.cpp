// List boxes (interim; see FEListBox.h): their grids of cells.
#include "frontend/feng/FEListBox.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEWideString.h"
#include "frontend/feng/FEngStd.h"

namespace {
short* FECellStringCopy(const short* text)
{
    if (text == nullptr) return nullptr;
    const unsigned long n = GetStringLength(text) + 1;
    short* copy = static_cast<short*>(FEngMalloc(n * sizeof(short), "FEListBoxCell"));
    CopyString(copy, text);
    return copy;
}

FEListBoxCell* FENewCells(unsigned long n)
{
    if (n == 0) return nullptr;
    FEListBoxCell* cells = static_cast<FEListBoxCell*>(FEngMalloc(n * sizeof(FEListBoxCell), "FEListBoxCell"));
    bAssert(cells);
    for (unsigned long i = 0; i < n; ++i) cells[i].Init();
    return cells;
}

void FEFreeCells(FEListBoxCell*& cells, unsigned long n)
{
    if (cells == nullptr) return;
    for (unsigned long i = 0; i < n; ++i) cells[i].Release();
    FEngFree(cells);
    cells = nullptr;
}

}  // namespace

void FEListBoxCell::Init()
{
    ulColor = 0xFFFFFFFFu;
    stScale = {1.0f, 1.0f};
    stResource = {0, 0, 0xFFFFFFFFu};
    ulType = FE_None;
    ulJustification = 0;
    u.r = {0.0f, 0.0f, 1.0f, 1.0f};
}

void FEListBoxCell::Release()
{
    if (ulType == FE_String) {
        FEngFree(u.string);
        u.string = nullptr;
    }
}

void FEListBoxCell::CopyFrom(const FEListBoxCell& src)
{
    *this = src;
    if (ulType == FE_String) u.string = FECellStringCopy(src.u.string);
}

FEListBox::FEListBox()
    : mulFlags(FELISTBOX_FLAGS_NOWRAP), mulNumColumns(0), mulNumRows(0), mstViewDimensions{0.0f, 0.0f},
      mpstColumnData(nullptr), mpstRowData(nullptr), mstSelectionSpeed{1.0f, 1.0f}, mulCurrentColumn(0),
      mulCurrentRow(0), mpstCells(nullptr)
{
    Type = FE_List;
}

FEListBox::FEListBox(const FEListBox& src, bool reference)
    : FEObject(src, reference), mulFlags(FELISTBOX_FLAGS_NOWRAP), mulNumColumns(0), mulNumRows(0),
      mstViewDimensions(src.mstViewDimensions), mpstColumnData(nullptr), mpstRowData(nullptr),
      mstSelectionSpeed(src.mstSelectionSpeed), mulCurrentColumn(0), mulCurrentRow(0), mpstCells(nullptr)
{
    Resize(src.mulNumColumns, src.mulNumRows);
    for (unsigned long i = 0; i < mulNumColumns * mulNumRows; ++i) {
        mpstCells[i].Release();
        mpstCells[i].CopyFrom(src.mpstCells[i]);
    }
    if (mulNumColumns > 0) FEngMemCpy(mpstColumnData, src.mpstColumnData, mulNumColumns * sizeof(FEListEntryData));
    if (mulNumRows > 0) FEngMemCpy(mpstRowData, src.mpstRowData, mulNumRows * sizeof(FEListEntryData));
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

FEObject* FEListBox::Clone(bool reference) { return new (kMemCategory_FE, "FEObject", 0) FEListBox(*this, reference); }

void FEListBox::Resize(unsigned long columns, unsigned long rows)
{
    FEListBoxCell* cells = FENewCells(columns * rows);
    for (unsigned long y = 0; y < rows && y < mulNumRows; ++y)
        for (unsigned long x = 0; x < columns && x < mulNumColumns; ++x)
            cells[y * columns + x].CopyFrom(mpstCells[y * mulNumColumns + x]);
    FEFreeCells(mpstCells, mulNumColumns * mulNumRows);
    mpstColumnData = FEngResizeArray(mpstColumnData, mulNumColumns, columns, "FEListEntryData");
    mpstRowData = FEngResizeArray(mpstRowData, mulNumRows, rows, "FEListEntryData");
    mpstCells = cells;
    mulNumColumns = columns;
    mulNumRows = rows;
    if (cells != nullptr) mulFlags |= FELISTBOX_FLAGS_ALLOCATED; else mulFlags &= ~FELISTBOX_FLAGS_ALLOCATED;
    SetCurrentColumn(mulCurrentColumn);
    SetCurrentRow(mulCurrentRow);
}

void FEListBox::SetNumColumns(unsigned long n) { Resize(n, n == 0 ? 0 : mulNumRows); }
void FEListBox::SetNumRows(unsigned long n) { Resize(n == 0 ? 0 : mulNumColumns, n); }

void FEListBox::SetAutoWrap(bool wrap)
{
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
    bAssert(cell->ulType == FE_Image);
    cell->u.r = rect;
}

void FEListBox::RecalculateCummulative()
{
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

void FEListBox::ScrollSelection(long, long) {}
void FEListBox::Update(float) {}

FECodeListBox::FECodeListBox()
    : mpobRenderer(nullptr), mulNumVisibleColumns(0), mulNumVisibleRows(0), mulFlags(FECODELISTBOX_FLAGS_DONTWRAP),
      mstViewDimensions{0.0f, 0.0f}, mpstCells(nullptr), mulNumStrings(0), mulStringSize(0), mpsStrings(nullptr)
{
    Type = FE_CodeList;
}

FECodeListBox::FECodeListBox(const FECodeListBox& src, bool reference)
    : FEObject(src, reference), mpobRenderer(src.mpobRenderer), mulNumVisibleColumns(0), mulNumVisibleRows(0),
      mulFlags(src.mulFlags), mstViewDimensions(src.mstViewDimensions), mpstCells(nullptr), mulNumStrings(0),
      mulStringSize(0), mpsStrings(nullptr)
{
    Initialize(src.mulNumVisibleColumns, src.mulNumVisibleRows);
    AllocateStrings(src.mulNumStrings, src.mulStringSize);
    // Interim: text cells are not copied until the string pool hands strings out.
    for (unsigned long i = 0; i < GetNumVisibleCells(); ++i) {
        mpstCells[i] = src.mpstCells[i];
        if (mpstCells[i].ulType == FE_String) mpstCells[i].u.string = nullptr;
    }
}

FECodeListBox::~FECodeListBox()
{
    // Text cells borrow the pool's strings: the cells own no text.
    FEngFree(mpstCells);
    FEngFree(mpsStrings);
}

FEObject* FECodeListBox::Clone(bool reference)
{
    return new (kMemCategory_FE, "FEObject", 0) FECodeListBox(*this, reference);
}

void FECodeListBox::Initialize(unsigned long columns, unsigned long rows)
{
    FEngFree(mpstCells);
    mpstCells = nullptr;
    mulNumVisibleColumns = columns;
    mulNumVisibleRows = rows;
    const unsigned long n = columns * rows;
    if (n > 0) {
        mpstCells = static_cast<FEListBoxCell*>(FEngMalloc(n * sizeof(FEListBoxCell), "FEListBoxCell"));
        bAssert(mpstCells);
        for (unsigned long i = 0; i < n; ++i) mpstCells[i].Init();
    }
    mulFlags |= FECODELISTBOX_FLAGS_INITIALISED;
}

void FECodeListBox::AllocateStrings(unsigned long count, unsigned long size)
{
    FEngFree(mpsStrings);
    mpsStrings = nullptr;
    mulNumStrings = count;
    mulStringSize = size;
    if (count * size > 0) {
        mpsStrings = static_cast<short*>(FEngMalloc(count * size * sizeof(short), "FECodeListBox strings"));
        bAssert(mpsStrings);
        FEngMemSet(mpsStrings, 0, count * size * sizeof(short));
    }
}

void FECodeListBox::FillAllCells() {}
void FECodeListBox::ScrollSelection(long, long) {}
void FECodeListBox::Update(float) {}
