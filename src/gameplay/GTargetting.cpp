// A car's choice of the racer it aims at: the nearest other racer inside a
// cone ahead of it.
#include "gameplay/GTargetting.h"

#include <cmath>

#include "core/umath/VU0.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GEliminationRace.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GTeamRace.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

constexpr float kMaxConeDegrees = 180.0f;
// About 141.4 m: a racer further away is out of reach.
constexpr float kMaxTargetDistanceSquare = 20000.0f;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// The angle (degrees) on the ground between the car's nose and the way to `to`.
double HorizontalAngle(const UMath::Vector3& forward, const UMath::Vector3& from, const UMath::Vector3& to)
{
    const double dx = static_cast<double>(to.x) - from.x;
    const double dz = static_cast<double>(to.z) - from.z;
    const double cross = static_cast<double>(forward.x) * dz - static_cast<double>(forward.z) * dx;
    const double dot = static_cast<double>(forward.x) * dx + static_cast<double>(forward.z) * dz;
    return std::atan2(std::fabs(cross), dot) * kDegreesPerRadian;
}

// Racers the race itself takes out of the aim: the eliminated, team-mates and
// those who have finished.
bool IsOutOfTheRace(IVehicle* aiming, IVehicle* other)
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr) return false;
    ISimable* otherCar = other->GetSimable();
    GRacerInfo* racer = race->GetRacerInfo(otherCar);
    if (GRaceStatus::IsEliminationRace()) {
        GEliminationRace* elimination = race->GetEliminationRace();
        if (elimination != nullptr && racer != nullptr && elimination->HasPlayerBeenEliminated(racer)) return true;
    }
    if (GRaceStatus::IsTeamRace()) {
        GTeamRace* teams = race->GetTeamRace();
        if (teams != nullptr && teams->GetWhichTeam(otherCar) == teams->GetWhichTeam(aiming->GetSimable()))
            return true;
    }
    return racer != nullptr && (racer->GetFinishReason() & kFinishReason_Completed) != 0;
}

}  // namespace

IVehicle* GTargetting::GetClosestTarget(float coneDegrees, bool) { return Choose(coneDegrees, false); }

IVehicle* GTargetting::GetClosestTargetBehind(float coneDegrees) { return Choose(coneDegrees, true); }

IVehicle* GTargetting::Choose(float coneDegrees, bool behind)
{
    const float cone = coneDegrees > kMaxConeDegrees ? kMaxConeDegrees : coneDegrees;
    mTargetVehicule = nullptr;
    mDistMin = -1.0f;
    if (mPlayerVehicule == nullptr) return nullptr;
    ISimable* me = mPlayerVehicule->GetSimable();
    const IRigidBody* body = me != nullptr ? me->GetRigidBody() : nullptr;
    if (body == nullptr) return nullptr;
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    if (behind) forward = {-forward.x, -forward.y, -forward.z};
    const UMath::Vector3& from = mPlayerVehicule->GetPosition();

    for (IVehicle* other : IVehicle::GetList(VEHICLE_RACERS)) {
        if (other->GetArcadeStatus().mWarpSpeedTimer > 0.0f) continue;
        if (IsOutOfTheRace(mPlayerVehicule, other)) continue;
        const UMath::Vector3& to = other->GetPosition();
        if (2.0 * HorizontalAngle(forward, from, to) > cone) continue;
        // The aiming car itself is at distance 0; on a tie the first listed stays.
        const float d = VU0_v3distancesquare(to, from);
        if (d > 0.0f && d < kMaxTargetDistanceSquare && (mTargetVehicule == nullptr || d < mDistMin)) {
            mTargetVehicule = other;
            mDistMin = d;
        }
    }
    return mTargetVehicule;
}
