// Cost of advancing the sequencer clock with 476 live instances and 1024
// systems in action, and of one filter evaluation with 63 inputs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "events/EventSequencerEngine.h"
#include "events/EventSequencerSystem.h"
#include "events/EventSys.h"
#include "events/generated/QueryDefs.h"
#include "lib/EventSequenceWriter.h"
#include "main/Startup.h"

namespace {

uint32_t H(const char* text) { return EventSys::ConstHash32(text); }

// Engines "two" and "three": that many systems, each looping a one-second
// state action with an empty event list at half a second.
const std::vector<unsigned char>& SequenceImage()
{
    // The image is built once, on the first call. Start() asks for it three times and gets the
    // same vector each time, so the pointer and both sizes agree.
    static const std::vector<unsigned char> image = [] {
        EventSequenceWriter w;
        // The action lasts 1.0 s and has one entry at 0.5 s, whose event list is empty, so no
        // event's own work is added to the measured clock cost.
        const uint32_t action = w.AddAction(H("loop"), 1.0f, {}, {{0.5f, w.AddEventList(H("half"), {})}});
        const uint32_t state = w.AddState(0, action, 3, {});
        const uint32_t system = w.AddSystem(H("s"), H("s"), {{H("s"), state}});
        // One system definition is listed under several keys, so an instance of "two" holds 2
        // systems and one of "three" holds 3.
        w.AddEngine("two", {{H("a"), system}, {H("b"), system}});
        w.AddEngine("three", {{H("a"), system}, {H("b"), system}, {H("c"), system}});
        return w.BuildImage();
    }();
    return image;
}

// Both benchmarks call this first, in whatever order they are selected. Registration happens once
// per process, however often the library reruns a benchmark.
void Start()
{
    if (!EventSys::Exists())
        InitEventSystem();
    static bool registered = false;
    if (registered)
        return;
    // Static, so the registered bytes stay at one address after the return. The whole image must
    // fit in these 4096 bytes.
    alignas(16) static unsigned char image[4096];
    std::memcpy(image, SequenceImage().data(), SequenceImage().size());
    EventSequencer::RegisterEngines(image, unsigned(SequenceImage().size()));
    registered = true;
}

void BM_UpdateDelta(benchmark::State& state)
{
    Start();
    std::vector<EventSequencer::IEngine*> engines;
    // 404 * 2 + 72 * 3 = 1024 systems in 476 instances.
    for (int i = 0; i < 476; ++i)
        engines.push_back(EventSequencer::Create(nullptr, EventSys::Hash32(i < 404 ? "two" : "three"), 0.0f, 1.0f));
    // The counter is global, so the total is exact only if nothing else is active. The library can
    // call this function repeatedly, which is why every instance is released at the end. On a
    // mismatch the timed loop is skipped but the releases still run.
    if (EventSequencer::gNumActiveSystems != 1024)
        state.SkipWithError("expected 1024 systems in action");
    for (auto _ : state)
        EventSequencer::UpdateDelta(1.0f / 60.0f);
    state.counters["systems"] = EventSequencer::gNumActiveSystems;
    for (EventSequencer::IEngine* engine : engines)
        if (engine != nullptr)
            engine->Release();
}
BENCHMARK(BM_UpdateDelta);

void BM_FilterWith63Inputs(benchmark::State& state)
{
    Start();
    // The stimulus is input 0 and the loop adds inputs 1 to 62, which makes 63.
    std::vector<EventSequenceWriter::Input> inputs = {{0, H("stimulus"), 0, 1, {}}};
    for (uint32_t i = 1; i < 63; ++i)
        inputs.push_back({EventSys::Query::kQSimTime, 1000 + i, i, 1, {}});
    const std::vector<unsigned char> filter = EventSequenceWriter::FilterPayload(
        inputs, EventSequenceWriter::CompileExpression("stimulus == 'poke' && round(x + y) >= 0 ? 'open' : stimulus"));
    EventSys::Data::EventSeqState seqState{};
    // The state only points into the filter vector, which must therefore outlive every
    // ExecuteFilter call.
    seqState.mFilter = reinterpret_cast<const EventSys::Data::StimulusFilter*>(filter.data());
    EventSequencer::System system(nullptr, nullptr, 1.0f);
    const EventSys::Hash32 poke(H("poke"));
    for (auto _ : state)
        benchmark::DoNotOptimize(system.ExecuteFilter(&seqState, poke, nullptr));
}
BENCHMARK(BM_FilterWith63Inputs);

}  // namespace

BENCHMARK_MAIN();
