// The chunk loaders the track unit registers by chunk ID: track boxes,
// position markers and paths, the streamer's tables and the scenery.
#pragma once

#include "core/chunk/bChunkLoader.h"
#include "world/SceneryGroup.h"
#include "world/TrackInfo.h"
#include "world/TrackOBB.h"
#include "world/TrackPathManager.h"
#include "world/TrackPositionMarkers.h"

// Streaming sections, disc bundles, streaming info and barriers.
int LoaderTrackStreamer(bChunk* chunk);
int UnloaderTrackStreamer(bChunk* chunk);
// Scenery sections, override infos, the hierarchy and the lighting.
int LoaderScenery(bChunk* chunk);
int UnloaderScenery(bChunk* chunk);

extern bChunkLoader bChunkLoaderTrackOBB;
extern bChunkLoader bChunkLoaderTrackPositionMarkers;
extern bChunkLoader bChunkLoaderTrackInfo;
extern bChunkLoader bChunkLoaderTrackPath;
extern bChunkLoader bChunkLoaderTrackPathBarriers;
extern bChunkLoader bChunkLoaderTrackStreamingSection;
extern bChunkLoader bChunkLoaderTrackStreamingDiscBundle;
extern bChunkLoader bChunkLoaderTrackStreamingInfo;
extern bChunkLoader bChunkLoaderTrackStreamingBarriers;
extern bChunkLoader bChunkLoaderSceneryGroup;
extern bChunkLoader bChunkLoaderScenerySection;
extern bChunkLoader bChunkLoaderOverrideInfos;
extern bChunkLoader bChunkLoaderSceneryHeirarchy;
extern bChunkLoader bChunkLoaderSceneryLighting;
