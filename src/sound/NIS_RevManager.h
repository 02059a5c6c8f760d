// Engine revving of the cars in a cinematic and at the countdown.
// Interim: the cars and the requests are recorded until game audio is built.
#pragma once

class IVehicle;

class NIS_RevManager {
public:
    static constexpr int kMaxVehicles = 8;
    void AddVehicle(IVehicle* vehicle);
    void StartNISReving() { ++mNISRevs; }
    void Start321Reving() { ++m321Revs; }
    void LoadRevvingFile(const char* file, int carId) { mLastFile = file; mLastCarId = carId; }

    IVehicle* mVehicles[kMaxVehicles] = {};
    int mNumVehicles = 0;
    int mNISRevs = 0;
    int m321Revs = 0;
    const char* mLastFile = nullptr;
    int mLastCarId = -1;
};

extern NIS_RevManager* g_pNISRevMgr;
