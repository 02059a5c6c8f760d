// Interim: the streamer's tables come with the track streamer; until then its
// loader claims its own chunk types and leaves the data as it lies.
#include <initializer_list>

#include "world/TrackChunkLoaders.h"

namespace {

int ClaimsTrackStreamer(const bChunk* chunk)
{
    for (unsigned int id : {0x00034110u, 0x00034113u, 0x00034111u, 0x00034112u})
        if (chunk->ID == id) return 1;
    return 0;
}

}  // namespace

int LoaderTrackStreamer(bChunk* chunk) { return ClaimsTrackStreamer(chunk); }
int UnloaderTrackStreamer(bChunk* chunk) { return ClaimsTrackStreamer(chunk); }
