// The traffic manager's surveyors: they find where a traffic car may appear
// out of the players' sight, near the race's traffic markers or by walking
// the road ahead of a traffic centre, and keep the clocks that pace spawning.
#pragma once

#include "core/Debugable.h"
#include "core/umath/UMathTypes.h"
#include "sim/SimActivity.h"
#include "sim/interfaces/ISurveyor.h"
#include "world/WRoadNav.h"

class GTrafficMarker;
struct WRoadSegment;

// Spawn reach the traffic pattern sets (m), and the rings round it that a
// random search keeps to.
extern float g_fSpawnDist;
extern float TrafficSpawnCenterDistance;
extern float TrafficMinSpawnDistance;
extern float TrafficMaxSpawnDistance;

class RandomSurveyor : public ISurveyor, public Sim::Activity, public Debugable {
public:
    RandomSurveyor();
    ~RandomSurveyor() override;

    void Initialize() override { mSpawnTimer = 0.0f; }
    bool IsValid() override { return m_IsValidLocation; }
    void UpdateSpawnTimes(float dt) override { mSpawnTimer += dt; }
    float GetSpawnTime() const override { return mSpawnTimer; }
    void SetSpawnTime(float time) override { mSpawnTimer = time; }
    void SetBasis(const UMath::Vector3&, const UMath::Vector3&) override {}
    unsigned int GetSpawnerIndex() const override { return 0; }
    // A location is used once, whether the car could be placed or not.
    void SetLocationSuccess(bool) override { m_IsValidLocation = false; }
    bool GetLocation(UMath::Vector3& location) override;
    bool GetLocationNav(WRoadNav& nav) override;
    void ForceFindLocation() override;
    unsigned int GetTrafficPattern() const override { return mTrafficPattern; }

    bool OnTask(HSIMTASK task, float dt) override;
    virtual void OnDebugDraw() {}
    virtual bool FindLocation();

    static bool CanSegmentSpawnTraffic(const WRoadSegment* segment);
    // Orders the traffic centres by address, each call the other way round,
    // so successive searches start from different centres.
    static void TrafficCentreSort();
    static inline bool TrafficCentreSortAscending = false;

protected:
    void SetClear();
    bool FindSpawnPoint(const UMath::Vector3& pos, const UMath::Vector3& dir);
    bool CheckLocation();

    float mSpawnTimer = 0.0f;
    unsigned int mTrafficPattern = 0;
    HSIMTASK m_Task = nullptr;
    WRoadNav m_RoadNav;
    bool m_IsValidLocation = false;
    UMath::Vector3 m_Location{};
};

class AugementedRandomSurveyor : public RandomSurveyor {
public:
    static constexpr unsigned int kMaxMarkers = 30;

    AugementedRandomSurveyor();

    // Holds the running race's traffic markers again; no marker is current.
    void Initialize() override;
    // Holds these markers (at most kMaxMarkers); no marker is current.
    void SetMarkers(GTrafficMarker* const* markers, unsigned int count);
    void UpdateSpawnTimes(float dt) override;
    float GetSpawnTime() const override;
    void SetSpawnTime(float time) override;
    unsigned int GetSpawnerIndex() const override { return mClosestMarker; }
    bool FindLocation() override;

private:
    // Pass 0 looks within each marker pattern's spawn range, pass 1 within its far range.
    bool FindLocation(int pass);
    GTrafficMarker* CurrentMarker() const
    {
        return mClosestMarker < NumberOfTrafficMarkers ? mMarkerList[mClosestMarker] : nullptr;
    }

    unsigned int mNumberOfPlayers = 0;
    unsigned int mCurrentPlayer = 0;
    GTrafficMarker* mMarkerList[kMaxMarkers] = {};
    unsigned int NumberOfTrafficMarkers = 0;
    unsigned int mClosestMarker = 0;
};
