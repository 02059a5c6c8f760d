// The grid engine of menus whose package has a fixed window of cells over a
// longer list of items: the window shows a run of consecutive items, the
// selection moves by cell and the window slides by whole rows to keep it in view.
#pragma once

#include "core/list/bList.hpp"
#include "menus/FEScrollBar.h"

class FEObject;
class FEPackage;

// The scripts a cell runs for its item's state.
class ArrayScripts {
public:
    ArrayScripts();
    virtual ~ArrayScripts() = default;
    unsigned int greyHash;
    unsigned int normHash;
    unsigned int highHash;
    unsigned int unHighHash;
};

class ArrayDatum : public bTNode<ArrayDatum> {
public:
    ArrayDatum(unsigned int h, unsigned int d) : hash(h), desc(d) {}
    virtual ~ArrayDatum() = default;
    virtual const char* GetString() { return nullptr; }
    // A pad button reports the item to the flow as chosen with it.
    virtual void NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param1, unsigned long param2);
    virtual void OnHighlighted() {}

    unsigned int hash;
    unsigned int desc;
    bool enabled = true;
    bool greyedOut = false;
    bool locked = false;
    bool checked = false;
};

class ArraySlot : public bTNode<ArraySlot> {
public:
    explicit ArraySlot(FEObject* obj) : FEngObject(obj) {}
    virtual ~ArraySlot() = default;
    virtual void Update(ArrayDatum* datum, bool isSelected, FEObject* cursor);

    FEObject* FEngObject;
    ArrayScripts* scripts = nullptr;
};

class ArrayScroller {
public:
    ArrayScroller(const char* pkg_name, int w, int h, bool selectable, bool codeCenter, bool hwrap);
    ArrayScroller(const ArrayScroller&) = delete;
    ArrayScroller& operator=(const ArrayScroller&) = delete;
    virtual ~ArrayScroller() = default;
    virtual void NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param1, unsigned long param2);
    virtual void RefreshHeader();

    void AddSlot(ArraySlot* slot);
    void AddDatum(ArrayDatum* datum) { data.AddTail(datum); }
    ArraySlot* GetSlotAt(int i);
    ArrayDatum* GetDatumAt(int i);
    int GetIndex(ArrayDatum* datum);
    int GetNumDatum();
    void SetInitialPosition(int index, int start);
    void SetSelection(ArrayDatum* datum, int start);
    int ForceSelectionOnScreen(int index, int start) const;
    void ClearData();
    void ScrollLeft() { ScrollHor(eSD_PREV); }
    void ScrollRight() { ScrollHor(eSD_NEXT); }
    void ScrollUp() { ScrollVer(eSD_UP); }
    void ScrollDown() { ScrollVer(eSD_DOWN); }
    bool ScrollHor(eScrollDir dir);
    bool ScrollVer(eScrollDir dir);
    void UpdateSlots();
    void UpdateScrollbar();

    bTList<ArraySlot> slots;
    bTList<ArrayDatum> data;
    ArrayDatum* currentDatum = nullptr;
    int startDatum = 0;
    int endDatum;
    int width;
    int height;
    unsigned int descLabel = 0;
    FEPackage* pkg;
    const char* pPackageName;
    FEScrollBar ScrollBar;
    bool bSelectableArray;
    ArrayScripts scripts;
    unsigned int mouseDownMsg = 0x0C407210u;
    bool bInClickToSelectMode = true;
    bool mCodeCenter;
    bool mHwrap;
    FEObject* mCursor;
};
