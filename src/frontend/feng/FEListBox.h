// List boxes: objects whose cells scroll with the four scroll messages.
// Interim: the grid of cells the package reader fills and the package
// connects to resources, and what message delivery and the per-frame update
// call on them; selection movement and drawing come with the list boxes themselves.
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
    FELISTBOX_FLAGS_NOWRAP = 0x4,
};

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
    // Leaving FE_String frees the current cell's text.
    void SetCellType(unsigned long type);
    // The current cell must hold text; a copy replaces it (null clears it).
    void SetCellString(const short* text);
    void SetCellUV(const FERect& rect);
    void RecalculateCummulative();

    // Interim: moves nothing yet.
    virtual void ScrollSelection(long columns, long rows);
    // Interim: nothing animates yet.
    virtual void Update(float ticks);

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

private:
    void Resize(unsigned long columns, unsigned long rows);
};

enum : unsigned long {
    FECODELISTBOX_FLAGS_INITIALISED = 0x1,
    FECODELISTBOX_FLAGS_DONTWRAP = 0x2,
};

class FECodeListBox : public FEObject {
public:
    FECodeListBox();
    FECodeListBox(const FECodeListBox& src, bool reference);
    ~FECodeListBox() override;
    FEObject* Clone(bool reference) override;

    // Makes the visible cells, each initialised.
    void Initialize(unsigned long columns, unsigned long rows);
    // A pool of count strings of size characters each.
    void AllocateStrings(unsigned long count, unsigned long size);
    unsigned long GetNumVisibleCells() const { return mulNumVisibleColumns * mulNumVisibleRows; }
    // Interim: the game fills the cells once the list boxes are built.
    void FillAllCells();
    // Interim: moves nothing yet.
    virtual void ScrollSelection(long columns, long rows);
    // Interim: nothing animates yet.
    virtual void Update(float ticks);

    FEGameInterface* mpobRenderer;
    unsigned long mulNumVisibleColumns;
    unsigned long mulNumVisibleRows;
    unsigned long mulFlags;
    FEPoint mstViewDimensions;
    FEListBoxCell* mpstCells;
    unsigned long mulNumStrings;
    unsigned long mulStringSize;
    short* mpsStrings;
};
