// The demo circuit as a driver keeps to it: a loop run counter-clockwise seen
// from above, its long straights 1,500 m along x at z 0 and z 300, its short
// ones at x 0 and 1,600, joined by corners of 50 m radius about (50, 50),
// (1550, 50), (1550, 250) and (50, 250). The path keeps `inside` metres
// inside the road's middle, a metre a sample from the start of the first
// long straight, asking for `straightSpeed` on the straights but over the
// `brakeRun` metres before each corner, and `cornerSpeed` from there
// through the corner.
#pragma once

#include <cmath>
#include <vector>

#include "lib/PathFollower.h"

namespace demo_loop {

constexpr float kRadius = 50.0f;

inline std::vector<PathSample> LoopPath(int laps, float inside, float straightSpeed, float cornerSpeed, float brakeRun)
{
    struct Piece {
        float x0, z0, dx, dz, length;  // a straight
        float cx, cz, from;            // then a corner about (cx, cz), starting at angle `from`
    };
    const float r = kRadius - inside, l = 1500.0f, s = 200.0f, half = 1.5707963f;
    const Piece pieces[4] = {{50, inside, 1, 0, l, 1550, 50, -half},
                             {1600 - inside, 50, 0, 1, s, 1550, 250, 0},
                             {1550, 300 - inside, -1, 0, l, 50, 250, half},
                             {inside, 250, 0, -1, s, 50, 50, 2 * half}};
    std::vector<PathSample> path;
    for (int lap = 0; lap < laps; ++lap)
        for (const Piece& p : pieces) {
            for (float d = 0; d < p.length; d += 1.0f) {
                const bool fast = p.length > s && p.length - d > brakeRun;
                path.push_back({p.x0 + p.dx * d, p.z0 + p.dz * d, fast ? straightSpeed : cornerSpeed});
            }
            const int steps = static_cast<int>(half * r);
            for (int k = 0; k < steps; ++k) {
                const float a = p.from + half * static_cast<float>(k) / static_cast<float>(steps);
                path.push_back({p.cx + r * std::cos(a), p.cz + r * std::sin(a), cornerSpeed});
            }
        }
    return path;
}

}  // namespace demo_loop
