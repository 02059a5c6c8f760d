// "JDLZ" containers: LZ with two match forms, token flags in two interleaved flag-byte streams.
#include "platform/compress/JLZ.h"

#include <cstring>
#include "core/memory/MemoryOperators.h"
#include "platform/compress/LZCompress.h"

namespace {

constexpr int kJLZMaxLength = 4098;
constexpr int kJLZShortMaxLength = 34;

unsigned JLZHash(const unsigned char* p, const unsigned char* end)
{
    // Positions near the end hash the bytes they have; the rest count as 0.
    unsigned b0 = p[0];
    unsigned b1 = p + 1 < end ? p[1] : 0;
    unsigned b2 = p + 2 < end ? p[2] : 0;
    return (((b2 << 8) ^ (b1 << 4) ^ b0) * 40543u) & (JLZHashPool::HeadCount - 1);
}

bool JLZInitPool(JLZHashPool& pool)
{
    pool.pPool = new (kMemCategory_System, "JLZHash", MEM_TEMP) JLZHashPool::Entry[JLZHashPool::PoolSize];
    pool.pHead = new (kMemCategory_System, "JLZHash", MEM_TEMP) int[JLZHashPool::HeadCount];
    if (!pool.pPool || !pool.pHead) return false;
    for (int i = 0; i < JLZHashPool::PoolSize; ++i) pool.pPool[i] = {-1, nullptr, -1, -1};
    for (int i = 0; i < JLZHashPool::HeadCount; ++i) pool.pHead[i] = -1;
    return true;
}

void JLZFreePool(JLZHashPool& pool)
{
    delete[] pool.pPool;
    delete[] pool.pHead;
}

// Enters one position: its pool entry leaves its old chain and heads the new one.
void JLZInsert(JLZHashPool& pool, const unsigned char* src, const unsigned char* end, int position)
{
    int slot = position % JLZHashPool::PoolSize;
    JLZHashPool::Entry& e = pool.pPool[slot];
    if (e.position >= 0) {
        if (e.older >= 0) pool.pPool[e.older].newer = e.newer;
        if (e.newer >= 0) pool.pPool[e.newer].older = e.older;
        else pool.pHead[JLZHash(e.pointer, end)] = e.older;
    }
    unsigned h = JLZHash(src + position, end);
    e.position = position;
    e.pointer = src + position;
    e.newer = -1;
    e.older = pool.pHead[h];
    if (e.older >= 0) pool.pPool[e.older].newer = slot;
    pool.pHead[h] = slot;
}

struct JLZFlagWriter {
    unsigned char* out;
    int reserved;  // offset of the byte the flags go to
    unsigned bits;
    int count;

    void Add(unsigned flag, int& outPos)
    {
        bits |= flag << count;
        if (++count == 8) {
            out[reserved] = static_cast<unsigned char>(bits);
            reserved = outPos++;
            bits = 0;
            count = 0;
        }
    }
};

}  // namespace

int JLZCompress(const unsigned char* pSrc, unsigned Size, unsigned char* pDest)
{
    JLZHashPool pool;
    if (!JLZInitPool(pool)) {
        JLZFreePool(pool);
        return 0;
    }
    const unsigned char* end = pSrc + Size;
    int outPos = 18;
    JLZFlagWriter kind = {pDest, 16, 0, 0};
    JLZFlagWriter form = {pDest, 17, 0, 0};

    int pos = 0;
    const int size = static_cast<int>(Size);
    while (pos < size) {
        int remaining = size - pos;
        int limit = remaining < kJLZMaxLength ? remaining : kJLZMaxLength;
        int bestLength = 0;
        int bestDistance = 0;
        for (int i = pool.pHead[JLZHash(pSrc + pos, end)]; i >= 0 && bestLength < kJLZMaxLength;
             i = pool.pPool[i].older) {
            const unsigned char* candidate = pool.pPool[i].pointer;
            // Only a candidate that also matches the byte after the best match
            // can be longer; on long runs this skips almost every full compare
            // and never changes which match is chosen.
            if (bestLength >= limit) break;
            if (bestLength > 0 && candidate[bestLength] != pSrc[pos + bestLength]) continue;
            int length = 0;
            while (length < limit && candidate[length] == pSrc[pos + length]) ++length;
            int distance = pos - pool.pPool[i].position;
            if (length > bestLength &&
                (length <= kJLZShortMaxLength || distance < 16 || bestLength <= kJLZShortMaxLength)) {
                bestLength = length;
                bestDistance = distance;
            }
        }

        int advance;
        if (bestLength <= 2) {
            pDest[outPos++] = pSrc[pos];
            kind.Add(0, outPos);
            advance = 1;
        } else {
            int g = bestDistance - 1;
            if (g < 16) {
                pDest[outPos++] = static_cast<unsigned char>(((bestLength - 3) >> 8) << 4 | g);
                pDest[outPos++] = static_cast<unsigned char>((bestLength - 3) & 255);
                form.bits |= 1u << form.count;
            } else {
                if (bestLength > kJLZShortMaxLength) bestLength = kJLZShortMaxLength;
                pDest[outPos++] = static_cast<unsigned char>((bestLength - 3) | ((g - 16) >> 8) << 5);
                pDest[outPos++] = static_cast<unsigned char>((g - 16) & 255);
            }
            // The form flag is already set; count it after the kind flag so a
            // full kind byte is reserved first, as the decoder reads them.
            kind.Add(1, outPos);
            form.Add(0, outPos);
            advance = bestLength;
        }
        for (int k = 0; k < advance; ++k) JLZInsert(pool, pSrc, end, pos + k);
        pos += advance;
    }
    pDest[kind.reserved] = static_cast<unsigned char>(kind.bits);
    pDest[form.reserved] = static_cast<unsigned char>(form.bits);
    LZWriteHeader(pDest, LZ_ID_JDLZ, 2, Size, static_cast<u32>(outPos));
    JLZFreePool(pool);
    return outPos;
}

int JLZDecompress(unsigned char* pSrc, unsigned char* pOut)
{
    int (*sized)(const unsigned char*, unsigned, unsigned char*, unsigned) = JLZDecompress;
    return LZDecompressWhole(pSrc, pOut, sized);
}

// Copies a back-reference of `length` bytes from `distance` bytes before `d`.
// A source that overlaps the copy repeats with the distance as its period, so
// the copy grows by doubling blocks, each read from bytes already written.
static inline void JLZCopyMatch(unsigned char* d, unsigned distance, unsigned length)
{
    const unsigned char* from = d - distance;
    if (distance >= length) {
        std::memcpy(d, from, length);
        return;
    }
    if (distance == 1) {
        std::memset(d, *from, length);
        return;
    }
    std::memcpy(d, from, distance);
    unsigned done = distance;
    while (done < length) {
        unsigned block = done < length - done ? done : length - done;
        std::memcpy(d + done, d, block);
        done += block;
    }
}

int JLZDecompress(const unsigned char* pSrc, unsigned srcSize, unsigned char* pOut, unsigned outSize)
{
    if (pSrc == nullptr || pOut == nullptr || srcSize < LZ_HEADER_SIZE) return 0;
    LZHeader header = LZReadHeader(pSrc);
    if (header.ID != LZ_ID_JDLZ || header.Version != 2) return 0;
    const unsigned usize = header.UncompressedSize;
    if (header.CompressedSize < 18 || header.CompressedSize > srcSize)
        return LZReject("JDLZ container of %u bytes in a buffer of %u", header.CompressedSize, srcSize);
    if (usize > outSize) return LZReject("JDLZ output of %u bytes in a buffer of %u", usize, outSize);

    const unsigned char* in = pSrc + 18;
    unsigned n = header.CompressedSize - 18;
    unsigned kindFlags = pSrc[16];
    unsigned formFlags = pSrc[17];
    int kindCount = 0;
    int formCount = 0;
    unsigned out = 0;
    while (n > 0) {
        if (kindFlags & 1) {
            if (n < 2) return LZReject("JDLZ match cut short");
            unsigned b0 = in[0], b1 = in[1];
            in += 2;
            n -= 2;
            unsigned length, distance;
            if (formFlags & 1) {
                length = ((b0 >> 4) << 8 | b1) + 3;
                distance = (b0 & 15) + 1;
            } else {
                length = (b0 & 31) + 3;
                distance = ((b0 >> 5) << 8 | b1) + 17;
            }
            formFlags >>= 1;
            if (distance > out) return LZReject("JDLZ match reaches %u bytes before the output", distance - out);
            if (length > usize - out) return LZReject("JDLZ match runs past the %u output bytes", usize);
            JLZCopyMatch(pOut + out, distance, length);  // checked above to lie inside the output
            out += length;
            kindFlags >>= 1;
            ++kindCount;
            ++formCount;
        } else {
            // The literals up to the next match flag of this flag byte (the
            // flags above the unread ones are 0), as far as the input goes;
            // literals beyond the output are counted and ignored.
            unsigned run = kindFlags ? static_cast<unsigned>(__builtin_ctz(kindFlags)) : 8u - kindCount;
            if (run > n) run = n;
            unsigned room = usize - out;
            std::memcpy(pOut + out, in, run < room ? run : room);
            out += run < room ? run : room;
            in += run;
            n -= run;
            kindFlags >>= run;
            kindCount += static_cast<int>(run);
        }
        if (kindCount == 8) {
            if (n == 0) break;
            kindFlags = *in++;
            --n;
            kindCount = 0;
        }
        if (formCount == 8) {
            if (n == 0) break;
            formFlags = *in++;
            --n;
            formCount = 0;
        }
    }
    if (out != usize) return LZReject("JDLZ stream gives %u of its %u bytes", out, usize);
    return static_cast<int>(usize);
}
