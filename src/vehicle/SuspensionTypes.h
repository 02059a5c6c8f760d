// Handling states a suspension reports: how the last nitrous burst and the
// last powerslide ended, and the traction modes that blend its handling.
#pragma once

enum NitroExitReason {
    kNitroExitReason_NA = 0,
    kNitroExitReason_Normal = 1,
    kNitroExitReason_Forced = 2,
};

enum PowerslideExitReason {
    kPowerslideExitReason_NA = 0,
    kPowerslideExitReason_Normal = 1,
    kPowerslideExitReason_Forced = 2,
};

// The suspension's handling mode; each mode has six handling variables.
enum ETractionMode {
    eTractionModeNone = -1,
    eTractionModeNormal = 0,
    eTractionModePowerslideInit = 1,
    eTractionModePowersliding = 2,
    eTractionModeSpinout = 3,
    eTractionModeBusted = 4,
    eTractionModeWallCollisionAssist = 5,
    eTractionModeWallCollisionDumbDrift = 6,
    eTractionModeNum = 7,
};

constexpr int eTractionModeVarNum = 6;
