// The memory-card file list: see FEMemcardListScreen.h.
#include "menus/memcard/FEMemcardListScreen.h"

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/ScreenFactory.h"

FEMemcardListScreen::FEMemcardListScreen(ScreenConstructorData* sd) : WidgetScrollerMenu(sd, 58, 0.0f) { sInstance = this; }

FEMemcardListScreen::~FEMemcardListScreen()
{
    if (sInstance == this) sInstance = nullptr;
}

MenuScreen* CreateMemcardListScreen(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FEMemcardListScreen", 0) FEMemcardListScreen(sd);
}

void FEMemcardListWidget::Draw()
{
    // The row's text comes from a save entry, which may come from another
    // machine: it is printed as text, never used as the format.
    if (m_pData != nullptr) FE::String::Printf(m_pData, "%s", mpData != nullptr ? mpData : "");
}

void FEMemcardListWidget::Show()
{
    SetVisible(kWidgetData);
    SetInVisible(kWidgetTitle | 0x8 | kWidgetSlider);
}

void FEMemcardListWidget::Hide() { SetInVisible(kWidgetTitle | kWidgetData); }
