// Car customisation records (interim; see VehicleCustomizations.h).
#include "cars/VehicleCustomizations.h"

void VehicleCustomizations::ReadFrom(const PresetCar*) {}
void VehicleCustomizations::ReadFrom(RideInfo*) {}
bool VehicleCustomizations::WriteTo(Attrib::Gen::pvehicle&) const { return true; }
