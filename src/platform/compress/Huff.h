// Encoder state of "HUFF" containers: symbol statistics, the code and the output bit accumulator.
#pragma once

struct HuffEncodeContext {
    unsigned count[257];         // per-symbol counts of the final stream
    unsigned bitsarray[256];     // code length of each byte value (0: no code)
    unsigned patternarray[256];  // canonical code of each byte value
    int tree_left[512];          // Huffman tree over the counted symbols
    int tree_right[512];
    unsigned bitnum[32];         // number code: bits of class k
    unsigned repbits[32];        // number code: value bits of class k
    unsigned repbase[32];        // number code: first value of class k
    unsigned masks[33];
    unsigned packbits;           // bits held in workpattern
    unsigned workpattern;
    const unsigned char* bufbase;
    const unsigned char* bufend;
    unsigned char* out;
    unsigned char* outend;
    bool overflow;
    unsigned mostbits;           // longest code
    unsigned codes;              // symbols with a code
    unsigned clue;               // escape symbol
    unsigned dclue, clues, dclues;
    int mindelta, maxdelta;
};
