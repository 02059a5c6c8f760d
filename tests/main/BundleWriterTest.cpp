// Bundle writer: compressed bundles decompress to the chunk stream, and the
// global bundles of the demo disc load as chunk streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "lib/BundleWriter.h"
#include "main/ChunkLoaders.h"
#include "platform/compress/LZCompress.h"
#include "platform/compress/LZHeader.h"
#include "support/ScratchFolder.h"

namespace {
BundleWriter SampleBundle(bool reversed)
{
    BundleWriter writer(reversed);
    writer.BeginChunk(0x80034150u);  // a container with one child
    writer.AddChunk(0x00034158u, "sections", 8);
    writer.EndChunk();
    writer.AddPaddingChunk(64);
    writer.AddChunk(0x00017006u, "cube", 4);
    return writer;
}
}  // namespace

TEST(BundleWriter, CompressedBundleHoldsTheStream)
{
    for (LZFormat format : {LZFormat::Best, LZFormat::JDLZ, LZFormat::RAWW}) {
        const BundleWriter writer = SampleBundle(true);
        std::vector<unsigned char> bundle = writer.GetBundle(true, format);
        LZHeader header;
        std::memcpy(&header, bundle.data(), sizeof(header));
        ASSERT_TRUE(LZValidHeader(&header));
        ASSERT_EQ(header.UncompressedSize, writer.GetSize());
        std::vector<unsigned char> out(header.UncompressedSize);
        LZDecompress(bundle.data(), static_cast<unsigned>(bundle.size()), out.data(), static_cast<unsigned>(out.size()));
        EXPECT_EQ(out, writer.GetBuffer());
    }
    EXPECT_EQ(SampleBundle(false).GetBundle(), SampleBundle(false).GetBuffer());
}

TEST(BundleWriter, StartupBundlesLoad)
{
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Ok());
    const std::filesystem::path disc = scratch.File("disc");
    ASSERT_TRUE(BuildStartupBundles(ZYL_DEMO_DATA_DIR, disc.c_str()));
    for (const char* name : kStartupBundles) {
        // The streamed texture pack is read entry by entry, never as a bundle.
        if (std::string(name) == "GLOBAL/DYNTEX.BIN") continue;
        std::ifstream in(disc / name, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 8u) << name;
        // The global bundle carries the camera take, the track records and a
        // texture pack, whose image data needs the 128-byte alignment
        // start-up loads it with, and the car data.
        std::vector<unsigned char> memory(bytes.size() + 128);
        unsigned char* block = memory.data() + (128 - reinterpret_cast<uintptr_t>(memory.data()) % 128) % 128;
        std::memcpy(block, bytes.data(), bytes.size());
        LoadChunks(reinterpret_cast<bChunk*>(block), static_cast<int>(bytes.size()), name);
        UnloadChunks(reinterpret_cast<bChunk*>(block), static_cast<int>(bytes.size()), name);
    }
}
