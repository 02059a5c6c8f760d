// The splicer's update record and the music track record, as the audio
// start-up defines their constructors.
#pragma once

#include <cstdint>

#include "audio/splicer/SpliceParams.h"

namespace zyl { namespace Audio {

struct TrackData {
    TrackData() : mapFile(nullptr), musFileName(nullptr), projectId(-1), streamBuff(nullptr), mapSize(0) {}
    void* mapFile;            // the map in memory, null none
    const char* musFileName;  // the stream file's path, null none
    int32_t projectId;
    void* streamBuff;         // not used
    uint32_t mapSize;         // bytes of the map, checked before it is added
};

}}  // namespace zyl::Audio
