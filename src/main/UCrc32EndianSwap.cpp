// Byte-order swap of a name key.
#include "main/UCrc32EndianSwap.h"

#include "core/math/bEndian.h"

void bPlatEndianSwap(UCrc32* key) { bEndianSwap32(&key->mCRC); }
