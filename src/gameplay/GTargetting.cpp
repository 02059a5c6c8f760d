// A car's search for the closest other car to fire at.
#include "gameplay/GTargetting.h"

#include "core/umath/VU0.h"
#include "gameplay/GRaceKinds.h"
#include "sim/interfaces/IVehicle.h"

IVehicle* GTargetting::GetClosestTarget(float range, bool angleLimit) const
{
    (void)angleLimit;
    if (mVehicle == nullptr) return nullptr;
    const GTeamRace teams;
    const int myTeam = teams.GetWhichTeam(mVehicle->GetSimable());
    IVehicle* best = nullptr;
    float bestDistance = range;
    for (IVehicle* other : IVehicle::GetList(VEHICLE_ALL)) {
        if (other == mVehicle || !other->IsActive()) continue;
        const int team = teams.GetWhichTeam(other->GetSimable());
        if (team != GTeamRace::kNoTeam && team == myTeam) continue;
        const float d = bSqrt(VU0_v3distancesquare(other->GetPosition(), mVehicle->GetPosition()));
        if (d <= bestDistance) {
            bestDistance = d;
            best = other;
        }
    }
    return best;
}
