// Steers a car along a path driven before: the remote's roll and throttle
// that bring the car back onto the path and hold the path's speed. The
// demo's input scripts are played blind, so a race that plays differently
// (other rivals' moves, a longer front end before it) needs its driving
// worked out again; this is the driver that works it out, closed-loop, and
// the script records what it did.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

struct PathSample {
    float x = 0.0f, y = 0.0f;  // on the ground, metres
    float speed = 0.0f;        // metres per second
};

struct CarOnGround {
    float x = 0.0f, y = 0.0f;    // position on the ground
    float headingX = 1.0f, headingY = 0.0f;  // unit forward on the ground
    float speed = 0.0f;          // metres per second
    float yawRate = 0.0f;        // radians per second, positive turning left
};

struct DriverCommand {
    bool throttle = false;
    float roll = 0.0f;  // the remote's roll: positive steers left, 0 none
    bool brake = false;  // the car runs too fast for the path here
};

class PathFollower {
public:
    explicit PathFollower(std::vector<PathSample> path) : mPath(std::move(path)) {}

    // The command for a car at `car`; the search for the nearest point of
    // the path goes forward from the last one found.
    DriverCommand Steer(const CarOnGround& car);
    // The index of the path's point nearest the car at the last Steer.
    size_t Nearest() const { return mNearest; }
    size_t Size() const { return mPath.size(); }
    // Signed distance of the car from the path at the last Steer, left positive.
    float Offset() const { return mOffset; }
    // The car stands off the road, far from the path at the last Steer and
    // slower than the reset's 10 mph: the player would put it back.
    bool Stuck(const CarOnGround& car) const;

private:
    std::vector<PathSample> mPath;
    size_t mNearest = 0;
    float mOffset = 0.0f;
    bool mThrottle = false;
};
