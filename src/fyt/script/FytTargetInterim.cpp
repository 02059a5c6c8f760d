#include "fyt/script/FytTargetInterim.h"

#include "fyt/FytRuntime.h"

namespace {

FytIntervalTimer* sInterimTimers = nullptr;
long sInterimTimerCount = 0;
FytValueSet<FytValue>* sInterimListeners = nullptr;

}  // namespace

// Interim: the animation target is not built; one table of timers serves.
FytIntervalTimer* FytInterimIntervalTimers(long* count)
{
    if (!sInterimTimers && gFytInitParms.iMaxIntervalFunctions > 0) {
        sInterimTimers = new FytIntervalTimer[gFytInitParms.iMaxIntervalFunctions];
        sInterimTimerCount = gFytInitParms.iMaxIntervalFunctions;
    }
    *count = sInterimTimerCount;
    return sInterimTimers;
}

// Interim: the animation target is not built; one listener set serves.
FytValueSet<FytValue>* FytInterimListenerSet()
{
    if (!sInterimListeners) {
        sInterimListeners = new FytValueSet<FytValue>(
            static_cast<uint16_t>(gFytInitParms.iListenerSetSize),
            FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_LISTENERSET));
    }
    return sInterimListeners;
}

void FytInterimTargetShutdown()
{
    for (long i = 0; i < sInterimTimerCount; ++i) {
        sInterimTimers[i].Clear();
        sInterimTimers[i].pParams.Shutdown();
    }
    delete[] sInterimTimers;
    sInterimTimers = nullptr;
    sInterimTimerCount = 0;
    delete sInterimListeners;
    sInterimListeners = nullptr;
}

// Interim: the input's stick and trigger records are not built; they read at rest.
void FytInterimStickAxes(long, long, float* x, float* y) { *x = *y = 0.0f; }
void FytInterimTriggers(long, float* left, float* right) { *left = *right = 0.0f; }
