// The speed-trap panel: the player's summed trap speeds and the gold target,
// in the player's speed units.
#pragma once

#include "menus/hud/HudElement.h"

class FEString;

class FeSpeedTrapInfo : public HudElement {
public:
    FeSpeedTrapInfo(const char* package, int playerNumber);

    void Update(IPlayer* player) override;

    FEObject* mSpeedTrapGroup = nullptr;
    FEObject* mSpeedTargetGroup = nullptr;
    FEString* mSpeedTrapTotal = nullptr;
    FEString* mSpeedTrapTotalShadow = nullptr;
    FEString* mSpeedTrapTarget = nullptr;
    FEString* mSpeedTrapTargetShadow = nullptr;
    int mPlayerNumber;
};
