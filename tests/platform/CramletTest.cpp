// Tests of the Cramlet codec: round trips at every level, worked streams, corrupt input, whole-buffer calls.
#include "platform/compress/Cramlet.h"

#include <gtest/gtest.h>
#include <cstring>
#include "lib/CramletWriter.h"
#include "platform/CodecInputs.h"
#include "platform/compress/CompressionBase.h"

namespace {

constexpr unsigned kCramletGuard = 16;

// Decodes into a buffer with guard bytes on both sides and checks that they are untouched, whether
// or not decoding succeeds. The exact-size copy of the source lets a memory checker notice a read
// past its end.
bool DecodeGuarded(const std::vector<unsigned char>& stream, unsigned dstSize, std::vector<unsigned char>* out)
{
    std::vector<unsigned char> buffer(dstSize + 2 * kCramletGuard, 0xE7);
    std::vector<unsigned char> source(stream);  // exact-size heap block
    unsigned decoded = 0;
    bool ok = CramletDecode(source.data(), static_cast<unsigned>(source.size()), buffer.data() + kCramletGuard, dstSize,
                            &decoded);
    for (unsigned i = 0; i < kCramletGuard; ++i) {
        EXPECT_EQ(buffer[i], 0xE7);
        EXPECT_EQ(buffer[kCramletGuard + dstSize + i], 0xE7);
    }
    // Only the bytes reported as decoded are copied, so a wrong count shows up as a different
    // size.
    if (out) out->assign(buffer.begin() + kCramletGuard, buffer.begin() + kCramletGuard + decoded);
    return ok;
}

// bytes is the size of the command itself; literals counts the plain bytes that follow it.
// Commands without a match have length and distance 0.
struct Command {
    unsigned bytes, literals, length, distance;
};

// Splits a stream into its commands (match commands and the end command).
std::vector<Command> Commands(const std::vector<unsigned char>& s)
{
    // Begins after the five header bytes and expects a well-formed stream, since the operand bytes
    // are read unchecked.
    std::vector<Command> commands;
    for (size_t i = 5; i < s.size();) {
        unsigned b0 = s[i];
        Command c = {};
        // The first byte selects the form. 0x06 0x00 has 2 literals, length 1 + 3 = 4 and distance
        // 0 + 1 = 1. Of the forms without a match, 0xF8 gives (0xF8 - 0xDF) * 4 = 100 literals,
        // and 0xFC to 0xFF end the stream with 0 to 3.
        if (b0 < 0x80) c = {2, b0 & 3, ((b0 >> 2) & 7) + 3, (((b0 >> 5) & 3) << 8 | s[i + 1]) + 1};
        else if (b0 < 0xC0) c = {3, static_cast<unsigned>(s[i + 1] >> 6), (b0 & 0x3F) + 4, ((s[i + 1] & 0x3Fu) << 8 | s[i + 2]) + 1};
        else if (b0 < 0xE0) c = {4, b0 & 3, (((b0 >> 2) & 3) << 8 | s[i + 3]) + 5,
                                 (((b0 >> 4) & 1) << 16 | s[i + 1] << 8 | s[i + 2]) + 1};
        else if (b0 < 0xFC) c = {1, (b0 - 0xDF) * 4, 0, 0};
        else c = {1, b0 & 3, 0, 0};
        commands.push_back(c);
        // The literals stand between this command and the next, so both sizes are skipped.
        i += c.bytes + c.literals;
    }
    return commands;
}

}  // namespace

TEST(Cramlet, EveryLevelRoundTripsEveryInput)
{
    for (const CodecInput& input : CodecInputs()) {
        for (unsigned level = 0; level <= 9; ++level) {
            SCOPED_TRACE(input.name + " level " + std::to_string(level));
            auto stream = CramletWrite(input.bytes.data(), input.bytes.size(), level);
            std::vector<unsigned char> out;
            ASSERT_TRUE(DecodeGuarded(stream, static_cast<unsigned>(input.bytes.size()), &out));
            EXPECT_EQ(out, input.bytes);
        }
    }
}

TEST(Cramlet, WorkedStreams)
{
    // Level 0 on 100 bytes: header, 0xF8 and the 100 bytes, 0xFC.
    auto text = CodecInputs()[6].bytes;
    text.resize(100);
    auto s = CramletWrite(text.data(), 100, 0);
    ASSERT_EQ(s.size(), 5u + 1 + 100 + 1);
    // After the two leading bytes the size follows in three bytes, highest first: 0x000064 is 100.
    // 0xF8 then announces 100 literals.
    EXPECT_EQ(std::vector<unsigned char>(s.begin(), s.begin() + 6),
              (std::vector<unsigned char>{0x10, 0xFB, 0x00, 0x00, 0x64, 0xF8}));
    EXPECT_TRUE(std::equal(text.begin(), text.end(), s.begin() + 6));
    EXPECT_EQ(s.back(), 0xFC);

    // Three bytes or fewer: the header and the end command carrying them.
    for (unsigned n = 0; n <= 3; ++n) {
        const unsigned char bytes[3] = {7, 8, 9};
        // For n = 2 the stream is 10 FB 00 00 02 FE 07 08.
        s = CramletWrite(bytes, n, 9);
        ASSERT_EQ(s.size(), 6u + n);
        EXPECT_EQ(s[4], n);
        EXPECT_EQ(s[5], 0xFC | n);
    }
}

TEST(Cramlet, ARunBecomesLiteralsThenDistanceOneMatches)
{
    std::vector<unsigned char> run(5000, 0x33);
    // The longest match follows from the command's form: four bytes hold a 10-bit length plus 5,
    // so 1023 + 5 = 1028; three bytes hold 6 bits plus 4, so 63 + 4 = 67.
    struct Case { unsigned level, commandBytes, maxLength; };
    for (Case c : {Case{6, 4, 1028}, Case{9, 4, 1028}, Case{1, 3, 67}, Case{2, 3, 67}}) {
        SCOPED_TRACE(c.level);
        auto commands = Commands(CramletWrite(run.data(), run.size(), c.level));
        ASSERT_GE(commands.size(), 3u);
        // Position 0 never matches, so the first match carries two literals.
        EXPECT_EQ(commands.front().literals, 2u);
        unsigned covered = 0;
        // Stops before the end command, which has no match and is checked separately.
        for (size_t i = 0; i + 1 < commands.size(); ++i) {
            EXPECT_EQ(commands[i].bytes, c.commandBytes);
            // Levels 1 and 2 enter only a match's first position, so later
            // matches reach back to the previous match's start.
            if (i == 0 || c.level >= 6) EXPECT_EQ(commands[i].distance, 1u);
            else EXPECT_EQ(commands[i].distance, commands[i - 1].length);
            EXPECT_LE(commands[i].length, c.maxLength);
            covered += commands[i].literals + commands[i].length;
        }
        // The last 3 bytes are literals of the end command.
        EXPECT_EQ(commands.back().literals, 3u);
        // Two literals, the matches and the three final literals must add up to the run, so the
        // matches cover 4995 bytes.
        EXPECT_EQ(covered + 3, 5000u);
    }
}

TEST(Cramlet, CorruptAndTruncatedStreamsAreRefused)
{
    auto input = CodecInputs()[7].bytes;
    // The first 30000 bytes of the mix hold text, runs and random data, so the stream is not made
    // of one kind of content.
    input.resize(30000);
    auto stream = CramletWrite(input.data(), input.size(), 6);
    // The cuts leave nothing, part of the header, one byte after the header, half the stream, and
    // all but the last byte.
    for (size_t cut : {size_t(0), size_t(4), size_t(6), stream.size() / 2, stream.size() - 1}) {
        std::vector<unsigned char> shortened(stream.begin(), stream.begin() + cut);
        EXPECT_FALSE(DecodeGuarded(shortened, 30000, nullptr));
    }
    // A destination one byte too small must be refused as well.
    EXPECT_FALSE(DecodeGuarded(stream, 29999, nullptr));
    unsigned seed = 11;
    for (int trial = 0; trial < 80; ++trial) {
        auto bad = stream;
        seed = seed * 1103515245u + 12345u;
        // The mask is never 0, so each trial changes one byte, which may also lie in the header.
        bad[(seed >> 8) % bad.size()] ^= static_cast<unsigned char>(1 + (seed >> 20) % 255);
        DecodeGuarded(bad, 30000, nullptr);  // refused or not, never outside the buffers
    }
}

TEST(Cramlet, WholeBufferCompressionAndDecompression)
{
    xcore::CompressionBase base;
    EXPECT_EQ(base.GetMaxCompressionSize(1000), 1200u);
    EXPECT_GE(base.GetMaxCompressionSize(0), 6u);  // a small input still fits its header
    auto text = CodecInputs()[6].bytes;
    std::vector<unsigned char> packed(base.GetMaxCompressionSize(static_cast<unsigned>(text.size())));
    qv::core::codec::CramletDeflate deflate(9);
    EXPECT_EQ(deflate.mAllocator, Qx::Allocator::ICoreAllocator::GetDefaultAllocator());  // none given
    unsigned n = base.PerformCompression(text.data(), static_cast<unsigned>(text.size()), deflate, packed.data(),
                                         static_cast<unsigned>(packed.size()));
    ASSERT_GT(n, 0u);
    EXPECT_LT(n, text.size());
    // All input was consumed, so the size returned stands for the whole text.
    EXPECT_EQ(deflate.mInputBytesAvailable, 0u);

    qv::core::codec::CramletInflate inflate(n);
    EXPECT_EQ(inflate.GetDecodedSize(packed.data()), text.size());
    // Starts as null; the call stores a new buffer here, aligned to 128 bytes, which the caller
    // must free with the global operator delete.
    void* buffer = nullptr;
    EXPECT_EQ(base.PerformDecompression(packed.data(), inflate, &buffer), text.size());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % 128, 0u);
    EXPECT_EQ(std::memcmp(buffer, text.data(), text.size()), 0);
    ::operator delete(buffer);
}

TEST(CramletDeathTest, CompressionIntoTooSmallABufferStops)
{
    xcore::CompressionBase base;
    auto random = CodecRandomBytes(1000, 1);
    std::vector<unsigned char> small(500);
    qv::core::codec::CramletDeflate deflate(6);
    // The statement runs in a child process, which must die with this message; 1000 random bytes
    // cannot shrink to 500.
    EXPECT_DEATH(base.PerformCompression(random.data(), 1000, deflate, small.data(), 500), "output buffer is too small");
}
