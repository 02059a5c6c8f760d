// Cost of the music engine's 50 ms service pass, in nanoseconds per pass:
// one project with two stream tracks on back ends that answer at once,
// (a) idle, only the fades and the move-on checks; (b) with an event whose
// while loop (a condition and a calculation) runs one turn a pass, posting
// itself again when it ends. Also the cost of checking and adding a map
// of 256 nodes and 64 events, the first step of every race's music.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "audio/path/PathEngine.h"
#include "core/qx/QxAllocator.h"
#include "host/os/OS.h"
#include "lib/MusicBackEndStubs.h"
#include "lib/MusicMapWriter.h"

using namespace Path;

namespace {

using musicstubs::HostHeap;
using BenchClock = musicstubs::StillClock;

// Always five seconds of audio queued: the track never moves on.
class SteadyTrack : public musicstubs::FixedLevelTrack {
public:
    SteadyTrack() : FixedLevelTrack(127) {}
    int GetPathStatus(PATHSTATUS* s) override
    {
        std::memset(s, 0, sizeof(*s));
        s->nodeduration = s->barduration = 2000;
        s->beatduration = 500;
        s->timeleftinnode = s->timeleftinbar = 1500;
        s->timeleftinbeat = 250;
        return 1;
    }
    int ReadyForNewRequest() override { return 1; }
    int TimeRemaining(int i) override { return i == 0 ? 5000 : -8; }
    int TimeBuffered() override { return 5000; }
    int Play(int, unsigned, int, int, unsigned) override { return 0; }
};

class SteadySnd : public IPathToSnd {
public:
    int CreateStreamTrack(IPathTrack** out, int, float, int) override
    {
        *out = new SteadyTrack;
        return 0;
    }
    int CreateBankTrack(IPathTrack** out, int) override { return CreateStreamTrack(out, 0, 0, 0); }
};

MusicMapWriter BenchMap(int nodes, int events)
{
    MusicMapWriter w;
    w.tracks.resize(2);
    w.namedvars = {{"count", 0}};
    for (int i = 0; i < nodes; ++i) {
        MusicMapWriter::Node n;
        n.index = i == 0 ? 0 : 1 + i % 4;
        n.trackID = i % 2;
        n.partID = 0;
        n.branches = {{0, 63, (i + 1) % nodes}, {64, 127, (i + 2) % nodes}};
        w.nodes.push_back(n);
    }
    for (int i = 0; i < 4; ++i) w.samples.push_back({static_cast<uint32_t>(i * 100), 2000});
    using A = MusicMapWriter;
    for (int e = 0; e < events; ++e) {
        MusicMapWriter::Event ev;
        ev.eventID = 1 + e;
        ev.actions = {A::MakeAction(PATHACT_CONDITION, {{"value", 0}, {"compareValue", 1000}}, PATH_VALUE_VARIABLE,
                                    PATH_VALUE_INTEGER, 0, 4, 0x01000003),
                      A::MakeAction(PATHACT_CALC, {{"value", 0}, {"op", 1}, {"by", 1}}, PATH_VALUE_VARIABLE, PATH_VALUE_INTEGER, 0,
                                    0, 0x01000003),
                      A::MakeAction(PATHACT_CONDITION, {}, 0, 0, 4, 0, 0x01000003),
                      A::MakeAction(PATHACT_EVENT, {{"eventid", 1 + e}}, 3, 3, 0, 0, 0x01000003)};
        w.events.push_back(ev);
    }
    return w;
}

struct Engine {
    HostHeap heap;
    BenchClock clock;
    SteadySnd snd;
    std::vector<uint32_t> image;

    explicit Engine(const MusicMapWriter& w)
    {
        OSInit();
        PATH_setallocator(&heap, Qx::TagValuePair(0u, 0ul));
        IPathToPlenk::plenkimp = &clock;
        IPathToSnd::sndimp = &snd;
        const std::vector<unsigned char> bytes = w.Write();
        image.resize((bytes.size() + 3) / 4);
        std::memcpy(image.data(), bytes.data(), bytes.size());
    }
    ~Engine()
    {
        PATH_destroy(-1);
        IPathToPlenk::plenkimp = nullptr;
        IPathToSnd::sndimp = nullptr;
    }
    int Add() { return PATH_addmapfile(reinterpret_cast<char*>(image.data()), static_cast<unsigned>(image.size() * 4)); }
    void Start()
    {
        Add();
        for (int mask : {0x11000001, 0x11000002}) {
            PATH_createstreamtrack(mask, "bench/music.mus", 2500);
            PATH_createstreamimp(mask, 3, 2.0f);
        }
        pfstates[0]->track[0]->node = 1;
        pfstates[0]->track[1]->node = 2;
        PATH_lock(PATH_WAITFOREVER);
        pfstate = pfstates[0];
        pfstates[0]->track[0]->entryinfo = pfstates[0]->track[1]->entryinfo = PATHI_getnode(0);
        PATH_unlock();
    }
};

void BM_ServicePassIdle(benchmark::State& state)
{
    Engine engine(BenchMap(64, 1));
    engine.Start();
    for (auto _ : state) {
        engine.clock.ms += 50;
        PATHI_servicetask();
    }
}
BENCHMARK(BM_ServicePassIdle);

void BM_ServicePassLoopingEvent(benchmark::State& state)
{
    Engine engine(BenchMap(64, 1));
    engine.Start();
    PATH_event(-1, 0x01000001);
    for (auto _ : state) {
        engine.clock.ms += 50;
        PATHI_servicetask();
    }
}
BENCHMARK(BM_ServicePassLoopingEvent);

void BM_AddMap256Nodes(benchmark::State& state)
{
    Engine engine(BenchMap(256, 64));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Add());
        PATH_destroy(-1);
    }
}
BENCHMARK(BM_AddMap256Nodes);

}  // namespace

BENCHMARK_MAIN();
