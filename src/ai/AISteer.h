// Steering vectors for the actions: pursuit, ram intercepts, obstacle
// avoidance and the push apart of cars modelled as capsules.
#pragma once

#include "ai/AIAvoidable.h"
#include "core/umath/UMathTypes.h"

class IBody;
class IVehicleAI;

namespace AISteer {

// Towards where the target will be in one second.
void Pursuit(UMath::Vector3& out, const UMath::Vector3& position, const UMath::Vector3& velocity,
             const UMath::Vector3& targetPosition, const UMath::Vector3& targetVelocity);
// The intercept course at `speed`, scaled to that speed; zero when the aim
// point is where the car already is.
void Ram(UMath::Vector3& out, const UMath::Vector3& position, float speed, const UMath::Vector3& targetPosition,
         const UMath::Vector3& targetVelocity);
// A unit vector past the nearer side of an obstacle 25 m ahead; zero when
// the probe misses it.
void Avoid(UMath::Vector3& out, const UMath::Vector3& position, const UMath::Vector3& direction, float spare,
           float ownRadius, const UMath::Vector3& obstaclePosition, float obstacleRadius);
// Inverse-square push along the separation of two capsules, added to out.
void Separation(UMath::Vector3& out, const UMath::Vector3& a0, const UMath::Vector3& a1, float ra,
                const UMath::Vector3& b0, const UMath::Vector3& b1, float rb);
// The capsule round a body: its axis ends and radius.
void SetupCapsule(const IBody& body, UMath::Vector3& a, UMath::Vector3& b, float& radius);
// Separation of two bodies, strengthened when they are about to meet; never
// longer than 44.44445 (160 km/h).
void Seperation(UMath::Vector3& out, const IBody* myBody, const IBody* targetBody, float scale,
                float approachWeight);
void VehicleSeperation(UMath::Vector3& out, const IBody* ownBody, const AIAvoidable::List& neighbours,
                       float scale, float approachWeight);
void AvoidSimpleAvoidable(UMath::Vector3& out, const IBody* ownBody, const AIAvoidable::List& neighbours,
                          float spare);
// The speed to reach a target `distance` ahead (negative: behind) moving at targetSpeed.
float GetDesiredSpeedToTarget(float distance, float targetSpeed);

}  // namespace AISteer

// The vector between the closest points of segments a0-a1 and b0-b1.
void LineSegSeperation(UMath::Vector3& out, const UMath::Vector3& a0, const UMath::Vector3& a1,
                       const UMath::Vector3& b0, const UMath::Vector3& b1);
