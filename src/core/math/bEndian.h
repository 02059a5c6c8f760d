// Byte-order swaps for data loaded from files of the other byte order.
#pragma once

#include "core/math/bVector.h"

void bEndianSwap16(void* p);
void bEndianSwap32(void* p);
void bEndianSwap64(void* p);

// Each float component reversed in place (bVector3: x, y, z; pad untouched).
void bPlatEndianSwap(bVector2* v);
void bPlatEndianSwap(bVector3* v);
void bPlatEndianSwap(bVector4* v);
void bPlatEndianSwap(bMatrix4* m);
