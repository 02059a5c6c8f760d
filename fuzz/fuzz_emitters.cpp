// Fuzz target: emitter library chunks, loaded, every library and trigger
// walked and the triggers tested against a racer, then unloaded in reverse
// order.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "render/EmitterSystem.h"

namespace {

float sSum = 0.0f;

void Explore()
{
    EmitterSystem& system = gEmitterSystem;
    for (int i = 0; i < system.mNumLibs; ++i) {
        const EmitterLibrary* library = system.mLibs[i].library;
        sSum += library->LocalWorld.v3.x + float(library->mNumTriggers);
    }
    for (WorldFXTrigger* t = system.mWorldTriggers.GetHead(); t != system.mWorldTriggers.EndOfList(); t = t->GetNext())
        sSum += t->mTriggerRadius + t->mLib->LocalWorld.v3.y;
    EmitterLibrary* fired[8];
    const bVector3 point(40.0f, 0.0f, 0.0f);
    system.GetAcidEffectsToTrigger(point, fired, 8);
    system.UpdateTriggers();
}

}  // namespace

// Input: a chunk stream; its chunks go to the emitter library loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    // The libraries and triggers point into the block, which goes at the end.
    FuzzLoadTopChunks(
        block.Data(), size, [](bChunk* chunk) { EmitterSystem::Loader(chunk); }, [] { Explore(); },
        [](bChunk* chunk) { EmitterSystem::Unloader(chunk); });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
