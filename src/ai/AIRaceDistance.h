// A car's race distance from its place on a segment between two nodes of
// known race distance, and the schedule that spreads the racers' refreshes
// of their distance navigators over successive steps.
#pragma once

namespace AI {

// The race distance at parameter t (0..1) from node A (distance dA) to node
// B (dB). A segment that crosses the start line (dA > dB, dB not negative)
// runs from dA up to the lap length and continues from 0 up to dB; one that
// reaches back behind the line (dB negative) runs straight from dA to dB.
float RaceDistanceAlongSegment(float dA, float dB, float t, float lapLength);

// Racer i's distance navigator is refreshed i steps after its interval
// elapsed, so up to eight racers refresh on different steps. `timer` counts
// the seconds since the last refresh; `counter` the steps since the interval
// elapsed (-1 while it runs). True when the navigator is due this step.
bool RaceDistanceRefreshDue(float& timer, int& counter, float dt, int racerIndex, float interval);

}  // namespace AI
