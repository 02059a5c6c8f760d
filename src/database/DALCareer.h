// The data interface of the career screens' cursor (cup, city, event) and
// the grand-prix points of each racer.
#pragma once

#include "database/DALInterface.h"

class DALCareer : public DALInterface {
public:
    static constexpr int kNumGPRacers = 8;

    explicit DALCareer(int interfaceIndex) : DALInterface(interfaceIndex) {}

    bool GetFloat(int, float&, int = -1, int = -1, int = -1) override { return false; }
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    // Grand-prix points (6003) take the racer, 0 to 7, in param1; any other
    // racer answers false and changes nothing.
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int valueType, int value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    // 6003 only: a total that would fall below 0 becomes 0.
    bool IncrementInt(int valueType, int delta, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int, char*, int, int = -1, int = -1, int = -1) override { return false; }
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }

    unsigned char mCupIndex = 0;
    unsigned char mCityIndex = 0;
    unsigned char mEventIndex = 0;
    int mGPScores[kNumGPRacers] = {};

private:
    static bool IsRacer(int racer) { return racer >= 0 && racer < kNumGPRacers; }
};
