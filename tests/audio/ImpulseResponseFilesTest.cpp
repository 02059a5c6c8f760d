// The disc's impulse responses: written from their text sources, read back
// through the reverb's own header check, and unusable sources refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/plugins/ImpulseResponseFile.h"
#include "lib/ImpulseResponseWriter.h"
#include "support/ScratchFolder.h"

using namespace qv::audio::core;

namespace {

// Runs the builder on source folders and judges it by its return value and by the bytes it leaves
// in a scratch folder. ReadAll takes a whole file into memory and gives an empty vector when the
// file cannot be opened, so the size checks also catch a file that was not written.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream s(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(s)), std::istreambuf_iterator<char>());
}

TEST(ImpulseResponseFiles, TheDemoSourcesBecomeFilesTheReverbAccepts)
{
    ScratchFolder disc;
    ASSERT_TRUE(disc.Ok());
    ASSERT_TRUE(BuildImpulseResponseFiles(ZYL_DEMO_DATA_DIR, disc.File("")));
    const std::vector<uint8_t> hall = ReadAll(disc.File("SOUND/REVERB/HALL.IR"));
    ASSERT_GE(hall.size(), sizeof(ImpulseResponseFileHeader));
    ImpulseResponseFileHeader h;
    std::memcpy(&h, hall.data(), sizeof h);
    EXPECT_EQ(CheckImpulseResponseFile(&h), nullptr);
    EXPECT_EQ(h.numChannels, 2u);
    EXPECT_EQ(h.numSamplesPerChannel, 48000u);
    EXPECT_EQ(h.fileBytes, hall.size());
    EXPECT_FALSE(ReadAll(disc.File("SOUND/REVERB/CLICK.IR")).empty());
}

TEST(ImpulseResponseFiles, UnusableSourcesAreRefused)
{
    // With 256 samples per block, twice the block is 512, so 513 and 516 both go past it, though
    // 516 is a multiple of 4.
    const char* const bad[] = {
        "{",
        R"({"kind": "sweep", "channels": 1})",
        R"({"kind": "noise", "seconds": 0})",
        R"({"kind": "impulse", "samplesPerBlock": 1000})",
        R"({"kind": "impulse", "samplesPerBlock": 256, "samplesPerFFTRetained": 513})",
        R"({"kind": "impulse", "samplesPerBlock": 256, "samplesPerFFTRetained": 516})",
        R"({"kind": "impulse", "channels": 9})",
    };
    for (const char* text : bad) {
        ScratchFolder src, disc;
        std::filesystem::create_directories(src.File("sound/reverb"));
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before the builder reads it.
        std::ofstream(src.File("sound/reverb/x.json")) << text;
        EXPECT_FALSE(BuildImpulseResponseFiles(src.File(""), disc.File(""))) << text;
    }
}

}  // namespace
