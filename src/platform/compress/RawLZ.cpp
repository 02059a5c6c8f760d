// "RAWW" containers: the data stored after the header.
#include <cstring>
#include "platform/compress/LZCompress.h"

// Stores data unchanged behind a header and copies it back out, with the reader accepting only the
// ID and version the writer sets. The writer's dst needs room for size + LZ_HEADER_SIZE bytes.
int RAWCompress(const unsigned char* src, unsigned size, unsigned char* dst)
{
    LZWriteHeader(dst, LZ_ID_RAWW, 1, size, size);
    if (size) std::memcpy(dst + LZ_HEADER_SIZE, src, size);
    return static_cast<int>(size + LZ_HEADER_SIZE);
}

int RAWDecompress(unsigned char* src, unsigned char* dst)
{
    int (*sized)(const unsigned char*, unsigned, unsigned char*, unsigned) = RAWDecompress;
    return LZDecompressWhole(src, dst, sized);
}

int RAWDecompress(const unsigned char* src, unsigned srcSize, unsigned char* dst, unsigned dstSize)
{
    if (src == nullptr || dst == nullptr || srcSize < LZ_HEADER_SIZE) return 0;
    LZHeader header = LZReadHeader(src);
    if (header.ID != LZ_ID_RAWW || header.Version != 1) return 0;
    unsigned size = header.UncompressedSize;
    // srcSize was checked to cover the header, so the subtraction cannot wrap; the header's size
    // must fit both buffers.
    if (size > dstSize || size > srcSize - LZ_HEADER_SIZE)
        return LZReject("RAWW of %u bytes does not fit its buffers (%u in, %u out)", size, srcSize, dstSize);
    if (size) std::memcpy(dst, src + LZ_HEADER_SIZE, size);
    return static_cast<int>(size);
}
