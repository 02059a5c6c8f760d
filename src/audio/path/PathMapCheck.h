// The check a music map passes before the engine takes it: every table,
// offset, count and node number inside the map's real size, so that the
// engine's own walks can follow the map as it stands.
#pragma once

#include <cstddef>

namespace Path {

struct PathMapFault {
    char text[160];
};

// False with what is wrong in `fault`.
bool PATHI_checkmap(const void* map, size_t size, PathMapFault& fault);

}  // namespace Path
