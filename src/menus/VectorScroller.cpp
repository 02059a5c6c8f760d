// The scroller's list: adding and laying out options, selection and moves.
#include "menus/VectorScroller.h"

#include "core/Korb.hpp"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "menus/MenuMessages.h"

// nNumBookends counts both ends together, so half of it belongs at the top and half at the bottom.
VectorScroller::VectorScroller(const char* pkg_name, const char* master, const char* fe_button, const char* pszScrollRegionName,
                               eScrollType ScrollType, int ScrollSytle, int nNumBookends, int)
    : MasterHash(FEHashUpper(master)), pPackageName(pkg_name), pButtonName(fe_button), pScrollRegionName(pszScrollRegionName),
      iNumBookEnds(nNumBookends), ScrollBar(pkg_name, "ScrollBar", (ScrollSytle & VS_VERTICAL) != 0, true, false),
      AnimateCubic(1, kSlideSeconds), m_nStyle(ScrollSytle), m_eScrollType(ScrollType)
{
    FEObject* masterObject = FE::Object::FindObject(pkg_name, MasterHash);
    if (masterObject != nullptr) {
        const FEColor c = FE::Object::GetObjectColor(masterObject);
        // A master object with alpha 0 is taken as opaque, so the stored colour doesn't carry its
        // transparency: a 0, r 255, g 128, b 0 become 0xFFFF8000.
        const unsigned int alpha = c.a == 0 ? 0xFFu : static_cast<unsigned int>(c.a) & 0xFF;
        MasterColor = alpha << 24 | (static_cast<unsigned int>(c.r) & 0xFF) << 16 | (static_cast<unsigned int>(c.g) & 0xFF) << 8 |
                      (static_cast<unsigned int>(c.b) & 0xFF);
    }
}

// Measures the scroll region, finds the counter strings that SetSelection writes to, and shows the
// options, which their SetFEngObject left hidden. Options added after this call have to be shown
// by other means.
void VectorScroller::Initialize()
{
    FEPackage* pkg = cFEng::mInstance != nullptr ? cFEng::mInstance->FindPackage(pPackageName) : nullptr;
    bAssertMsg(pkg != nullptr, "pkg");
    m_pObjScrollRegion = FE::Object::FindObject(pPackageName, FEHashUpper(pScrollRegionName));
    bAssertMsg(m_pObjScrollRegion != nullptr, "m_pObjScrollRegion != NULL");
    FE::Object::GetCenter(m_pObjScrollRegion, fScrollCenterX, fScrollCenterY);
    FE::Object::GetSize(m_pObjScrollRegion, fScrollRegionWidth, fScrollRegionHeight);
    if (m_nVisibleItems > 0) ResetScrollRegion();
    AnimateCubic.duration = kSlideSeconds;
    m_pIndexString = FE::String::FindString(pPackageName, FEHashUpper("X_OF_TEXT"));
    m_pTotalItemsString = FE::String::FindString(pPackageName, FEHashUpper("OF_X_TEXT"));
    for (ScrollOption* o = OptionsList.GetHead(); o != OptionsList.EndOfList(); o = o->GetNext()) o->Show();
}

// Binds the option to its object and gives it the next place on the scroll axis. fCurrentAddPos
// carries the running position from one option to the next, so options must be added in display
// order.
bool VectorScroller::SetFEngPosition(ScrollOption* option)
{
    const bool bookEnd = option->GetType() == SCROLL_BOOKEND;
    // Options are numbered from 1 without the top bookends. With four bookends in total, the first
    // option has index 2 and gets 2 - 4 / 2 + 1 = 1. Bookends have a running number of their own.
    const int number = bookEnd ? m_nBookendIndexToAdd + 1 : m_nOptionIndexToAdd - iNumBookEnds / 2 + 1;
    if (!option->SetFEngObject(pPackageName, pButtonName, number, m_nStyle)) {
        // The total counts both ends, so one missing bookend takes off a pair. This keeps the
        // halved count in the numbering above in line with the bookends really added at the top.
        if (bookEnd) iNumBookEnds -= 2;
        return false;
    }
    const bool first = m_nOptionIndexToAdd == 0;
    // Positions are option centres. The first stays at the start, and each later one adds half its
    // own height to the half height and spacing left by its predecessor. With heights of 40 and a
    // spacing of 10, the centres are 0, 50 and 100.
    if (IsVertical()) {
        const float half = option->OrigHeight * 0.5f;
        if (!first) fCurrentAddPos += half;
        option->YPos = fCurrentAddPos;
        fCurrentAddPos += half + m_fSpacing;
        return true;
    }
    // The label's alignment decides what XPos means: the centre of the option if the text is
    // centred, right aligned or missing, and its left edge otherwise.
    FEObject* label = FindMenuObject(pPackageName, "%stext_%d", pButtonName, number);
    if (label == nullptr) label = FindMenuObject(pPackageName, "%s%d_text", pButtonName, number);
    const FEString* text = FEObjectAs<FEString>(label, FE_String);
    if (text == nullptr || (text->Format & (kMenuFormatCentred | kMenuFormatRight)) != 0) {
        const float half = option->OrigWidth * 0.5f;
        if (!first) fCurrentAddPos += half;
        option->XPos = fCurrentAddPos;
        fCurrentAddPos += half + m_fSpacing;
    } else {
        option->XPos = fCurrentAddPos;
        const float maxWidth = static_cast<float>(text->MaxWidth);
        // Left-aligned text advances by its width, limited to the label's maximum: width 200 with
        // a maximum of 150 and a spacing of 10 moves on by 160.
        fCurrentAddPos += (option->OrigWidth < maxWidth ? option->OrigWidth : maxWidth) + m_fSpacing;
    }
    return true;
}

// Takes ownership of the option. If it can't be bound it is deleted and null is returned, so the
// caller must go on with the return value and not with its own pointer.
ScrollOption* VectorScroller::AddOption(ScrollOption* option)
{
    if (option == nullptr) return nullptr;
    const bool bookEnd = option->GetType() == SCROLL_BOOKEND;
    if (!SetFEngPosition(option)) {
        delete option;
        return nullptr;
    }
    OptionsList.AddTail(option);
    ++m_nOptionIndexToAdd;
    if (bookEnd) {
        ++m_nBookendIndexToAdd;
    } else if (pCurrentNode == nullptr && m_nBookendIndexToAdd >= iNumBookEnds / 2) {
        pCurrentNode = option;
        FE::Button::SetCurrentButton(pPackageName, option->FEngObject, true);
    }
    return option;
}

void VectorScroller::AddBookEnds(unsigned int hash, eBookendPos pos)
{
    // Read once before the loop, because a failed AddOption lowers iNumBookEnds while the loop
    // runs.
    const int count = iNumBookEnds / 2;
    for (int i = 0; i < count; ++i) {
        ScrollOption* added = AddOption(new FEScrollyBookEnd(m_eScrollType, hash, pos, i + 1));
        if (added == nullptr) continue;
        // HeadBookEnd ends up as the last top bookend and TailBookEnd as the first bottom one, so
        // the two directly enclose the selectable options.
        if (pos == BOOKEND_TOP) HeadBookEnd = added;
        if (pos == BOOKEND_BOTTOM && TailBookEnd == nullptr) TailBookEnd = added;
    }
}

void VectorScroller::AddInitialBookEnds(unsigned int hash) { AddBookEnds(hash, BOOKEND_TOP); }
void VectorScroller::AddFinalBookEnds(unsigned int hash) { AddBookEnds(hash, BOOKEND_BOTTOM); }

// Gives null if no option follows the top bookends. Besides the end of the list, another bookend
// also counts as no option.
ScrollOption* VectorScroller::GetFirstSelectable()
{
    ScrollOption* o = HeadBookEnd != nullptr ? HeadBookEnd->GetNext() : OptionsList.GetHead();
    return o == OptionsList.EndOfList() || o == TailBookEnd || o->GetType() == SCROLL_BOOKEND ? nullptr : o;
}

ScrollOption* VectorScroller::GetLastSelectable()
{
    ScrollOption* o = TailBookEnd != nullptr ? TailBookEnd->GetPrev() : OptionsList.GetTail();
    return o == OptionsList.EndOfList() || o == HeadBookEnd || o->GetType() == SCROLL_BOOKEND ? nullptr : o;
}

bool VectorScroller::IsSelectable(ScrollOption* option) { return GetOptionIndex(option) >= 0; }

// Walks from the first to the last selectable option and returns the 0-based index of the first
// one that passes the test, or -1. Stopping at the last option keeps bottom bookends out of the
// count.
template <class Test>
int VectorScroller::FindSelectable(Test test)
{
    int index = 0;
    ScrollOption* last = GetLastSelectable();
    for (ScrollOption* o = GetFirstSelectable(); o != nullptr; o = o == last ? nullptr : o->GetNext(), ++index)
        if (test(o, index)) return index;
    return -1;
}

ScrollOption* VectorScroller::GetOption(int index)
{
    ScrollOption* found = nullptr;
    // The assignment inside the test stores the match; since o is never null there, it is also
    // true and ends the walk. A negative or too large index leaves found null.
    FindSelectable([&](ScrollOption* o, int i) { return i == index && (found = o) != nullptr; });
    return found;
}

int VectorScroller::GetOptionIndex(ScrollOption* option)
{
    return FindSelectable([option](ScrollOption* o, int) { return o == option; });
}

// A hash above the int range arrives as a negative number and is cast back for the comparison. A
// literal 0 selects this overload, while nullptr selects the one that takes an option.
int VectorScroller::GetOptionIndex(int descHash)
{
    return FindSelectable([descHash](ScrollOption* o, int) { return o->DescHash == static_cast<unsigned int>(descHash); });
}

int VectorScroller::GetNumSelectable()
{
    int n = 0;
    while (GetOption(n) != nullptr) ++n;
    return n;
}

bool VectorScroller::AtHead() { return pCurrentNode != nullptr && pCurrentNode == GetFirstSelectable(); }
bool VectorScroller::AtTail() { return pCurrentNode != nullptr && pCurrentNode == GetLastSelectable(); }

// Makes the option current and tells the package and the flows. Null, bookends and options from
// another list are refused and leave the old selection untouched.
bool VectorScroller::SetSelection(ScrollOption* option)
{
    const int index = GetOptionIndex(option);
    if (option == nullptr || index < 0) return false;
    // Every button is released first, so just one is left in the selected state.
    for (ScrollOption* o = OptionsList.GetHead(); o != OptionsList.EndOfList(); o = o->GetNext())
        if (o->FEngObject != nullptr) FE::Button::SetButtonState(pPackageName, static_cast<unsigned int>(o->FEngObject->NameHash), false);
    pCurrentNode = option;
    iCurSelectedIndex = index;
    if (option->FEngObject != nullptr)
        FE::Button::SetButtonState(pPackageName, static_cast<unsigned int>(option->FEngObject->NameHash), true);
    // A disabled option can still be selected, but no highlight is reported and no index message
    // is queued for it.
    if (option->IsEnabled()) {
        FE::Button::SetCurrentButton(pPackageName, option->FEngObject, true);
        if (FEManager::mInstance != nullptr) FEManager::mInstance->OnOptionHighlighted(option->DescHash);
        if (cFEng::mInstance != nullptr)
            cFEng::mInstance->QueuePackageMessage(MenuMsg::kOptionIndex[index <= 12 ? index : 0], pPackageName, nullptr);
    } else {
        FE::Button::SetCurrentButton(pPackageName, option->FEngObject, false);
    }
    option->SetSelectedProperties();
    // Shown counted from 1: index 2 of five options prints 3 and 5.
    FE::String::Printf(m_pIndexString, "%d", index + 1);
    FE::String::Printf(m_pTotalItemsString, "%d", GetNumSelectable());
    return true;
}

// Moves by one option and doesn't wrap. At either end the selection stays, and the package gets
// END_OF_SCROLLER instead.
void VectorScroller::Scroll(eScrollDir dir)
{
    if (pCurrentNode == nullptr) return;
    ScrollOption* target = pCurrentNode;
    if (dir == eSD_PREV && pCurrentNode != GetFirstSelectable()) target = pCurrentNode->GetPrev();
    if (dir == eSD_NEXT && pCurrentNode != GetLastSelectable()) target = pCurrentNode->GetNext();
    if (target != pCurrentNode) {
        // Has to be stored before SetSelection, which overwrites pCurrentNode.
        pPrevSelectedNode = pCurrentNode;
        SetSelection(target);
        bJustScrolled = true;
    } else if (cFEng::mInstance != nullptr) {
        cFEng::mInstance->QueuePackageMessage(FEHashUpper("END_OF_SCROLLER"), pPackageName, nullptr);
    }
    if (m_nStyle & VS_INERTIA) {
        // Uses the option that is current after the move, and applies at the ends of the list too.
        // A size of 40 gives -10 for previous and 10 for next.
        const float quarter = AxisSize(pCurrentNode) * 0.25f;
        m_fInertiaValue = dir == eSD_PREV ? -quarter : quarter;
    }
}

void VectorScroller::SetInitialOption(int index)
{
    // The index counts selectable options, so the top bookends are added: index 0 with four
    // bookends asks for node 2. An index past the options falls back to the last selectable one.
    ScrollOption* node = OptionsList.GetNode(index + iNumBookEnds / 2);
    if (node == nullptr || node == OptionsList.EndOfList() || node->GetType() == SCROLL_BOOKEND) node = GetLastSelectable();
    SetSelection(node);
    bAssertMsg(pCurrentNode != nullptr, "pCurrentNode != NULL");
    if (pCurrentNode == nullptr) return;
    // The offset is the negated position of the option, so one at 120 needs -120. Setting the
    // current and the desired value and then snapping places the list at once, without a slide.
    AnimateCubic.SetVal(-AxisPos(pCurrentNode));
    AnimateCubic.SetValDesired(-AxisPos(pCurrentNode));
    AnimateCubic.Snap();
    PositionAll(AnimateCubic.Val);
}

// Deletes the options and resets the adding state, so that the list can be filled again from
// position 0. The pointers into the list are cleared because their targets are gone. iNumBookEnds
// keeps its value, including reductions for bookends that weren't found.
void VectorScroller::RemoveAll()
{
    while (!OptionsList.IsEmpty()) {
        ScrollOption* o = OptionsList.RemoveHead();
        // The package object outlives the option, so it has to be hidden while the option still
        // knows it.
        o->Hide();
        delete o;
    }
    m_nOptionIndexToAdd = 0;
    m_nBookendIndexToAdd = 0;
    fCurrentAddPos = 0.0f;
    iCurSelectedIndex = 0;
    pCurrentNode = nullptr;
    pPrevSelectedNode = nullptr;
    HeadBookEnd = nullptr;
    TailBookEnd = nullptr;
}

// Only the current option sees the message; with an empty list it is dropped.
void VectorScroller::Act(unsigned int msg, FEObject* obj, unsigned int param1, unsigned int param2)
{
    if (pCurrentNode != nullptr) pCurrentNode->React(pPackageName, msg, obj, param1, param2);
}

// Just arms the fade and restarts its clock; calling it again begins the fade anew.
void VectorScroller::StartFadeInOnLoad()
{
    bFadingInOnLoad = true;
    fCurFadeTime = 0.0f;
}
