// Car models' start-up calls.
// Interim: empty (see CarServices.h).
#include "cars/CarServices.h"

#include "core/CallLog.h"

CarLoader TheCarLoader;

void InitCarRender() {}
void InitStandardModels() {}
void InitCarLoader() {}
void InitVehicleDamage() {}
void InitCarEffects() { CallLog::Record("InitCarEffects"); }
void CloseCarEffects() { CallLog::Record("CloseCarEffects"); }
void KillSkidsOnRaceRestart() {}

namespace {
int sDriverVisible = 1;
}
void SetNISRaceDriverVisible(int visible) { sDriverVisible = visible; }
