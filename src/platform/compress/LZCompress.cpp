// LZ containers: dispatch to the format decoders and the encoder that picks the smallest.
#include "platform/compress/LZCompress.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "host/os/OSReport.h"

// Packs data by trying encoders into one destination buffer, and unpacks it by choosing a decoder
// from the ID in the container's 16-byte header. The two-pointer decode path takes both buffer
// sizes from that header and then runs the sized path, so format checks live in the sized
// decoders. Headers are copied bytewise because containers may start at unaligned addresses.
LZHeader LZReadHeader(const unsigned char* src)
{
    LZHeader header;
    std::memcpy(&header, src, sizeof(header));
    return header;
}

void LZWriteHeader(unsigned char* dst, u32 id, u8 version, u32 uncompressedSize, u32 compressedSize)
{
    const LZHeader header = {id, version, LZ_HEADER_SIZE, 0, uncompressedSize, compressedSize};
    std::memcpy(dst, &header, sizeof(header));
}

int LZDecompressWhole(unsigned char* src, unsigned char* dst,
                      int (*decode)(const unsigned char*, unsigned, unsigned char*, unsigned))
{
    if (src == nullptr || dst == nullptr) return 0;
    const LZHeader header = LZReadHeader(src);
    return decode(src, LZContainerSize(&header), dst, header.UncompressedSize);
}

int LZReject(const char* format, ...)
{
    char text[160];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    OSReport("LZ: corrupt compressed data: %s\n", text);
    return 0;
}

int LZDecompress(unsigned char* pSrc, unsigned char* pDst)
{
    // The pointer's type selects the four-argument overload of this same name.
    int (*sized)(const unsigned char*, unsigned, unsigned char*, unsigned) = LZDecompress;
    return LZDecompressWhole(pSrc, pDst, sized);
}

int LZDecompress(const unsigned char* pSrc, unsigned srcSize, unsigned char* pDst, unsigned dstSize)
{
    if (pSrc == nullptr || pDst == nullptr || srcSize < LZ_HEADER_SIZE) return 0;
    // An unknown ID gives 0 without a report.
    switch (LZReadHeader(pSrc).ID) {
    case LZ_ID_HUFF: return HUFFDecompress(pSrc, srcSize, pDst, dstSize);
    case LZ_ID_COMP: return OldLZDecompress(pSrc, srcSize, pDst, dstSize);
    case LZ_ID_RAWW: return RAWDecompress(pSrc, srcSize, pDst, dstSize);
    case LZ_ID_JDLZ: return JLZDecompress(pSrc, srcSize, pDst, dstSize);
    default: return 0;
    }
}

int LZCompress(unsigned char* pSrc, unsigned int sourceSize, unsigned char* pDst)
{
    // HUFF gives 0 when it does not fit its bound; count that as too large.
    unsigned h = static_cast<unsigned>(HUFFCompress(pSrc, sourceSize, pDst));
    // The largest unsigned value makes a failed attempt lose to a smaller JDLZ result.
    if (h == 0) h = 0xFFFFFFFFu;
    unsigned j = static_cast<unsigned>(JLZCompress(pSrc, sourceSize, pDst));
    // The JDLZ container is already in pDst, so only its size is returned. On a tie, say 90 and
    // 90, HUFF is kept.
    if (h > j) return static_cast<int>(j);
    if (h > sourceSize + LZ_HEADER_SIZE) return RAWCompress(pSrc, sourceSize, pDst);
    // JLZCompress has overwritten the first HUFF result in pDst, so it is encoded again.
    return HUFFCompress(pSrc, sourceSize, pDst);
}
