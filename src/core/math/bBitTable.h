// A bit table over a caller-owned byte buffer.
#pragma once

struct bBitTable {
    int NumBits;
    unsigned char* Bits;

    // Takes the buffer and clears numBits / 8 bytes of it; numBits must be a multiple of 8.
    void Init(unsigned char* buffer, int numBits);
    void Set(int n) { Bits[n >> 3] |= static_cast<unsigned char>(1u << (n & 7)); }
};
