// The vehicle classes, keyed by the hashes of their names.
#include "physics/VehicleClass.h"

// Each key is made from its string, so the spelling must stay as it is, while the order of the
// definitions carries no meaning. A new class needs a declaration in the struct too.
const UCrc32 VehicleClass::CAR("CAR");
const UCrc32 VehicleClass::SUBMARINE("SUBMARINE");
const UCrc32 VehicleClass::CHOPPER("CHOPPER");
const UCrc32 VehicleClass::BIKE("BIKE");
const UCrc32 VehicleClass::BOAT("BOAT");
const UCrc32 VehicleClass::SNOWMOBILE("SNOWMOBILE");
const UCrc32 VehicleClass::HOVER("HOVER");
const UCrc32 VehicleClass::PLANE("PLANE");
const UCrc32 VehicleClass::TANK("TANK");
const UCrc32 VehicleClass::TRAILER("TRAILER");
const UCrc32 VehicleClass::TRAIN("TRAIN");
const UCrc32 VehicleClass::TRANSPORT("TRANSPORT");
const UCrc32 VehicleClass::RC("RC");
const UCrc32 VehicleClass::TRACTOR("TRACTOR");
