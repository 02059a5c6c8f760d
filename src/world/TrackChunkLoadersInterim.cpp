// Interim: the track boxes, position markers, paths, track descriptions,
// streamer tables, scenery groups and scenery come with the track data and
// scenery; until then each loader claims its own chunk types and leaves the
// data as it lies.
#include <initializer_list>

#include "core/hash/bStringHash.h"
#include "world/TrackChunkLoaders.h"
#include "world/WorldFlow.h"

namespace {

int Claims(const bChunk* chunk, std::initializer_list<unsigned int> ids)
{
    for (unsigned int id : ids)
        if (chunk->ID == id) return 1;
    return 0;
}

int ClaimsTrackOBB(const bChunk* chunk) { return Claims(chunk, {bStringHash("BCHUNK_TRACK_OBB") & 0x7FFFFFFFu}); }
int ClaimsTrackPath(const bChunk* chunk) { return Claims(chunk, {0x80034147u, 0x0003414Du}); }
int ClaimsTrackStreamer(const bChunk* chunk) { return Claims(chunk, {0x00034110u, 0x00034113u, 0x00034111u, 0x00034112u}); }
int ClaimsScenery(const bChunk* chunk) { return Claims(chunk, {0x80034100u, 0x00034108u, 0x8003410Bu, 0x80034115u}); }

}  // namespace

int LoaderTrackOBB(bChunk* chunk) { return ClaimsTrackOBB(chunk); }
int UnloaderTrackOBB(bChunk* chunk) { return ClaimsTrackOBB(chunk); }
int LoaderTrackPositionMarkers(bChunk* chunk) { return Claims(chunk, {0x00034146u}); }
int UnloaderTrackPositionMarkers(bChunk* chunk) { return Claims(chunk, {0x00034146u}); }
int TrackInfo::LoaderTrackInfo(bChunk* chunk) { return Claims(chunk, {0x00034201u}); }
int TrackInfo::UnloaderTrackInfo(bChunk* chunk) { return Claims(chunk, {0x00034201u}); }
int LoaderTrackPath(bChunk* chunk) { return ClaimsTrackPath(chunk); }
int UnloaderTrackPath(bChunk* chunk) { return ClaimsTrackPath(chunk); }
int LoaderTrackStreamer(bChunk* chunk) { return ClaimsTrackStreamer(chunk); }
int UnloaderTrackStreamer(bChunk* chunk) { return ClaimsTrackStreamer(chunk); }
int LoaderSceneryGroup(bChunk* chunk) { return Claims(chunk, {0x00034109u}); }
int UnloaderSceneryGroup(bChunk* chunk) { return Claims(chunk, {0x00034109u}); }
int LoaderScenery(bChunk* chunk) { return ClaimsScenery(chunk); }
int UnloaderScenery(bChunk* chunk) { return ClaimsScenery(chunk); }
