// The data interface of the local player's police pursuit: its time, the
// backup timer, the nearest cop on the radar and the cops involved.
#pragma once

#include "database/DALInterface.h"

class AIPursuit;
class IVehicle;

// The radar's range in metres.
extern float Tweak_RadarRange;

class DALPursuit : public DALInterface {
public:
    explicit DALPursuit(int interfaceIndex) : DALInterface(interfaceIndex) {}

    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int, char*, int, int = -1, int = -1, int = -1) override { return false; }
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }

private:
    // The first local player's car; null when there is none.
    static IVehicle* GetPlayerVehicle();
    static AIPursuit* GetPursuit();
    static bool GetNearestCopDistance(float& out);
};
