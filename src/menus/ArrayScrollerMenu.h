// Screens built on a grid of cells: the plain array menu, and the one-column
// array whose items carry toggle widgets.
#pragma once

#include "menus/ArrayScroller.h"
#include "menus/MenuScreen.h"

class FEToggleWidget;
class FEWidget;

// A screen and the array scroller on its package: a screen of its own kind
// may refresh the header its own way.
class ArrayScrollerMenu : public MenuScreen, public ArrayScroller {
public:
    ArrayScrollerMenu(ScreenConstructorData* sd, int w, int h, bool selectable, bool codeCenter);
    // The scroller's and the screen's handling, for both bases.
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;
};

// The cell of a widget array: the row objects its item's widget is given.
class WidgetSlot : public ArraySlot {
public:
    WidgetSlot(const char* pkg, FEObject* group, int row);
    void Update(ArrayDatum* datum, bool isSelected, FEObject* cursor) override;

    const char* m_pPackageName;
    FEObject* m_pTitleName;
    char m_szSlider[32];
    FEObject* m_pOptionData;
    FEObject* m_pLeftArrow;
    FEObject* m_pRightArrow;
    FEObject* m_pBaseSlider;
    FEObject* m_pFillbar;
};

class WidgetDatum : public ArrayDatum {
public:
    explicit WidgetDatum(FEWidget* widget);
    ~WidgetDatum() override;
    WidgetDatum(const WidgetDatum&) = delete;
    WidgetDatum& operator=(const WidgetDatum&) = delete;
    virtual void Act(const char*, unsigned int) {}
    virtual void SetSlot(WidgetSlot* slot);
    virtual void SetSelectedProperties();
    virtual void Attach(WidgetSlot* slot);
    virtual void Show();

    FEWidget* m_pWidget;
};

class ToggleWidgetDatum : public WidgetDatum {
public:
    explicit ToggleWidgetDatum(FEToggleWidget* widget);
    void Act(const char* pkg, unsigned int msg) override;
};

class ArrayWidgetMenu : public ArrayScrollerMenu {
public:
    ArrayWidgetMenu(ScreenConstructorData* sd, int nHeight);
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;
    void AddToggleOption(FEToggleWidget* widget);
};
