// The game's data-access layer: options and state values by numeric id.
// Interim: a small table of integer values that the owner (and tests) set;
// the real data-access layer comes with the game database. It starts with
// one local racer (3009) and no split screen (3015); the event interface
// value (3010) cannot be read.
#pragma once

class DALManager {
public:
    // The GameCube pad vibration option (1 = on).
    static constexpr int kGCVibrationOption = 5044;
    // Non-zero when speeds are shown in km/h, zero for miles per hour.
    static constexpr int kMetricUnits = 5045;

    // A racer's distance along the race in whole metres (first parameter: the racer's index).
    static constexpr int kRacerRaceDistance = 1058;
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

    static DALManager& Get();
    // Interim: the table needs no start-up.
    void Init() {}

    DALManager() { Reset(); }
    // Back to the starting values.
    void Reset();

    // False when the id has no value. Values of one id may differ by the
    // first parameter (a player index, say); the others are not looked at.
    bool GetInt(int id, int& value, int a = -1, int b = -1, int c = -1);
    void SetInt(int id, int value, int a = -1, int b = -1, int c = -1);
    // Texts are cut to fit (length and the table's own width both bound the copy).
    void SetString(int id, const char* text, int length, int a = -1, int b = -1, int c = -1);
    // False when the id has no text; the copy always ends within size.
    bool GetString(int id, char* buffer, int size, int a = -1, int b = -1, int c = -1);

private:
    static constexpr int kMaxValues = 48;
    int mIds[kMaxValues] = {};
    int mParams[kMaxValues] = {};
    int mValues[kMaxValues] = {};
    int mCount = 0;
    static constexpr int kMaxStrings = 4;
    static constexpr int kStringSize = 64;
    int mStringIds[kMaxStrings] = {};
    int mStringParams[kMaxStrings] = {};
    char mStrings[kMaxStrings][kStringSize] = {};
    int mStringCount = 0;
};

// The one data-access manager.
extern DALManager& gTheDALManager;

// The pause state the data-access layer reports.
// Interim: paused while its owner (or a test) says so; the flag that keeps
// the player from pausing is only kept.
class DALPauseStates {
public:
    static bool ShouldPause() { return sPaused; }
    static void SetDisablePause(bool disable) { mDisablePause = disable; }
    static inline bool sPaused = false;
    static inline bool mDisablePause = false;
};
