// The spawn ring's bookkeeping; the road search itself is filled in with the
// road network's spawn points.
#include "ai/AISpawnManager.h"

AISpawnManager::AISpawnManager(float minDistance, float maxDistance)
    : mMinSpawnDist(minDistance), mMaxSpawnDist(maxDistance)
{
    if (maxDistance > mMaxGatherDist) mMaxGatherDist = maxDistance;
    for (short& s : mSpawnSegment) s = -1;
}

AISpawnManager::~AISpawnManager() {}

bool AISpawnManager::GetSpawnLocation(short&, char&, float&) { return false; }

bool AISpawnManager::CheckSpawnPosition(const UMath::Vector3&, bool, char, int, bool) { return false; }

bool AISpawnManager::RespawnAvailable(const UMath::Vector3&, float) { return false; }

void AISpawnManager::GetBasePosition(UMath::Vector3& out, EVIEW_ID) { out = UMath::Vector3{0.0f, 0.0f, 0.0f}; }

void AISpawnManager::GetBaseForwardVector(UMath::Vector3& out, EVIEW_ID) { out = UMath::Vector3{0.0f, 0.0f, 0.0f}; }
