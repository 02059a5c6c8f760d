// Engine revving of the cars in a cinematic and at the countdown.
// Interim: the cars and the requests are recorded until game audio is built;
// the manager the sound system makes registers itself, and its frame update
// and cinematic close do nothing.
#pragma once

class IVehicle;

class NIS_RevManager {
public:
    static constexpr int kMaxVehicles = 8;
    NIS_RevManager();
    ~NIS_RevManager();
    NIS_RevManager(const NIS_RevManager&) = delete;
    NIS_RevManager& operator=(const NIS_RevManager&) = delete;
    void AddVehicle(IVehicle* vehicle);
    void StartNISReving() { ++mNISRevs; }
    void Start321Reving() { ++m321Revs; }
    void LoadRevvingFile(const char* file, int carId) { mLastFile = file; mLastCarId = carId; }
    void Update(float) {}
    void CloseNIS() {}

    IVehicle* mVehicles[kMaxVehicles] = {};
    int mNumVehicles = 0;
    int mNISRevs = 0;
    int m321Revs = 0;
    const char* mLastFile = nullptr;
    int mLastCarId = -1;
};

// The sound system's rev manager, while one exists.
extern NIS_RevManager* g_pNISRevMgr;
