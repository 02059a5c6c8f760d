// The traffic manager: fills the streets with traffic cars during a race or
// free roam. A few times a second it works out how busy the streets should
// be, asks its surveyor for a place out of sight, picks a car model from the
// traffic pattern and places a car from its own cache; cars that fall far
// behind or out of view go back to the cache.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/Debugable.h"
#include "core/containers/UTLVector.h"
#include "sim/SimActivity.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sim/interfaces/IVehicleCache.h"

class ISurveyor;
class IVehicle;

extern bool Tweak_TrafficStopSpawning;
extern float Tweak_TrafficMinSpawnOverlap;

// Counts vehicles of a list by mode bits: 1 = of one model (with 2: and
// active), 8 = active racers, 2 = active (others go on to 4), 4 = loading;
// 0 counts all. Those not counted are excluded.
struct VehicleCounter {
    int mode = 0;
    unsigned int vehicleKey = 0;
    unsigned int vehicleCount = 0;
    unsigned int vehicleExcludes = 0;

    void operator()(const IVehicle* vehicle);
    template <typename List>
    VehicleCounter& Count(const List& list)
    {
        for (const IVehicle* v : list) (*this)(v);
        return *this;
    }
};

class AITrafficManager : public Sim::Activity, public ITrafficMgr, public IVehicleCache, public Debugable {
public:
    static constexpr unsigned int kMaxPatternEntries = 10;
    static constexpr int kMaxCachedCars = 16;
    static constexpr int kMaxTrafficCars = 13;
    static constexpr int kMaxWorldVehicles = 14;
    static constexpr float kUpdatePeriod = 0.2f;
    typedef UTL::FixedVector<IVehicle*, kMaxCachedCars, 16> VehicleList;

    // Makes the spawn-place finder; a stand-in may replace it.
    static inline ISurveyor* (*CreateSurveyor)() = nullptr;

    static Sim::IActivity* Construct(Sim::Param param);
    explicit AITrafficManager(Sim::Param param);
    ~AITrafficManager() override;

    bool OnTask(HSIMTASK task, float dt) override;
    void OnAttached(IAttachable* other) override;
    void OnDetached(IAttachable* other) override;

    const char* GetCacheName() const override { return "AITrafficManager"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* requester) const override;
    void OnRemovedVehicleCache(IVehicle*) override {}

    void FlushAllTraffic(bool all) override;
    void QuickDespawn(bool despawn) override { mQuickDespawn = despawn; }
    UMath::Vector3 GetClosestPos(UMath::Vector3 position) override;

    bool TrafficPatternSet(unsigned int collectionKey);
    void Update(float dt);
    float ComputeDensity() const;
    bool NeedsTraffic(float density) const;
    unsigned int NextSpawn();
    bool SpawnTraffic(float density);
    IVehicle* GetAvailableTrafficVehicle(unsigned int key, bool create);
    bool IsValidVehicle(IVehicle* car) const;
    void TrafficPatternTimersInit();
    void TrafficPatternTimersUpdate(float dt);
    void TrafficPatternTimersClear();
    void TrafficPatternTimersClear(unsigned int key);

    const VehicleList& GetVehicles() const { return mVehicles; }
    const Attrib::Gen::trafficpattern& GetPattern() const { return mPattern; }
    ISurveyor* GetSurveyor() const { return mSurveyor; }
    unsigned int GetNextVehicleKey() const { return mNextVehicleKey; }
    bool GetPatternGeometry(unsigned int entry) const { return mPatternGeometry[entry]; }
    float GetCrashBlockTime() const { return mTrafficCrashBlockTime; }

private:
    unsigned int NumPatternEntries() const;
    bool Cached(const IVehicle* vehicle) const;

    HSIMTASK mTask = nullptr;
    VehicleList mVehicles;
    Attrib::Gen::trafficpattern mPattern;
    unsigned int mNextVehicleKey = 0;
    unsigned int mNextVehicleIndex = 0;
    float mMinNewInstanceTimer = 0.0f;
    float mPatternTimer[kMaxPatternEntries] = {};
    bool mPatternGeometry[kMaxPatternEntries] = {};
    ISurveyor* mSurveyor = nullptr;
    float mTrafficCrashBlockTime = 0.0f;
    bool mQuickDespawn = false;
};
