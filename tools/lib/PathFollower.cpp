#include "lib/PathFollower.h"

#include <algorithm>
#include <cmath>

namespace {

// How far ahead the car is pointed: nearer at a crawl, further at speed.
constexpr float kLookAheadBase = 8.0f;
constexpr float kLookAheadPerSpeed = 0.6f;
// The turn asked for per radian of heading off the aim point, and its limit.
constexpr float kTurnPerHeadingError = 2.0f;
constexpr float kMostTurn = 1.0f;
// The remote's roll: below kLeastRoll the game's dead zone swallows it; a
// turn rate off by more than kTurnSlack gets a roll growing with the miss.
constexpr float kLeastRoll = 0.40f;
constexpr float kMostExtraRoll = 0.10f;
constexpr float kExtraRollPerMiss = 0.2f;
constexpr float kTurnSlack = 0.05f;
// The throttle holds the path's speed within this much either way; this
// much over it asks for the brake.
constexpr float kSpeedSlack = 0.5f;
constexpr float kBrakeSlack = 3.0f;
// How far along the path the nearest point is looked for, in samples.
constexpr size_t kSearchAhead = 300;
// Stuck: this far off the path (m) and slower than this (m/s).
constexpr float kLost = 20.0f, kStuckSpeed = 4.0f;

}  // namespace

bool PathFollower::Stuck(const CarOnGround& car) const
{
    return std::fabs(mOffset) > kLost && car.speed < kStuckSpeed;
}

DriverCommand PathFollower::Steer(const CarOnGround& car)
{
    DriverCommand command;
    if (mPath.empty()) return command;
    const size_t last = std::min(mPath.size(), mNearest + kSearchAhead);
    float best = 1e30f;
    for (size_t i = mNearest; i < last; ++i) {
        const float dx = mPath[i].x - car.x, dy = mPath[i].y - car.y;
        const float d = dx * dx + dy * dy;
        if (d < best) best = d, mNearest = i;
    }
    const PathSample& here = mPath[mNearest];
    if (mNearest + 1 < mPath.size()) {
        const float tx = mPath[mNearest + 1].x - here.x, ty = mPath[mNearest + 1].y - here.y;
        const float length = std::sqrt(tx * tx + ty * ty);
        mOffset = length > 0.0f ? (tx * (car.y - here.y) - ty * (car.x - here.x)) / length : 0.0f;
    }

    // The aim point: the look-ahead distance along the path.
    const float lookAhead = kLookAheadBase + kLookAheadPerSpeed * car.speed;
    size_t aim = mNearest;
    float along = 0.0f;
    while (aim + 1 < mPath.size() && along < lookAhead) {
        along += std::hypot(mPath[aim + 1].x - mPath[aim].x, mPath[aim + 1].y - mPath[aim].y);
        ++aim;
    }
    const float ax = mPath[aim].x - car.x, ay = mPath[aim].y - car.y;
    const float headingError =
        std::atan2(car.headingX * ay - car.headingY * ax, car.headingX * ax + car.headingY * ay);
    const float wantedTurn = std::clamp(kTurnPerHeadingError * headingError, -kMostTurn, kMostTurn);
    const float miss = wantedTurn - car.yawRate;
    if (std::fabs(miss) > kTurnSlack) {
        const float roll = kLeastRoll + std::min(kMostExtraRoll, kExtraRollPerMiss * (std::fabs(miss) - kTurnSlack));
        // Whole hundredths keep the script's lines short and few.
        command.roll = std::copysign(std::round(roll * 100.0f) / 100.0f, miss);
    }

    // The speed the path had at the aim point: the car is ready for it on arrival.
    const float wanted = mPath[aim].speed;
    if (car.speed < wanted - kSpeedSlack) mThrottle = true;
    else if (car.speed > wanted + kSpeedSlack) mThrottle = false;
    command.throttle = mThrottle;
    command.brake = car.speed > wanted + kBrakeSlack;
    return command;
}
