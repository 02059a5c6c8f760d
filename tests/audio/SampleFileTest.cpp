// Sample files: the packed header's optional words, the 'H' prefix, file
// info, and the writer's parts read back field by field.
#include <gtest/gtest.h>

#include "audio/sndplayer/SndPlayer1.h"
#include "lib/SampleFileWriter.h"

namespace {

using namespace qv::audio::core;

// Turns made-up samples into sample files and reads them back with the player's header and chunk
// parsers. Source describes a file, WriteSampleFile makes a RAM part and a stream part from it,
// and the tests walk those parts by adding each chunk's size to the position. A loop start of -1
// means no loop, and chunks are asked to hold 100 samples, which the chunk counts below rest on.
SampleFileSource Source(uint8_t version, uint8_t playType, int32_t count, int32_t loopStart = -1, int32_t inRam = 0)
{
    SampleFileSource s;
    s.version = version;
    s.playType = playType;
    s.loopStart = loopStart;
    s.numSamplesInRam = inRam;
    s.samplesPerChunk = 100;
    for (int32_t i = 0; i < count; ++i) s.samples.push_back(float(i % 50) / 64.0f);
    return s;
}

TEST(SampleFile, HeadersCarryTheirOptionalWords)
{
    struct Case {
        const char* name;
        SndPlayerHeader h;
        // The fixed part takes 8 bytes and each optional word 4. A loop adds its start, a
        // gigastream its count in RAM, and a loop that starts in the stream its offset there: a
        // gigastream with 2000 samples in RAM and a loop at 5000 needs 8 + 4 + 4 + 4 = 20.
        uint32_t bytes;
    };
    const Case cases[] = {
        {"ram, no loop", {0, 2, 1, PLAYTYPE_RAM, 0, 32000, 1000, -1, 0, 0}, 8},
        {"ram, loop", {0, 2, 1, PLAYTYPE_RAM, 1, 32000, 1000, 300, 0, 0}, 12},
        {"stream, loop", {1, 9, 2, PLAYTYPE_STREAM, 1, 32000, 90000, 400, 0, 4660}, 16},
        {"giga, loop in RAM", {0, 2, 6, PLAYTYPE_GIGASTREAM, 1, 48000, 90000, 100, 2000, 0}, 16},
        {"giga, loop streamed", {1, 8, 64, PLAYTYPE_GIGASTREAM, 1, 262143, 536870911, 5000, 2000, 77}, 20},
    };
    for (const Case& c : cases) {
        // The header goes in 4 bytes late, so that one buffer serves both readings, from the
        // header itself and from the prefix in front. 20 is the longest header.
        uint8_t bytes[4 + 20] = {};
        EXPECT_EQ(PackHeader(c.h, bytes + 4), c.bytes) << c.name;
        SndPlayerHeader back;
        EXPECT_EQ(UnpackHeader(bytes + 4, &back), bytes + 4 + c.bytes) << c.name;
        // An 'H' chunk in front is stepped over.
        bytes[0] = 'H';
        SndPlayerHeader prefixed;
        EXPECT_EQ(UnpackHeader(bytes, &prefixed), bytes + 4 + c.bytes) << c.name;
        for (const SndPlayerHeader* r : {&back, &prefixed}) {
            EXPECT_EQ(r->version, c.h.version) << c.name;
            EXPECT_EQ(r->codec, c.h.codec) << c.name;
            EXPECT_EQ(r->numChannels, c.h.numChannels) << c.name;
            EXPECT_EQ(r->sampleRate, c.h.sampleRate) << c.name;
            EXPECT_EQ(r->playType, c.h.playType) << c.name;
            EXPECT_EQ(r->numSamples, c.h.numSamples) << c.name;
            EXPECT_EQ(r->loopStart, c.h.loopStart) << c.name;
            EXPECT_EQ(r->numSamplesInRam, c.h.numSamplesInRam) << c.name;
            EXPECT_EQ(r->loopStartStreamOffset, c.h.loopStartStreamOffset) << c.name;
        }
    }
}

TEST(SampleFile, FileInfoReadsTheFixedPart)
{
    SampleFileSource s = Source(0, PLAYTYPE_RAM, 10);
    s.numChannels = 2;
    const SampleFile f = WriteSampleFile(s);
    SndPlayer1::FileInfo info;
    SndPlayer1::GetFileInfo(f.ram.data(), &info);
    EXPECT_EQ(info.numChannels, 2);
    EXPECT_EQ(info.sampleRate, 32000);
    // The 10 samples are shared by two channels, so 5 are counted for each.
    EXPECT_EQ(info.numSamples, 5);
    EXPECT_EQ(info.codec, SNDPLAYER_CODEC_SIGN16BIG_INT);
    EXPECT_EQ(SndPlayerDecoderGuid(SNDPLAYER_CODEC_QXSPEEX), 0x51737030u);  // the characters Qsp0
    EXPECT_EQ(SndPlayerDecoderGuid(SNDPLAYER_CODEC_GCADPCM), 0u);
}

// Walks every chunk of a part; returns the samples, checking each chunk
// reads and the last one ends the request.
int32_t WalkChunks(uint8_t version, const std::vector<uint8_t>& bytes, size_t from, std::vector<size_t>* starts)
{
    int32_t samples = 0;
    size_t at = from;
    SndPlayerChunk chunk{};
    while (at < bytes.size()) {
        EXPECT_TRUE(ReadChunk(version, bytes.data() + at, uint32_t(bytes.size() - at), &chunk));
        // A chunk without a data block, such as the header in a format 1 stream, moves the
        // position but adds no samples and no start.
        if (chunk.pBlock) starts->push_back(at), samples += chunk.numSamples;
        at += chunk.size;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_TRUE(chunk.endsRequest);
    return samples;
}

TEST(SampleFile, TheWriterSplitsRamAndStreamPartsAtTheLoopAndRamEnd)
{
    // RAM, format 0: data right after an 8-byte header, in 100-sample chunks.
    {
        const SampleFile f = WriteSampleFile(Source(0, PLAYTYPE_RAM, 1000));
        std::vector<size_t> starts;
        EXPECT_EQ(WalkChunks(0, f.ram, 8, &starts), 1000);
        EXPECT_EQ(starts.front(), 8u);
        EXPECT_TRUE(f.stream.empty());
    }
    // A stream of format 1 with a loop: the offset word leads to the chunk at the loop start.
    {
        const SampleFile f = WriteSampleFile(Source(1, PLAYTYPE_STREAM, 1000, 250));
        SndPlayerHeader h;
        UnpackHeader(f.stream.data(), &h);
        EXPECT_EQ(h.loopStart, 250);
        std::vector<size_t> starts;
        EXPECT_EQ(WalkChunks(1, f.stream, 0, &starts), 1000);
        SndPlayerChunk chunk;
        ASSERT_TRUE(ReadChunk(1, f.stream.data() + h.loopStartStreamOffset, uint32_t(f.stream.size() - h.loopStartStreamOffset), &chunk));
        EXPECT_EQ(chunk.numSamples, 100);  // 200..249 ends before the loop; 250..349 starts at it
        int32_t before = 0;
        // Adds up the chunks ahead of the loop, 100 + 100 + 50, to show that the offset leads to
        // sample 250 and not just to some chunk of 100.
        for (size_t s : starts) {
            if (s == h.loopStartStreamOffset) break;
            ReadChunk(1, f.stream.data() + s, uint32_t(f.stream.size() - s), &chunk);
            before += chunk.numSamples;
        }
        EXPECT_EQ(before, 250);
    }
    // A gigastream: the RAM part holds exactly its samples, the stream the rest.
    {
        const SampleFile f = WriteSampleFile(Source(0, PLAYTYPE_GIGASTREAM, 1000, -1, 333));
        EXPECT_EQ(f.header.numSamplesInRam, 333);
        std::vector<size_t> ram, stream;
        int32_t inRam = 0;
        size_t at = PackedHeaderSize(f.header);
        // Walked here without WalkChunks, which would also require the last RAM chunk to end the
        // request.
        while (at < f.ram.size()) {
            SndPlayerChunk chunk;
            ASSERT_TRUE(ReadChunk(0, f.ram.data() + at, uint32_t(f.ram.size() - at), &chunk));
            inRam += chunk.numSamples;
            at += chunk.size;
        }
        EXPECT_EQ(inRam, 333);
        EXPECT_EQ(WalkChunks(0, f.stream, 0, &stream), 667);
    }
}

TEST(SampleFile, SpeexChunksHoldWholeFramesWithTheLoopAndRamEndOnFrameStarts)
{
    // Frames start at 0, 131, 771 ... (the first loses the decoder's 509).
    struct Case {
        uint8_t playType;
        // Both are rounded down to a frame start, 131 + 640 * n: 3000 lies between 2691 (n = 4)
        // and 3331, and 4000 between 3971 (n = 6) and 4611. 100 comes before the second frame, so
        // its loop starts at 0.
        int32_t loopStart, inRam;     // asked for
        int32_t wantLoop, wantInRam;  // written
    };
    const Case cases[] = {
        {PLAYTYPE_RAM, 3000, 0, 2691, 0},
        {PLAYTYPE_RAM, 100, 0, 0, 0},
        {PLAYTYPE_GIGASTREAM, 9000, 4000, 8451, 3971},
    };
    for (const Case& c : cases) {
        SampleFileSource s = Source(0, c.playType, 12000, c.loopStart, c.inRam);
        s.codec = SNDPLAYER_CODEC_QXSPEEX;
        const SampleFile f = WriteSampleFile(s);
        EXPECT_EQ(f.header.loopStart, c.wantLoop) << c.loopStart;
        EXPECT_EQ(f.header.numSamplesInRam, c.wantInRam) << c.loopStart;
        // Every chunk starts on a frame; one starts at the loop, the RAM part ends on one.
        int32_t at = 0;
        bool loopFound = c.wantLoop == 0;
        // One running count crosses both parts, since the stream goes on where the RAM part stops.
        // A file that is all RAM has an empty stream part, and its pass does nothing.
        for (const std::vector<uint8_t>* part : {&f.ram, &f.stream}) {
            // In format 0 the RAM part has the header in front; the stream begins with a chunk.
            for (size_t b = part == &f.ram ? PackedHeaderSize(f.header) : 0; b < part->size();) {
                SndPlayerChunk chunk;
                ASSERT_TRUE(ReadChunk(0, part->data() + b, uint32_t(part->size() - b), &chunk));
                // Adding the 509 lost samples puts frame starts on multiples of 640: 131 + 509 is
                // 640. Position 0 is the exception, as the first frame is the short one.
                EXPECT_EQ((at + 509) % 640 == 0 || at == 0, true) << at;
                loopFound = loopFound || at == c.wantLoop;
                at += chunk.numSamples;
                b += chunk.size;
            }
            if (part == &f.ram && c.playType == PLAYTYPE_GIGASTREAM) {
                EXPECT_EQ(at, c.wantInRam);
            }
        }
        // 12000 is no frame start, so the last frame's surplus must be left out of the count.
        EXPECT_EQ(at, 12000);
        EXPECT_TRUE(loopFound) << c.loopStart;
    }
}

TEST(SampleFile, ChunkParsersWaitForWholeChunksAndEndOnTheirMarks)
{
    // 150 samples make a chunk of 100 and one of 50: 8 + 200 and 8 + 100 bytes at 2 bytes a
    // sample.
    const SampleFile f0 = WriteSampleFile(Source(0, PLAYTYPE_RAM, 150));
    uint8_t* first = const_cast<uint8_t*>(f0.ram.data() + 8);
    unsigned size = 0;
    EXPECT_EQ(SndPlayerParseChunk0(first, 7, 0, nullptr, nullptr, nullptr, &size), PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED);
    EXPECT_EQ(SndPlayerParseChunk0(first, 8 + 199, 0, nullptr, nullptr, nullptr, &size), PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED);
    EXPECT_EQ(SndPlayerParseChunk0(first, 8 + 200, 0, nullptr, nullptr, nullptr, &size), PlenkFile::PARSE_RETURN_CHUNK);
    EXPECT_EQ(size, 208u);
    EXPECT_EQ(SndPlayerParseChunk0(first + 208, 108, 0, nullptr, nullptr, nullptr, &size), PlenkFile::PARSE_RETURN_CHUNK_END_REQ);

    // An end mark: the letter, then a three-byte size of 4 that covers the mark. Its 4 bytes are
    // not enough; the parser answers when a fifth has arrived.
    uint8_t end[5] = {'E', 0, 0, 4, 0};
    EXPECT_EQ(SndPlayerParseChunk1(end, 4, 0, nullptr, nullptr, nullptr, &size), PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED);
    EXPECT_EQ(SndPlayerParseChunk1(end, 5, 0, nullptr, nullptr, nullptr, &size), PlenkFile::PARSE_RETURN_CHUNK_END_REQ);
    // A size below the header moves on by the header alone; the chunk itself does not read.
    uint8_t bad[8] = {0, 0, 0, 3, 0, 0, 0, 1};
    EXPECT_EQ(SndPlayerParseChunk0(bad, 8, 0, nullptr, nullptr, nullptr, &size), PlenkFile::PARSE_RETURN_CHUNK);
    EXPECT_EQ(size, 8u);
    SndPlayerChunk chunk;
    EXPECT_FALSE(ReadChunk(0, bad, 8, &chunk));
}

}  // namespace
