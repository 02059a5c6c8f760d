// A player's settings record.
// Interim: the force-feedback switch, the configuration and the drive camera.
#pragma once

// The controller tables a configuration key is asked for.
enum eControllerAttribs { CA_HUD = 0, CA_DRIVING = 1, CA_DRAG = 2 };

// The controller configurations a player can drive with.
enum eControllerConfig {
    CC_CONFIG_WIIMOTE_1 = 0,
    CC_CONFIG_NUNCHUCK = 1,
    CC_CONFIG_GAMECUBE = 2,
    CC_CONFIG_WIIMOTE_WHEEL = 3,
    CC_CONFIG_WIIMOTE_2 = 4,
    CC_CONFIG_CLASSIC = 5,
    CC_CONFIG_WIIMOTE_MPLS = 6,
    CC_CONFIG_WIIMOTE_WHEEL_MPLS = 7,
    CC_CONFIG_NUNCHUCK_MPLS = 8,
    CC_CONFIG_CLASSIC_MPLS = 9,
};

struct PlayerSettings {
    // Asks for the next (+1) or previous (-1) drive camera.
    // Interim: the requests are counted until the camera table exists.
    void ScrollDriveCam(int direction)
    {
        (void)direction;
        ++DriveCamScrolls;
    }
    int DriveCamScrolls = 0;
    // The key of the controller-configuration collection for a purpose: the
    // purpose picks the table, Config the row, and the analog switch the
    // column. 0 for any other purpose.
    unsigned long GetControllerAttribs(eControllerAttribs which, bool analog) const;
    bool Rumble = false;  // the wheel plays forces only while set
    int CurCam = 0;       // the chase camera's point of view
    unsigned long Config = 0;
    int Transmission = 0;  // 1: the player shifts by hand
};
