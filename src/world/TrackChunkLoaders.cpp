// The track unit's chunk-loader registrations, made at static initialisation.
#include "world/TrackChunkLoaders.h"

#include "world/WorldFlow.h"

// Ties chunk IDs to loader and unloader pairs by constructing one global object for each. Several
// IDs share a pair, so the functions test the chunk's ID themselves and return 0 for one that
// isn't theirs. The track boxes are registered by name, and their loader compares against a hash
// of that same name.
bChunkLoader bChunkLoaderTrackOBB("BCHUNK_TRACK_OBB", LoaderTrackOBB, UnloaderTrackOBB);
bChunkLoader bChunkLoaderTrackPositionMarkers(0x00034146u, LoaderTrackPositionMarkers, UnloaderTrackPositionMarkers);
bChunkLoader bChunkLoaderTrackInfo(0x00034201u, TrackInfo::LoaderTrackInfo, TrackInfo::UnloaderTrackInfo);
// This is the container's ID. The zone chunks inside have no registration here, because the path
// loader walks the sub-chunks itself.
bChunkLoader bChunkLoaderTrackPath(0x80034147u, LoaderTrackPath, UnloaderTrackPath);
bChunkLoader bChunkLoaderTrackPathBarriers(0x0003414Du, LoaderTrackPath, UnloaderTrackPath);
bChunkLoader bChunkLoaderTrackStreamingSection(0x00034110u, LoaderTrackStreamer, UnloaderTrackStreamer);
bChunkLoader bChunkLoaderTrackStreamingDiscBundle(0x00034113u, LoaderTrackStreamer, UnloaderTrackStreamer);
bChunkLoader bChunkLoaderTrackStreamingInfo(0x00034111u, LoaderTrackStreamer, UnloaderTrackStreamer);
bChunkLoader bChunkLoaderTrackStreamingBarriers(0x00034112u, LoaderTrackStreamer, UnloaderTrackStreamer);
bChunkLoader bChunkLoaderSceneryGroup(0x00034109u, LoaderSceneryGroup, UnloaderSceneryGroup);
bChunkLoader bChunkLoaderScenerySection(0x80034100u, LoaderScenery, UnloaderScenery);
bChunkLoader bChunkLoaderOverrideInfos(0x00034108u, LoaderScenery, UnloaderScenery);
bChunkLoader bChunkLoaderSceneryHeirarchy(0x8003410Bu, LoaderScenery, UnloaderScenery);
bChunkLoader bChunkLoaderSceneryLighting(0x80034115u, LoaderScenery, UnloaderScenery);
