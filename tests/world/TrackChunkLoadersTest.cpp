// The track unit's chunk loaders: each chunk ID finds its registration, and
// the resource loader hands such chunks to it for loading and unloading.
#include <gtest/gtest.h>

#include "core/hash/bStringHash.h"
#include "main/ChunkLoaders.h"
#include "world/TrackChunkLoaders.h"
#include "world/WorldFlow.h"

namespace {

// Pins the link between chunk IDs, registration records and loader functions for the track unit.
// The rows of one table are looked up through FindLoader, checked against the functions their
// record holds, then sent through CallChunkLoader and CallChunkUnloader as empty chunks. An ID
// outside the table closes the test as the counterexample.
TEST(TrackChunkLoaders, EveryTrackChunkFindsItsRegistration)
{
    // Several rows share one function pair, so records are compared by address to tell them apart:
    // 0x00034110 and 0x00034113 both lead to LoaderTrackStreamer. The first ID is a name hash with
    // its top bit cleared.
    const struct {
        unsigned int id;
        const bChunkLoader* record;
        bChunkLoaderFunction load, unload;
    } table[] = {
        {bStringHash("BCHUNK_TRACK_OBB") & 0x7FFFFFFFu, &bChunkLoaderTrackOBB, LoaderTrackOBB, UnloaderTrackOBB},
        {0x00034146u, &bChunkLoaderTrackPositionMarkers, LoaderTrackPositionMarkers, UnloaderTrackPositionMarkers},
        {0x00034201u, &bChunkLoaderTrackInfo, TrackInfo::LoaderTrackInfo, TrackInfo::UnloaderTrackInfo},
        {0x80034147u, &bChunkLoaderTrackPath, LoaderTrackPath, UnloaderTrackPath},
        {0x0003414Du, &bChunkLoaderTrackPathBarriers, LoaderTrackPath, UnloaderTrackPath},
        {0x00034110u, &bChunkLoaderTrackStreamingSection, LoaderTrackStreamer, UnloaderTrackStreamer},
        {0x00034113u, &bChunkLoaderTrackStreamingDiscBundle, LoaderTrackStreamer, UnloaderTrackStreamer},
        {0x00034111u, &bChunkLoaderTrackStreamingInfo, LoaderTrackStreamer, UnloaderTrackStreamer},
        {0x00034112u, &bChunkLoaderTrackStreamingBarriers, LoaderTrackStreamer, UnloaderTrackStreamer},
        {0x00034109u, &bChunkLoaderSceneryGroup, LoaderSceneryGroup, UnloaderSceneryGroup},
        {0x80034100u, &bChunkLoaderScenerySection, LoaderScenery, UnloaderScenery},
        {0x00034108u, &bChunkLoaderOverrideInfos, LoaderScenery, UnloaderScenery},
        {0x8003410Bu, &bChunkLoaderSceneryHeirarchy, LoaderScenery, UnloaderScenery},
        {0x80034115u, &bChunkLoaderSceneryLighting, LoaderScenery, UnloaderScenery},
    };
    for (const auto& row : table) {
        EXPECT_EQ(bChunkLoader::FindLoader(row.id), row.record) << std::hex << row.id;
        EXPECT_EQ(row.record->LoaderFunction, row.load) << std::hex << row.id;
        EXPECT_EQ(row.record->UnloaderFunction, row.unload) << std::hex << row.id;
        // Size 0 means there is no data behind the header, so the loaders have to accept the chunk
        // by its ID alone.
        bChunk chunk{row.id, 0};
        EXPECT_TRUE(CallChunkLoader(&chunk)) << std::hex << row.id;
        EXPECT_TRUE(CallChunkUnloader(&chunk)) << std::hex << row.id;
    }
    // A neighbouring ID is nobody's.
    bChunk other{0x00034114u, 0};
    EXPECT_EQ(bChunkLoader::FindLoader(other.ID), nullptr);
    // Called directly, past the look-up, the shared loaders must still check the ID themselves and
    // return false.
    EXPECT_FALSE(LoaderTrackStreamer(&other));
    EXPECT_FALSE(LoaderScenery(&other));
}

}  // namespace
