// Fixed set of flags packed into words, bit i at 2^(i mod bits) of word i / bits.
#pragma once

namespace UTL {
namespace Collections {

template <typename Word, unsigned int NBits>
class BitArray {
public:
    static constexpr unsigned int kWordBits = sizeof(Word) * 8;
    static constexpr unsigned int kNumWords = (NBits + kWordBits - 1) / kWordBits;

    BitArray() { Clear(); }
    BitArray(const BitArray& other) { *this = other; }

    BitArray& operator=(const BitArray& other)
    {
        for (unsigned int i = 0; i < kNumWords; ++i) Words[i] = other.Words[i];
        return *this;
    }

    bool operator!=(const BitArray& other) const
    {
        for (unsigned int i = 0; i < kNumWords; ++i) {
            if (Words[i] != other.Words[i]) return true;
        }
        return false;
    }

    void Clear()
    {
        for (unsigned int i = 0; i < kNumWords; ++i) Words[i] = 0;
    }

    // Single bits; an index not below NBits is ignored.
    void SetBit(unsigned int i)
    {
        if (i < NBits) Words[i / kWordBits] |= Mask(i);
    }
    void ClearBit(unsigned int i)
    {
        if (i < NBits) Words[i / kWordBits] &= (Word)~Mask(i);
    }
    bool TestBit(unsigned int i) const { return i < NBits && (Words[i / kWordBits] & Mask(i)) != 0; }

    Word Words[kNumWords];

private:
    static Word Mask(unsigned int i) { return (Word)((Word)1 << (i % kWordBits)); }
};

}  // namespace Collections
}  // namespace UTL
