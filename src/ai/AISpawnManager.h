// Where the police may make a car appear: random points on the roads around
// the players, drawn from a small rolling ring of nearby road segments that
// is refreshed a little at every request, and accepted only inside a
// distance ring around the players' views, outside no-spawn zones and clear
// of other cars. Also tells whether a point suits a car to reappear at.
#pragma once

#include "core/umath/UMathTypes.h"
#include "render/View.h"

class AISpawnManager {
public:
    static constexpr int kNumSpawnSegments = 50;

    // Empties the segment ring shared by every spawn manager.
    AISpawnManager(float minSpawnDist, float maxSpawnDist);
    virtual ~AISpawnManager();

    // A random road point (segment, traffic lane, parameter along the
    // segment) that passes CheckSpawnPosition; false when there is none.
    bool GetSpawnLocation(short& segment, char& lane, float& param);
    // Whether a car may appear at position: inside the ring around the views
    // (when checkRing), outside no-cop-spawn zones and clear of other cars;
    // laneAware narrows the clearance to cars in other lanes.
    bool CheckSpawnPosition(const UMath::Vector3& position, bool laneAware, char lane, int nodeIndex, bool checkRing);
    // Whether a car may reappear at pos: far enough from every view, or
    // beside rather than ahead of the nearest one.
    bool RespawnAvailable(const UMath::Vector3& pos, float unused);
    // Where the view is looking from, in simulation axes (zero when unknown).
    void GetBasePosition(UMath::Vector3& out, EVIEW_ID view);
    // The view camera's forward vector in simulation axes (zero for an inactive view).
    void GetBaseForwardVector(UMath::Vector3& out, EVIEW_ID view);
    // Scans a few more road segments into the ring and drops a few that fell
    // out of reach.
    void RefreshSpawnData();

    float mMinSpawnDist;
    float mMaxSpawnDist;

    static inline float mMaxGatherDist = 0.0f;
    static inline short mSpawnSegment[kNumSpawnSegments] = {};
    static inline int mNumSpawnSegments = 0;
    static inline int currentSegmentIndex = 0;
    static inline int spawnSegmentIndex = 0;
    static inline int currentSpawnIndex = 0;
    static inline int lastSpawnLane = 0;

private:
    // Horizontal distance to the nearest active player view; that view in nearestView.
    float NearestViewDistance(const UMath::Vector3& position, EVIEW_ID* nearestView);
};
