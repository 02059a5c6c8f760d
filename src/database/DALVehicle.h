// The data interface of a local player's car: the live driving values the
// HUD gauges and race movies show every frame (speed, engine speed and its
// shift and launch windows, boost, NOS, powerslides, heat, damage, virus
// timers and state flags), read from the car's simulation objects.
#pragma once

#include "database/DALInterface.h"

class IPlayer;

class DALVehicle : public DALInterface {
public:
    explicit DALVehicle(int interfaceIndex) : DALInterface(interfaceIndex) {}

    // param1 names a local player by settings index; a player or car
    // interface that is missing answers false (or the id's own fallback).
    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int, char*, int, int = -1, int = -1, int = -1) override { return false; }
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }

    // The first local player whose settings index is `settingsIndex`.
    static IPlayer* GetIPlayer(int settingsIndex);

    static constexpr int kSpeedLocalized = 2000;
    static constexpr int kRpm = 2002;
    static constexpr int kGear = 2026;
    static constexpr int kStaging = 2030;
    static constexpr int kIsPlayerControlling = 2036;
    static constexpr int kIsNosEnabled = 2045;
    static constexpr int kIsPowersliding = 2054;
};
