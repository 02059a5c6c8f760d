// Car models' start-up calls that need no state of their own.
#include "cars/CarServices.h"

// The loader needs no set-up beyond its construction.
void InitCarLoader() {}
void InitVehicleDamage() {}
