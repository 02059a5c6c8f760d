// The packed encoding of the language files' texts: ASCII and the most used
// other characters in one byte, the rest in two (a page's lead byte, then a
// byte from 0x80), through the character table of the histogram chunk.
#pragma once

struct WideCharHistogram {
    static constexpr int kMaxEntries = 3072;
    int NumEntries;
    unsigned short EntryTable[kMaxEntries];

    // The file's little-endian fields in the platform's order (nothing to do here).
    void PlatEndianSwap() {}
    // Both write at most max - 1 characters (bytes) and always a terminator
    // when max is above 0; true when every character had a code. An unknown
    // character unpacks as '_' and is dropped when packing.
    bool PackString(char* out, int max, const unsigned short* wide) const;
    bool UnpackString(unsigned short* out, int max, const char* packed) const;

    // Entry i, or 0 past the entries the file gives.
    unsigned short Entry(int i) const { return i >= 0 && i < NumEntries ? EntryTable[i] : 0; }
};
static_assert(sizeof(WideCharHistogram) == 4 + 2 * 3072, "the histogram chunk's layout");
