// One stored camera take as it lies in its bundle chunk: a 68-byte header,
// the key-index and boundary blocks of the channels, then every element's
// packed values. Takes are used in place; the layout below is shared by the
// loader, the evaluation and the take writer of the tools.
#pragma once

#include <cstddef>

#include "camera/KIVElements.h"
#include "core/list/bList.hpp"

class KIVGroup;

struct KIVElementCount {
    unsigned short nIntervals;
    unsigned short nKeys;
};

// Where each block of a take lies, in bytes from the take's start.
struct KIVTakeLayout {
    static constexpr unsigned int kHeaderSize = 68;
    // Header fields, in bytes from the take's start.
    static constexpr unsigned int kLengthOffset = 12;
    static constexpr unsigned int kAllocatedOffset = 16;
    static constexpr unsigned int kCountsOffset = 20;

    unsigned int KeyIndexOffset[eKIV_NUM_CHANNELS];
    unsigned int ParameterOffset[eKIV_NUM_CHANNELS];
    unsigned int ElementOffset[eKIV_NUM_ELEMENTS];
    unsigned int ElementWords[eKIV_NUM_ELEMENTS];
    unsigned int Size;

    explicit KIVTakeLayout(const KIVElementCount* counts);
    // Stored values of an element: keys of its channel for key elements, intervals otherwise.
    static unsigned int ValueCount(const KIVElementCount* counts, int element);
};

class KIVTakeData : public bTNode<KIVTakeData> {
public:
    KIVGroup* Group;
    float Length;             // seconds
    unsigned int Allocated;   // non-zero for a take built in memory, which its group frees
    KIVElementCount ElementCounts[eKIV_NUM_CHANNELS];

    // Converts the header, the key indices and boundaries and the FLOAT
    // elements from the disc's little-endian order (nothing on this build).
    void PlatEndianSwap();
    // Header, blocks, padding and element data, in bytes.
    unsigned int ComputeActualSize() const;
    // Whether the take sequences other takes.
    bool IsAssembly() const { return ElementCounts[eKIV_CHANNEL_ASSEMBLY].nIntervals != 0; }
    // Why a take read from a chunk with `available` bytes left cannot be used,
    // or null when it can: its counts, size, key indices, boundaries and length.
    static const char* Check(const void* take, size_t available);

    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this); }
};
static_assert(sizeof(void*) != 4 || sizeof(KIVTakeData) == KIVTakeLayout::kHeaderSize,
              "the take header is used in place");
