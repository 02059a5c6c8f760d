// The data interface of the options: the settings of the options screens,
// the HUD, the audio code and the quick-race screens, kept in the profiles
// of the front-end manager, and their factory defaults.
#pragma once

#include "database/DALInterface.h"

class GlobalProfile;
struct PlayerSettings;
struct RaceSettings;

class DALOptions : public DALInterface {
public:
    static inline DALOptions* mInstance = nullptr;
    // The licensed-music song now selected; 0 for none.
    static inline unsigned int mCurrentSongKey = 0;

    explicit DALOptions(int interfaceIndex);
    ~DALOptions() override;
    DALOptions(const DALOptions&) = delete;
    DALOptions& operator=(const DALOptions&) = delete;

    // False while the front-end manager has no global profile.
    bool IsInterfaceValid(int valueType, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetFloat(int valueType, float value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    // Per-player ids take the player (0 to 3) in param1, quick-race ids the
    // event type (0 to 9); any other index answers false and changes nothing.
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int valueType, int value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool IncrementInt(int valueType, int delta, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int, char*, int, int = -1, int = -1, int = -1) override { return false; }
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetDefaultInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetDefaultFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;

    static constexpr int kDriveWithAnalog = 5030;
    static constexpr int kControllerConfig = 5033;
    static constexpr int kSpeedoUnits = 5045;
    static constexpr int kRacingMiniMapMode = 5047;
    static constexpr int kExploringMiniMapMode = 5048;
    static constexpr int kTrackingMode = 5078;

private:
    // Where an integer id's value lives; null members where it needs none.
    struct Source {
        GlobalProfile* global = nullptr;
        PlayerSettings* player = nullptr;
        RaceSettings* quickRace = nullptr;
    };
    // False when the id needs a player or an event type that param1 does not name.
    static bool FindSource(int valueType, int param1, Source& source);
    static bool IncMiniMapMode(int valueType, int delta);
    static bool IncControllerConfig(int delta, int player, int wheelOnly);
};
