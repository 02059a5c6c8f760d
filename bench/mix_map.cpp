// Cost of the mix map's frame (ProcessMixMap), in nanoseconds per frame,
// with a race's copy counts: one player car, three AI cars, the collision
// and pick-up states full (32 copies). First the demo circuit map as the
// disc carries it; then a map with every kind of element in the player car,
// AI car, collision and pick-up states, for the cost per element.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "audio/mixer/IDynamicMixer.h"
#include "audio/mixer/ZYLMixMap.h"
#include "audio/mixer/ZYLMixMaster.h"
#include "lib/MixMapWriter.h"

using namespace Morvex;

namespace {

// Indexed by main mix state and read through GetStateCount; a zero gives that state no copies. The
// listed entries add up to 71.
const int kRaceCopies[eMM_MAX_MAIN_MIXSTATES] = {1, 1, 1, 3, 0, 0, 1, 32, 0, 0, 32};

// Both Alloc overloads end in malloc, so a block from either one can go to the single Free, which
// ignores the size it is given.
class HostHeap : public Qx::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char*, unsigned int) override { return std::malloc(size); }
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int, unsigned int) override
    {
        return Alloc(size, name, flags);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

// Stands in for the game's mixer: it answers the copy counts from kRaceCopies and keeps the
// connected DMixIO pointers, without owning them, so that RunFrames can set their inputs.
class RaceMixer : public IDynamicMixer {
public:
    bool ConnectDMixIO(DMixIO* io) override
    {
        connected.push_back(io);
        return true;
    }
    // The range check keeps the index inside the table; a state outside it has no copies.
    int GetStateCount(int state) override { return state >= 0 && state < eMM_MAX_MAIN_MIXSTATES ? kRaceCopies[state] : 0; }
    void DMixPrintf(const char*, ...) override {}
    std::vector<DMixIO*> connected;
};

// A state with two mix controls, a 3D control with Doppler, an envelope, a
// sub channel and a volume and a pitch channel to one sound.
MixMapWriter::State EveryKind(int state)
{
    MixMapWriter::State s;
    s.index = state;
    for (int i = 0; i < 2; ++i) {
        MixMapWriter::MixControl c;
        c.input = MakeDMixObjectID(DMIXID_SFXCTL, state, 0, 1 + i);
        c.curve = i == 0 ? 1 : 8;
        c.swing = -2400;
        // Both controls refer to an object of the main state, which BM_MixMapFrame_EveryKind adds
        // to the map as an otherwise empty state.
        c.scales = {MakeDMixObjectID(DMIXID_SFXCTL, eMM_MAIN, 0, 3)};
        s.mixControls.push_back(c);
    }
    MixMapWriter::Control3D d;
    d.controller = MakeDMixObjectID(DMIXID_SFXCTL, state, 0, 0);
    d.cameras.resize(1);
    for (int k = 0; k < 4; ++k) {
        d.cameras[0].curves[k] = 0;
        d.cameras[0].minDistance[k] = 5;
        d.cameras[0].maxDistance[k] = 200 + 50 * k;
    }
    d.cameras[0].dopplerVelocity = 340;
    s.controls3D.push_back(d);
    MixMapWriter::Event e;
    e.envelope = 1;
    e.gated = true;
    // RunFrames writes 1 to input 4 of each connected object, the same number as in this trigger.
    e.trigger = MakeDMixObjectID(DMIXID_SFXCTL, state, 0, 4);
    e.attack = 3;
    e.release = 20;
    e.attackCurve = e.releaseCurve = 9;
    e.swing = -1200;
    s.events.push_back(e);
    MixMapWriter::SubChannel sub;
    // These refer to elements by their index within the state, so they depend on the two mix
    // controls and the one event pushed above.
    sub.inputs = {MakeDMixElementID(DMIXID_MIXCTL, state, 0), MakeDMixElementID(DMIXID_MIXCTL, state, 1),
                  MakeDMixElementID(DMIXID_EVTCTL, state, 0)};
    s.subChannels.push_back(sub);
    for (int type : {0, 1}) {
        MixMapWriter::MasterChannel m;
        m.object = MakeDMixObjectID(DMIXID_SFXOBJ, state, 1, 0);
        m.inputs = {MakeDMixElementID(DMIXID_3DMIXCTL, state, 0), MakeDMixChannelID(true, state, 0)};
        m.presetType = type;
        m.presets.resize(1);
        m.presets[0].input3D = 0;
        m.presets[0].slot = type;
        s.masterChannels.push_back(m);
    }
    return s;
}

void RunFrames(benchmark::State& st, const MixMapWriter& writer)
{
    const std::vector<unsigned char> bytes = writer.Write();
    // Rounds up to whole ints, so 10 bytes take 3, and gives the map int alignment. InitMap still
    // gets the exact byte count.
    std::vector<int> image((bytes.size() + 3) / 4);
    std::memcpy(image.data(), bytes.data(), bytes.size());
    // Declared before the mixer so that it is destroyed after it, since all three of the mixer's
    // allocators point here.
    HostHeap heap;
    RaceMixer mixer;
    IDynamicMixer::MAP_CREATE_PARAMS params;
    params.NumMixStates = eMM_MAX_MAIN_MIXSTATES;
    params.MixerPermAllocator = params.MixerTempAllocator = params.MixerDebugAllocator = &heap;
    mixer.CreateMixer(params);
    if (!mixer.InitMap(image.data(), bytes.size(), "bench.mxb")) {
        st.SkipWithError("the map was refused");
        return;
    }
    // Positions on, at varied distances, triggers set.
    int n = 0;
    // The inputs are written once, before timing. The first object gets 2000 and 0 in inputs 0 and
    // 3, the second 2700 and 9000, the third 3400 and 18000.
    for (DMixIO* io : mixer.connected) {
        io->SetDMixInput(0, 2000 + 700 * n);
        io->SetDMixInput(1, 16000);
        io->SetDMixInput(3, 9000 * n);
        io->SetDMixInput(4, 1);
        io->SetDMixInput(15, 1);
        ++n;
    }
    const ZYLMixMap& map = *mixer.mMixMaster->m_pMainMixMap;
    for (auto _ : st) mixer.ProcessMixMap(1.0f / 60.0f);
    st.counters["copies"] = map.m_nStateMapCount;
    st.counters["masters"] = map.m_MasterUnique.nUsed;
    // The sum covers all five element lists, so the masters counted above are in it too. The
    // counters must be read before DestroyMap, because they look into the live map.
    st.counters["elements"] = map.m_MixCtlUnique.nUsed + map.m_3DUnique.nUsed + map.m_EvtUnique.nUsed +
                              map.m_SubUnique.nUsed + map.m_MasterUnique.nUsed;
    mixer.DestroyMap();
}

void BM_MixMapFrame_DemoMap(benchmark::State& st)
{
    // A file that does not open leaves the text empty, and FromJson then decides the outcome; its
    // error text becomes the skip message.
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/sound/MAPOUTPUTCIRCUIT.json");
    std::stringstream text;
    text << file.rdbuf();
    MixMapWriter writer;
    std::string error;
    if (!MixMapWriter::FromJson(text.str(), writer, error)) {
        st.SkipWithError(error.c_str());
        return;
    }
    RunFrames(st, writer);
}
BENCHMARK(BM_MixMapFrame_DemoMap)->Unit(benchmark::kNanosecond);

void BM_MixMapFrame_EveryKind(benchmark::State& st)
{
    MixMapWriter writer;
    MixMapWriter::State main;
    main.index = eMM_MAIN;
    writer.states.push_back(main);
    // Each of these four states holds seven elements: two mix controls, one 3D control, one event,
    // one sub channel and two master channels.
    for (int state : {eMM_PLAYERCAR, eMM_AIRACECAR, eMM_COLLISION, eMM_PICKUP}) writer.states.push_back(EveryKind(state));
    RunFrames(st, writer);
}
BENCHMARK(BM_MixMapFrame_EveryKind)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
