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
    template <class Reader>
    uint32_t Decode(Reader& reader) const
    {
        const First e = first[reader.Peek(8)];
        reader.Get(e.bits);
        if (e.ref < 0) return uint32_t(-(e.ref + 1));
        int node = e.ref;
        // A complete code ends within 19 bits; the bound only guards the loop.
        for (int guard = 0; guard < 24; ++guard) {
            const int16_t child = tree[node][reader.Get(1)];
            if (child < 0) return uint32_t(-(child + 1));
            if (child == 0) break;
            node = child;
        }
        return 0;
    }
};

// The decoders of the pair books (by table number; the unused numbers have
// none) and of the two count1 books, built once.
const Layer3HuffmanDecoder* Layer3PairDecoder(uint32_t table);
const Layer3HuffmanDecoder* Layer3QuadDecoder(uint32_t table);

}}}  // namespace qv::audio::core
