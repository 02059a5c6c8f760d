// A bit table over a caller-owned byte buffer.
#include "core/math/bBitTable.h"

#include <cstring>

#include "core/Korb.hpp"

void bBitTable::Init(unsigned char* buffer, int numBits)
{
    Bits = buffer;
    NumBits = numBits;
    bAssert((NumBits % 8) == 0);
    if (NumBits > 0) std::memset(Bits, 0, static_cast<size_t>(NumBits / 8));
}
