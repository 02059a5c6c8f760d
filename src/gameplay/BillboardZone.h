// Tells the in-game billboards which zone the game is in ("FE" for the front end).
// Interim: the zone is remembered only.
#pragma once

void BillboardZoneChange(const char* zone);
const char* BillboardLastZone();
