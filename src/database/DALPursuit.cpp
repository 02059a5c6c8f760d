// The pursuit data interface.
#include "database/DALPursuit.h"

#include <cmath>

#include "ai/AIPursuit.h"
#include "physics/VehicleClass.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

// Answers pursuit queries by walking from the first local player to the vehicle, its AI and that
// AI's pursuit, afresh at each call. A missing link makes the time, timer and cop-count queries
// fail, while the two yes-or-no queries still succeed with 0. The cop distance needs no pursuit:
// it scans the AI cop vehicles and gives the nearest one as a fraction of this range.
float Tweak_RadarRange = 300.0f;

IVehicle* DALPursuit::GetPlayerVehicle()
{
    // Returns on the first pass, so a second local player is not tried even when the first one has
    // no vehicle.
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        return UCOM::QueryInterface<IVehicle>(player->GetSimable());
    return nullptr;
}

AIPursuit* DALPursuit::GetPursuit()
{
    const IVehicle* vehicle = GetPlayerVehicle();
    IVehicleAI* ai = vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr;
    return ai != nullptr ? ai->GetPursuit() : nullptr;
}

bool DALPursuit::GetNearestCopDistance(float& out)
{
    IRigidBody* body = UCOM::QueryInterface<IRigidBody>(GetPlayerVehicle());
    if (body == nullptr) return false;
    const UMath::Vector3& from = body->GetPosition();
    bool found = false;
    // Starting at the range makes it the cut-off as well: a cop farther away never passes the
    // comparison below, and with none inside it the call fails and leaves out untouched.
    float nearest = Tweak_RadarRange;
    for (IVehicle* cop : IVehicle::GetList(VEHICLE_AICOPS)) {
        if (cop->GetVehicleClass() == VehicleClass::CHOPPER || !cop->IsActive() || cop->IsAnimating()) continue;
        const UMath::Vector3& at = cop->GetPosition();
        const float dx = at.x - from.x, dy = at.y - from.y, dz = at.z - from.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The equal case lets a cop exactly at the range count, with the answer 1.
        if (d <= nearest) {
            nearest = d;
            found = true;
        }
    }
    if (!found) return false;
    // With a range of 300, a cop 75 away gives 0.25; smaller means closer.
    const float fraction = nearest / Tweak_RadarRange;
    out = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    return true;
}

bool DALPursuit::GetFloat(int valueType, float& out, int, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    const AIPursuit* pursuit = nullptr;
    switch (valueType) {
    case 11000:
        if ((pursuit = GetPursuit()) == nullptr) return false;
        out = pursuit->mTotalPursuitTime;
        return true;
    case 11001:
        if ((pursuit = GetPursuit()) == nullptr) return false;
        out = pursuit->mBackupCountdownTimer;
        return true;
    case 11002: return GetNearestCopDistance(out);
    default: return ReportInvalidValueType("DALPursuit", "GetFloat", valueType);
    }
}

bool DALPursuit::GetInt(int valueType, int& out, int, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    switch (valueType) {
    case 11003: out = GetPursuit() != nullptr ? 1 : 0; return true;
    case 11004: {
        const IVehicle* vehicle = GetPlayerVehicle();
        IVehicleAI* ai = vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr;
        out = ai != nullptr && ai->IsCopVehicle() ? 1 : 0;
        return true;
    }
    case 11005: {
        const AIPursuit* pursuit = GetPursuit();
        if (pursuit == nullptr) return false;
        out = pursuit->mTotalCopsInvolved;
        return true;
    }
    default: return ReportInvalidValueType("DALPursuit", "GetInt", valueType);
    }
}
