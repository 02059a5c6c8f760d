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

// Reads the stream's bits, most significant first, 32 at a time while four
// bytes remain. Past the end of the payload it reads zeros and counts them,
// so a stream that runs out is caught however far the decoder got.
struct HuffBitReader {
    const unsigned char* p;
    const unsigned char* end;
    unsigned bits;  // next bits from the top; the ones below `count` are zero or the next ones too
    int count;      // bits of `bits` that are the stream's
    int padBits;    // zero bits read past the end

    // At least 24 bits afterwards.
    void Fill()
    {
        if (end - p >= 4) {
            unsigned word;
            std::memcpy(&word, p, 4);
            bits |= __builtin_bswap32(word) >> count;
            p += (31 - count) >> 3;
            count |= 24;
            return;
        }
        while (count <= 24) {
            unsigned byte = 0;
            if (p < end) byte = *p++;
            else padBits += 8;
            bits |= byte << (24 - count);
            count += 8;
        }
    }
    bool Overrun() const { return padBits > count; }
    void Skip(unsigned n)  // n <= count
    {
        bits <<= n;
        count -= static_cast<int>(n);
    }
    unsigned Get(unsigned n)  // n <= 24
    {
        if (n == 0) return 0;
        if (count < static_cast<int>(n)) Fill();
        unsigned v = bits >> (32 - n);
        Skip(n);
        return v;
    }
    bool GetNum(unsigned& v)
    {
        unsigned k = 0;
        while (Get(1) == 0) {
            if (++k > 28 || Overrun()) return false;
        }
        const unsigned n = k + 2;
        unsigned value = n > 16 ? Get(n - 16) << 16 | Get(16) : Get(n);
        v = value + ((4u << k) - 4);
        return !Overrun();
    }
};

// Codes are looked up in two levels: the next kHuffRootBits bits index the
// first table (a shorter code fills every entry it begins); the first bits of
// a longer code lead to a second table over the rest of it. A second table of
// 2^k entries holds at least k + 1 of the (at most 256) symbols, so with k at
// most 5 they need at most 1352 entries. A first-table entry whose code
// leaves room for the whole next code gives both bytes, unless either is the
// escape.
constexpr unsigned kHuffRootBits = 11;
constexpr unsigned kHuffSubEntries = 1408;

// An entry: the bytes it gives in bits 0-7 and 8-15, the bits it takes in
// 16-20, how many bytes in 21-22 (none for the escape, which has
// kHuffEscape), the bits of its first code in 25-29; or, with kHuffSub, a
// second table: its start in bits 0-11, its bits in 12-14.
constexpr unsigned kHuffEscape = 1u << 23;
constexpr unsigned kHuffSub = 1u << 31;

struct HuffDecodeTables {
    unsigned root[1u << kHuffRootBits];
    unsigned sub[kHuffSubEntries];
};

unsigned HuffEntryBits(unsigned entry)
{
    return (entry >> 16) & 31;
}

unsigned HuffEntryBytes(unsigned entry)
{
    return (entry >> 21) & 3;
}

unsigned HuffFirstCodeBits(unsigned entry)
{
    return (entry >> 25) & 31;
}

unsigned HuffEntry(unsigned symbol, unsigned length, unsigned clue)
{
    const unsigned bytes = symbol == clue ? kHuffEscape : 1u << 21;
    return symbol | length << 16 | bytes | length << 25;
}

// Fills the tables from the canonical code (codes by length, symbols in
// `sorted`), which must be complete: then every entry is filled, and every
// bit pattern is a code. The first pass fills the short codes and
// notes each long code's length under its first bits (the last noted is the
// longest); the second makes the second tables and fills them; then short
// codes pair up with the code after them.
bool HuffBuildTables(HuffDecodeTables& t, const unsigned* perLength, unsigned mostbits, const unsigned char* sorted,
                     unsigned clue)
{
    constexpr unsigned R = kHuffRootBits;
    unsigned used = 0;
    for (int pass = 0; pass < 2; ++pass) {
        unsigned code = 0, idx = 0;
        for (unsigned length = 1; length <= mostbits; ++length, code <<= 1) {
            for (unsigned k = 0; k < perLength[length]; ++k, ++code, ++idx) {
                const unsigned entry = HuffEntry(sorted[idx], length, clue);
                if (length <= R) {
                    if (pass == 0)
                        for (unsigned i = code << (R - length), n = 1u << (R - length); n-- > 0; ++i) t.root[i] = entry;
                    continue;
                }
                unsigned& head = t.root[code >> (length - R)];
                if (pass == 0) {
                    head = length;
                    continue;
                }
                if (!(head & kHuffSub)) {
                    const unsigned subBits = head - R;
                    if (used + (1u << subBits) > kHuffSubEntries) return false;
                    head = kHuffSub | subBits << 12 | used;
                    used += 1u << subBits;
                }
                const unsigned subBits = (head >> 12) & 7, rest = length - R;
                const unsigned suffix = code & ((1u << rest) - 1);
                const unsigned start = (head & 0xFFF) + (suffix << (subBits - rest));
                for (unsigned i = start, n = 1u << (subBits - rest); n-- > 0; ++i) t.sub[i] = entry;
            }
        }
    }
    constexpr unsigned mask = (1u << R) - 1;
    for (unsigned i = 0; i <= mask; ++i) {
        const unsigned first = t.root[i];
        const unsigned length = HuffFirstCodeBits(first);
        if ((first & (kHuffSub | kHuffEscape)) || length >= R) continue;
        const unsigned next = t.root[(i << length) & mask];
        const unsigned nextLength = HuffFirstCodeBits(next);
        if ((next & (kHuffSub | kHuffEscape)) || length + nextLength > R) continue;
        t.root[i] = (first & 255) | (next & 255) << 8 | (length + nextLength) << 16 | 2u << 21 | length << 25;
    }
    return true;
}

unsigned HuffLookup(const HuffDecodeTables& t, unsigned bits)
{
    constexpr unsigned R = kHuffRootBits;
    unsigned entry = t.root[bits >> (32 - R)];
    if (entry & kHuffSub) entry = t.sub[(entry & 0xFFF) + ((bits << R) >> (32 - ((entry >> 12) & 7)))];
    return entry;
}

constexpr unsigned kHuffNearEnd = 256;  // fewer than four payload bytes, or 32 output bytes, are left

// Decodes bytes while four payload bytes and 32 output bytes remain, with
// the reader's state in registers; stops at the escape symbol and returns it.
// Each refill leaves at least 24 bits, so one entry at least, and entries are
// taken while the bits left hold the most one can take. A refill holds at
// most 31 bits and every byte takes one at least, so 32 bytes of room are
// enough. Both bytes of an entry are stored even when it gives one: the next
// byte decoded overwrites the second.
unsigned HuffDecodeBytes(HuffBitReader& r, const HuffDecodeTables& t, unsigned reach, unsigned clue,
                         unsigned char* dst, unsigned& out, unsigned limit)
{
    const unsigned char* p = r.p;
    unsigned bits = r.bits;
    unsigned count = static_cast<unsigned>(r.count);
    unsigned char* q = dst + out;
    if (r.end - p < 4 || limit - out < 32) return kHuffNearEnd;
    const unsigned char* const lastLoad = r.end - 4;
    unsigned char* const lastStore = dst + limit - 32;
    unsigned symbol = kHuffNearEnd;
    do {
        unsigned word;
        std::memcpy(&word, p, 4);
        bits |= __builtin_bswap32(word) >> count;
        p += (31 - count) >> 3;
        count |= 24;
        do {
            const unsigned entry = HuffLookup(t, bits);
            bits <<= HuffEntryBits(entry);
            count -= HuffEntryBits(entry);
            q[0] = static_cast<unsigned char>(entry);
            q[1] = static_cast<unsigned char>(entry >> 8);
            q += HuffEntryBytes(entry);
            if (entry & kHuffEscape) {
                symbol = clue;
                break;
            }
        } while (count >= reach);
    } while (symbol != clue && p <= lastLoad && q <= lastStore);
    r.p = p;
    r.bits = bits;
    r.count = static_cast<int>(count);
    out = static_cast<unsigned>(q - dst);
    return symbol;
}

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

    HuffBitReader r = {src + LZ_HEADER_SIZE, src + LZ_HEADER_SIZE + header.CompressedSize, 0, 0, 0};
    unsigned type = r.Get(16);
    if ((type & 0xFF) != 0xFB) return LZReject("HUFF stream type %04X", type);
    unsigned sizeBits = (type & 0x8000) ? 32 : 24;
    for (int skip = (type & 0x100) ? 2 : 1; skip-- > 0;) {
        r.Get(sizeBits - 16);  // the stream's own size; the container's is the one checked
        r.Get(16);
    }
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
    HuffDecodeTables tables;
    if (!HuffBuildTables(tables, perLength, mostbits, sorted, clue)) return LZReject("HUFF code lengths are corrupt");

    // The most bits one entry takes: its code, or two codes within the first table.
    const unsigned reach = std::max(mostbits, std::min(kHuffRootBits, 2 * mostbits));
    unsigned out = 0;
    for (;;) {
        if (HuffDecodeBytes(r, tables, reach, clue, dst, out, limit) == kHuffNearEnd) {
            // Near either end: one entry at a time, reading zeros past the payload.
            r.Fill();
            const unsigned entry = HuffLookup(tables, r.bits);
            r.Skip(HuffEntryBits(entry));
            if (r.Overrun()) return LZReject("HUFF stream runs past its %u bytes", header.CompressedSize);
            if (!(entry & kHuffEscape)) {
                const unsigned bytes = HuffEntryBytes(entry);
                if (bytes > limit - out) return LZReject("HUFF output runs past %u bytes", limit);
                dst[out++] = static_cast<unsigned char>(entry);
                if (bytes == 2) dst[out++] = static_cast<unsigned char>(entry >> 8);
                continue;
            }
        }
        unsigned n;
        if (!r.GetNum(n)) return LZReject("HUFF escape is corrupt");
        if (n > 0) {
            if (out == 0) return LZReject("HUFF run before any byte");
            if (n > limit - out) return LZReject("HUFF output runs past %u bytes", limit);
            std::memset(dst + out, dst[out - 1], n);
            out += n;
        } else if (r.Get(1) == 0) {
            unsigned b = r.Get(8);
            if (r.Overrun()) return LZReject("HUFF stream runs past its %u bytes", header.CompressedSize);
            if (out >= limit) return LZReject("HUFF output runs past %u bytes", limit);
            dst[out++] = static_cast<unsigned char>(b);
        } else {
            break;
        }
    }
    if (r.Overrun()) return LZReject("HUFF stream runs past its %u bytes", header.CompressedSize);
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
