// The police heat meter: the heat of the player's car in five steps, in
// races that have police.
#pragma once

#include "menus/hud/HudElement.h"

class FeHeatMeter : public HudElement {
public:
    static constexpr int kNumHeatLevels = 5;

    FeHeatMeter(const char* package, int playerNumber);

    void Update(IPlayer* player) override;

    FEObject* mHeatGroup = nullptr;
    FEObject* mHeatFlasherGroup = nullptr;
    FEImage* mHeatLevels[kNumHeatLevels] = {};
    int mCurrentHeatLevel = 0;
    int mPlayerNumber;
};
