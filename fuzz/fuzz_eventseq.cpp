// Fuzz target: event-sequence chunks (one file or a container) registered,
// their engines created and driven with their own stimuli, tags, pauses and
// clock steps, then released and unregistered.
#include <cstdlib>
#include <vector>
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "events/EventSequencerEngine.h"
#include "events/EventSequencerSystem.h"
#include "events/EventSys.h"

namespace {

class FuzzAllocator : public EventSys::IAllocator {
public:
    // Rounds the size up to a multiple of 16, which aligned_alloc expects for that alignment: 20
    // becomes 35, then 32 once the low four bits are cleared. A zero size gives null.
    void* Alloc(unsigned int size, const char*) override
    {
        return size == 0 ? nullptr : std::aligned_alloc(16, (size + 15) & ~15u);
    }
    void Free(void* block, unsigned int, const char*) override { std::free(block); }
};

void StartEvents()
{
    // The event system outlives a single input, so later runs reuse the first one. The allocator
    // is static because its address is handed over and must stay valid between runs.
    if (EventSys::Exists())
        return;
    static FuzzAllocator allocator;
    EventSys::InitParameters params;
    params.allocator = &allocator;
    params.event_pool_sizes[0] = 65536;
    params.event_pool_sizes[1] = 16384;
    params.sequencer_limit = 476;
    params.disable_dictionary = false;
    EventSys::Init(&params);
}

// Drives one instance with every stimulus its states answer.
void Drive(EventSequencer::IEngine* engine)
{
    using namespace EventSequencer;
    const auto* data = static_cast<Engine*>(engine)->GetData();
    // Starts from the sequencer's last update time, and t only grows from there, so no update
    // below steps the clock backwards.
    float t = gLastUpdateTime;
    int mode = 0;
    for (unsigned int i = 0; i < data->mNumSystems; ++i) {
        const auto* system = data->Systems()[i];
        for (unsigned int s = 0; s < system->mNumStates; ++s) {
            const auto* state = system->States()[s];
            for (unsigned int k = 0; k < state->mNumStimuli && k < 8; ++k) {
                // The mode counter runs on across states and systems, cycling through 0 to 4; the
                // sixth stimulus gets mode 0 again.
                engine->ProcessStimulus(data->SystemIds()[i], state->StimulusIds()[k], t, nullptr,
                                        QueueMode(mode++ % 5));
                t += 0.25f;
                Update(t);
                EventSys::ClearQueues(-1);
            }
        }
    }
    engine->Trigger(t, nullptr, QUEUE_ALLOW);
    engine->FireEventTag(gStartAction, nullptr);
    engine->Pause(t, nullptr);
    Update(t + 1.0f);
    engine->Resume(t + 2.0f, nullptr);
    Update(t + 3.0f);
    engine->Complete(t + 3.0f, false, nullptr);
    engine->Reset(t + 3.0f);
    Update(t + 10.0f);
    engine->Stop(t + 10.0f, true, nullptr);
    EventSys::ClearQueues(-1);
}

// Leaves nothing of this input behind, however it ended.
void Cleanup()
{
    using namespace EventSequencer;
    // Ends only because releasing an instance takes it off this list. Instances remain here when a
    // rejection left Drive before its caller could release the engine.
    while (!gInstanceMap->mList.empty())
        gInstanceMap->mList.back().Ref->Release();
    gEngineData->clear();
    if (gDictionary != nullptr)
        gDictionary->clear();
    EventSys::ClearQueues(-1);
    Reset(0.0f);
}

}  // namespace

// Input: one chunk (header and payload).
static void Run(const uint8_t* data, size_t size)
{
    if (size < sizeof(bChunk))
        return;
    StartEvents();
    FuzzBuffer buffer(data, size);
    bChunk* chunk = reinterpret_cast<bChunk*>(buffer.Data());
    // The chunk walk has already made sure the chunk lies inside its block.
    if (chunk->Size < 0 || static_cast<size_t>(chunk->Size) > size - sizeof(bChunk))
        return;
    try {
        if (LoaderEventSequence(chunk) != 0) {
            // The names are copied out first, so that creating and driving engines never happens
            // while the map is being iterated.
            std::vector<unsigned int> names;
            for (const auto& entry : *EventSequencer::gEngineData)
                names.push_back(entry.first);
            for (unsigned int name : names)
                if (EventSequencer::IEngine* engine = EventSequencer::Create(nullptr, EventSys::Hash32(name), 0.0f, 1.0f)) {
                    Drive(engine);
                    engine->Release();
                }
            UnloaderEventSequence(chunk);
        }
    } catch (const FuzzRejected&) {
        // A rejection skips the unloader, so the leftovers are cleared here, while the buffer
        // holding the chunk still exists, before the exception goes on to the caller.
        Cleanup();
        throw;
    }
    Cleanup();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
