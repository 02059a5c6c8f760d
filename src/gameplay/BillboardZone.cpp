// The advertising zone; see BillboardZone.h.
#include "gameplay/BillboardZone.h"

namespace {
const char* sLastZone = nullptr;
}
void MassiveDoZoneChange(const char* zone) { sLastZone = zone; }
const char* BillboardLastZone() { return sLastZone; }
