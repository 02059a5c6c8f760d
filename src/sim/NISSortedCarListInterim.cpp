// The cinematic's order of every vehicle (see NISSortedCarListInterim.h).
#include "sim/NISSortedCarListInterim.h"

#include <algorithm>

#include "physics/PhysicsTypes.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// Lowest first: the first local player's car 1, any other car 4, a ghost 5.
int OrderKey(IVehicle* vehicle, const ISimable* playerCar)
{
    if (playerCar != nullptr && vehicle->GetSimable() == playerCar) return 1;
    return vehicle->GetDriverClass() == DRIVER_GHOST ? 5 : 4;
}

}  // namespace

int GetNISSortedCarList(IVehicle** out, int capacity)
{
    const IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    const ISimable* playerCar = player != nullptr ? player->GetSimable() : nullptr;
    int count = 0;
    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_ALL)) {
        if (count == capacity) break;
        out[count++] = vehicle;
    }
    // Stable, so equal keys keep the list's order and every run sorts alike.
    std::stable_sort(out, out + count, [playerCar](IVehicle* a, IVehicle* b) {
        return OrderKey(a, playerCar) < OrderKey(b, playerCar);
    });
    return count;
}
