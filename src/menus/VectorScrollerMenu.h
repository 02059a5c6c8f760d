// A packaged screen whose body is one scrolling list: the list is built from
// the package's conventional names and hears the pad, pointer and ticks.
#pragma once

#include "menus/MenuScreen.h"
#include "menus/VectorScroller.h"

class FEString;
class TextOption;

// A derived screen calls AddOption for each entry and then FinishAddingOptions. Changes made
// directly on Options skip the header, so follow them with RefreshHeader.
class VectorScrollerMenu : public MenuScreen {
public:
    VectorScrollerMenu(ScreenConstructorData* sd, const eScrollType& ScrollType, const int& ScrollStyle, const float& fSpacing,
                       const int& nNumBookends, const int& nNumExtraWrappedOptions);
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;
    void SetInitialOption(int index) override;
    void SetInitialOptionUsingDescHash(int hash) override;
    // Empty here, and the constructor doesn't call it.
    virtual void Setup(int) {}
    // Selects option 0, so a different starting option must be set afterwards with
    // SetInitialOption, or it is overwritten.
    virtual void FinishAddingOptions();
    virtual void RefreshHeader();

    ScrollOption* AddOption(ScrollOption* pOption);

    VectorScroller Options;
    bool bWasLeftMouseDown = false;
    TextOption* pLastSelection = nullptr;
    FEString* pTitleName;
    FEString* pTitleNameShadow;
    FEString* pTitleDesc = nullptr;

private:
    void SetLastButtonToSelection();
};

// Asks for no book-ends and no extra wrapped options.
class TextScrollerMenu : public VectorScrollerMenu {
public:
    TextScrollerMenu(ScreenConstructorData* sd, const int& style, const float& spacing)
        : VectorScrollerMenu(sd, SCROLL_TEXT, style, spacing, 0, 0)
    {
    }
};

// Differs from the text form in its scroll type and in asking for 6 book-ends.
class WidgetScrollerMenu : public VectorScrollerMenu {
public:
    WidgetScrollerMenu(ScreenConstructorData* sd, const int& style, const float& spacing)
        : VectorScrollerMenu(sd, SCROLL_WIDGET, style, spacing, 6, 0)
    {
    }
};
