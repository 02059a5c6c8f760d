// The data interface of the car stable as the menus see it: each player's
// quick-race car, the stable's cars by index and filter, their names, tiers,
// costs and performance ratings, the car-class restriction of car selection
// and the name of the running quick race's car.
#pragma once

#include "database/DALInterface.h"

class DALFeVehicle : public DALInterface {
public:
    static constexpr int kMaxPlayers = 4;
    static constexpr int kCarNameSize = 64;

    explicit DALFeVehicle(int interfaceIndex) : DALInterface(interfaceIndex) {}

    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int valueType, int value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int valueType, char* buffer, int bufferSize, int param1 = -1, int param2 = -1,
                   int param3 = -1) override;
    bool SetString(int valueType, const char* text, int textSize, int param1 = -1, int param2 = -1,
                   int param3 = -1) override;

    // Kept from the start of a quick race for the race's screens; empty until set.
    char mQuickRaceCarName[kCarNameSize] = {};
    unsigned char mCarClassRestriction = 0;

private:
    // The quick-race pick of player p1 (-1 means 0); null for any player
    // outside 0 to 3 (UI scripts pass this index) or without a global profile.
    static unsigned int* QuickRacePick(int player);

    bool GetQuickRaceCarHandle(int& out, int player);
    bool SetQuickRaceCarHandle(int handle, int player);
    bool GetCarHandleByIndex(int& out, int index, int filter);
    bool GetCarNameHash(int& out, int handle);
    bool GetCarNameHashFromVehicleKey(int& out, int key);
    bool GetStockCarValue(int& out, int handle);
    bool GetCarTier(int& out, int handle);
    bool GetCarClassForCurrentGarageCar(int& out);
    bool GetCarUsesSupercharger(int& out);
    bool GetCarClassRestriction(int& out);
    bool AddCarToMyCarsDB(int sourceHandle, int player);
    bool DeleteQuickraceCar(int handle);
    bool GetPerformanceEstimate(float& out, int kind, int handle, int p3);
    bool GetCarDebugNameFromAtrribKey(char* buffer, int bufferSize, int key);
    bool GetQuickRaceCarName(char* buffer, int bufferSize);
    bool SetQuickRaceCarName(const char* text, int textSize);
};
