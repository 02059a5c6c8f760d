// Tells the in-game advertising which zone the game is in ("FE" for the
// front end). This build serves no advertising: the zone is remembered for
// whoever asks, and nothing else happens.
#pragma once

void MassiveDoZoneChange(const char* zone);
const char* BillboardLastZone();
