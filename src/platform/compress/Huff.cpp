// "HUFF" containers: canonical Huffman codes over bytes with an escape symbol for runs and rare bytes.
#include "platform/compress/Huff.h"

#include <algorithm>
#include <cstring>
#include "core/memory/MemoryOperators.h"
#include "platform/compress/LZCompress.h"

namespace {

constexpr unsigned kHuffMaxCodeBits = 15;     // encoder limit
constexpr unsigned kHuffMaxDecodeBits = 16;   // decoder limit
constexpr unsigned kHuffMaxRunCount = 30000;  // run bytes counted (and sent) per escape
constexpr unsigned kHuffLongEscapeCost = 20;  // escape cost for runs above 251

// ---- number code ------------------------------------------------------------

// Class k covers 2^(k+2) - 4 <= v < 2^(k+3) - 4: k zero bits, a one, k + 2 value bits.
unsigned HuffNumClass(unsigned v)
{
    unsigned k = 0;
    while (v >= (8u << k) - 4) ++k;
    return k;
}

unsigned HuffNumBits(unsigned v)
{
    return 2 * HuffNumClass(v) + 3;
}

// ---- bit writer ---------------------------------------------------------------

void HuffPutBits(HuffEncodeContext& c, unsigned value, unsigned bits)
{
    for (unsigned i = bits; i-- > 0;) {
        c.workpattern = c.workpattern << 1 | ((value >> i) & 1);
        if (++c.packbits == 8) {
            if (c.out < c.outend) *c.out++ = static_cast<unsigned char>(c.workpattern);
            else c.overflow = true;
            c.packbits = 0;
            c.workpattern = 0;
        }
    }
}

void HuffPutNum(HuffEncodeContext& c, unsigned v)
{
    unsigned k = HuffNumClass(v);
    HuffPutBits(c, 1, k + 1);
    HuffPutBits(c, v - ((4u << k) - 4), k + 2);
}

// ---- code construction --------------------------------------------------------

// Huffman code lengths of the counted symbols, limited to kHuffMaxCodeBits.
void HuffBuildLengths(HuffEncodeContext& c)
{
    unsigned weight[512];
    int parent[512];
    int nodes = 0;
    int leafOf[256];
    for (int s = 0; s < 256; ++s) {
        leafOf[s] = -1;
        c.bitsarray[s] = 0;
        if (c.count[s]) {
            leafOf[s] = nodes;
            weight[nodes] = c.count[s];
            c.tree_left[nodes] = c.tree_right[nodes] = -1;
            parent[nodes++] = -1;
        }
    }
    c.codes = static_cast<unsigned>(nodes);
    if (nodes == 1) {  // one symbol still gets a one-bit code
        for (int s = 0; s < 256; ++s)
            if (leafOf[s] >= 0) c.bitsarray[s] = 1;
        c.mostbits = 1;
        return;
    }
    // Combine the two lightest live nodes until one remains.
    bool live[512] = {};
    for (int i = 0; i < nodes; ++i) live[i] = true;
    int total = nodes;
    for (int merges = 0; merges < nodes - 1; ++merges) {
        int a = -1, b = -1;
        for (int i = 0; i < total; ++i) {
            if (!live[i]) continue;
            if (a < 0 || weight[i] < weight[a]) { b = a; a = i; }
            else if (b < 0 || weight[i] < weight[b]) b = i;
        }
        live[a] = live[b] = false;
        weight[total] = weight[a] + weight[b];
        c.tree_left[total] = a;
        c.tree_right[total] = b;
        parent[total] = -1;
        parent[a] = parent[b] = total;
        live[total++] = true;
    }
    unsigned perLength[64] = {};
    for (int s = 0; s < 256; ++s) {
        if (leafOf[s] < 0) continue;
        unsigned depth = 0;
        for (int n = leafOf[s]; parent[n] >= 0; n = parent[n]) ++depth;
        c.bitsarray[s] = depth;
        ++perLength[depth];
    }
    // Limit the lengths: two symbols of the greatest length move up, one of
    // them pairing with a symbol of the deepest length below the limit.
    unsigned longest = 63;
    while (longest > 0 && perLength[longest] == 0) --longest;
    for (unsigned i = longest; i > kHuffMaxCodeBits; --i) {
        while (perLength[i] > 0) {
            unsigned j = i - 2;
            while (perLength[j] == 0) --j;
            perLength[i] -= 2;
            perLength[i - 1] += 1;
            perLength[j + 1] += 2;
            perLength[j] -= 1;
        }
    }
    // Hand the lengths out again: the most frequent symbols get the shortest.
    int order[256];
    int n = 0;
    for (int s = 0; s < 256; ++s)
        if (leafOf[s] >= 0) order[n++] = s;
    std::stable_sort(order, order + n, [&](int x, int y) {
        if (c.bitsarray[x] != c.bitsarray[y]) return c.bitsarray[x] < c.bitsarray[y];
        return c.count[x] > c.count[y];
    });
    unsigned length = 1;
    c.mostbits = 0;
    for (int i = 0; i < n; ++i) {
        while (perLength[length] == 0) ++length;
        --perLength[length];
        c.bitsarray[order[i]] = length;
        c.mostbits = length;
    }
}

// Canonical codes: by length, then byte value.
void HuffAssignCodes(HuffEncodeContext& c, int* sorted, int& sortedCount)
{
    sortedCount = 0;
    for (unsigned length = 1; length <= c.mostbits; ++length)
        for (int s = 0; s < 256; ++s)
            if (c.bitsarray[s] == length) sorted[sortedCount++] = s;
    unsigned code = 0;
    unsigned prevLength = 0;
    for (int i = 0; i < sortedCount; ++i) {
        unsigned length = c.bitsarray[sorted[i]];
        if (i > 0) code = (code + 1) << (length - prevLength);
        c.patternarray[sorted[i]] = code;
        prevLength = length;
    }
}

unsigned HuffByteCost(const HuffEncodeContext& c, const unsigned* lengths, unsigned b)
{
    // A byte equal to the clue goes out escaped: clue, num(0), 0, 8 bits.
    return b == c.clue ? lengths[c.clue] + 3 + 1 + 8 : lengths[b];
}

// Walks the data as it will be sent: escapes for runs where they are cheaper.
// With emit == false only counts the symbols sent.
void HuffWalk(HuffEncodeContext& c, const unsigned* lengths, bool emit)
{
    const unsigned char* p = c.bufbase;
    const unsigned char* end = c.bufend;
    while (p < end) {
        unsigned b = *p;
        if (p > c.bufbase && b == p[-1]) {
            unsigned j = 1;
            while (p + j < end && p[j] == b && j < kHuffMaxRunCount) ++j;
            unsigned escape = j > 251 ? kHuffLongEscapeCost : lengths[c.clue] + HuffNumBits(j);
            if (escape < j * HuffByteCost(c, lengths, b)) {
                if (emit) {
                    HuffPutBits(c, c.patternarray[c.clue], c.bitsarray[c.clue]);
                    HuffPutNum(c, j);
                } else {
                    ++c.count[c.clue];
                }
                p += j;
                continue;
            }
        }
        if (b == c.clue) {
            if (emit) {
                HuffPutBits(c, c.patternarray[c.clue], c.bitsarray[c.clue]);
                HuffPutNum(c, 0);
                HuffPutBits(c, b, 1 + 8);  // a 0 bit, then the byte
            } else {
                ++c.count[c.clue];
            }
        } else if (emit) {
            HuffPutBits(c, c.patternarray[b], c.bitsarray[b]);
        } else {
            ++c.count[b];
        }
        ++p;
    }
}

int HUFF_encode(const unsigned char* src, unsigned size, unsigned char* dst, unsigned dstSize)
{
    // The context is large; when the category has no room the encoder
    // reports failure instead of stopping the program.
    HuffEncodeContext* context = new (kMemCategory_FE, "HuffEncodeContext", MEM_TEMP | kMB_ALLOW_FAIL) HuffEncodeContext;
    if (context == nullptr) return 0;
    HuffEncodeContext& c = *context;
    std::memset(&c, 0, sizeof(c));
    c.bufbase = src;
    c.bufend = src + size;
    c.out = dst;
    c.outend = dst + dstSize;

    // First counts: runs of the previous byte count at most 30000 each.
    unsigned raw[256] = {};
    unsigned run = 0;
    for (unsigned i = 0; i < size; ++i) {
        if (i > 0 && src[i] == src[i - 1]) {
            if (run++ < kHuffMaxRunCount) ++raw[src[i]];
        } else {
            run = 0;
            ++raw[src[i]];
        }
    }
    // The clue: the first value of the longest stretch of unused values (the
    // later one on ties), or else the least frequent value.
    int bestStart = -1, bestLength = 0;
    for (int s = 0; s < 256;) {
        if (raw[s]) { ++s; continue; }
        int start = s;
        while (s < 256 && raw[s] == 0) ++s;
        if (s - start >= bestLength) { bestLength = s - start; bestStart = start; }
    }
    if (bestStart < 0) {
        bestStart = 0;
        for (int s = 1; s < 256; ++s)
            if (raw[s] < raw[bestStart]) bestStart = s;
    }
    c.clue = static_cast<unsigned>(bestStart);

    // Provisional code from the first counts decides the escapes; the final
    // code is built over the symbols actually sent.
    for (int s = 0; s < 256; ++s) c.count[s] = raw[s];
    ++c.count[c.clue];
    HuffBuildLengths(c);
    unsigned provisional[256];
    std::memcpy(provisional, c.bitsarray, sizeof(provisional));
    std::memset(c.count, 0, sizeof(c.count));
    HuffWalk(c, provisional, false);
    ++c.count[c.clue];
    // A code needs two symbols to fill its space.
    if (c.count[(c.clue + 1) & 255] == 0) {
        int symbols = 0;
        for (int s = 0; s < 256; ++s) symbols += c.count[s] != 0;
        if (symbols < 2) c.count[(c.clue + 1) & 255] = 1;
    }
    HuffBuildLengths(c);
    int sorted[256];
    int sortedCount;
    HuffAssignCodes(c, sorted, sortedCount);

    // Header: type, size, clue; then counts per length, symbol gaps, data, end.
    bool wide = size >= (1u << 24);
    HuffPutBits(c, wide ? 0xB0FB : 0x30FB, 16);
    HuffPutBits(c, size, wide ? 32 : 24);
    HuffPutBits(c, c.clue, 8);
    for (unsigned length = 1; length <= c.mostbits; ++length) {
        unsigned n = 0;
        for (int s = 0; s < 256; ++s) n += c.bitsarray[s] == length;
        HuffPutNum(c, n);
    }
    bool assigned[256] = {};
    unsigned from = 0;
    for (int i = 0; i < sortedCount; ++i) {
        unsigned gap = 0;
        for (unsigned v = from; v != static_cast<unsigned>(sorted[i]); v = (v + 1) & 255)
            if (!assigned[v]) ++gap;
        HuffPutNum(c, gap);
        assigned[sorted[i]] = true;
        from = static_cast<unsigned>(sorted[i]);
    }
    HuffWalk(c, provisional, true);
    HuffPutBits(c, c.patternarray[c.clue], c.bitsarray[c.clue]);
    HuffPutNum(c, 0);
    HuffPutBits(c, 2, 2);  // 1 ends the stream, then a 0
    HuffPutBits(c, 0, 7);  // flush
    int written = c.overflow ? 0 : static_cast<int>(c.out - dst);
    delete context;
    return written;
}

// ---- decoder ------------------------------------------------------------------

struct HuffBitReader {
    const unsigned char* p;
    const unsigned char* end;
    unsigned long long bits;  // next bits, most significant first; zeros past the end
    int count;
    unsigned long long consumed;
    unsigned long long available;
    bool overrun;

    void Fill()
    {
        while (count <= 56) {
            unsigned long long byte = p < end ? *p++ : 0;
            bits |= byte << (56 - count);
            count += 8;
        }
    }
    unsigned Peek(int n)
    {
        if (count < n) Fill();
        return static_cast<unsigned>(bits >> (64 - n));
    }
    void Skip(int n)
    {
        if (count < n) Fill();
        bits <<= n;
        count -= n;
        consumed += static_cast<unsigned>(n);
        if (consumed > available) overrun = true;
    }
    unsigned Get(int n)
    {
        if (n == 0) return 0;
        unsigned v = Peek(n);
        Skip(n);
        return v;
    }
    bool GetNum(unsigned& v)
    {
        unsigned k = 0;
        while (Get(1) == 0) {
            if (++k > 28 || overrun) return false;
        }
        v = Get(static_cast<int>(k + 2)) + ((4u << k) - 4);
        return !overrun;
    }
};

}  // namespace

int HUFFCompress(const unsigned char* src, unsigned size, unsigned char* dst)
{
    int payload = HUFF_encode(src, size, dst + LZ_HEADER_SIZE, LZMaxCompressedSize(size) - LZ_HEADER_SIZE);
    if (payload == 0) return 0;
    LZWriteHeader(dst, LZ_ID_HUFF, 1, size, static_cast<u32>(payload));
    return payload + LZ_HEADER_SIZE;
}

int HUFFDecompress(unsigned char* src, unsigned char* dst)
{
    int (*sized)(const unsigned char*, unsigned, unsigned char*, unsigned) = HUFFDecompress;
    return LZDecompressWhole(src, dst, sized);
}

int HUFFDecompress(const unsigned char* src, unsigned srcSize, unsigned char* dst, unsigned dstSize)
{
    if (src == nullptr || dst == nullptr || srcSize < LZ_HEADER_SIZE) return 0;
    LZHeader header = LZReadHeader(src);
    if (header.ID != LZ_ID_HUFF || header.Version != 1) return 0;
    if (header.CompressedSize > srcSize - LZ_HEADER_SIZE)
        return LZReject("HUFF payload of %u bytes in a buffer of %u", header.CompressedSize, srcSize);
    const unsigned limit = std::min(dstSize, header.UncompressedSize);

    HuffBitReader r = {src + LZ_HEADER_SIZE, src + LZ_HEADER_SIZE + header.CompressedSize, 0, 0, 0,
                       8ull * header.CompressedSize, false};
    unsigned type = r.Get(16);
    if ((type & 0xFF) != 0xFB) return LZReject("HUFF stream type %04X", type);
    int sizeBits = (type & 0x8000) ? 32 : 24;
    if (type & 0x100) r.Get(sizeBits);
    r.Get(sizeBits);  // the stream's own size; the container's is the one checked
    unsigned clue = r.Get(8);

    // Counts per length until the code space is exactly full.
    unsigned perLength[kHuffMaxDecodeBits + 2] = {};
    unsigned symbols = 0;
    unsigned mostbits = 0;
    unsigned long long space = 1;  // free codes at the current length
    for (unsigned length = 1;; ++length) {
        if (length > kHuffMaxDecodeBits) return LZReject("HUFF code longer than %u bits", kHuffMaxDecodeBits);
        space *= 2;
        unsigned n;
        if (!r.GetNum(n) || n > space || symbols + n > 256) return LZReject("HUFF code lengths are corrupt");
        perLength[length] = n;
        symbols += n;
        space -= n;
        mostbits = length;
        if (space == 0 && n != 0) break;
    }
    // Symbols in canonical order, each a count of unassigned values skipped.
    unsigned char sorted[256];
    bool assigned[256] = {};
    unsigned from = 0;
    for (unsigned i = 0; i < symbols; ++i) {
        unsigned gap;
        if (!r.GetNum(gap) || gap >= 256 - i) return LZReject("HUFF symbol list is corrupt");
        unsigned v = from;
        for (;; v = (v + 1) & 255) {
            if (assigned[v]) continue;
            if (gap-- == 0) break;
        }
        assigned[v] = true;
        sorted[i] = static_cast<unsigned char>(v);
        from = v;
    }
    // Canonical limits per length, and a table for codes of up to 8 bits.
    unsigned first[kHuffMaxDecodeBits + 2], index[kHuffMaxDecodeBits + 2];
    unsigned code = 0, idx = 0;
    for (unsigned length = 1; length <= mostbits; ++length) {
        first[length] = code;
        index[length] = idx;
        code = (code + perLength[length]) << 1;
        idx += perLength[length];
    }
    unsigned short table[256];  // symbol << 4 | length; 0 for longer codes
    std::memset(table, 0, sizeof(table));
    for (unsigned length = 1; length <= mostbits && length <= 8; ++length)
        for (unsigned k = 0; k < perLength[length]; ++k) {
            unsigned c = first[length] + k;
            unsigned symbol = sorted[index[length] + k];
            for (unsigned fill = 0; fill < (1u << (8 - length)); ++fill)
                table[c << (8 - length) | fill] = static_cast<unsigned short>(symbol << 4 | length);
        }

    unsigned out = 0;
    bool haveByte = false;
    for (;;) {
        unsigned symbol;
        unsigned entry = table[r.Peek(8)];
        if (entry) {
            symbol = entry >> 4;
            r.Skip(static_cast<int>(entry & 15));
        } else {
            unsigned c = r.Get(8);
            unsigned length = 8;
            for (;;) {
                if (++length > mostbits) return LZReject("HUFF code not in the table");
                c = c << 1 | r.Get(1);
                if (c - first[length] < perLength[length]) break;
            }
            symbol = sorted[index[length] + c - first[length]];
        }
        if (r.overrun) return LZReject("HUFF stream runs past its %u bytes", header.CompressedSize);
        if (symbol != clue) {
            if (out >= limit) return LZReject("HUFF output runs past %u bytes", limit);
            dst[out++] = static_cast<unsigned char>(symbol);
            haveByte = true;
            continue;
        }
        unsigned n;
        if (!r.GetNum(n)) return LZReject("HUFF escape is corrupt");
        if (n > 0) {
            if (!haveByte) return LZReject("HUFF run before any byte");
            if (n > limit - out) return LZReject("HUFF output runs past %u bytes", limit);
            std::memset(dst + out, dst[out - 1], n);
            out += n;
        } else if (r.Get(1) == 0) {
            unsigned b = r.Get(8);
            if (r.overrun) return LZReject("HUFF stream runs past its %u bytes", header.CompressedSize);
            if (out >= limit) return LZReject("HUFF output runs past %u bytes", limit);
            dst[out++] = static_cast<unsigned char>(b);
            haveByte = true;
        } else {
            break;
        }
    }
    if (r.overrun) return LZReject("HUFF stream runs past its %u bytes", header.CompressedSize);
    int error = static_cast<int>(out);
    if (error != static_cast<int>(header.UncompressedSize))
        return LZReject("error == header->UncompressedSize (%d, %u)", error, header.UncompressedSize);
    // Delta types: each byte becomes the running sum (twice for double delta).
    unsigned passes = (type == 0x32FB || type == 0xB2FB) ? 1 : (type == 0x34FB || type == 0xB4FB) ? 2 : 0;
    for (unsigned pass = 0; pass < passes; ++pass) {
        unsigned char sum = 0;
        for (unsigned i = 0; i < out; ++i) dst[i] = sum = static_cast<unsigned char>(sum + dst[i]);
    }
    return error;
}
