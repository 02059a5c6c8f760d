// The car light table, built from the car-light names of the world tables.
#include "cars/VehicleFX.h"

#include "core/hash/bStringHash.h"
#include "world/WorldUnitTables.h"

unsigned int VehicleFX::LookupID(UCrc32) { return 0; }

namespace {
// Marker names of the single lights that show on the model.
unsigned int MarkerOf(unsigned int light)
{
    struct Row {
        unsigned int light;
        const char* marker;
    };
    static const Row kMarkers[] = {
        {0x0001, "LEFT_HEADLIGHT"},  {0x0002, "RIGHT_HEADLIGHT"},  {0x0004, "CENTRE_HEADLIGHT"},
        {0x0008, "LEFT_BRAKELIGHT"}, {0x0010, "RIGHT_BRAKELIGHT"}, {0x0020, "CENTRE_BRAKELIGHT"},
        {0x0040, "LEFT_REVERSE"},    {0x0080, "RIGHT_REVERSE"},    {0x1000, "COPLIGHTRED"},
        {0x2000, "COPLIGHTBLUE"},    {0x4000, "COPLIGHTWHITE"},
    };
    for (const Row& row : kMarkers)
        if (row.light == light) return bStringHash(row.marker);
    return 0;
}
}  // namespace

VehicleFX::LightMap* VehicleFX::GetMaps()
{
    constexpr int kRows = sizeof(vehicle_fx_maps) / sizeof(vehicle_fx_maps[0]);
    static LightMap maps[kRows] = {};
    static bool built = false;
    if (!built) {
        for (int i = 0; i < kRows; ++i) maps[i] = {vehicle_fx_maps[i].flags, 0, 0, MarkerOf(vehicle_fx_maps[i].flags)};
        built = true;
    }
    return maps;
}
