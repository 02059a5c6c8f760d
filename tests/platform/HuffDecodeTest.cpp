// The HUFF decoder's tables on streams written bit by bit: codes up to 16
// bits (second tables), pairs of short codes, escapes, and damaged streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "lib/LZWriter.h"
#include "platform/compress/LZCompress.h"

namespace {

// Writes a HUFF stream from a code given as the symbols of each length; the
// bytes come out as the test asks, in the stream's own number code.
class HuffStream {
public:
    // symbolsOfLength[l] lists the symbols with l-bit codes, in canonical order.
    HuffStream(std::vector<std::vector<unsigned>> symbolsOfLength, unsigned clue, unsigned size)
        : mLengths(std::move(symbolsOfLength)), mClue(clue)
    {
        Put(0x30FB, 16);
        Put(size, 24);
        Put(clue, 8);
        unsigned code = 0;
        for (unsigned length = 1; length < mLengths.size(); ++length, code <<= 1) {
            Num(static_cast<unsigned>(mLengths[length].size()));
            for (unsigned symbol : mLengths[length]) {
                mCode[symbol] = code++;
                mBits[symbol] = length;
            }
        }
        bool assigned[256] = {};
        unsigned from = 0;
        for (unsigned length = 1; length < mLengths.size(); ++length)
            for (unsigned symbol : mLengths[length]) {
                unsigned gap = 0;
                for (unsigned v = from; v != symbol; v = (v + 1) & 255) gap += !assigned[v];
                Num(gap);
                assigned[symbol] = true;
                from = symbol;
            }
    }
    void Byte(unsigned b)
    {
        if (b != mClue) return Symbol(b);
        Symbol(mClue);
        Num(0);
        Put(b, 9);  // a 0 bit, then the byte
    }
    void Symbol(unsigned s) { Put(mCode[s], mBits[s]); }
    void Run(unsigned n)
    {
        Symbol(mClue);
        Num(n);
    }
    void End()
    {
        Symbol(mClue);
        Num(0);
        Put(2, 2);
    }
    void Put(unsigned value, unsigned bits)
    {
        for (unsigned i = bits; i-- > 0;) {
            if (mUsed % 8 == 0) mBytes.push_back(0);
            if ((value >> i) & 1) mBytes.back() |= static_cast<unsigned char>(0x80 >> (mUsed % 8));
            ++mUsed;
        }
    }
    void Num(unsigned v)
    {
        unsigned k = 0;
        while (v >= (8u << k) - 4) ++k;
        Put(1, k + 1);
        Put(v - ((4u << k) - 4), k + 2);
    }
    // The container: header, then the stream (cut to `keep` bytes if asked).
    std::vector<unsigned char> Container(unsigned size, size_t keep = SIZE_MAX) const
    {
        std::vector<unsigned char> payload(mBytes.begin(), mBytes.begin() + std::min(keep, mBytes.size()));
        std::vector<unsigned char> c(LZ_HEADER_SIZE);
        LZWriteHeader(c.data(), LZ_ID_HUFF, 1, size, static_cast<u32>(payload.size()));
        c.insert(c.end(), payload.begin(), payload.end());
        return c;
    }

private:
    std::vector<std::vector<unsigned>> mLengths;
    unsigned mClue;
    unsigned mCode[256] = {};
    unsigned mBits[256] = {};
    std::vector<unsigned char> mBytes;
    size_t mUsed = 0;
};

// A complete code of 17 symbols: one of each length from 1 to 15 and two of
// 16 bits, the escape among the longest ones; codes above 11 bits sit under
// one first-table entry and are read through its second table.
std::vector<std::vector<unsigned>> DeepCode()
{
    std::vector<std::vector<unsigned>> lengths(17);
    for (unsigned l = 1; l <= 15; ++l) lengths[l] = {l * 13};
    lengths[16] = {200, 201};
    return lengths;
}
constexpr unsigned kDeepClue = 201;

constexpr unsigned kHuffGuard = 32;

// Decodes into a buffer with guard bytes on both sides; checks the guards.
int Decode(const std::vector<unsigned char>& container, unsigned dstSize, std::vector<unsigned char>* out,
           std::string* report = nullptr)
{
    std::vector<unsigned char> buffer(dstSize + 2 * kHuffGuard, 0xE7);
    testing::internal::CaptureStderr();
    const int n = HUFFDecompress(container.data(), static_cast<unsigned>(container.size()), buffer.data() + kHuffGuard,
                                 dstSize);
    const std::string printed = testing::internal::GetCapturedStderr();
    if (report) *report = printed;
    for (unsigned i = 0; i < kHuffGuard; ++i) {
        EXPECT_EQ(buffer[i], 0xE7);
        EXPECT_EQ(buffer[kHuffGuard + dstSize + i], 0xE7);
    }
    if (out) out->assign(buffer.begin() + kHuffGuard, buffer.begin() + kHuffGuard + dstSize);
    return n;
}

TEST(HuffDecode, CodesUpToSixteenBitsDecodeThroughTheSecondTable)
{
    // Short streams end in the careful per-code reader; long ones go through
    // the fast loop, at every bit alignment of every code.
    for (unsigned size : {40u, 6000u}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> expect;
        HuffStream s(DeepCode(), kDeepClue, size);
        unsigned seed = 5;
        while (expect.size() < size) {
            seed = seed * 1664525u + 1013904223u;
            const unsigned pick = (seed >> 16) % 18;
            if (pick == 17 && !expect.empty() && expect.size() + 9 <= size) {
                s.Run(9);
                expect.insert(expect.end(), 9, expect.back());
                continue;
            }
            const unsigned symbol = pick < 15 ? (pick + 1) * 13 : pick == 15 ? 200 : kDeepClue;
            s.Byte(symbol);  // the escape's own value goes out escaped
            expect.push_back(static_cast<unsigned char>(symbol));
        }
        s.End();
        std::vector<unsigned char> out;
        EXPECT_EQ(Decode(s.Container(size), size, &out), static_cast<int>(size));
        EXPECT_EQ(out, expect);
    }
}

TEST(HuffDecode, SkewedBytesRoundTripWithTheLongestCodes)
{
    // Byte i occurs as often as the i-th Fibonacci number: the encoder's code
    // reaches its 15-bit limit, and short codes pair up in the first table.
    std::vector<unsigned char> bytes;
    unsigned a = 1, b = 1;
    for (unsigned i = 0; i < 24; ++i) {
        bytes.insert(bytes.end(), a, static_cast<unsigned char>(i * 3));
        const unsigned next = a + b;
        a = b;
        b = next;
    }
    unsigned seed = 9;
    for (size_t i = bytes.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(bytes[i - 1], bytes[(seed >> 8) % i]);
    }
    const auto container = LZWriteContainer(LZFormat::HUFF, bytes.data(), bytes.size());
    std::vector<unsigned char> out;
    EXPECT_EQ(Decode(container, static_cast<unsigned>(bytes.size()), &out), static_cast<int>(bytes.size()));
    EXPECT_EQ(out, bytes);
}

// Damaged streams are refused for the reason they give, inside the buffers.
struct Damage {
    const char* name;
    const char* report;
    std::vector<unsigned char> (*make)();
};

std::vector<unsigned char> CodeLongerThanSixteenBits()
{
    std::vector<std::vector<unsigned>> lengths(18);
    lengths[17] = {1, 2};  // no code until 17 bits: the space never fills in time
    HuffStream s(lengths, 1, 4);
    return s.Container(4);
}

std::vector<unsigned char> MoreCodesThanTheSpaceHolds()
{
    HuffStream s({{}, {1, 2, 3}}, 1, 4);
    return s.Container(4);
}

std::vector<unsigned char> RunBeforeAnyByte()
{
    HuffStream s(DeepCode(), kDeepClue, 8);
    s.Run(8);
    s.End();
    return s.Container(8);
}

std::vector<unsigned char> StreamCutInsideASixteenBitCode()
{
    HuffStream s(DeepCode(), kDeepClue, 400);
    for (int i = 0; i < 200; ++i) s.Byte(200);
    s.End();
    return s.Container(400, 300);  // 300 bytes hold 150 codes of 16 bits
}

// A byte `literals` times, then a run of `run` more, in a container that says `declared`.
std::vector<unsigned char> DeclaredSizeStream(unsigned declared, unsigned literals, unsigned run)
{
    HuffStream s(DeepCode(), kDeepClue, declared);
    for (unsigned i = 0; i < literals; ++i) s.Byte(13);
    if (run) s.Run(run);
    s.End();
    return s.Container(declared);
}

const Damage kDamages[] = {
    {"CodeLongerThanSixteenBits", "HUFF code longer than 16 bits", CodeLongerThanSixteenBits},
    {"MoreCodesThanTheSpaceHolds", "HUFF code lengths are corrupt", MoreCodesThanTheSpaceHolds},
    {"RunBeforeAnyByte", "HUFF run before any byte", RunBeforeAnyByte},
    {"StreamCutInsideASixteenBitCode", "HUFF stream runs past its 300 bytes", StreamCutInsideASixteenBitCode},
    {"MoreBytesThanTheContainerSays", "HUFF output runs past 100 bytes",
     [] { return DeclaredSizeStream(100, 100, 50); }},
    {"FewerBytesThanTheContainerSays", "error == header->UncompressedSize (99, 100)",
     [] { return DeclaredSizeStream(100, 99, 0); }},
};

TEST(HuffDecode, DamagedStreamsAreRefusedForTheirReason)
{
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        const auto container = d.make();
        std::string report;
        EXPECT_EQ(Decode(container, LZReadHeader(container.data()).UncompressedSize, nullptr, &report), 0);
        EXPECT_NE(report.find(d.report), std::string::npos) << report;
    }
}

}  // namespace
