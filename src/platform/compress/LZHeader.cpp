// Headers of the LZ containers and of in-place blocks: validity and byte order.
#include "platform/compress/LZHeader.h"

#include <bit>

namespace {

// By value: the headers are packed, so their fields have no aligned address.
u32 FromLittle32(u32 v)
{
    // A big-endian host loads the stored bytes 48 55 46 46 as 0x48554646; the swap gives
    // 0x46465548, which matches LZ_ID_HUFF.
    if constexpr (std::endian::native == std::endian::big) return __builtin_bswap32(v);
    return v;
}

u16 FromLittle16(u16 v)
{
    if constexpr (std::endian::native == std::endian::big) return __builtin_bswap16(v);
    return v;
}

}  // namespace

// Checks only the ID and its version, not the sizes; the fields must already be in platform order.
bool LZValidHeader(LZHeader* header)
{
    switch (header->ID) {
    case LZ_ID_HUFF:
    case LZ_ID_COMP:
    case LZ_ID_RAWW:
        return header->Version == 1;
    case LZ_ID_JDLZ:
        return header->Version == 2;
    default:
        return false;
    }
}

void LZByteSwapHeader(LZHeader* header)
{
    // Swapping in place is its own inverse, so on a big-endian host a second call undoes the
    // first.
    header->ID = FromLittle32(header->ID);
    header->Flags = FromLittle16(header->Flags);
    header->UncompressedSize = FromLittle32(header->UncompressedSize);
    header->CompressedSize = FromLittle32(header->CompressedSize);
}

u32 LZContainerSize(const LZHeader* header)
{
    switch (header->ID) {
    case LZ_ID_HUFF:
    case LZ_ID_RAWW:
        // A payload of 100 bytes gives 116. Sizes above 0xFFFFFFEF would wrap to a small total, so
        // they give 0.
        return header->CompressedSize > 0xFFFFFFFFu - LZ_HEADER_SIZE ? 0 : header->CompressedSize + LZ_HEADER_SIZE;
    case LZ_ID_COMP:
    case LZ_ID_JDLZ:
        return header->CompressedSize;
    default:
        return 0;
    }
}

void CIPHeader::EndianSwap()
{
    Magic = FromLittle32(Magic);
    USize = FromLittle32(USize);
    CSize = FromLittle32(CSize);
    UPos = FromLittle32(UPos);
    CPos = FromLittle32(CPos);
}
