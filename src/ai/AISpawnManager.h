// Where the police may make a car appear: random road points inside a ring
// around the players' views, clear of no-spawn zones and of other cars, and
// whether a point is far enough or beside the players for a car to reappear.
#pragma once

#include "core/umath/UMathTypes.h"
#include "render/View.h"

class AISpawnManager {
public:
    static constexpr int kNumSpawnSegments = 50;

    AISpawnManager(float minDistance, float maxDistance);
    virtual ~AISpawnManager();

    bool GetSpawnLocation(short& segment, char& lane, float& param);
    bool CheckSpawnPosition(const UMath::Vector3& position, bool laneAware, char lane, int nodeIndex, bool ringCheck);
    bool RespawnAvailable(const UMath::Vector3& position, float unused);
    void GetBasePosition(UMath::Vector3& out, EVIEW_ID view);
    void GetBaseForwardVector(UMath::Vector3& out, EVIEW_ID view);

    float mMinSpawnDist;
    float mMaxSpawnDist;

    static inline float mMaxGatherDist = 0.0f;
    static inline short mSpawnSegment[kNumSpawnSegments] = {};
    static inline int mNumSpawnSegments = 0;
    static inline int currentSegmentIndex = 0;
    static inline int spawnSegmentIndex = 0;
    static inline int currentSpawnIndex = 0;
    static inline int lastSpawnLane = 0;
};
