// Where a car stands and faces on the map's plane, as the minimap reads it.
// Interim: the minimap's own form of this function is not built yet; the map
// uses this one until it lands.
#pragma once

struct bVector2;
class ISimable;

// pos = (p.z, -p.x) of the object's position p; with a collision body,
// dir = (f.z, -f.x) of its forward vector f, else dir is left as it was.
void GetVehicleVectors(bVector2* pos, bVector2* dir, ISimable* simable);
