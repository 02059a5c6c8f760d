// Interim: the streamer tables, scenery sections, hierarchies and lighting
// come with the streamer and scenery sections; until then each loader claims
// its own chunk types and leaves the data as it lies. The override table is
// loaded already.
#include <initializer_list>

#include "world/SceneryOverrides.h"
#include "world/TrackChunkLoaders.h"

namespace {

int Claims(const bChunk* chunk, std::initializer_list<unsigned int> ids)
{
    for (unsigned int id : ids)
        if (chunk->ID == id) return 1;
    return 0;
}

int ClaimsTrackStreamer(const bChunk* chunk) { return Claims(chunk, {0x00034110u, 0x00034113u, 0x00034111u, 0x00034112u}); }
int ClaimsScenery(const bChunk* chunk) { return Claims(chunk, {0x80034100u, 0x00034108u, 0x8003410Bu, 0x80034115u}); }

}  // namespace

int LoaderTrackStreamer(bChunk* chunk) { return ClaimsTrackStreamer(chunk); }
int UnloaderTrackStreamer(bChunk* chunk) { return ClaimsTrackStreamer(chunk); }
int LoaderScenery(bChunk* chunk) { return LoaderSceneryOverrideInfos(chunk) || ClaimsScenery(chunk); }
int UnloaderScenery(bChunk* chunk) { return UnloaderSceneryOverrideInfos(chunk) || ClaimsScenery(chunk); }
