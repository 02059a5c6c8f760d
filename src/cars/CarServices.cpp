// Car models' start-up calls that need no state of their own.
#include "cars/CarServices.h"

#include "core/CallLog.h"

// The loader needs no set-up beyond its construction.
void InitCarLoader() {}
void InitVehicleDamage() {}
void KillSkidsOnRaceRestart() {}

namespace {
int sDriverVisible = 1;
}
void SetNISRaceDriverVisible(int visible) { sDriverVisible = visible; }
