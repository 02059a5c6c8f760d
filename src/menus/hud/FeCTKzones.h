// The CTK zone display: its group follows the feature toggle, and its texts
// show what code writes into them.
#pragma once

#include "menus/hud/HudElement.h"

class FeCTKzones : public HudElement {
public:
    FeCTKzones(const char* package, int playerNumber);

    int mPlayerNumber;
};
