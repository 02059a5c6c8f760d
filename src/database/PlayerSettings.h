// A player's settings record.
// Interim: the force-feedback switch and the controller configuration.
#pragma once

enum eControllerAttribs { kControllerAttribs_Default = 0, kControllerAttribs_Cinematic = 1 };

struct PlayerSettings {
    // The controller configuration key used for the given purpose.
    unsigned long GetControllerAttribs(eControllerAttribs which, bool secondary) const
    {
        (void)secondary;
        return which == kControllerAttribs_Default ? Config : 0;
    }
    bool Rumble = false;  // the wheel plays forces only while set
    unsigned long Config = 0;
};
