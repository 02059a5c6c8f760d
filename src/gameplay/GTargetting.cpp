// A car's search for the closest other car to fire at.
#include "gameplay/GTargetting.h"

#include "core/umath/VU0.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GTeamRace.h"
#include "sim/interfaces/IVehicle.h"

IVehicle* GTargetting::GetClosestTarget(float range, bool angleLimit) const
{
    (void)angleLimit;
    if (mVehicle == nullptr) return nullptr;
    const GTeamRace* teams =
        GRaceStatus::IsTeamRace() ? GRaceStatus::fObj->mTeamRaceStatus : nullptr;
    const int myTeam = teams != nullptr ? teams->GetWhichTeam(mVehicle->GetSimable()) : GTeamRace::NUM_TEAMS;
    IVehicle* best = nullptr;
    float bestDistance = range;
    for (IVehicle* other : IVehicle::GetList(VEHICLE_ALL)) {
        if (other == mVehicle || !other->IsActive()) continue;
        const int team = teams != nullptr ? teams->GetWhichTeam(other->GetSimable()) : GTeamRace::NUM_TEAMS;
        if (team != GTeamRace::NUM_TEAMS && team == myTeam) continue;
        const float d = bSqrt(VU0_v3distancesquare(other->GetPosition(), mVehicle->GetPosition()));
        if (d <= bestDistance) {
            bestDistance = d;
            best = other;
        }
    }
    return best;
}
