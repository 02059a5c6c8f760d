/*
 * Turns screen messages into selection moves on one scroller and keeps the header in step with it.
 * Options go in through AddOption, and FinishAddingOptions closes the list and selects the first.
 * From then on NotificationMessage is the entry point: ticks drive the slide, pad moves and option
 * messages change the selection, and most input is also handed on through Options.Act. After a
 * change of selection RefreshHeader must run, since the arrows and the tutorial icon are set only
 * there.
 */
#include "menus/VectorScrollerMenu.h"

#include <initializer_list>

#include "core/Korb.hpp"
#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "menus/MenuMessages.h"

namespace {
constexpr unsigned int kSideMove = 0xC5DAD458u;
constexpr unsigned int kTopArrow = 0x0DAEDBDCu;
constexpr unsigned int kTutorialIcon = 0x9C7D33FFu;
constexpr unsigned int kMovieObject = 0x99344537u;
constexpr unsigned int kTextBookEndTexture = 0x43B6310Fu;

// A message's place in the table is the option's index; -1 means it isn't one of the 13 option
// messages.
int IndexOfMessage(unsigned long msg)
{
    for (int i = 0; i < 13; ++i)
        if (MenuMsg::kOptionIndex[i] == msg) return i;
    return -1;
}
}  // namespace

// The scroller and both title lookups need PackageFilename, which the base class provides, so the
// base must be constructed first.
VectorScrollerMenu::VectorScrollerMenu(ScreenConstructorData* sd, const eScrollType& ScrollType, const int& ScrollStyle,
                                       const float& fSpacing, const int& nNumBookends, const int& nNumExtraWrappedOptions)
    : MenuScreen(sd),
      Options(PackageFilename, "OPTION_MASTER", "OPTION_", "ICON_SCROLL_REGION", ScrollType, ScrollStyle, nNumBookends,
              nNumExtraWrappedOptions),
      pTitleName(FE::String::FindString(PackageFilename, 0x03C458C1u)),
      pTitleNameShadow(FE::String::FindString(PackageFilename, 0xC4324EA7u))
{
    // The scroller's constructor takes no spacing, so it is set here, ahead of Initialize and of
    // any sizing of the region.
    Options.m_fSpacing = fSpacing;
    Options.Initialize();
}

// The first option takes a longer path: leading book-ends must precede it in the list, and the
// region can be sized only once there is an option to measure. Null is refused and returned as
// null.
ScrollOption* VectorScrollerMenu::AddOption(ScrollOption* pOption)
{
    if (pOption == nullptr) return nullptr;
    if (!Options.HasSelectable()) {
        bAssertMsg(pOption->GetType() == Options.GetScrollType(), "pOption->GetType() == Options.GetScrollType()");
        // The count keeps the leading book-ends from being added a second time while there is
        // still no selectable option.
        if (Options.m_nBookendIndexToAdd == 0)
            Options.AddInitialBookEnds(Options.GetScrollType() == SCROLL_WIDGET ? 0u : kTextBookEndTexture);
        ScrollOption* added = Options.AddOption(pOption);
        Options.ResetScrollRegion();
        return added;
    }
    return Options.AddOption(pOption);
}

// Call once, after the last AddOption: the closing book-ends go at the list's current end. The
// header comes last because it reads the new selection.
void VectorScrollerMenu::FinishAddingOptions()
{
    Options.StartFadeInOnLoad();
    Options.AddFinalBookEnds(Options.GetScrollType() == SCROLL_WIDGET ? 0u : kTextBookEndTexture);
    Options.SetSelection(Options.GetOption(0));
    RefreshHeader();
}

void VectorScrollerMenu::SetInitialOption(int index)
{
    Options.SetInitialOption(index);
    RefreshHeader();
}

// Resolves the hash to an index first, so both ways of choosing the start option share one path.
void VectorScrollerMenu::SetInitialOptionUsingDescHash(int hash) { SetInitialOption(Options.GetOptionIndex(hash)); }

// Sets the arrows for the current selection. An empty list turns off the arrows of both axes.
void VectorScrollerMenu::RefreshHeader()
{
    const char* pkg = PackageFilename;
    const unsigned int left = FEHashUpper("LEFT_ARROW"), right = FEHashUpper("RIGHT_ARROW"), bottom = FEHashUpper("BOTTOM_ARROW");
    if (!Options.HasSelectable()) {
        for (unsigned int arrow : {left, right, kTopArrow, bottom}) FE::Object::SetScript(pkg, arrow, MenuScript::INACTIVE, false);
        return;
    }
    ScrollOption* selected = Options.pCurrentNode;
    bAssertMsg(selected != nullptr, "a selection");
    if (selected == nullptr) return;
    const unsigned int first = Options.IsVertical() ? kTopArrow : left;
    const unsigned int second = Options.IsVertical() ? bottom : right;
    // Both arrows are switched on first, then those at an end are switched off, so an arrow
    // recovers once the selection leaves that end.
    FE::Object::SetScript(pkg, first, MenuScript::NORMAL, false);
    FE::Object::SetScript(pkg, second, MenuScript::NORMAL, false);
    if (Options.AtHead()) FE::Object::SetScript(pkg, first, MenuScript::INACTIVE, false);
    if (Options.AtTail()) FE::Object::SetScript(pkg, second, MenuScript::INACTIVE, false);
    selected->SetSelectedProperties();
    FE::Object::SetScript(pkg, kTutorialIcon, FEHashUpper(selected->bIsTutorialAvailable ? "SHOW" : "HIDE"), false);
}

void VectorScrollerMenu::SetLastButtonToSelection()
{
    // The index is stored as one byte, which keeps 0 to 255 unchanged; with no selection it is 0.
    FE::Button::SetLastButton(PackageFilename, static_cast<unsigned char>(Options.GetCurrentIndex()));
}

// The base class and the scroll bar see each message before the switch, including those that
// return early.
void VectorScrollerMenu::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2)
{
    MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
    Options.UpdateMouse(static_cast<unsigned int>(Message), pObject);
    const unsigned int msg = static_cast<unsigned int>(Message);
    auto act = [&](unsigned int m, FEObject* o) {
        Options.Act(m, o, static_cast<unsigned int>(Param1), static_cast<unsigned int>(Param2));
    };
    const bool selectable = Options.HasSelectable();
    const bool vertical = Options.IsVertical();
    switch (msg) {
    case MenuMsg::SCREEN_TICK: Options.Update(); return;
    case MenuMsg::ENTER_COMPLETE:
        Options.bAllowColorFadeOptions = true;
        act(msg, pObject);
        return;
    case MenuMsg::PAD_UP:
    case MenuMsg::PAD_DOWN: {
        const bool up = msg == MenuMsg::PAD_UP;
        // At either end the press is swallowed: no move, no Act and no wrap to the other side.
        if (vertical && selectable && !(up ? Options.AtHead() : Options.AtTail())) {
            up ? Options.ScrollPrev() : Options.ScrollNext();
            act(msg, pObject);
            RefreshHeader();
        }
        return;
    }
    case MenuMsg::PAD_LEFT:
    case MenuMsg::PAD_RIGHT: {
        const bool prev = msg == MenuMsg::PAD_LEFT;
        if (vertical) {
            // Left and right don't move along a vertical list, so they go to Act with the
            // selection unchanged.
            act(msg, pObject);
        } else if (selectable && !(prev ? Options.AtHead() : Options.AtTail())) {
            if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(kSideMove, PackageFilename, nullptr);
            // The move precedes Act, which therefore runs with the new selection in place.
            prev ? Options.ScrollPrev() : Options.ScrollNext();
            RefreshHeader();
            act(msg, pObject);
        }
        return;
    }
    case MenuMsg::PAD_ACCEPT:
        if (Options.pCurrentNode != nullptr) {
            SetLastButtonToSelection();
            // Accept is passed on as a press of the selected option's object, so Act gets the same
            // message and object as for a direct press.
            act(MenuMsg::BUTTON_PRESSED, Options.pCurrentNode->FEngObject);
        }
        return;
    case MenuMsg::BUTTON_PRESSED:
        // A press counts only on the selected option's own object.
        if (Options.pCurrentNode != nullptr && pObject == Options.pCurrentNode->FEngObject) {
            SetLastButtonToSelection();
            act(msg, pObject);
        }
        return;
    case MenuMsg::PAD_BACK: FE::Button::SetLastButton(PackageFilename, 0); return;
    case MenuMsg::PAD_BUTTON1: SetLastButtonToSelection(); return;
    case MenuMsg::MOVIE_FINISHED: FE::Object::SetScript(PackageFilename, kMovieObject, FEHashUpper("INIT"), false); return;
    default: break;
    }
    const int index = IndexOfMessage(Message);
    if (index >= 0) {
        ScrollOption* option = Options.GetOption(index);
        // If there is no option at this index, the message ends here and Act doesn't see it.
        if (option != nullptr) {
            Options.SetSelection(option);
            act(msg, pObject);
            // Raised explicitly so that the next Update slides to the chosen option.
            Options.bJustScrolled = true;
            RefreshHeader();
        }
        return;
    }
    act(msg, pObject);
}
