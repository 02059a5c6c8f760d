// Fuzz target: the scenery sections' event trigger packs, loaded, their
// spheres walked by points inside and around each trigger, the raised events
// delivered, then unloaded in reverse order.
#include <initializer_list>

#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "world/EventManager.h"
#include "world/VisibleSectionManager.h"
#include "world/WorldChunkLoaders.h"

namespace {

float sSum = 0.0f;

void Count(emEvent* event) { sSum += static_cast<float>(event->ID); }

// Points at, beside and far from each trigger of every pack a section took.
void Explore()
{
    for (EventTriggerPack* pack = static_cast<EventTriggerPack*>(EventTriggerPackList.GetHead());
         pack != static_cast<EventTriggerPack*>(EventTriggerPackList.EndOfList());
         pack = static_cast<EventTriggerPack*>(pack->GetNext())) {
        for (int i = 0; i < pack->NumEventTriggers && i < 64; ++i) {
            const EventTrigger& t = pack->EventTriggerArray[i];
            for (const float dx : {0.0f, 1.0f, 1.0e6f}) {
                const bVector3 p(t.PositionX + dx, t.PositionY, t.PositionZ);
                emEvent** fired = emTriggerEventsInSection(&p, pack->ScenerySectionNumber);
                for (int k = 0; fired != nullptr && fired[k] != nullptr; ++k) sSum += fired[k]->pEventTrigger->Radius;
            }
        }
        emProcessAllEvents();
    }
    const bVector3 origin(0.0f, 0.0f, 0.0f);
    for (int section = -1; section < 4; ++section) emTriggerEventsInSection(&origin, section);
    emProcessAllEvents();
}

}  // namespace

// Input: a chunk stream; its event trigger packs go to the loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    bChunk* chunks[64];
    const int n = FuzzTopChunks(block.Data(), size, chunks, 64);
    emAddHandler(Count, 0xFFFFFFFFu);
    int loaded = 0;
    try {
        for (; loaded < n; ++loaded) LoaderEventManager(chunks[loaded]);
        Explore();
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
    // The packs point into the block, which goes now.
    for (int i = loaded - 1; i >= 0; --i) UnloaderEventManager(chunks[i]);
    if (loaded < n) UnloaderEventManager(chunks[loaded]);  // the one a rejection stopped in
    emProcessAllEvents();
    emRemoveHandler(Count);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
