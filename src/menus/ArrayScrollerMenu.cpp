/*
 * Puts option widgets into the rows of a scrolling menu. A WidgetSlot holds the screen objects of
 * one row and a WidgetDatum owns one widget; each slot update binds the widget to the row it now
 * falls on, so a few rows can serve a longer list. In the widget menu, up and down move the
 * selection, while left, right and the button press act on the selected widget.
 */
#include "menus/ArrayScrollerMenu.h"

#include "core/Korb.hpp"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "menus/FEWidget.h"
#include "menus/MenuMessages.h"

namespace {
FEObject* RowObject(const char* pkg, const char* format, int row)
{
    char name[64];
    FE::String::SNPrintf(name, sizeof(name), format, row);
    return FE::Object::FindObject(pkg, FEHashUpper(name));
}
}  // namespace

// Horizontal wrap is always on, so in a menu one cell wide a sideways step lands on the same item
// and ScrollHor returns false.
ArrayScrollerMenu::ArrayScrollerMenu(ScreenConstructorData* sd, int w, int h, bool selectable, bool codeCenter)
    : MenuScreen(sd), ArrayScroller(PackageFilename, w, h, selectable, codeCenter, true)
{
}

void ArrayScrollerMenu::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2)
{
    ArrayScroller::NotificationMessage(Message, pObject, Param1, Param2);
    MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
}

WidgetSlot::WidgetSlot(const char* pkg, FEObject* group, int row)
    : ArraySlot(group), m_pPackageName(pkg), m_pTitleName(RowObject(pkg, "OPTION_NAME_%d", row)),
      m_pOptionData(RowObject(pkg, "OPTION_DATA_%d", row)), m_pLeftArrow(RowObject(pkg, "LEFT_ARROW_%d", row)),
      m_pRightArrow(RowObject(pkg, "RIGHT_ARROW_%d", row)), m_pBaseSlider(RowObject(pkg, "BASE_SLIDER_%d", row)),
      m_pFillbar(RowObject(pkg, "FILLBAR_SLIDER_%d", row))
{
    FE::String::SNPrintf(m_szSlider, sizeof(m_szSlider), "SLIDER_%d", row);
}

void WidgetSlot::Update(ArrayDatum* datum, bool isSelected, FEObject* cursor)
{
    ArraySlot::Update(datum, isSelected, cursor);
    WidgetDatum* item = dynamic_cast<WidgetDatum*>(datum);
    if (item == nullptr) return;
    // Binding comes first: the widget must point at this row's objects before its selected look is
    // applied, or it would still use those of the row it had before.
    item->SetSlot(this);
    if (isSelected) item->SetSelectedProperties();
}

WidgetDatum::WidgetDatum(FEWidget* widget) : ArrayDatum(0, widget != nullptr ? widget->nDesc : 0), m_pWidget(widget)
{
    // Scrolling skips items by this copy, while Show and Act read the widget's own flag, so a
    // later change has to reach both.
    if (widget != nullptr) enabled = widget->bEnabled;
}

// The item owns its widget, so one widget must not be given to two items.
WidgetDatum::~WidgetDatum() { delete m_pWidget; }

void WidgetDatum::SetSlot(WidgetSlot* slot)
{
    bAssertMsg(m_pWidget != nullptr, "m_pWidget != NULL");
    if (m_pWidget == nullptr) return;
    Attach(slot);
    Show();
}

void WidgetDatum::SetSelectedProperties()
{
    if (m_pWidget != nullptr) m_pWidget->UpdateForSelectedProperty();
}

// Needs a widget that is not null, which SetSlot checks first. A slider part that is missing or is
// no FEImage is passed on as null.
void WidgetDatum::Attach(WidgetSlot* slot)
{
    m_pWidget->m_pPackageName = const_cast<char*>(slot->m_pPackageName);
    m_pWidget->m_pTitle = slot->m_pTitleName;
    m_pWidget->SetSlider(dynamic_cast<FEImage*>(slot->m_pBaseSlider), dynamic_cast<FEImage*>(slot->m_pFillbar), nullptr, nullptr,
                         slot->m_szSlider);
    m_pWidget->m_pData = slot->m_pOptionData;
    m_pWidget->m_pDataString = FEObjectAs<FEString>(slot->m_pOptionData, FE_String);
    m_pWidget->m_pLeftArrow = slot->m_pLeftArrow;
    m_pWidget->m_pRightArrow = slot->m_pRightArrow;
}

void WidgetDatum::Show()
{
    if (!m_pWidget->bEnabled) m_pWidget->Disable();
    m_pWidget->Show();
    m_pWidget->Draw();
}

ToggleWidgetDatum::ToggleWidgetDatum(FEToggleWidget* widget) : WidgetDatum(widget) {}

void ToggleWidgetDatum::Act(const char* pkg, unsigned int msg)
{
    if (m_pWidget == nullptr || !m_pWidget->bEnabled) return;
    if (msg == MenuMsg::PAD_LEFT) FE::Object::SetScript(m_pWidget->m_pLeftArrow, MenuScript::PRESSED, true);
    if (msg == MenuMsg::PAD_RIGHT) FE::Object::SetScript(m_pWidget->m_pRightArrow, MenuScript::PRESSED, true);
    m_pWidget->Act(pkg, msg);
}

ArrayWidgetMenu::ArrayWidgetMenu(ScreenConstructorData* sd, int nHeight) : ArrayScrollerMenu(sd, 1, nHeight, true, false)
{
    // Rows are named from 1 but cells are counted from 0, so WIDGET_GROUP_1 belongs to cell 0.
    for (int i = 1; i <= nHeight; ++i)
        AddSlot(new WidgetSlot(PackageFilename, FE::Object::FindObject(PackageFilename, FE::String::HashString("WIDGET_GROUP_%d", i)), i));
}

void ArrayWidgetMenu::AddToggleOption(FEToggleWidget* widget) { AddDatum(new ToggleWidgetDatum(widget)); }

void ArrayWidgetMenu::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2)
{
    // Left and right are kept from the scroller, which would also pass them to the item's own
    // message handler; here they go to the screen and then to the widget.
    if (Message != MenuMsg::PAD_LEFT && Message != MenuMsg::PAD_RIGHT) ArrayScroller::NotificationMessage(Message, pObject, Param1, Param2);
    MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
    if (Message == MenuMsg::BUTTON_PRESSED || Message == MenuMsg::PAD_LEFT || Message == MenuMsg::PAD_RIGHT) {
        WidgetDatum* item = dynamic_cast<WidgetDatum*>(currentDatum);
        if (item != nullptr) item->Act(PackageFilename, static_cast<unsigned int>(Message));
    }
}
