// Engine revving of the cars in a cinematic: the recorded rev tracks, one per
// scene car slot, and which live car plays which slot.
#pragma once

class IVehicle;

// One recorded rev sample, 24 bytes, stored as the game reads it in place.
struct sNISRevvingPoint {
    float time;  // seconds from the start of the track
    float RPM;
    float Trq;
    bool IsAccel;
    float Gear;  // a gear value, truncated when used
    float Throttle;  // 0 to 100
};
static_assert(sizeof(sNISRevvingPoint) == 24);

struct sEngRevvingDataSet {
    int NumPoints = 0;
    sNISRevvingPoint* DataPoints = nullptr;
};

constexpr int NIS_MAX_REVVING_CARS = 8;

class NIS_RevManager {
public:
    NIS_RevManager();
    ~NIS_RevManager();
    NIS_RevManager(const NIS_RevManager&) = delete;
    NIS_RevManager& operator=(const NIS_RevManager&) = delete;

    // Loads "sound\NISRevData\<name>.bin" for a scene slot; a name that could
    // leave that folder, or a missing file, loads nothing.
    void LoadRevvingFile(const char* name, int slot);
    void StartNISReving();
    void Start321Reving() { CloseNIS(); }
    // Frees every track and tells the controllers the revving is over.
    void CloseNIS();
    void AddVehicle(IVehicle* v);
    // Maps the scene's car slots to live car states while a cinematic plays.
    void Update(float dt);

    sEngRevvingDataSet mEngineDataSet[NIS_MAX_REVVING_CARS];
    bool mIsNewRevData[NIS_MAX_REVVING_CARS] = {};
    bool IsInitialized = false;
    IVehicle* mVehicles[NIS_MAX_REVVING_CARS] = {};
    int mNbVehicles = 0;
    // Counts the closes, so that a replay notices its track was freed.
    unsigned int mGeneration = 0;

private:
    void FreeSlot(int slot);
};

// Whether a cinematic is playing with its own audio.
bool CinematicWithOwnAudio();

// The sound system's rev manager, while one exists.
extern NIS_RevManager* g_pNISRevMgr;
