// "COMP" containers: the older LZ (12-bit offsets, lengths 3 to 18, 16-bit flag words).
#include <cstring>
#include "platform/compress/LZCompress.h"

// Unpacks a COMP container into the caller's buffer. The unsized entry point hands the sized one
// to LZDecompressWhole; the sized one checks the header, then either copies a stored payload or
// decodes tokens until the input ends. It returns the number of bytes written, or 0 for a null
// buffer, a short input or another ID.
int OldLZDecompress(unsigned char* src, unsigned char* dst)
{
    // The pointer's type picks the four-argument overload; the bare name would be ambiguous.
    int (*sized)(const unsigned char*, unsigned, unsigned char*, unsigned) = OldLZDecompress;
    return LZDecompressWhole(src, dst, sized);
}

int OldLZDecompress(const unsigned char* src, unsigned srcSize, unsigned char* dst, unsigned dstSize)
{
    if (src == nullptr || dst == nullptr || srcSize < LZ_HEADER_SIZE) return 0;
    LZHeader header = LZReadHeader(src);
    if (header.ID != LZ_ID_COMP) return 0;
    // CompressedSize includes the header, so the lower bound keeps the payload subtraction from
    // wrapping around.
    if (header.CompressedSize < LZ_HEADER_SIZE || header.CompressedSize > srcSize)
        return LZReject("COMP container of %u bytes in a buffer of %u", header.CompressedSize, srcSize);
    const unsigned payload = header.CompressedSize - LZ_HEADER_SIZE;
    if (header.Flags == 1) {
        if (payload > dstSize) return LZReject("stored COMP of %u bytes in a buffer of %u", payload, dstSize);
        if (payload) std::memcpy(dst, src + LZ_HEADER_SIZE, payload);
        return static_cast<int>(payload);
    }

    // One token at a time; a flag word precedes every 16 tokens.
    const unsigned char* in = src + LZ_HEADER_SIZE;
    const unsigned char* end = src + header.CompressedSize;
    unsigned flags = 0;
    int flagsLeft = 0;
    unsigned out = 0;
    while (in < end) {
        if (flagsLeft == 0) {
            if (end - in < 2) return LZReject("COMP flag word cut short");
            flags = in[0] | in[1] << 8;
            in += 2;
            flagsLeft = 16;
            // A stream may end right after a flag word; no token is expected then.
            if (in == end) break;
        }
        if (flags & 1) {
            if (end - in < 2) return LZReject("COMP match cut short");
            // Bytes 0x12 0x34 give offset 0x134 (308 back) and length 2 + 3 = 5.
            unsigned offset = (in[0] >> 4) << 8 | in[1];
            unsigned length = (in[0] & 15) + 3;
            in += 2;
            if (offset == 0 || offset > out) return LZReject("COMP match offset %u outside the output", offset);
            // out never exceeds dstSize, so this subtraction cannot wrap.
            if (length > dstSize - out) return LZReject("COMP output runs past %u bytes", dstSize);
            unsigned char* d = dst + out;
            const unsigned char* from = d - offset;  // checked above to lie inside the output
            // Must run forward byte by byte, as source and target may overlap: offset 1 with
            // length 5 repeats the last byte five times.
            for (unsigned k = 0; k < length; ++k) d[k] = from[k];
            out += length;
        } else {
            if (out >= dstSize) return LZReject("COMP output runs past %u bytes", dstSize);
            dst[out++] = *in++;
        }
        flags >>= 1;
        --flagsLeft;
    }
    return static_cast<int>(out);
}
