/*
 * Places and sizes a scroll bar's handle from list positions, and turns presses on the bar into
 * page requests. The constructor finds the parts by name and measures them once; Update then shows
 * them, moves the handle through SetPosResized and dims the arrows. UpdateMouse works from the
 * handle position that SetPosResized last stored, so the bar must have been updated before a press
 * can be judged. It does not scroll anything itself: the request is left in WantsScroll for the
 * owner to read.
 */
#include "menus/FEScrollBar.h"

#include <algorithm>

#include "core/Korb.hpp"
#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "menus/MenuMessages.h"

namespace {
FEObject* Part(const char* pkg, const char* name, const char* suffix)
{
    char full[128];
    FE::String::SNPrintf(full, sizeof(full), "%s%s", name, suffix);
    return FE::Object::FindObject(pkg, FEHashUpper(full));
}
}  // namespace

FEScrollBar::FEScrollBar(const char* parent_pkg, const char* name, bool vertical, bool resizeHandle, bool arrowsOnly)
    : bVertical(vertical), bResizeHandle(resizeHandle), bArrowsOnly(arrowsOnly)
{
    pBacking = Part(parent_pkg, name, "_Backing");
    pHandle = Part(parent_pkg, name, "_Handle");
    pFirstArrow = Part(parent_pkg, name, "_Arrow_1");
    pSecondArrow = Part(parent_pkg, name, "_Arrow_2");
    pFirstBackingEnd = Part(parent_pkg, name, "_Backing_End_1");
    pSecondBackingEnd = Part(parent_pkg, name, "_Backing_End_2");
    FE::Object::GetTopLeft(pBacking, vBackingPos.x, vBackingPos.y);
    FE::Object::GetSize(pBacking, vBackingSize.x, vBackingSize.y);
    // The handle's size in the package is its length whenever resizing is off.
    FE::Object::GetSize(pHandle, vHandleMinSize.x, vHandleMinSize.y);
}

void FEScrollBar::Update(int num_view_items, int num_list_items, int view_head_index, int selected_item)
{
    if (selected_item == -1) selected_item = view_head_index;
    for (FEObject* o : {pBacking, pHandle, pFirstArrow, pSecondArrow}) FE::Object::SetVisibility(o, true);
    bVisible = true;
    SetPosResized(num_view_items, num_list_items, view_head_index);
    // Item 1 dims the first arrow and the last item the second, so a list of one item dims both.
    SetArrow1Dim(selected_item <= 1);
    SetArrow2Dim(selected_item >= num_list_items);
}

// A backing of length 200 at 50, with 5 of 20 items in view and the head at 6, gives a resized
// handle of 50, a step of (200 - 50) / 15 = 10 and a start of 50 + 5 * 10 = 100. At the last head,
// 16, the handle starts at 200 and ends with the backing at 250.
void FEScrollBar::SetPosResized(int num_view_items, int num_list_items, int view_head_index)
{
    const float length = bVertical ? vBackingSize.y : vBackingSize.x;
    // A list that fits the view gets a handle as long as the backing.
    const float shown = num_list_items > 0 ? std::min(1.0f, static_cast<float>(num_view_items) / num_list_items) : 1.0f;
    const float handle = bResizeHandle ? shown * length : (bVertical ? vHandleMinSize.y : vHandleMinSize.x);
    // The floor of 1 avoids a division by zero when the whole list is in view.
    fSegSize = (length - handle) / static_cast<float>(std::max(1, num_list_items - num_view_items));
    const float start = (bVertical ? vBackingPos.y : vBackingPos.x) + static_cast<float>(view_head_index - 1) * fSegSize;
    if (pHandle == nullptr) return;
    if (bResizeHandle) {
        if (bVertical)
            FE::Object::SetSizeY(pHandle, handle);
        else
            FE::Object::SetSizeX(pHandle, handle);
    }
    // A grabbed handle may still change size, but a list update does not move it.
    if (bHandleGrabbed) return;
    vCurPos = bVertical ? bVector2(vBackingPos.x, start) : bVector2(start, vBackingPos.y);
    FE::Object::SetTopLeft(pHandle, vCurPos.x, vCurPos.y);
}

void FEScrollBar::SetGroupVisible(bool visible)
{
    bVisible = visible;
    const unsigned int script = FEHashUpper(visible ? "SHOW" : "HIDE");
    for (FEObject* o : {pBacking, pHandle, pFirstArrow, pSecondArrow}) FE::Object::SetScript(o, script, true);
    // The backing ends are hidden with the rest, but showing the group leaves them as they are.
    if (!visible)
        for (FEObject* o : {pFirstBackingEnd, pSecondBackingEnd}) FE::Object::SetScript(o, script, true);
}

void FEScrollBar::SetArrow1Dim(bool dim) { FE::Object::SetScript(pFirstArrow, dim ? MenuScript::DIM : MenuScript::NORMAL, false); }
void FEScrollBar::SetArrow2Dim(bool dim) { FE::Object::SetScript(pSecondArrow, dim ? MenuScript::DIM : MenuScript::NORMAL, false); }

void FEScrollBar::UpdateMouse(unsigned int msg, FEObject* obj, const char* pkg)
{
    // Each call drops the previous request, so it has to be read before the next one.
    WantsScroll = eSD_NONE;
    if (msg != MenuMsg::LEFT_BUTTON_PRESSED || bArrowsOnly || obj == nullptr) return;
    bVector2 mouse(0.0f, 0.0f);
    FE::Object::GetMousePos(mouse.x, mouse.y);
    if (obj == pHandle) {
        bHandleGrabbed = true;
        vGrabbedPos = mouse;
        // Where on the handle the pointer took hold, measured from its top left.
        vGrabOffset = mouse - vCurPos;
        return;
    }
    if (obj != pBacking) return;
    FEPackage* package = cFEng::mInstance != nullptr ? cFEng::mInstance->FindPackage(pkg) : nullptr;
    const FEObjectMouseState* state = package != nullptr ? package->GetMouseObjectState(pBacking) : nullptr;
    bAssertMsg(state != nullptr, "mouse state of the scroll bar's backing");
    if (state == nullptr) return;
    // The pointer along the bar, measured from the handle's middle.
    float handleSize[2] = {0.0f, 0.0f};
    FE::Object::GetSize(pHandle, handleSize[0], handleSize[1]);
    const float half = (bVertical ? handleSize[1] : handleSize[0]) * 0.5f;
    // For a handle of length 40 at 100, a press at 90 gives -30, below -20, and asks for the
    // previous page. One at 150 gives 30, above 20, and asks for the next.
    const float along = (bVertical ? mouse.y - vCurPos.y : mouse.x - vCurPos.x) - half;
    if (along < -half)
        WantsScroll = eSD_PAGE_PREV;
    else if (along > half)
        WantsScroll = eSD_PAGE_NEXT;
}
