// Fuzz target: light-flare packs, loaded, every flare of every pack a
// section took read, then unloaded in reverse order.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "render/LightFlare.h"

namespace {

float sSum = 0.0f;

void Explore()
{
    for (eLightFlarePackHeader* pack = LightFlarePackList.GetHead(); pack != LightFlarePackList.EndOfList();
         pack = pack->GetNext())
        for (eLightFlare* f = pack->LightFlareList.GetHead(); f != pack->LightFlareList.EndOfList(); f = f->GetNext())
            sSum += f->PositionX + float(f->Type) + float(f->ColourTint & 0xFF);
}

}  // namespace

// Input: a chunk stream; its chunks go to the light-flare loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    // The packs and flares point into the block, which goes at the end.
    FuzzLoadTopChunks(
        block.Data(), size, [](bChunk* chunk) { LoaderLightFlares(chunk); }, [] { Explore(); },
        [](bChunk* chunk) { UnloaderLightFlares(chunk); });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
