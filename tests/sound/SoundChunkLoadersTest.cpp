// The older splice data: pairs of splice and reference chunks in a container.
#include <gtest/gtest.h>

#include "lib/LegacySpliceWriter.h"
#include "sound/SoundChunkLoaders.h"
#include "support/ThrowingAsserts.h"

namespace {

// Builds images of splice and reference chunk pairs in memory and runs the loader and unloader
// over them, both well formed and damaged. LegacySplice describes one pair, numbering its
// references from 0, and the writer turns a list of such pairs into an image. SpliceAt then finds
// a pair's splice inside that image, to alter it before loading or to read what loading linked.
// The loader writes its links into the image itself, so a vector must not be resized or freed
// while its splices are in use.
LegacySpliceSource LegacySplice(uint32_t hash, int refs)
{
    LegacySpliceSource s;
    s.splice.NameHash = hash;
    for (int i = 0; i < refs; ++i) {
        SND_SampleRef r{};
        r.SampleIndex = uint32_t(i);
        r.Priority = 7;
        s.refs.push_back(r);
    }
    return s;
}

// Skips the container's 8-byte header and then each earlier pair, whose length depends on its
// reference count, so refCounts must match what was written. The final 8 steps over the splice
// chunk's own header.
SND_Splice* SpliceAt(std::vector<unsigned char>& image, size_t pair, const std::vector<size_t>& refCounts)
{
    size_t at = 8;
    for (size_t i = 0; i < pair; ++i) at += 8 + sizeof(SND_Splice) + 8 + refCounts[i] * sizeof(SND_SampleRef);
    return reinterpret_cast<SND_Splice*>(&image[at + 8]);
}

TEST(LegacySpliceChunks, PairsLinkTheirReferences)
{
    std::vector<unsigned char> image = WriteLegacySplices({LegacySplice(0x11, 18), LegacySplice(0x22, 2)});
    auto* chunk = reinterpret_cast<bChunk*>(image.data());
    // The counter is global and may already hold other data's size, so only the difference is
    // checked.
    const int before = GlobalStichSizes;
    EXPECT_EQ(LoaderSoundStichs(chunk), 1);
    EXPECT_EQ(GlobalStichSizes - before, 20 * 20);
    SND_Splice* second = SpliceAt(image, 1, {18, 2});
    EXPECT_EQ(second->NameHash, 0x22u);
    ASSERT_NE(second->pSampleRefList, nullptr);
    EXPECT_EQ(second->pSampleRefList[1].SampleIndex, 1u);
    EXPECT_EQ(SpliceAt(image, 0, {18, 2})->pSampleRefList[17].Priority, 7);
    EXPECT_EQ(UnloaderSoundStichs(chunk), 1);

    // The result tells whether the chunk was taken: 1 even for an empty container, 0 for a chunk
    // of another kind.
    std::vector<unsigned char> empty = WriteLegacySplices({});
    EXPECT_EQ(LoaderSoundStichs(reinterpret_cast<bChunk*>(empty.data())), 1);
    std::vector<unsigned char> other = {0x00, 0xB6, 0x03, 0x80, 0, 0, 0, 0};
    EXPECT_EQ(LoaderSoundStichs(reinterpret_cast<bChunk*>(other.data())), 0);
    EXPECT_EQ(UnloaderSoundStichs(reinterpret_cast<bChunk*>(other.data())), 0);
}

TEST(LegacySpliceChunks, AWrongFirstChunkStopsThereAndTooManyReferencesAreRefused)
{
    LegacySpliceSource bad = LegacySplice(0x33, 1);
    std::vector<unsigned char> image = WriteLegacySplices({LegacySplice(0x11, 1), bad, LegacySplice(0x44, 1)});
    // The second pair starts with another id.
    const size_t second = 8 + 2 * 8 + sizeof(SND_Splice) + sizeof(SND_SampleRef);
    // One byte of the id changes and the sizes stay right, so the id alone is what stops the
    // loader before the third pair.
    image[second] = 0x01;
    EXPECT_EQ(LoaderSoundStichs(reinterpret_cast<bChunk*>(image.data())), 1);
    EXPECT_NE(SpliceAt(image, 0, {1, 1})->pSampleRefList, nullptr);
    EXPECT_EQ(SpliceAt(image, 2, {1, 1})->pSampleRefList, nullptr) << "later pairs are not processed";

    // A splice claiming more references than its chunk holds is skipped.
    std::vector<unsigned char> overrun = WriteLegacySplices({LegacySplice(0x55, 2), LegacySplice(0x66, 1)});
    // Claims 5 references where the chunk holds 2. Unlike a wrong id, this costs only the one
    // pair, and the next is still linked.
    SpliceAt(overrun, 0, {2, 1})->Num_SampleRefs = 5;
    EXPECT_EQ(LoaderSoundStichs(reinterpret_cast<bChunk*>(overrun.data())), 1);
    EXPECT_EQ(SpliceAt(overrun, 0, {2, 1})->pSampleRefList, nullptr);
    EXPECT_NE(SpliceAt(overrun, 1, {2, 1})->pSampleRefList, nullptr);

    // One more than the 18 that the first test loads without complaint.
    std::vector<unsigned char> nineteen = WriteLegacySplices({LegacySplice(0x77, 19)});
    EXPECT_NE(FailureOf([&] { LoaderSoundStichs(reinterpret_cast<bChunk*>(nineteen.data())); }).find(
                  "NewSplice->Num_SampleRefs <= Splicer_Deprecated::MAX_NUM_SAMPLES_PER_SPLICE"),
              std::string::npos);
}

}  // namespace
