// The profile-name (alias) menu "FeAliasManager.fng": two or three text
// options whose values go to the flow that pushed the package.
#pragma once

#include "menus/VectorScrollerMenu.h"

class FeAliasManager : public TextScrollerMenu {
public:
    explicit FeAliasManager(ScreenConstructorData* sd);
    void Setup();
};
