// The billboards' zone (interim; see BillboardZone.h).
#include "gameplay/BillboardZone.h"

namespace {
const char* sLastZone = nullptr;
}
void BillboardZoneChange(const char* zone) { sLastZone = zone; }
const char* BillboardLastZone() { return sLastZone; }
