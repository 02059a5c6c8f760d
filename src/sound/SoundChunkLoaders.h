// Chunk loaders of the game audio: the older form of splice data, named
// splices each with its list of sample references.
#pragma once

#include <cstdint>

#include "core/chunk/bChunk.h"

constexpr unsigned int BCHUNK_SND_STICHS = 0x8003B500u;
constexpr unsigned int BCHUNK_SND_STICHDATA = 0x0003B502u;

struct SND_SampleRef {
    uint32_t SampleIndex;
    int16_t eSpliceType;
    uint16_t Volume;
    uint16_t Pitch;
    uint16_t Offset;
    uint16_t Az;
    uint16_t RND_Vol;
    int16_t RND_Pitch;
    uint8_t Priority;
    uint8_t eRollOffType;
};
static_assert(sizeof(SND_SampleRef) == 20);

struct SND_Splice {
    uint32_t NameHash;
    uint16_t Volume;
    uint16_t SpliceIndex;
    int8_t eSpliceType;
    uint8_t Num_SampleRefs;
    int16_t RND_Pitch;
    uint16_t RND_Vol;
    uint16_t pad;
    SND_SampleRef* pSampleRefList;  // written at load
};
static_assert(sizeof(SND_Splice) == 20);

namespace Splicer_Deprecated {
constexpr int MAX_NUM_SAMPLES_PER_SPLICE = 18;
}

// Bytes of sample references loaded so far.
extern int GlobalStichSizes;

int LoaderSoundStichs(bChunk* chunk);
int UnloaderSoundStichs(bChunk* chunk);
