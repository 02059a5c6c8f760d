// A car's ride: its type and chosen parts, built for cinematic cars.
// Interim: the type and whether stock or preset parts were chosen.
#pragma once

#include "cars/CarPartDatabase.h"

struct PresetSkin;

class RideInfo {
public:
    RideInfo(CarType type, int, int, int) : mType(type) {}
    ~RideInfo() {}
    void SetStockParts() { mStock = true; }
    void FillWithPreset(const PresetSkin* skin) { mPreset = skin; }

    CarType mType;
    bool mStock = false;
    const PresetSkin* mPreset = nullptr;
};
