// A player's settings record.
// Interim: the force-feedback switch and the controller configuration.
#pragma once

// The controller tables a configuration key is asked for.
enum eControllerAttribs { CA_HUD = 0, CA_DRIVING = 1, CA_DRAG = 2 };

struct PlayerSettings {
    // The controller configuration key used for the given purpose.
    // Interim: one key answers every table until the controller tables exist.
    unsigned long GetControllerAttribs(eControllerAttribs which, bool analog) const
    {
        (void)which;
        (void)analog;
        return Config;
    }
    bool Rumble = false;  // the wheel plays forces only while set
    int CurCam = 0;       // the chase camera's point of view
    unsigned long Config = 0;
};
