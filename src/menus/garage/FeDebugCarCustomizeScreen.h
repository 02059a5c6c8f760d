// The developers' part browser page: shows which car, slot and part the debug
// car state manager is looking at, and a help panel of its buttons. The page
// only writes texts; browsing and installing are the state manager's.
#pragma once

#include "menus/MenuScreen.h"

class FeDebugCarCustomizeScreen : public MenuScreen {
public:
    explicit FeDebugCarCustomizeScreen(ScreenConstructorData* sd);
    ~FeDebugCarCustomizeScreen() override;
    FeDebugCarCustomizeScreen(const FeDebugCarCustomizeScreen&) = delete;
    FeDebugCarCustomizeScreen& operator=(const FeDebugCarCustomizeScreen&) = delete;

    void Setup();
    void ToggleHelp();
    // position is 1-based in the state manager's browse list of `count` parts.
    void RefreshPartData(int position, int count, const char* partName, const char* partIdName, const char* carTypeName,
                         unsigned int partNameHash);

    static inline FeDebugCarCustomizeScreen* sInstance = nullptr;

    // True at construction, so that the first toggle, in Setup, hides the help.
    bool mHelpVisible = true;
};

MenuScreen* CreateDebugCarCustomize(ScreenConstructorData* sd);
