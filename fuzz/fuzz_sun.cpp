// Fuzz target: the sun chunk loaded, each time of day's sun selected with
// its flare layers read, then unloaded.
#include <initializer_list>

#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "core/hash/bStringHash.h"
#include "world/Sun.h"
#include "world/WorldChunkLoaders.h"
#include "world/WorldFlow.h"

namespace {

float sSum = 0.0f;

void Explore()
{
    for (const char* name : {"MIDDAY", "SUNSET", "NOON"}) {
        SetCurrentSunInfo(bStringHash(name));
        if (SunInfo == nullptr) continue;
        sSum += SunPosition.x + WorldLightDirectionVector.y + SunInfo->CarShadowPositionZ;
        for (const SunLayer& layer : SunInfo->SunLayers)
            sSum += layer.IntensityScale + layer.Size + layer.SweepAngleAmount + static_cast<float>(layer.Texture);
    }
    SunTrackLoader();
    SunTrackUnloader();
}

}  // namespace

// Input: a chunk stream; its sun chunks that lie inside it go to the loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    bChunk* chunks[64];
    const int n = FuzzTopChunks(block.Data(), size, chunks, 64);
    try {
        for (int i = 0; i < n; ++i)
            if (LoaderSun(chunks[i])) {
                Explore();
                UnloaderSun(chunks[i]);
            }
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
    // The table points into the block, which goes now.
    SunInfoTable = nullptr;
    NumSunInfo = 0;
    SunInfo = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
