// LZ containers: the decoders of the four formats, the encoders and the choice between them.
#pragma once

#include "platform/compress/LZHeader.h"

// Every decoder returns the uncompressed size, or 0 when the container is not
// its format or is corrupt. The two-pointer forms trust the container: the
// caller provides UncompressedSize bytes at the destination and the whole
// container at the source. The sized forms also check the container against
// the two buffers and never read or write outside them; data from outside the
// program (saves, files) goes through those.
int LZDecompress(unsigned char* pSrc, unsigned char* pDst);
int LZDecompress(const unsigned char* pSrc, unsigned srcSize, unsigned char* pDst, unsigned dstSize);

// pDst must hold LZMaxCompressedSize(sourceSize) bytes; returns the container size.
int LZCompress(unsigned char* pSrc, unsigned int sourceSize, unsigned char* pDst);
inline unsigned LZMaxCompressedSize(unsigned sourceSize) { return 2 * sourceSize + 48; }

int HUFFCompress(const unsigned char* src, unsigned size, unsigned char* dst);
int HUFFDecompress(unsigned char* src, unsigned char* dst);
int HUFFDecompress(const unsigned char* src, unsigned srcSize, unsigned char* dst, unsigned dstSize);

int RAWCompress(const unsigned char* src, unsigned size, unsigned char* dst);
int RAWDecompress(unsigned char* src, unsigned char* dst);
int RAWDecompress(const unsigned char* src, unsigned srcSize, unsigned char* dst, unsigned dstSize);

int JLZCompress(const unsigned char* pSrc, unsigned Size, unsigned char* pDest);
int JLZDecompress(unsigned char* pSrc, unsigned char* pOut);
int JLZDecompress(const unsigned char* pSrc, unsigned srcSize, unsigned char* pOut, unsigned outSize);

// COMP has no encoder in the game.
int OldLZDecompress(unsigned char* src, unsigned char* dst);
int OldLZDecompress(const unsigned char* src, unsigned srcSize, unsigned char* dst, unsigned dstSize);

// Reads the container header at src (16 bytes) in the platform's order.
LZHeader LZReadHeader(const unsigned char* src);
// Writes a container header at dst (16 bytes, no flags).
void LZWriteHeader(unsigned char* dst, u32 id, u8 version, u32 uncompressedSize, u32 compressedSize);
// The two-pointer form of a decoder: runs the sized form over the whole
// container the header at src describes, into UncompressedSize bytes.
int LZDecompressWhole(unsigned char* src, unsigned char* dst,
                      int (*decode)(const unsigned char*, unsigned, unsigned char*, unsigned));
// Reports corrupt compressed data and gives the decoders' failure result.
int LZReject(const char* format, ...) __attribute__((format(printf, 1, 2)));
