// The controller sets a race reads for a kind of controller: the driving set
// as the player's car picks it (steering analogue, as by default) and the
// HUD's.
#pragma once

#include "database/PlayerSettings.h"

struct RaceControllerSets {
    unsigned long drive = 0, hud = 0;
};

inline RaceControllerSets RaceControllerSetsOf(int kind)
{
    PlayerSettings settings;
    settings.Config = PlayerSettings::ConfigOfControllerKind(kind);
    settings.DriveWithAnalog = true;
    return {settings.GetControllerAttribs(CA_DRIVING, kind == eFE_CC_RIZORIRERA_WIIMOTE_WHEEL),
            settings.GetControllerAttribs(CA_HUD, false)};
}
