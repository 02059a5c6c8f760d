// The cars' drawing behaviours, made by name in the Physics category, at their
// rows of the behaviour catalogue.
#include "core/memory/MemoryOperators.h"
#include "physics/DrawCar.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

// Builds the drawing behaviour for each kind of car and registers each Construct function under
// the hash of its name. Traffic, scene and cop cars are built straight from the parameters, while
// a race car first needs its owner's IVehicle to choose a render usage.
Behavior* DrawTraffic::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "DrawTraffic", 0) DrawTraffic(bp);
}

Behavior* DrawNISCar::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "DrawNISCar", 0) DrawNISCar(bp);
}

Behavior* DrawCopCar::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "DrawCopCar", 0) DrawCopCar(bp);
}

Behavior* DrawRaceCar::Construct(const BehaviorParams& bp)
{
    IVehicle* vehicle = nullptr;
    // A null fowner is kept as a null owner, so the next line can refuse it before QueryInterface
    // is called.
    ISimable* owner = bp.fowner != nullptr ? static_cast<ISimable*>(bp.fowner) : nullptr;
    if (owner == nullptr || !owner->QueryInterface(&vehicle)) return nullptr;
    // Driver classes other than human and remote keep this value.
    CarRenderUsage usage = CarRenderUsage_AIRacer;
    if (vehicle->GetDriverClass() == DRIVER_HUMAN)
        usage = CarRenderUsage_Player;
    else if (vehicle->GetDriverClass() == DRIVER_REMOTE)
        usage = CarRenderUsage_RemotePlayer;
    return new (kMemCategory_Physics, "DrawRaceCar", 0) DrawRaceCar(bp, usage);
}

// Rows 25 to 28 are taken here, and the sound and reset behaviours take 29 to 32.
Behavior::Prototype gDrawTrafficPrototype VEHICLE_BEHAVIOR_ROW(25)(UCrc32("DrawTraffic"), DrawTraffic::Construct);
Behavior::Prototype gDrawNISCarPrototype VEHICLE_BEHAVIOR_ROW(26)(UCrc32("DrawNISCar"), DrawNISCar::Construct);
Behavior::Prototype gDrawCopCarPrototype VEHICLE_BEHAVIOR_ROW(27)(UCrc32("DrawCopCar"), DrawCopCar::Construct);
Behavior::Prototype gDrawRaceCarPrototype VEHICLE_BEHAVIOR_ROW(28)(UCrc32("DrawRaceCar"), DrawRaceCar::Construct);
