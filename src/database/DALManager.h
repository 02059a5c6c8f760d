// The game's data-access layer: the one door through which screens, the
// HUD, gameplay, audio and AI read and change game data by integer id. The
// id divided by 1000 picks one of the domain interfaces, which answers the
// ids of its thousand-wide block.
#pragma once

#include "database/DALInterface.h"

class DALManager : public DALInterface {
public:
    // The volume options, 0 to 1.
    static constexpr int kMasterVolume = 5006;
    static constexpr int kInGameMusicVolume = 5011;
    static constexpr int kSoundEffectsVolume = 5013;
    // The autosave option (1 = on): the game saves the profiles as a race starts.
    static constexpr int kAutosaveOption = 5039;
    // The GameCube pad vibration option (1 = on).
    static constexpr int kGCVibrationOption = 5044;
    // Non-zero when speeds are shown in km/h, zero for miles per hour.
    static constexpr int kMetricUnits = 5045;

    // A racer's distance along the race in whole metres (first parameter: the racer's index).
    static constexpr int kRacerRaceDistance = 1058;
    // Non-zero while a racer (first parameter: its index) is staging.
    static constexpr int kRacerStaging = 2030;
    // The number of racers of the current event.
    static constexpr int kEventNumRacers = 3007;
    static constexpr int kNumLocalRacers = 3009;
    static constexpr int kEventInterface = 3010;
    // 1 when the current event belongs to the career.
    static constexpr int kIsCareerEvent = 3011;
    static constexpr int kSplitScreen = 3015;
    static constexpr int kEventHash = 3019;
    // 1 when the current event has police.
    static constexpr int kIsCopsInRace = 3031;
    // The career cup the player races in (0 to 2).
    static constexpr int kCareerCup = 6000;
    // Per player (first parameter).
    static constexpr int kControllerConfig = 5033;
    static constexpr int kCurrentCamera = 5034;
    static constexpr int kQuickRaceCarHandle = 7000;
    static constexpr int kDefaultCar = 7008;
    // The car-class (tier) restriction of the race, 1 to 3; 0 for none.
    static constexpr int kCarClassRestriction = 7016;
    static constexpr int kQuickRaceCarName = 7020;
    // Non-zero when the player won the race just run.
    static constexpr int kPlayerWon = 10000;

    static constexpr int kNumInterfaces = 15;

    static DALManager& Get();

    explicit DALManager(int interfaceIndex = -1) : DALInterface(interfaceIndex) {}
    ~DALManager() override = default;
    DALManager(const DALManager&) = delete;
    DALManager& operator=(const DALManager&) = delete;

    // Creates the domain interfaces; called once by start-up.
    void Init();
    // Puts the layer's own values back to their start: the front end's
    // event values, the pause requests, the career cursors and points, the
    // players' teams, the song, the car-class restriction and the quick
    // race's car name. Initialises the manager when start-up has not (tests).
    void Reset();

    bool IsInterfaceValid(int valueType, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetFloat(int valueType, float value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool IncrementFloat(int valueType, float delta, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool DecrementFloat(int valueType, float delta, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int valueType, int value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool IncrementInt(int valueType, int delta, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool DecrementInt(int valueType, int delta, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetString(int valueType, char* buffer, int bufferSize, int param1 = -1, int param2 = -1,
                   int param3 = -1) override;
    bool SetString(int valueType, const char* text, int textSize, int param1 = -1, int param2 = -1,
                   int param3 = -1) override;
    bool GetDefaultInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetDefaultFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;

    DALInterface* mInterfaces[kNumInterfaces] = {};
    bool mInited = false;

private:
    // The interface answering the id; null for an empty block and for ids
    // outside 0 to 14999 (UI movie scripts supply ids, so they are checked).
    DALInterface* For(int valueType) const;
};

// The one data-access manager.
extern DALManager& gTheDALManager;
