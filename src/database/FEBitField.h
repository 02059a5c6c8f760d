// A fixed number of flags kept eight to a byte, as the car stable's
// customisation records store them.
#pragma once

#include <cstring>

template <int NumBits>
class FEBitField {
public:
    FEBitField() { ClearAll(); }
    void ClearAll() { std::memset(mBitChunks, 0, sizeof mBitChunks); }
    static constexpr int GetNumBitsInBitChunk() { return 8; }
    static constexpr int GetNumBitChunks() { return (NumBits + 7) / 8; }

    unsigned char mBitChunks[(NumBits + 7) / 8];
};
