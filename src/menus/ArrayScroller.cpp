/*
 * Moves a selection through a list of items shown in a fixed grid of cells. A scroll step finds
 * the next enabled index, SetSelection stores it with the window start, and RefreshHeader has
 * UpdateSlots give each cell its item. Cell i shows item startDatum + i, so cells must be added in
 * screen order. Adding or clearing items redraws nothing; the caller has to refresh the cells and
 * the scroll bar afterwards.
 */
#include "menus/ArrayScroller.h"

#include "core/Korb.hpp"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "menus/MenuMessages.h"

namespace {
constexpr unsigned int kCursor = 0xB1142291u;
}  // namespace

ArrayScripts::ArrayScripts()
    : greyHash(FEHashUpper("GREY")), normHash(FEHashUpper("INIT")), highHash(FEHashUpper("HIGHLIGHT")),
      unHighHash(FEHashUpper("UNHIGHLIGHT"))
{
}

void ArrayDatum::NotificationMessage(unsigned long msg, FEObject*, unsigned long, unsigned long)
{
    const ePadButton button = FEStateManager::TranslateFEButtonHash(static_cast<unsigned int>(msg));
    if (button != PAD_BUTTON_UNDEFINED && FEManager::mInstance != nullptr) FEManager::mInstance->OnOptionSelected(desc, button);
}

void ArraySlot::Update(ArrayDatum* datum, bool isSelected, FEObject*)
{
    if (datum == nullptr) {
        FE::Object::SetVisibility(FEngObject, false);
        return;
    }
    bAssertMsg(scripts != nullptr, "scripts != NULL");
    if (scripts == nullptr) return;
    FE::Object::SetVisibility(FEngObject, true);
    // Greyed out or disabled wins over selected. UNHIGHLIGHT runs only on a cell whose script is
    // still HIGHLIGHT; other unselected cells go to INIT.
    if (datum->greyedOut || !datum->enabled)
        FE::Object::SetScript(FEngObject, scripts->greyHash, false);
    else if (isSelected)
        FE::Object::SetScript(FEngObject, scripts->highHash, false);
    else if (FE::Object::IsScriptSet(FEngObject, scripts->highHash))
        FE::Object::SetScript(FEngObject, scripts->unHighHash, true);
    else
        FE::Object::SetScript(FEngObject, scripts->normHash, false);
}

ArrayScroller::ArrayScroller(const char* pkg_name, int w, int h, bool selectable, bool codeCenter, bool hwrap)
    : endDatum(w), width(w), height(h),
      pkg(cFEng::mInstance != nullptr ? cFEng::mInstance->FindPackage(pkg_name) : nullptr), pPackageName(pkg_name),
      ScrollBar(pkg_name, "scrollbar", true, true, false), bSelectableArray(selectable), mCodeCenter(codeCenter), mHwrap(hwrap)
{
    mCursor = FE::Object::FindObject(pkg_name, kCursor);
    if (mCursor == nullptr) mCursor = FE::Object::FindObject(pkg_name, FEHashUpper("CURSOR_MARKER"));
}

void ArrayScroller::AddSlot(ArraySlot* slot)
{
    // Cells share the scroller's own scripts by address, so a cell must not be updated once the
    // scroller is gone.
    slot->scripts = &scripts;
    slots.AddTail(slot);
}

ArraySlot* ArrayScroller::GetSlotAt(int i)
{
    if (i < 0) return nullptr;
    ArraySlot* s = slots.GetNode(i);
    return s == slots.EndOfList() ? nullptr : s;
}

ArrayDatum* ArrayScroller::GetDatumAt(int i)
{
    if (i < 0) return nullptr;
    ArrayDatum* d = data.GetNode(i);
    return d == data.EndOfList() ? nullptr : d;
}

int ArrayScroller::GetIndex(ArrayDatum* datum) { return datum != nullptr ? data.TraversebList(datum) - 1 : -1; }
int ArrayScroller::GetNumDatum() { return data.TraversebList(nullptr); }

void ArrayScroller::ClearData()
{
    data.DeleteAllElements();
    // The selection pointed into the list just emptied. The cells keep their old look until the
    // next UpdateSlots.
    currentDatum = nullptr;
    startDatum = 0;
    endDatum = width;
}

// Returns a window start that shows index, kept as it is when index is already in view. With width
// 3 and height 2, index 7 from start 0 lies past the last cell, so the start becomes 3 * (2 + 1 -
// 2) = 3 and the window holds items 3 to 8.
int ArrayScroller::ForceSelectionOnScreen(int index, int start) const
{
    if (index < start) return width * (index / width);
    if (index >= start + width * height) return width * (index / width + 1 - height);
    return start;
}

void ArrayScroller::SetInitialPosition(int index, int)
{
    ArrayDatum* datum = GetDatumAt(index);
    // A disabled item leaves the selection as it was. The scroll bar is updated separately because
    // SetSelection does not touch it.
    if (datum != nullptr) SetSelection(datum, ForceSelectionOnScreen(index, 0));
    UpdateScrollbar();
}

void ArrayScroller::SetSelection(ArrayDatum* datum, int start)
{
    if (datum == nullptr || !datum->enabled) return;
    startDatum = start;
    const bool changed = datum != currentDatum;
    currentDatum = datum;
    // Needs the new startDatum, since the cell number is the item's index less the window start.
    ArraySlot* slot = GetSlotAt(GetIndex(datum) - startDatum);
    if (slot != nullptr) FE::Button::SetCurrentButton(pPackageName, slot->FEngObject, true);
    if (!changed) return;
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnOptionHighlighted(datum->desc);
    RefreshHeader();
}

bool ArrayScroller::ScrollHor(eScrollDir dir)
{
    if (currentDatum == nullptr) return false;
    const int count = GetNumDatum();
    const int current = GetIndex(currentDatum);
    int p = current;
    for (;;) {
        const int column = p % width;
        if (dir == eSD_PREV) {
            if (!mHwrap && column == 0) return false;
            // Wrapping stays within the row, and a short last row wraps at its last item. With 5
            // items and width 3, going back from 3 gives 5, cut to 4; going on from 4 gives 5, set
            // back to 3.
            p = column == 0 ? p - 1 + width : p - 1;
            if (p >= count) p = count - 1;
        } else {
            if (!mHwrap && column == width - 1) return false;
            p = column == width - 1 ? p + 1 - width : p + 1;
            if (p >= count) p = width * (p / width);
        }
        // Arriving back at the current item means no other item in the row is enabled. The range
        // test also guarantees that the lookup below finds an item.
        if (p < 0 || p >= count || p == current) return false;
        ArrayDatum* d = GetDatumAt(p);
        if (d->enabled) break;
    }
    SetSelection(GetDatumAt(p), ForceSelectionOnScreen(p, startDatum));
    return true;
}

bool ArrayScroller::ScrollVer(eScrollDir dir)
{
    if (currentDatum == nullptr || height <= 1) return false;
    const int count = GetNumDatum();
    const int current = GetIndex(currentDatum);
    int p = current;
    int start = startDatum;
    for (;;) {
        if (dir == eSD_UP) {
            if (p < width) return false;
            p -= width;
            if (p < start) start -= width;
        } else {
            if (p / width >= (count - 1) / width) return false;
            p += width;
            if (p >= start + width * height) start += width;
        }
        // A short last row may have no item in this column: with 5 items and width 3, going down
        // from 2 gives 5, and the selection stays.
        if (p < 0 || p >= count) return false;
        if (GetDatumAt(p)->enabled) break;
    }
    if (p == current) {
        startDatum = start;
        UpdateSlots();
        UpdateScrollbar();
        return false;
    }
    SetSelection(GetDatumAt(p), ForceSelectionOnScreen(p, start));
    UpdateScrollbar();
    return true;
}

void ArrayScroller::UpdateSlots()
{
    int i = 0;
    for (ArraySlot* s = slots.GetHead(); s != slots.EndOfList(); s = s->GetNext(), ++i) {
        ArrayDatum* d = GetDatumAt(startDatum + i);
        s->Update(d, d != nullptr && d == currentDatum, mCursor);
    }
}

void ArrayScroller::UpdateScrollbar()
{
    // Rows are rounded up and counted from 1: 7 items at width 3 make (7 + 2) / 3 = 3 rows.
    const int rows = (GetNumDatum() + width - 1) / width;
    const int selectedRow = currentDatum != nullptr ? GetIndex(currentDatum) / width + 1 : -1;
    ScrollBar.Update(height, rows, startDatum / width + 1, selectedRow);
}

void ArrayScroller::RefreshHeader()
{
    UpdateSlots();
    if (descLabel != 0 && currentDatum != nullptr) FE::String::SetLanguageHash(pPackageName, descLabel, currentDatum->desc);
}

void ArrayScroller::NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param1, unsigned long param2)
{
    // The item gets the message before any scrolling, so a direction press reaches the item being
    // left, not the one arrived at.
    if (currentDatum != nullptr) currentDatum->NotificationMessage(msg, obj, param1, param2);
    switch (msg) {
    case MenuMsg::PAD_LEFT: ScrollLeft(); break;
    case MenuMsg::PAD_RIGHT: ScrollRight(); break;
    case MenuMsg::PAD_UP: ScrollUp(); break;
    case MenuMsg::PAD_DOWN: ScrollDown(); break;
    default: break;
    }
}
