// What a driver sees of a car of the running game, for the path follower:
// where it stands on the ground, its heading, speed and turn.
#pragma once

#include <cmath>

#include "lib/PathFollower.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"

// The simulation's y is up and its frame left-handed seen from above: on the
// ground's x and z a turn to the left turns the heading anticlockwise, and
// the yaw about y counts the other way.
inline CarOnGround SeeCarOnGround(const ISimable& car)
{
    CarOnGround seen;
    const UMath::Vector3& p = car.GetPosition();
    UMath::Vector3 v, w, f;
    car.GetLinearVelocity(v);
    car.GetAngularVelocity(w);
    car.GetRigidBody()->GetForwardVector(f);
    seen.x = p.x, seen.y = p.z;
    const float length = std::hypot(f.x, f.z);
    if (length > 0.0f) seen.headingX = f.x / length, seen.headingY = f.z / length;
    seen.speed = std::hypot(v.x, v.z);
    seen.yawRate = -w.y;
    return seen;
}
