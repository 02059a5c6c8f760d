// List boxes: objects whose cells scroll with the four scroll messages.
// FEListBox holds its whole grid and glides its selection from cell to cell;
// FECodeListBox is a window of cells over a larger table the game fills
// through a callback, scrolling a row or column at a time, its text cells
// borrowing strings from a fixed pool. Both pulse a selection alpha.
#pragma once

#include "frontend/feng/FEObject.h"

class FEGameInterface;

struct ListBoxResource {
    unsigned long Handle;
    unsigned long UserParam;
    unsigned long ResourceIndex;  // 0xFFFFFFFF: none
};

struct FEListBoxCell {
    // White, scale 1, no resource, no type, the whole texture.
    void Init();
    // Frees the text of a string cell.
    void Release();
    // A whole copy; a string cell gets its own copy of the text.
    void CopyFrom(const FEListBoxCell& src);

    unsigned long ulColor;
    FEPoint stScale;
    ListBoxResource stResource;
    unsigned long ulType;  // FE_None, FE_Image or FE_String
    unsigned long ulJustification;
    union {
        FERect r;
        short* string;
    } u;
};

struct FEListEntryData {
    float fValue;             // width or height
    float fCummulativeValue;  // sum of the values before it
    unsigned long ulJustification;
};

enum : unsigned long {
    FELISTBOX_FLAGS_ALLOCATED = 0x1,
    FELISTBOX_FLAGS_MOVING = 0x2,
    FELISTBOX_FLAGS_NOWRAP = 0x4,
    FELISTBOX_FLAGS_WRAPPED_H = 0x8,
    FELISTBOX_FLAGS_WRAPPED_V = 0x10,
    FELISTBOX_FLAGS_COLUMN_MOVE = 0x20,
    FELISTBOX_FLAGS_ROW_MOVE = 0x40,
};

// n initialised cells; null for none.
FEListBoxCell* FENewCells(unsigned long n);

// A full fade of the selection alpha takes 720 ticks.
constexpr float FEListAlphaDelta = -1.0f / 720.0f;
// Alpha += delta x ticks, turning back at 0 and 1.
void FEPulseAlpha(float& alpha, float& delta, float ticks);

class FEListBox : public FEObject {
public:
    FEListBox();
    FEListBox(const FEListBox& src, bool reference);
    ~FEListBox() override;
    FEObject* Clone(bool reference) override;

    // 0 frees the columns (rows) and every cell; otherwise the kept cells are
    // copied whole into the new grid and the new ones initialised.
    void SetNumColumns(unsigned long n);
    void SetNumRows(unsigned long n);
    void SetAutoWrap(bool wrap);
    // Clamped to the last column (row); 0 without any.
    void SetCurrentColumn(unsigned long column);
    void SetCurrentRow(unsigned long row);
    // Next column; past the last the next row's first; past the last row, row 0.
    void IncrementCellByColumn();
    FEListBoxCell* GetPCellData(unsigned long column, unsigned long row) const;
    FEListBoxCell* GetCurrentCell() const { return GetPCellData(mulCurrentColumn, mulCurrentRow); }
    FEListEntryData* GetColumnData(unsigned long column) const;
    FEListEntryData* GetRowData(unsigned long row) const;
    FEListBoxCell* GetCellData(unsigned long column, unsigned long row) const { return GetPCellData(column, row); }
    FEListEntryData* GetCurrentColumnData() const { return GetColumnData(mulCurrentColumn); }
    FEListEntryData* GetCurrentRowData() const { return GetRowData(mulCurrentRow); }
    // Leaving FE_String frees the current cell's text.
    void SetCellType(unsigned long type);
    // The current cell must hold text; a copy replaces it (null clears it).
    void SetCellString(const short* text);
    void SetCellUV(const FERect& rect);
    void RecalculateCummulative();

    // Moves the selection; the view glides to it at the selection speed.
    virtual void ScrollSelection(long columns, long rows);
    // The alpha pulse and the glide.
    virtual void Update(float ticks);
    void CompleteScroll();

    unsigned long mulFlags;
    unsigned long mulNumColumns;
    unsigned long mulNumRows;
    FEPoint mstViewDimensions;
    FEListEntryData* mpstColumnData;
    FEListEntryData* mpstRowData;
    FEPoint mstSelectionSpeed;
    unsigned long mulCurrentColumn;
    unsigned long mulCurrentRow;
    FEListBoxCell* mpstCells;  // row-major
    FEPoint mstCurrentLocation;
    FEPoint mstTargetLocation;
    FEPoint mstDirection;  // unit vector of the move
    float mfCurrentAlpha;
    float mfAlphaDelta;

private:
    void Resize(unsigned long columns, unsigned long rows);
    // One axis of ScrollSelection: the sizes, the view extent and the flags of that axis.
    void ScrollAxis(long step, unsigned long& current, unsigned long count, const FEListEntryData* sizes, float view,
                    float& location, float& target, unsigned long wrappedFlag, unsigned long moveFlag);
};

enum : unsigned long {
    FECODELISTBOX_FLAGS_INITIALISED = 0x1,
    FECODELISTBOX_FLAGS_DONTWRAP = 0x2,
    FECODELISTBOX_FLAGS_MOVEWINDOW = 0x4,  // the window moves with the selection
    FECODELISTBOX_FLAGS_SCROLLFROMCENTER = 0x8,
};

class FECodeListBox;
typedef void (*FECodeListSelectionCallback)(FECodeListBox* list);
typedef void (*FECodeListCellCallback)(void* data, FECodeListBox* list, unsigned long column, unsigned long row);

class FECodeListBox : public FEObject {
public:
    FECodeListBox();
    FECodeListBox(const FECodeListBox& src, bool reference);
    ~FECodeListBox() override;
    FEObject* Clone(bool reference) override;

    // Makes the visible cells; on a list already initialised the cells both
    // sizes share stay and the strings of the dropped ones go back to the pool.
    void Initialize(unsigned long columns, unsigned long rows);
    void SetTotalNumColumns(unsigned long n);
    void SetTotalNumRows(unsigned long n);
    // The first visible index for a selection.
    unsigned long CalculateCurrentFromTarget(unsigned long target, unsigned long total, unsigned long visible) const;
    // A new pool of `count` strings of `size` characters; string cells keep their text (cut to fit).
    void AllocateStrings(unsigned long count, unsigned long size);
    short* AllocateString();
    void DeallocateString(short* string);
    unsigned long GetNumVisibleCells() const { return mulNumVisibleColumns * mulNumVisibleRows; }
    // Asks the game for every visible cell.
    void FillAllCells();
    // The properties of a rectangle of virtual cells.
    void SetCellColor(unsigned long column, unsigned long row, unsigned long color, unsigned long columns, unsigned long rows);
    void SetCellScale(unsigned long column, unsigned long row, const FEPoint& scale, unsigned long columns, unsigned long rows);
    void SetCellJustification(unsigned long column, unsigned long row, unsigned long justification, unsigned long columns,
                              unsigned long rows);
    // The visible cell of a virtual index; -1 when the table is empty.
    long GetRealColumn(long column) const;
    long GetRealRow(long row) const;
    FEListBoxCell* GetPCellData(unsigned long column, unsigned long row) const;
    // One step along each axis (-1, 0 or 1).
    virtual void ScrollSelection(long columns, long rows);
    // The selection callback, then the alpha pulse.
    virtual void Update(float ticks);
    static void DefaultSelectCallback(FECodeListBox* list);
    static long GetValidIndex(long i, long n);

    FEGameInterface* mpobRenderer;
    unsigned long mulNumVisibleColumns;
    unsigned long mulNumVisibleRows;
    unsigned long mulFlags;
    unsigned long mulNumTotalColumns;
    unsigned long mulNumTotalRows;
    unsigned long mulCurrentVirtualColumn;  // shown in the first visible column
    unsigned long mulCurrentVirtualRow;
    unsigned long mulTargetColumn;  // the selection
    unsigned long mulTargetRow;
    FEPoint mstViewDimensions;
    FEListBoxCell* mpstCells;  // a ring over the virtual table
    unsigned long mulNumStrings;
    unsigned long mulStringSize;
    unsigned long mulCurrentString;  // strings handed out
    short** mppsStringData;          // free stack
    short* mpsStrings;
    float mfCurrentAlpha;
    float mfAlphaDelta;
    FEColor mstSelectionColor;
    FECodeListSelectionCallback mpSelectionCallback;
    FECodeListCellCallback mpSetCellCallback;
    void* mpvCallbackData;

private:
    long GetRealValue(long i, unsigned long total, unsigned long current, unsigned long visible) const;
    void FillCell(unsigned long column, unsigned long row);
    // One axis of ScrollSelection.
    void ScrollSelection(long step, unsigned long& current, unsigned long& target, unsigned long total,
                         unsigned long visible, bool isColumn);
    bool CheckMovement(long step, unsigned long current, unsigned long target, unsigned long total, unsigned long visible);
    void NotifyGame(const char* text);
};
