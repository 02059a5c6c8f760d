// Writes LZ containers ("HUFF", "COMP", "RAWW", "JDLZ") and in-place compressed buffers.
#include "lib/LZWriter.h"

#include <cstring>
#include "platform/compress/CompressInPlace.h"
#include "platform/compress/LZCompress.h"

namespace {

// Packs a buffer into an LZ container, or compresses it within its own storage. LZWriteContainer
// hands Best, HUFF, RAWW and JDLZ to the platform's compressors but lays out COMP itself: the body
// goes behind space reserved for a header, and PutHeader fills that space last, once the total
// size is known. A compressor that reports no output yields an empty vector.
void PutHeader(std::vector<unsigned char>& out, u32 id, u16 flags, u32 usize, u32 csize)
{
    LZHeader header = {id, 1, LZ_HEADER_SIZE, flags, usize, csize};
    std::memcpy(out.data(), &header, sizeof(header));
}

unsigned Hash3(const unsigned char* p)
{
    return (p[0] << 8 ^ p[1] << 4 ^ p[2]) & 0xFFFF;
}

std::vector<unsigned char> WriteComp(const unsigned char* src, size_t size)
{
    std::vector<unsigned char> out(LZ_HEADER_SIZE);
    std::vector<long> head(1 << 16, -1);
    std::vector<long> prev(size, -1);
    size_t flagPos = 0;
    // Starting at 16 makes the first item open a flag word; empty input opens none and leaves just
    // the header.
    int flagCount = 16;
    size_t pos = 0;
    while (pos < size) {
        if (flagCount == 16) {
            flagPos = out.size();
            out.push_back(0);
            out.push_back(0);
            flagCount = 0;
        }
        size_t bestLength = 0, bestOffset = 0;
        size_t maxLength = size - pos < 18 ? size - pos : 18;
        int tries = 0;
        // Chains run from the newest position to older ones, so the first candidate beyond 4095
        // ends the search. Different bytes can share a hash, hence the full comparison. A match
        // may run past pos into its own output: ten equal bytes become one literal and a match of
        // offset 1, length 9.
        for (long cand = size - pos >= 3 ? head[Hash3(src + pos)] : -1;
             cand >= 0 && pos - cand <= 4095 && tries < 64; cand = prev[cand], ++tries) {
            size_t length = 0;
            while (length < maxLength && src[cand + length] == src[pos + length]) ++length;
            if (length > bestLength) { bestLength = length; bestOffset = pos - cand; }
        }
        if (bestLength >= 3) {
            unsigned flags = out[flagPos] | out[flagPos + 1] << 8 | 1u << flagCount;
            out[flagPos] = static_cast<unsigned char>(flags);
            out[flagPos + 1] = static_cast<unsigned char>(flags >> 8);
            // Offset 300 (0x12C) with length 5 is stored as 0x12, 0x2C.
            out.push_back(static_cast<unsigned char>((bestOffset >> 8) << 4 | (bestLength - 3)));
            out.push_back(static_cast<unsigned char>(bestOffset & 255));
        } else {
            bestLength = 1;
            out.push_back(src[pos]);
        }
        // Positions inside a match are indexed too, so later matches can start there. The last two
        // have no three bytes to hash.
        for (size_t k = 0; k < bestLength; ++k, ++pos) {
            if (size - pos < 3) continue;
            unsigned h = Hash3(src + pos);
            prev[pos] = head[h];
            head[h] = static_cast<long>(pos);
        }
        ++flagCount;
    }
    PutHeader(out, LZ_ID_COMP, 0, static_cast<u32>(size), static_cast<u32>(out.size()));
    return out;
}

}  // namespace

std::vector<unsigned char> LZWriteContainer(LZFormat format, const void* data, size_t size)
{
    const unsigned char* src = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> copy(src, src + size);  // LZCompress takes a mutable source
    std::vector<unsigned char> out(LZMaxCompressedSize(static_cast<unsigned>(size)));
    unsigned n = static_cast<unsigned>(size);
    int written = 0;
    switch (format) {
    case LZFormat::Best: written = LZCompress(copy.data(), n, out.data()); break;
    case LZFormat::HUFF: written = HUFFCompress(copy.data(), n, out.data()); break;
    case LZFormat::RAWW: written = RAWCompress(copy.data(), n, out.data()); break;
    case LZFormat::JDLZ: written = JLZCompress(copy.data(), n, out.data()); break;
    case LZFormat::COMP: return WriteComp(src, size);
    case LZFormat::COMPStored:
        // Flag 1 marks a body of plain bytes; WriteComp writes 0. The compressed size counts the
        // header in both.
        out.resize(LZ_HEADER_SIZE + size);
        if (size) std::memcpy(out.data() + LZ_HEADER_SIZE, src, size);
        PutHeader(out, LZ_ID_COMP, 1, n, static_cast<u32>(out.size()));
        return out;
    }
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

std::vector<unsigned char> LZWriteInPlace(const void* data, size_t size)
{
    std::vector<unsigned char> out(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
    int written = CompressInPlace(out.data(), static_cast<int>(size), out.data());
    // A negative result means failure and gives an empty vector.
    out.resize(written >= 0 ? static_cast<size_t>(written) : 0);
    return out;
}
