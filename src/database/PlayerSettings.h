// A player's own settings, kept in the user profile: HUD elements, rumble,
// controller layout, camera, difficulty, transmission and handling.
#pragma once

#include "database/MemcardSavable.h"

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
    MAX_CONFIG = 9,
    MAX_WHEEL_CONFIG = 1,
};

enum eSensitivitySetting { SS_LOW = 0, SS_MEDUIM = 1, SS_HIGH = 2 };

enum ePlayerSettingsCameras {
    PSC_CLOSE = 0,
    NUM_CAMERAS_IN_OPTIONS = 1,
    PSC_MIN = 0,
    PSC_MAX = 0,
    PSC_DEFAULT = 0,
};

enum eOverallDifficultySetting : int {  // a loaded profile may hold any number
    OVERALLDIFFICULTY_EASY = 0,
    OVERALLDIFFICULTY_MEDIUM = 1,
    OVERALLDIFFICULTY_HARD = 2,
};

struct PlayerSettings : IMemcardSavable {
    // Every field takes its factory default; Player keeps its value.
    void Default();
    // The key of the controller-configuration collection for a purpose: the
    // purpose picks the table, Config the row, and the analog column is taken
    // when DriveWithAnalog is set or analog is asked for. 0 for any other purpose.
    unsigned long GetControllerAttribs(eControllerAttribs which, bool analog) const;
    // The configuration a race drives with for a kind of controller
    // (eControllerType): the remote alone has the first remote layout.
    static eControllerConfig ConfigOfControllerKind(int kind);
    // +1 the next camera (past the last wraps to the first), -1 the previous
    // (stopping at the first); raises the camera-change flags either way.
    void ScrollDriveCam(int direction);

    // The record: the eight switches, then the seven choices; each field is
    // read back only if present.
    static constexpr unsigned int kSizeOfSaveData = 90;
    char* SaveData(char* buffer, char* endOfBuffer) override;
    void LoadData(VeldScript* script) override;
    unsigned int GetSizeOfSaveData() const { return kSizeOfSaveData; }

    bool GaugesOn = false;
    bool PositionOn = false;
    bool LapInfoOn = false;
    bool ScoreOn = false;
    bool Rumble = false;  // the wheel plays forces only while set
    bool LeaderboardOn = false;
    bool TransmissionPromptOn = false;
    bool DriveWithAnalog = false;
    bool DriveWithAssist = false;
    eSensitivitySetting SensitivitySetting = SS_LOW;
    eControllerConfig Config = CC_CONFIG_WIIMOTE_1;
    ePlayerSettingsCameras CurCam = PSC_CLOSE;  // the chase camera's point of view
    eOverallDifficultySetting OverallDifficulty = OVERALLDIFFICULTY_EASY;
    unsigned char SplitTimeType = 0;
    unsigned char Transmission = 0;  // 1: the player shifts by hand
    unsigned char Handling = 0;
    unsigned char Player = 0;
};
