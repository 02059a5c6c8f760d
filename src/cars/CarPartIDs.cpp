// Car part ids by part name, from the part name tables.
#include "cars/CarPartIDs.h"

#include "world/WorldUnitTables.h"

namespace {

int FindIn(const CarPartIDNameMap& map, UCrc32 name)
{
    for (int i = 0; i < map.count; ++i)
        if (map.rows[i].key == name) return map.rows[i].id;
    return -1;
}

}  // namespace

int GetCarPartIDFromCrc(UCrc32 name)
{
    const int id = FindIn(CarPartIDNames, name);
    return id >= 0 ? id : FindIn(CarPartIDOldNames, name);
}
