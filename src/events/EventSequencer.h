// The event sequencer's package functions: start-up and the sequencer clock.
#pragma once

namespace EventSequencer {

// Starts the sequencer for at most `limit` engine instances.
void Init(int limit, bool useDictionary);
// Sets the sequencer clock.
void Reset(float time);
// Advances the sequencer clock by dt when dt > 0.
void UpdateDelta(float dt);

extern float gLastUpdateTime;

}  // namespace EventSequencer
