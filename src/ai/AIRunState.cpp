// The AI's run-wide counters put back for the next start.
#include "ai/AIRunState.h"

#include "ai/AIPerpVehicle.h"
#include "ai/AIRamActions.h"
#include "ai/AIRandom.h"
#include "ai/AISurveyor.h"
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
    // The C library's generator starts a process from seed 1.
    AI::SeedCRand(1);
}
