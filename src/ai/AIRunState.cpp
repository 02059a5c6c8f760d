// The AI's run-wide counters put back for the next start.
#include "ai/AIRunState.h"

#include <algorithm>
#include <iterator>

#include "ai/AIPerpVehicle.h"
#include "ai/AIRamActions.h"
#include "ai/AIRandom.h"
#include "ai/AISpawnManager.h"
#include "ai/AISurveyor.h"
#include "ai/AIVehicle.h"
#include "ai/AIVehiclePursuit.h"
#include "ai/AIVehicleScripted.h"
#include "ai/AIVehicleTraffic.h"

void AIForgetRun()
{
    AIPerpVehicle::mStagger = 0.0f;
    AIVehiclePursuit::mStagger = 0.0f;
    AIVehicleScripted::mStagger = 0.0f;
    AIVehicleTraffic::mStagger = 0.0f;
    AIActionNosRam::sInstances = 0;
    RandomSurveyor::TrafficCentreSortAscending = false;
    // Each AI car takes the next of four control-update phases: a run that
    // made a fifth car (a patrol car) would start the next one's racers a
    // phase on, and they would launch otherwise.
    AIVehicle::ForgetControlUpdates();
    // The police's ring of spawn segments belongs to the track that went.
    AISpawnManager::mMaxGatherDist = 0.0f;
    std::fill(std::begin(AISpawnManager::mSpawnSegment), std::end(AISpawnManager::mSpawnSegment), static_cast<short>(-1));
    AISpawnManager::mNumSpawnSegments = 0;
    AISpawnManager::currentSegmentIndex = AISpawnManager::spawnSegmentIndex = 0;
    AISpawnManager::currentSpawnIndex = AISpawnManager::lastSpawnLane = 0;
    // The C library's generator starts a process from seed 1.
    AI::SeedCRand(1);
}
