// Headers of the LZ containers ("HUFF", "COMP", "RAWW", "JDLZ") and of in-place blocks.
#pragma once

#include <cstddef>
#include "core/CoreTypes.h"

// Container IDs: the four characters are the bytes of the value stored little-endian.
constexpr u32 LZ_ID_HUFF = 0x46465548;  // "HUFF"
constexpr u32 LZ_ID_COMP = 0x504D4F43;  // "COMP"
constexpr u32 LZ_ID_RAWW = 0x57574152;  // "RAWW"
constexpr u32 LZ_ID_JDLZ = 0x5A4C444A;  // "JDLZ"

constexpr int LZ_HEADER_SIZE = 16;

// Containers and in-place blocks sit inside chunk payloads at any byte
// offset, so both headers are packed: every read of a field is a byte-safe copy.
struct __attribute__((packed)) LZHeader {
    u32 ID;
    u8 Version;           // 1 for HUFF, COMP, RAWW; 2 for JDLZ
    u8 HeaderSize;        // 16
    u16 Flags;            // COMP: 1 means the payload is stored
    u32 UncompressedSize;
    u32 CompressedSize;   // JDLZ, COMP: whole container; HUFF, RAWW: payload only
};
static_assert(sizeof(LZHeader) == 16);
static_assert(offsetof(LZHeader, UncompressedSize) == 8);
static_assert(offsetof(LZHeader, CompressedSize) == 12);

bool LZValidHeader(LZHeader* header);
// Brings a header made by the off-line tools (little-endian) into the
// platform's order: ID, Flags and both sizes; nothing to do on a
// little-endian host.
void LZByteSwapHeader(LZHeader* header);
// Bytes of the whole container the header describes (header included), or 0
// when the header is none of the four formats.
u32 LZContainerSize(const LZHeader* header);

constexpr u32 COMPRESS_IN_PLACE_MAGIC = 0x55441122;

// One block of an in-place compressed buffer, followed by its LZ container.
struct __attribute__((packed)) CIPHeader {
    u32 Magic;  // COMPRESS_IN_PLACE_MAGIC
    u32 USize;  // uncompressed bytes of the block
    u32 CSize;  // 24 + the container rounded up to a multiple of 4
    u32 UPos;   // offset of the block's data in the uncompressed buffer
    u32 CPos;   // offset of the block in the compressed buffer
    u32 Prev;   // run-time link to the block decompressed before it; 0 when stored

    // Brings the first five words into the platform's order (not Prev).
    void EndianSwap();
};
static_assert(sizeof(CIPHeader) == 24);
