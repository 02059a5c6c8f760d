// The layer III Huffman code books, as code words and lengths.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

struct Layer3CodeBook {
    const uint16_t* codes;  // null for the table numbers the format leaves unused
    const uint8_t* lengths;
    uint8_t dimension;      // x and y run 0..dimension-1; 0 for a quadruple book
    uint8_t linBits;
};

constexpr uint32_t kLayer3PairTables = 32;
extern const Layer3CodeBook kLayer3PairBooks[kLayer3PairTables];
extern const Layer3CodeBook kLayer3QuadBooks[2];  // count1 tables A and B

}}}  // namespace qv::audio::core
