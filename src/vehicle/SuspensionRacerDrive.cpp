// The player's drive train split: the centre and axle differentials.
#include <algorithm>
#include <cmath>

#include "vehicle/SuspensionRacer.h"

// Starts from the fixed bias and, unless it is an axle call or an output lacks traction, moves
// torque towards the slower output by factor.
void SuspensionRacer::Differential::CalcSplit(bool isAxle)
{
    torque_split[0] = bias0;
    torque_split[1] = 1.0f - bias0;
    if (has_traction[0] == 0 || has_traction[1] == 0 || isAxle || !(factor > 0.0f)) return;
    const float a0 = angular_vel[0] * (1.0f - bias0);
    const float a1 = angular_vel[1] * bias0;
    const float sum = std::fabs(a0 + a1);
    if (sum > 1e-6f) {
        // With bias0 0.5, factor 1 and speeds 10 and 30, a0 is 5 and a1 is 15, so output 0 gets
        // 0.75.
        torque_split[0] = (1.0f - factor) * bias0 + factor * std::fabs(a1) / sum;
        torque_split[1] = (1.0f - factor) * (1.0f - bias0) + factor * std::fabs(a0) / sum;
    }
    torque_split[0] = std::clamp(torque_split[0], 0.0f, 1.0f);
    torque_split[1] = std::clamp(torque_split[1], 0.0f, 1.0f);
}
