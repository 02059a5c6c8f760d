/*
 * Turns the layer III code books into decoders that need one 8-bit lookup for short codes and a
 * bit-by-bit tree walk for longer ones. Build first grows a binary tree from the code words, then
 * runs the 256 byte values through it to fill the lookup. The whole set is built on first use and
 * then shared through the two accessors at the end.
 */
#include "audio/codec/Layer3Huffman.h"

#include <cstring>

namespace qv { namespace audio { namespace core {

bool Layer3HuffmanDecoder::Build(const Layer3CodeBook& book)
{
    std::memset(tree, 0, sizeof(tree));
    const uint32_t count = book.dimension ? uint32_t(book.dimension) * book.dimension : 16u;
    int nodes = 1;
    for (uint32_t i = 0; i < count; ++i) {
        // In a pair book of dimension 16, i = 35 gives x = 2 and y = 3, so the symbol is 0x23.
        const uint32_t symbol = book.dimension ? (i / book.dimension) << 4 | (i % book.dimension) : i;
        const uint32_t len = book.lengths[i];
        int node = 0;
        for (uint32_t b = len; b-- > 0;) {
            const uint32_t bit = (book.codes[i] >> b) & 1u;
            int16_t& child = tree[node][bit];
            if (b == 0) {
                if (child != 0) return false;
                // The extra 1 keeps symbol 0 apart from 0, which marks an unset child.
                child = int16_t(-int(symbol) - 1);
            } else {
                if (child < 0) return false;
                if (child == 0) {
                    if (nodes >= 256) return false;
                    child = int16_t(nodes++);
                }
                node = child;
            }
        }
    }
    for (uint32_t prefix = 0; prefix < 256; ++prefix) {
        int node = 0;
        First entry = {0, 8};
        for (uint32_t b = 0; b < 8; ++b) {
            const int16_t child = tree[node][(prefix >> (7 - b)) & 1u];
            if (child <= 0) {
                // A prefix that starts no code gets -1, which decodes as symbol 0, and still uses
                // up its bits so the reader moves on.
                entry = {child == 0 ? int16_t(-1) : child, uint8_t(b + 1)};
                break;
            }
            node = child;
            entry = {int16_t(node), 8};
        }
        first[prefix] = entry;
    }
    return true;
}

namespace {
struct Decoders {
    Layer3HuffmanDecoder pair[kLayer3PairTables];
    bool pairBuilt[kLayer3PairTables];
    Layer3HuffmanDecoder quad[2];
    Decoders()
    {
        for (uint32_t t = 0; t < kLayer3PairTables; ++t)
            pairBuilt[t] = kLayer3PairBooks[t].codes && pair[t].Build(kLayer3PairBooks[t]);
        quad[0].Build(kLayer3QuadBooks[0]);
        quad[1].Build(kLayer3QuadBooks[1]);
    }
};
const Decoders& TheDecoders()
{
    static const Decoders decoders;
    return decoders;
}
}  // namespace

const Layer3HuffmanDecoder* Layer3PairDecoder(uint32_t table)
{
    const Decoders& d = TheDecoders();
    return table < kLayer3PairTables && d.pairBuilt[table] ? &d.pair[table] : nullptr;
}

const Layer3HuffmanDecoder* Layer3QuadDecoder(uint32_t table) { return &TheDecoders().quad[table & 1u]; }

}}}  // namespace qv::audio::core
