// The sound check's files: its list's refusals and its container read back
// through the format the check registers, whole and damaged.
#include <gtest/gtest.h>

#include <fstream>

#include "lib/SoundCheckFormat.h"
#include "lib/SoundCheckWriter.h"
#include "support/ScratchFolder.h"

using namespace qv::audio::core;

namespace {

TEST(SoundCheckList, RefusesEntriesTheCheckCannotPlay)
{
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Ok());
    // This entry opens both the accepted list and the last refused one, so that refusal comes from
    // what follows it: 00P6L0.SCK sorts before 01P6B0.SCK.
    const std::string good = R"({ "file": "01P6B0.SCK", "codec": "P6B0", "frequency": 400 })";
    struct Case {
        const char* why;
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"a plain list", "{\"files\": [" + good + "]}", true},
        {"not json", "{\"files\": [", false},
        {"no files", "{}", false},
        {"a codec of three characters", R"({"files": [{ "file": "01.SCK", "codec": "P6B" }]})", false},
        {"three channels", R"({"files": [{ "file": "01.SCK", "codec": "P6B0", "channels": 3 }]})", false},
        {"a rate of 96 kHz", R"({"files": [{ "file": "01.SCK", "codec": "P6B0", "rate": 96000 }]})", false},
        {"a folder in the name", R"({"files": [{ "file": "a/01.SCK", "codec": "P6B0" }]})", false},
        {"a loop past the end", R"({"files": [{ "file": "01.SMP", "codec": "DSPA", "seconds": 0.1, "loop": 3200 }]})", false},
        {"a sample file named as a container", R"({"files": [{ "file": "01.SCK", "codec": "DSPA" }]})", false},
        {"names out of playing order", "{\"files\": [" + good + R"(, { "file": "00P6L0.SCK", "codec": "P6L0" }]})", false},
    };
    for (const Case& c : cases) {
        const std::string path = scratch.File("CHECK.json");
        // The stream is a temporary, so it is closed and its text written out at the end of this
        // statement, before the list is read. Each case overwrites the file of the one before.
        std::ofstream(path) << c.text;
        // Fresh for each case, since the checks take `error` as the outcome of this one call:
        // empty on success, filled on a refusal.
        std::vector<SoundCheckEntry> entries;
        std::string error;
        EXPECT_EQ(ReadSoundCheckList(path, &entries, &error), c.ok) << c.why << ": " << error;
        EXPECT_EQ(error.empty(), c.ok) << c.why;
    }
    std::vector<SoundCheckEntry> entries;
    std::string error;
    EXPECT_FALSE(ReadSoundCheckList(scratch.File("none.json"), &entries, &error));
    std::string why;
    SoundCheckEntry unknown;
    unknown.codec = "ZZZZ";
    EXPECT_TRUE(WriteSoundCheckEntry(unknown, ".", &why).empty());
    EXPECT_EQ(why, "no writer for codec 'ZZZZ'");
}

// What the format gives for each chunk it cuts off `file`.
struct ContainerCut {
    ParseReturnValue result;
    uint32_t consumed;
    int read;
    // Codec bytes alone, without chunk head or padding: 6 for a chunk that consumed 16.
    uint32_t size;
    int32_t samples;
    uint8_t newStream;
};
// The chunk parser says how many bytes the next piece takes, then the data parser gets just those
// bytes and reports what they hold. `info` goes to the data parser alone, so whatever is filled in
// there comes from it.
std::vector<ContainerCut> CutContainer(const std::vector<uint8_t>& file, GenericFileInfo* info)
{
    const GenericFormatDesc& f = SoundCheckFormat::Desc();
    EXPECT_EQ(f.pIdentifyFn(file.data(), uint32_t(file.size())), 0);
    // Both parsers keep their place between calls in these words, so they are zeroed once for a
    // file and not for each chunk.
    uint32_t chunkState = 0, dataState = 0;
    std::vector<ContainerCut> cuts;
    for (uint32_t at = 0; at < file.size();) {
        ContainerCut c{};
        c.result = f.pChunkParserFn(&chunkState, file.data() + at, uint32_t(file.size() - at), 4096, &c.consumed);
        // Without progress `at` would stay put and the loop would never end.
        if (c.consumed == 0) break;
        const void* out = nullptr;
        uint8_t flag = 0;
        c.read = f.pDataParserFn(&dataState, file.data() + at, c.consumed, &out, &c.size, &c.samples, &c.newStream,
                                 &flag, info);
        // Kept before the result is tested, so the piece that ends the walk is in the list too;
        // the damaged file's third cut relies on it.
        cuts.push_back(c);
        at += c.consumed;
        if (c.result != PARSE_RETURN_CHUNK) break;
    }
    return cuts;
}

TEST(SoundCheckContainer, ReadsBackItsHeaderAndEachChunkAndStopsAtADamagedCount)
{
    // The file takes 48 bytes: the header at 0, the first chunk at 20 (8 of head, 6 of data, 2 of
    // pad) and the second at 36 (8 of head, 4 of data).
    const std::vector<uint8_t> file =
        WriteSoundCheckFile(MakeGuid("P8S0"), 2, 48000, 5, {{{1, 2, 3, 4, 5, 6}, 3}, {{7, 8, 9, 10}, 2}});
    ASSERT_EQ(file.size(), 20u + 8 + 8 + 8 + 4);  // the six bytes padded to eight
    EXPECT_NE(SoundCheckFormat::Desc().pIdentifyFn("SCK1", 4), 0);
    GenericFileInfo info{};
    const std::vector<ContainerCut> cuts = CutContainer(file, &info);
    ASSERT_EQ(cuts.size(), 3u);
    EXPECT_EQ(info.decoderGuid, MakeGuid("P8S0"));
    EXPECT_EQ(info.numChannels, 2u);
    EXPECT_EQ(info.sampleRate, 48000.0f);
    EXPECT_EQ(info.numSamples, 5);
    EXPECT_EQ(cuts[0].consumed, 20u);
    EXPECT_EQ(cuts[1].consumed, 16u);
    EXPECT_EQ(cuts[1].size, 6u);
    EXPECT_EQ(cuts[1].samples, 3);
    EXPECT_EQ(cuts[1].newStream, 1);
    EXPECT_EQ(cuts[2].size, 4u);
    EXPECT_EQ(cuts[2].samples, 2);
    EXPECT_EQ(cuts[2].newStream, 0);

    // A byte count past the file's end: the rest goes as one chunk that
    // feeds nothing, and the request ends there.
    std::vector<uint8_t> damaged = file;
    // Byte 36 begins the second chunk's byte count. It now claims at least 255 bytes where 12 are
    // left.
    damaged[36] = 0xFF;
    const std::vector<ContainerCut> bad = CutContainer(damaged, &info);
    ASSERT_EQ(bad.size(), 3u);
    EXPECT_EQ(bad[2].result, PARSE_RETURN_CHUNK_END_REQ);
    EXPECT_EQ(bad[2].consumed, 12u);
    EXPECT_EQ(bad[2].read, 0);
    EXPECT_EQ(bad[2].size, 0u);

    // The check plays only whole containers.
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
        bool whole;
    };
    std::vector<uint8_t> shortCount = file, extra = file, chunkless(file.begin(), file.begin() + 20);
    // Byte 16 begins the header's sample count: it now says 4 while the chunks hold 3 + 2 = 5.
    shortCount[16] = 4;
    // Written with its two pad bytes, which the case below cuts off; all six data bytes stay, so
    // the container still counts as whole.
    const std::vector<uint8_t> unpadded = WriteSoundCheckFile(MakeGuid("P8S0"), 2, 48000, 3, {{{1, 2, 3, 4, 5, 6}, 3}});
    // Four bytes after the last chunk, half of an eight-byte chunk head.
    extra.insert(extra.end(), {8, 0, 0, 0});
    const Case cases[] = {
        {"as written", file, true},
        {"without its last pad", std::vector<uint8_t>(unpadded.begin(), unpadded.end() - 2), true},
        {"a header cut short", std::vector<uint8_t>(file.begin(), file.begin() + 19), false},
        {"no chunk", chunkless, false},
        {"a byte count past the end", damaged, false},
        {"a chunk cut short", std::vector<uint8_t>(file.begin(), file.end() - 4), false},
        {"a chunk head cut short", extra, false},
        {"samples that do not add up", shortCount, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundCheckFormat::IsWhole(c.bytes.data(), c.bytes.size()), c.whole) << c.why;
}

}  // namespace
