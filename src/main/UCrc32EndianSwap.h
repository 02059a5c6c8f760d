// Byte-order swap of a name key read from a file of the other byte order.
#pragma once

#include "core/hash/UCrc32.h"

// Reverses the bytes of the 32-bit key in place.
void bPlatEndianSwap(UCrc32* key);
