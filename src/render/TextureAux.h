// The auxiliary texture chunks: principal-component weights of an animated
// texture, and texture-page range tables.
#pragma once

#include "core/CoreTypes.h"
#include "core/chunk/bChunk.h"

// Defines the records of two auxiliary texture chunks, the shared page-range tables and the
// handlers that fill and clear them. The handlers cast chunk data straight to these structs, so
// field order and size must match the data. The size assertions catch a change in total size, but
// not two equal fields swapped.
enum : unsigned int {
    BCHUNK_VELD_TEXTURE_PAGE_RANGES = 0x0003BD00u,
    BCHUNK_VELD_PCA_WEIGHTS = 0x30300300u,
};

struct ePcaChannelInfo {
    u8 Type;
    u8 NumWeights;
    u16 VectorBufferOffset;
    u16 WeightOffset;
    u16 pad;
    u32 ParamHandle;
};
static_assert(sizeof(ePcaChannelInfo) == 12);

struct ePcaWeights {
    char Name[32];
    float Mean[3];
    u32 MeanPad;
    u16 NumFrames;
    u16 NumWeightsPerFrame;
    // In bytes from the start of this record; at most the chunk's aligned size.
    u16 OffsetToFrames;
    u16 NumChannels;
    ePcaChannelInfo PcaChannelInfo[9];
    // Written at load from OffsetToFrames, over whatever the chunk held there.
    void* Frames;
};
static_assert(sizeof(ePcaWeights) == 168);

struct TexturePageRange {
    float u0, u1, v0, v1;
    u32 flags;
    unsigned int texture_namehash;
    u32 pad1, pad2;
};
static_assert(sizeof(TexturePageRange) == 32);

enum { MAX_TEXTURE_PAGE_TABLES = 4 };
extern TexturePageRange* g_TextureRanges[MAX_TEXTURE_PAGE_TABLES];
extern int g_NumTextureRanges[MAX_TEXTURE_PAGE_TABLES];
extern unsigned int g_TPhashes[MAX_TEXTURE_PAGE_TABLES];
extern int g_numGlobTpages;
extern int DuplicateTextureWarningEnabled;

int LoaderPcaWeights(bChunk* chunk);
int UnloaderPcaWeights(bChunk* chunk);
int TexturePageLoader(bChunk* chunk);
int TexturePageUnloader(bChunk* chunk);
void SetTexturePageRanges(int count, TexturePageRange* table);
void SetDuplicateTextureWarning(int enabled);
