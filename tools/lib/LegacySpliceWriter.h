// Writes the older splice data: a container holding, per splice, its splice
// chunk and then the chunk of its sample references.
#pragma once

#include <vector>

#include "sound/SoundChunkLoaders.h"

struct LegacySpliceSource {
    SND_Splice splice{};  // Num_SampleRefs is set from refs
    std::vector<SND_SampleRef> refs;
    unsigned int refsChunkId = 0x0003B503u;
};

std::vector<unsigned char> WriteLegacySplices(const std::vector<LegacySpliceSource>& splices);
