// The data interface of one racer of the running race: speeds, times,
// splits, laps, places, speed-trap results, points, finish state and name,
// read from the race status at the moment of the call and converted into
// the player's units where the id says so.
#pragma once

#include "database/DALInterface.h"

class GRacerInfo;

class DALRacer : public DALInterface {
public:
    explicit DALRacer(int interfaceIndex) : DALInterface(interfaceIndex) {}

    // False without a race status, or when param1 names no racer with a car.
    bool IsInterfaceValid(int valueType, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetFloat(int valueType, float value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int valueType, char* buffer, int bufferSize, int param1 = -1, int param2 = -1,
                   int param3 = -1) override;
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }

    // The racer of a slot of the running race (0 to 7): the record the race
    // status keeps for the slot's car. Null for any other slot, a slot with
    // no car, or no race status.
    static GRacerInfo* GetRacer(int slot);
    // The first slot below the racer count whose record has the racer's car; -1 for none.
    static int GetRaceStatusRacerIndex(const GRacerInfo& racer);

    static constexpr int kPercentCompleted = 1002;
    static constexpr int kRaceTime = 1007;
    static constexpr int kCurrentLapTime = 1016;
    static constexpr int kBestLapTime = 1023;
    static constexpr int kTotalSpeedtrapSpeed = 1027;
    static constexpr int kPosition = 1038;
    static constexpr int kLapsCompleted = 1039;
    static constexpr int kCurrLapNum = 1040;
    static constexpr int kIsFinished = 1043;
    static constexpr int kDidNotFinish = 1044;
    static constexpr int kLapDistanceTraveled = 1058;

private:
    static bool GetFinalScore(float& out, GRacerInfo& racer, int slot);
    static bool GetTotalSpeedtrapSpeedBehind(float& out, int slot);
    static bool GetSplitAgainstReference(int valueType, float& out, GRacerInfo& racer, int split);
    static bool GetCurrLapNum(int& out, int slot);
    static bool GetWasPlayerShowboating(int& out, const GRacerInfo& racer);
};
