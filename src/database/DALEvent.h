// The data interface of races ("events"): length, cash, laps, racer counts,
// type, context, NOS, cops, names, and the three values the front end sets
// before a race (local racers, split screen, the selected event).
#pragma once

#include "database/DALInterface.h"

class GRaceParameters;

class DALEvent : public DALInterface {
public:
    // Set by the front end; they live for the run.
    static inline int m_iNumLocalRacers = 1;
    static inline bool m_IsSplitScreen = false;
    static inline int mCurrentEventHash = 0;

    explicit DALEvent(int interfaceIndex) : DALInterface(interfaceIndex) {}

    // False while there is no race database.
    bool IsInterfaceValid(int valueType, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int valueType, int value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int valueType, char* buffer, int bufferSize, int param1 = -1, int param2 = -1,
                   int param3 = -1) override;
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }

    // The race of an event hash: the race database's race for a hash other
    // than -1 (null when unknown); for -1 the running race (null in free
    // roam), or the start-up race when no race runs.
    static GRaceParameters* GetRaceParameters(int eventHash);
    // The race context now: the running race's, else the start-up race's.
    static int GetRaceContext();
    // The race type of the race of p1, or p2 when p1 names none; 4 (a
    // checkpoint race) and unknown types answer false.
    static bool GetEventType(int& out, int eventHash, int fallbackType);

    // Static ids the game reads.
    static constexpr int kRaceLength = 3000;
    static constexpr int kNumLaps = 3005;
    static constexpr int kNumRacers = 3007;
    static constexpr int kNumLocalRacers = 3009;
    static constexpr int kEventType = 3010;
    static constexpr int kIsCareer = 3011;
    static constexpr int kSplitScreen = 3015;
    static constexpr int kRanked = 3020;

private:
    static bool GetCashValue(float& out, int eventHash);
    static bool GetQuickRaceLocked(int& out, int eventHash);
    static bool GetRanked(int& out);
    static bool GetCopsInRace(int& out, int eventHash);
    static bool GetNumRacersFinished(int& out);
};
