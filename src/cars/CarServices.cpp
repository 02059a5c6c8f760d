// Car models' start-up calls.
// Interim: empty (see CarServices.h).
#include "cars/CarServices.h"

CarPartDatabase CarPartDB;
CarLoader TheCarLoader;

void InitCarRender() {}
void InitStandardModels() {}
void InitCarLoader() {}
void InitVehicleDamage() {}
