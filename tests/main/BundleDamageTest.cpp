// Damaged bundles: huge or negative chunk sizes, damaged LZ headers, files
// cut short and seeded random damage, plain and compressed, each end in a
// loaded bundle or in one message naming the file, never a crash.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/chunk/bChunkLoader.h"
#include "lib/BundleWriter.h"
#include "lib/LZWriter.h"
#include "main/ResourceFile.h"
#include "support/ThrowingAsserts.h"
#include "tests/platform/GameFileFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Far from the chunk types other tests of this program register.
constexpr unsigned int kTestChunk = 0x00AB0D03u;

// Reads every payload byte of a chunk, a container's through its sub-chunks.
unsigned int gRead = 0;
int ReadChunk(bChunk* chunk)
{
    if (!chunk->IsContainer()) {
        for (int i = 0; i < chunk->GetSize(); ++i) gRead += static_cast<unsigned char>(chunk->GetData()[i]);
        return 1;
    }
    for (bChunk* c = chunk->GetFirstChunk(); c < chunk->GetLastChunk(); c = c->GetNext()) ReadChunk(c);
    return 1;
}
bChunkLoader gReader(kTestChunk, ReadChunk, ReadChunk);

// Padding, data chunks and a container of two, as a bundle holds them.
Bytes Stream()
{
    ChunkWriter writer;
    writer.AddPaddingChunk(32);
    writer.AddChunk(kTestChunk, "head", 4);
    writer.BeginChunk(kTestChunk | BCHUNK_CONTAINER_BIT);
    writer.AddChunk(kTestChunk, "inner one", 9);
    writer.AddChunk(kTestChunk, "inner two", 9);
    writer.EndChunk();
    writer.AddChunk(kTestChunk, "tail", 4);
    return writer.GetBuffer();
}

Bytes Compressed(const Bytes& stream) { return LZWriteContainer(LZFormat::RAWW, stream.data(), stream.size()); }

void Set32(Bytes& b, size_t at, unsigned int v) { std::memcpy(b.data() + at, &v, 4); }

class BundleDamage : public GameFileFixture {
protected:
    void TearDown() override
    {
        while (!ResourceFileList.IsEmpty()) UnloadResourceFile(ResourceFileList.GetHead());
        GameFileFixture::TearDown();
    }

    // Loads the bytes as a bundle named after `stem` and unloads it: "" when
    // it loaded, else the failure text. Each load has a file name of its own.
    std::string LoadAndUnload(const char* stem, const Bytes& bytes, bool compressed)
    {
        const std::string unique = std::string(stem) + std::to_string(++mLoads);
        const char* name = unique.c_str();
        mDrv.files[std::string("tst:/") + name] = bytes;
        ResourceFile* file = LoadResourceFile(name, RESOURCE_FILE_TRACK, 0, _kCategoryIndex_Asset, 128,
                                              compressed ? RESOURCE_FILE_COMPRESSION_LZ : 0, nullptr, nullptr);
        std::string message;
        {
            ThrowingAsserts guard;
            try {
                WaitForResourceLoadingComplete();
            } catch (const AssertionThrown& e) {
                message = e.what();
                // The stopped file is torn down without its chunks.
                file->LoadingFinishedFlag = 1;
                file->SizeofChunks = 0;
                NumResourcesBeingLoaded = 0;
            }
        }
        UnloadResourceFile(file);
        mDrv.files.erase(std::string("tst:/") + name);
        return message.find(name) != std::string::npos ? "named the file: " + message : message;
    }

    void ExpectRefused(const char* stem, const Bytes& bytes, bool compressed, const std::string& why)
    {
        const std::string message = LoadAndUnload(stem, bytes, compressed);
        EXPECT_EQ(message.rfind("named the file: ", 0), 0u) << why << ": " << message;
    }

    int mLoads = 0;
};

TEST_F(BundleDamage, UndamagedBundlesLoad)
{
    EXPECT_EQ(LoadAndUnload("PLAIN", Stream(), false), "");
    EXPECT_EQ(LoadAndUnload("PACKED", Compressed(Stream()), true), "");
}

// Sizes of a top-level chunk and of a sub-chunk, plain and inside an LZ container.
TEST_F(BundleDamage, HugeChunkSizesAreRefused)
{
    const Bytes stream = Stream();
    auto header = [&stream](const char* payload) {
        const std::string bytes(stream.begin(), stream.end());
        return bytes.find(payload) - 8;
    };
    for (size_t at : {header("head"), header("inner one")}) {
        for (unsigned int size : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 0xFFFFFFF8u}) {
            Bytes damaged = stream;
            Set32(damaged, at + 4, size);
            const std::string why = "chunk at " + std::to_string(at) + " of size " + std::to_string(size);
            ExpectRefused("SIZE", damaged, false, why);
            ExpectRefused("SIZE", Compressed(damaged), true, why);
        }
    }
}

// The fields of the LZ header and a container cut short.
TEST_F(BundleDamage, DamagedContainersAreRefused)
{
    const Bytes packed = Compressed(Stream());
    const struct {
        size_t offset;
        unsigned int value;
    } fields[] = {{8, 0x7FFFFFFF}, {8, 0x80000000}, {8, 0xFFFFFFFF}, {8, 0x40000000},  // uncompressed size
                  {12, 0x7FFFFFFF}, {12, 0xFFFFFFFF}, {12, 0}};                       // compressed size
    for (const auto& f : fields) {
        Bytes damaged = packed;
        Set32(damaged, f.offset, f.value);
        ExpectRefused("FIELD", damaged, true,
                      "header word " + std::to_string(f.offset) + " set to " + std::to_string(f.value));
    }
    const Bytes stream = Stream();
    for (const Bytes* whole : {&packed, &stream}) {
        for (size_t keep : {size_t{9}, size_t{17}, whole->size() / 2, whole->size() - 1})
            ExpectRefused("CUT", Bytes(whole->begin(), whole->begin() + static_cast<long>(keep)), whole == &packed,
                          "cut to " + std::to_string(keep));
    }
}

// Seeded damage of plain and compressed bundles: words set to huge values
// or moved a little, random bytes, files cut short.
TEST_F(BundleDamage, MutatedBundlesStopNamingTheFile)
{
    unsigned int state = 20104;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    int refused = 0, rounds = 0;
    for (bool compressed : {false, true}) {
        const Bytes original = compressed ? Compressed(Stream()) : Stream();
        for (int i = 0; i < 400; ++i, ++rounds) {
            Bytes damaged = original;
            std::ostringstream what;
            for (unsigned int n = 1 + next() % 3; n > 0 && damaged.size() > 8; --n) {
                const size_t word = 4 * (next() % (damaged.size() / 4));
                switch (next() % 4) {
                case 0: {
                    static const unsigned int kHuge[] = {0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0xFFFF, 0};
                    Set32(damaged, word, kHuge[next() % 5]);
                    what << "word " << word << " huge; ";
                    break;
                }
                case 1: damaged[word] = static_cast<unsigned char>(damaged[word] + next() % 33 - 16); what << "word " << word << " moved; "; break;
                case 2: damaged[next() % damaged.size()] = static_cast<unsigned char>(next()); what << "random byte; "; break;
                default: damaged.resize(8 + next() % (damaged.size() - 8)); what << "cut to " << damaged.size() << "; "; break;
                }
            }
            const std::string message = LoadAndUnload("MUTANT", damaged, compressed);
            if (message.empty()) continue;
            ++refused;
            EXPECT_EQ(message.rfind("named the file: ", 0), 0u) << what.str() << message;
        }
    }
    EXPECT_GT(refused, rounds / 2) << "most damage is found";
}

}  // namespace
