// The garage's car loader: loads the car the garage shows in the background,
// keeps the shown car until the new one is ready, holds at most one further
// request, and prepares the paint mask, gradient and canvas of a new car.
#pragma once

#include "cars/RideInfo.h"

// The car loader as the garage uses it; tests put their own in place.
struct GarageCarLoaderCars {
    int (*Load)(RideInfo* ride);
    void (*BeginLoading)();
    bool (*IsLoaded)(int handle);
    void (*Unload)(int handle);
};
extern const GarageCarLoaderCars kGameGarageCarLoaderCars;  // TheCarLoader
extern const GarageCarLoaderCars* gGarageCarLoaderCars;

class GarageCarLoader {
public:
    // Made on first use, in front-end memory.
    static GarageCarLoader* GetInstance();
    // Deletes the instance, unloading its cars, as the front end unloads.
    static void Destroy();

    GarageCarLoader() = default;
    GarageCarLoader(const GarageCarLoader&) = delete;
    GarageCarLoader& operator=(const GarageCarLoader&) = delete;
    ~GarageCarLoader() { CleanUp(); }

    void Init();
    void CleanUp();
    // Null or a ride of type -1 unloads everything.
    void LoadRideInfo(RideInfo* ride);
    void Update();
    RideInfo* GetCurrentRideInfo() { return IsCurrentRide ? &CurrentRideInfo : nullptr; }
    void Switch() { IsDifferent = false; }
    unsigned int GetCurrentRideInfoVinylCheckSum();

    RideInfo PendingRideInfo;
    RideInfo LoadingRideInfo;
    RideInfo CurrentRideInfo;
    bool IsPendingRide = false;
    bool IsLoadingRide = false;
    bool IsCurrentRide = false;
    int LoadingCar = 0;
    int CurrentCar = 0;
    bool IsDifferent = false;
    int CurrentSkinNumber = 1;
    bool FastRasterizeStarted = false;

    static GarageCarLoader* mInstance;

private:
    void UnloadCurrent();
    void PreparePaintTextures();
};
