#include "ai/AIRaceDistance.h"

namespace AI {

float RaceDistanceAlongSegment(float dA, float dB, float t, float lapLength)
{
    // Distances wrapped at the lap length are never negative: a node behind
    // the start line of a sprint's grid reads below 0, and a segment from
    // ahead of the line back to it (the navigator facing the grid) is
    // measured straight, not as a crossing, which put a car standing on the
    // line hundreds of metres up the road.
    if (dA > dB && dB >= 0.0f) {
        const float a = lapLength - dA;
        const float whole = a + dB;
        // A crossing segment of no length has nowhere to be but its start.
        if (whole <= 0.0f) return dA;
        const float fa = a / whole, fb = dB / whole;
        if (t < fa) return dA + a * t / fa;
        return fb > 0.0f ? dB * (t - fa) / fb : 0.0f;
    }
    return dA + t * (dB - dA);
}

bool RaceDistanceRefreshDue(float& timer, int& counter, float dt, int racerIndex, float interval)
{
    timer += dt;
    // A counter already past the index (the racer moved to a lower index)
    // is due at once rather than never.
    if (counter >= racerIndex) {
        counter = -1;
        timer = 0.0f;
        return true;
    }
    if (counter != -1)
        ++counter;
    else if (timer >= interval)
        counter = 0;
    return false;
}

}  // namespace AI
