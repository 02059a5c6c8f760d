// Headers of the LZ containers and of in-place blocks: validity and byte order.
#include "platform/compress/LZHeader.h"

#include <bit>

namespace {

void SwapFromLittle32(u32* v)
{
    if constexpr (std::endian::native == std::endian::big) *v = __builtin_bswap32(*v);
}

void SwapFromLittle16(u16* v)
{
    if constexpr (std::endian::native == std::endian::big) *v = __builtin_bswap16(*v);
}

}  // namespace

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
    SwapFromLittle32(&header->ID);
    SwapFromLittle16(&header->Flags);
    SwapFromLittle32(&header->UncompressedSize);
    SwapFromLittle32(&header->CompressedSize);
}

u32 LZContainerSize(const LZHeader* header)
{
    switch (header->ID) {
    case LZ_ID_HUFF:
    case LZ_ID_RAWW:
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
    SwapFromLittle32(&Magic);
    SwapFromLittle32(&USize);
    SwapFromLittle32(&CSize);
    SwapFromLittle32(&UPos);
    SwapFromLittle32(&CPos);
}
