// Car part ids by part name.
#pragma once

#include "core/hash/UCrc32.h"

// The car part id of a part name hash (the old names count too); -1 for none.
int GetCarPartIDFromCrc(UCrc32 name);
