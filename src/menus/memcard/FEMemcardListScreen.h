// The memory-card file list ("MC_List_WII.fng", "MC_List.fng"): a widget
// list of save entries, and its row type. Nothing fills the list yet.
#pragma once

#include "menus/FEWidget.h"
#include "menus/VectorScrollerMenu.h"

class FEMemcardListScreen : public WidgetScrollerMenu {
public:
    explicit FEMemcardListScreen(ScreenConstructorData* sd);
    ~FEMemcardListScreen() override;

    static inline FEMemcardListScreen* sInstance = nullptr;
};

// One row of the list: the text it shows and the save type it stands for.
class FEMemcardListWidget : public FEWidget {
public:
    FEMemcardListWidget(const unsigned int& titleHash, FEObject* title, bool enabled, bool hidden, unsigned int desc)
        : FEWidget(titleHash, title, enabled, hidden, desc)
    {
    }
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetFocus(const char*) override {}
    void UnsetFocus() override {}

    char* mpData = nullptr;  // not owned
    int mSaveType = -1;
};
