// Chunk records: the tagged, sized, nesting records of every resource file,
// and the header of a tagged-group section inside a chunk.
#pragma once

#include "core/CoreTypes.h"

// Bit 31 of a chunk ID marks a container, whose payload is tiled exactly by
// its sub-chunks. ID 0 is the padding chunk.
constexpr unsigned int BCHUNK_CONTAINER_BIT = 0x80000000u;

// A chunk after a payload of odd size sits at any byte offset, so the header
// is packed: every read of a field is a byte-safe copy, whatever the address.
struct __attribute__((packed)) bChunk {
    unsigned int ID;
    int Size;  // payload bytes after the 8-byte header, padding included

    unsigned int GetID() const { return ID; }
    int GetSize() const { return Size; }
    bool IsContainer() const { return (ID & BCHUNK_CONTAINER_BIT) != 0; }

    // Payload of a data chunk (the chunk's address + 8); halts on a container.
    char* GetData();
    // First sub-chunk of a container (the chunk's address + 8); halts on a data chunk.
    bChunk* GetFirstChunk();
    // The chunk that follows this one: address + 8 + Size.
    bChunk* GetNext() { return reinterpret_cast<bChunk*>(reinterpret_cast<char*>(this) + 8 + Size); }
    // Where the walk of a container's sub-chunks ends: its address + 8 + Size.
    bChunk* GetLastChunk() { return GetNext(); }
    // The payload address rounded up to `alignment` (a power of two); the
    // skipped bytes belong to the payload.
    char* GetAlignedData(int alignment);
    // Payload bytes from the aligned payload address to the chunk's end.
    int GetAlignedSize(int alignment);
};
static_assert(sizeof(bChunk) == 8);
static_assert(offsetof(bChunk, ID) == 0 && offsetof(bChunk, Size) == 4);

// Begins a tagged-group section at the chunk payload rounded up to 16 bytes;
// the group data follows the header.
struct bChunkCarpHeader {
    int mCrpSize;        // bytes of group data after the header
    int mSectionNumber;
    int mFlags;          // bit 0: the section has been fixed up in memory
    int mLastAddress;    // this header's address at the last fix-up

    // Reverses the byte order of the first three words (files hold them
    // byte-reversed); mLastAddress is left alone.
    void PlatformEndianSwap();
};
static_assert(sizeof(bChunkCarpHeader) == 16);
static_assert(offsetof(bChunkCarpHeader, mCrpSize) == 0 && offsetof(bChunkCarpHeader, mSectionNumber) == 4 &&
              offsetof(bChunkCarpHeader, mFlags) == 8 && offsetof(bChunkCarpHeader, mLastAddress) == 12);
