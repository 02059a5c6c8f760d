// The check a crossfade table passes before a track block binds it: every
// section offset, count, record, id and asset data offset inside the table,
// so that binding and evaluating it trust the data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace TMIX {

struct TableFault {
    char text[160];
};

// `maxOutputs`: how many outputs and control outputs the user takes at most.
// False with what is wrong in `fault`.
bool CheckTable(const void* table, size_t size, uint32_t maxOutputs, TableFault& fault);

}  // namespace TMIX
