// The demo circuit as a driver keeps to it: a loop run counter-clockwise seen
// from above, its long straights 1,500 m along x at z 0 and z 300, its short
// ones at x 0 and 1,600, joined by corners of 50 m radius about (50, 50),
// (1550, 50), (1550, 250) and (50, 250). The path keeps `inside` metres
// inside the road's middle, a metre a sample from the start of the first
// long straight.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "lib/PathFollower.h"

namespace demo_loop {

constexpr float kRadius = 50.0f;

// The loop's samples, each with whether it lies in a corner and whether on a
// long straight, and the metres from it to the next corner's start.
struct LoopSample {
    PathSample at;
    bool corner = false, longStraight = false;
    float toCorner = 0.0f;
};

inline std::vector<LoopSample> LoopSamples(int laps, float inside)
{
    struct Piece {
        float x0, z0, dx, dz, length;  // a straight
        float cx, cz, from;            // then a corner about (cx, cz), starting at angle `from`
    };
    const float r = kRadius - inside, l = 1500.0f, s = 200.0f, half = 1.5707963f;
    const Piece loop[4] = {{50, inside, 1, 0, l, 1550, 50, -half},
                           {1600 - inside, 50, 0, 1, s, 1550, 250, 0},
                           {1550, 300 - inside, -1, 0, l, 50, 250, half},
                           {inside, 250, 0, -1, s, 50, 50, 2 * half}};
    std::vector<LoopSample> path;
    for (int lap = 0; lap < laps; ++lap)
        for (const Piece& p : loop) {
            for (float d = 0; d < p.length; d += 1.0f)
                path.push_back({{p.x0 + p.dx * d, p.z0 + p.dz * d, 0.0f}, false, p.length > s, p.length - d});
            const int steps = static_cast<int>(half * r);
            for (int k = 0; k < steps; ++k) {
                const float a = p.from + half * static_cast<float>(k) / static_cast<float>(steps);
                path.push_back({{p.cx + r * std::cos(a), p.cz + r * std::sin(a), 0.0f}, true, false, 0.0f});
            }
        }
    return path;
}

// Asking for `straightSpeed` on the long straights but over the `brakeRun`
// metres before each corner, and `cornerSpeed` from there through the
// corner and along the short straights.
inline std::vector<PathSample> LoopPath(int laps, float inside, float straightSpeed, float cornerSpeed, float brakeRun)
{
    std::vector<PathSample> path;
    for (const LoopSample& s : LoopSamples(laps, inside)) {
        const bool fast = s.longStraight && s.toCorner > brakeRun;
        path.push_back({s.at.x, s.at.y, fast ? straightSpeed : cornerSpeed});
    }
    return path;
}

// Asking for `cornerSpeed` in the corners and on every straight as much as
// a car that slows by `braking` m/s² can still bring down to it by the next
// corner, up to `straightSpeed`.
inline std::vector<PathSample> LoopPathBrakingLate(int laps, float inside, float straightSpeed, float cornerSpeed,
                                                   float braking)
{
    std::vector<PathSample> path;
    for (const LoopSample& s : LoopSamples(laps, inside)) {
        const float v = s.corner ? cornerSpeed : std::sqrt(cornerSpeed * cornerSpeed + 2.0f * braking * s.toCorner);
        path.push_back({s.at.x, s.at.y, std::min(straightSpeed, v)});
    }
    return path;
}

// The path bent aside to run over the point (x, y) each time it passes
// within `near` metres of it: over `reach` metres either way of its nearest
// sample the path eases across to the point and back.
inline std::vector<PathSample> OverPoint(const std::vector<PathSample>& path, float x, float y, float near = 15.0f,
                                         int reach = 80)
{
    std::vector<PathSample> bent = path;
    const auto distance = [&](size_t i) { return std::hypot(path[i].x - x, path[i].y - y); };
    for (size_t i = 0; i < path.size(); ++i) {
        if (distance(i) >= near) continue;
        size_t k = i;  // the pass's nearest sample
        for (; i < path.size() && distance(i) < near; ++i)
            if (distance(i) < distance(k)) k = i;
        const float dx = x - path[k].x, dy = y - path[k].y;
        for (int j = -reach; j <= reach; ++j) {
            const long at = static_cast<long>(k) + j;
            if (at < 0 || at >= static_cast<long>(path.size())) continue;
            const float w = 0.5f * (1.0f + std::cos(3.1415927f * static_cast<float>(j) / static_cast<float>(reach)));
            bent[size_t(at)].x += w * dx;
            bent[size_t(at)].y += w * dy;
        }
    }
    return bent;
}

}  // namespace demo_loop
