// Car light effects (interim; see VehicleFX.h).
#include "cars/VehicleFX.h"

unsigned int VehicleFX::LookupID(UCrc32) { return 0; }

VehicleFX::LightMap* VehicleFX::GetMaps()
{
    static LightMap maps[] = {
        {0x0001, UCrc32("LIGHT_LHEAD"), 0},    {0x0002, UCrc32("LIGHT_RHEAD"), 0},
        {0x0004, UCrc32("LIGHT_CHEAD"), 0},    {0x0008, UCrc32("LIGHT_LBRAKE"), 0},
        {0x0010, UCrc32("LIGHT_RBRAKE"), 0},   {0x0020, UCrc32("LIGHT_CBRAKE"), 0},
        {0x0040, UCrc32("LIGHT_LREVERSE"), 0}, {0x0080, UCrc32("LIGHT_RREVERSE"), 0},
        {0x0100, UCrc32("LIGHT_LRSIGNAL"), 0}, {0x0200, UCrc32("LIGHT_RRSIGNAL"), 0},
        {0x0400, UCrc32("LIGHT_LFSIGNAL"), 0}, {0x0800, UCrc32("LIGHT_RFSIGNAL"), 0},
        {0x1000, UCrc32("LIGHT_COPRED"), 0},   {0x2000, UCrc32("LIGHT_COPBLUE"), 0},
        {0x4000, UCrc32("LIGHT_COPWHITE"), 0}, {0, UCrc32::kNull, 0},
    };
    return maps;
}
