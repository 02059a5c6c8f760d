// The event sequencer's start-up and clock.
#include "events/EventSequencer.h"

#include "core/Korb.hpp"
#include "events/EventSys.h"

namespace EventSequencer {

float gLastUpdateTime = 0.0f;

// Interim: starts only the clock. The instance map (reserved to `limit`), the
// engine-data map, the name dictionary and the active-system list join here
// with the sequencer runtime.
void Init(int limit, bool useDictionary)
{
    bAssert(EventSys::Exists());
    (void)limit;
    (void)useDictionary;
    gLastUpdateTime = 0.0f;
}

void Reset(float time)
{
    gLastUpdateTime = time;
}

// Interim: advances the clock only; the systems in action are updated here
// (Update(clock + dt)) once the sequencer runtime is built.
void UpdateDelta(float dt)
{
    if (dt > 0.0f)
        gLastUpdateTime += dt;
}

}  // namespace EventSequencer
