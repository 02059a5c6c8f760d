// Decoding of the layer III Huffman codes: a first lookup on 8 bits, and
// for longer codes a walk of the code tree bit by bit.
#pragma once

#include <cstdint>

#include "audio/codec/Layer3BitReader.h"
#include "audio/codec/Layer3HuffmanCodes.h"

namespace qv { namespace audio { namespace core {

struct Layer3HuffmanDecoder {
    struct First {
        int16_t ref;   // < 0: a symbol, -(symbol + 1); else the tree node after 8 bits
        uint8_t bits;  // code length of a symbol, 8 otherwise
    };
    First first[256];
    int16_t tree[256][2];  // children: < 0 a symbol, -(symbol + 1); 0 unset; else a node

    // Builds the decoder of a book; false when the book is not a prefix code.
    bool Build(const Layer3CodeBook& book);
    // The symbol (x * 16 + y, or a quadruple index) of the next code.
    uint32_t Decode(Layer3BitReader& reader) const;
};

// The decoders of the pair books (by table number; the unused numbers have
// none) and of the two count1 books, built once.
const Layer3HuffmanDecoder* Layer3PairDecoder(uint32_t table);
const Layer3HuffmanDecoder* Layer3QuadDecoder(uint32_t table);

}}}  // namespace qv::audio::core
