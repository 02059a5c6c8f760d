// The check a crossfade table passes before a track block binds it: every
// section offset, count, record, id and asset data offset inside the table,
// so that binding and evaluating it trust the data; and each granular
// asset's data as the granular player checks them (which puts their numbers
// in the machine's order, as binding them would).
#pragma once

#include <cstddef>
#include <cstdint>

namespace TMIX {

struct TableFault {
    char text[160];
};

// `maxOutputs`: how many outputs and control outputs the user takes at most.
// False with what is wrong in `fault`.
bool CheckTable(void* table, size_t size, uint32_t maxOutputs, TableFault& fault);

}  // namespace TMIX
