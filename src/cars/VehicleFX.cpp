// Car light effects (interim; see VehicleFX.h).
#include "cars/VehicleFX.h"

unsigned int VehicleFX::LookupID(UCrc32) { return 0; }
