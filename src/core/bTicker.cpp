// Tick-counter timing of the base library: spans of the console's time base in milliseconds.
#include "core/Korb.hpp"

#include "host/os/OSTime.h"

unsigned int bGetTicker()
{
    return OSGetTick();
}

// The difference is taken modulo 2^32, so a wrapped counter still gives the
// short span that passed.
float bGetTickerDifference(unsigned int startTicks, unsigned int endTicks)
{
    const unsigned int ticksPerMillisecond = (OS_BUS_CLOCK / 4) / 1000;
    return static_cast<float>(endTicks - startTicks) / static_cast<float>(ticksPerMillisecond);
}

float bGetTickerDifference(unsigned int startTicks)
{
    return bGetTickerDifference(startTicks, bGetTicker());
}

int bGetFixTickerDifference(unsigned int startTicks, unsigned int endTicks)
{
    return static_cast<int>(bGetTickerDifference(startTicks, endTicks) * 65536.0f);
}

void bInitTicker(float) {}
