// The race gameplay's start-up calls.
// Interim: see GameplayServices.h.
#include "gameplay/GameplayServices.h"

#include "gameplay/BillboardZone.h"


namespace {
const char* sLastZone = nullptr;
}
void BillboardZoneChange(const char* zone) { sLastZone = zone; }
const char* BillboardLastZone() { return sLastZone; }
