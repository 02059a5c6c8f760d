// A screen's shape file in memory: checked whole against its size, relocated
// in place, and searched for a shape by id.
#pragma once

#include "frontend/fyt/FytGeoFormat.h"

// Checks every offset, count and record of the file against its `size`
// bytes (records inside the file, 4-aligned, no record overlapping another,
// texture elements of exactly two triangles), then turns every non-null
// offset into an address. A file that does not hold is left as it was:
// false, with the reason in `reason`.
bool FytGeoRelocate(void* data, unsigned long size, const char** reason);
// The first shape of a relocated file with that id; null when none has it.
const tFytGeoFileShape* FytGeoFindShape(const tFytGeoFile* file, long id);
