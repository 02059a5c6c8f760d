// Car models' start-up calls that need no state of their own.
#include "cars/CarServices.h"

#include "cars/CarDrawTweaks.h"
#include "core/CallLog.h"

// The loader needs no set-up beyond its construction.
void InitCarLoader() {}
void InitVehicleDamage() {}
void KillSkidsOnRaceRestart() {}

void SetNISRaceDriverVisible(int visible) { NISRaceDriverVisible = visible; }
