// Support of the module components: clipping, the 192-bit additive random
// generator and the quarter-wave sine table.
#pragma once

#include <cstdint>

namespace Snd9 {

int32_t SNDI_clipint32(int32_t v, int32_t lo, int32_t hi);
int32_t iSNDrandom();
// Host teardown (tests): the generator's state back to its start.
void iSNDrandomReset();
// One cycle over x = 0..1023; ±65535 at the peaks.
int32_t iSNDsin(int32_t x);
const uint16_t* sndsintbl();

}  // namespace Snd9
