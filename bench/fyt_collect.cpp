// One collection of the vector UI player's script values over a menu-sized
// heap: about 20,000 values of mixed kinds in a 2 MiB collected pool, a tenth
// of them unreachable (half in cycles). The game collects every 600 updates
// and on screen changes, so this is a cost paid now and then, not per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "fyt/Fyt.h"

namespace {

void* BenchAlloc(unsigned long size) { return std::malloc(size); }
void BenchFree(void* p) { std::free(p); }
void BenchFreeSize(void* p, unsigned long) { std::free(p); }

void SetMember(FytValue* object, const char* name, FytValue* value)
{
    const QxStringC key(name);
    object->GetNativeHashVirtual()->Set(&key, value);
}

void StartValues()
{
    gFytFuncs.pfnMemAlloc = BenchAlloc;
    gFytFuncs.pfnMemAllocPerm = BenchAlloc;
    gFytFuncs.pfnMemFree = BenchFree;
    gFytFuncs.pfnMemFreeSize = BenchFreeSize;
    FytAllocatorInitialize(2u << 20, 256u << 10, 2u << 20, 256u << 10);
    gFytInitParms = FytInitParmsT();
    FytHighwaterMemoryMetricsImpl::Initialize();
    StringPool::Initialize(gFytInitParms.iStringPoolSize);
    gpValuesToRelease = new FytValueVector(gFytInitParms.iDeferedVectorSize);
    FytValueInitialize();
    gFytActionInterpreter.initialize(gFytInitParms);
}

// The screen's live data: 100 lists of 60 entries, each entry an object with
// a number and a text: 6,100 collected values and 12,000 plain ones.
FytObject* BuildLiveMenu()
{
    auto* root = new FytObject(FytVFT_Object, 128);
    root->incGCRoot();
    root->AddRef();
    char name[16];
    for (int l = 0; l < 100; ++l) {
        auto* list = new FytArray();
        for (int e = 0; e < 60; ++e) {
            auto* entry = new FytObject(FytVFT_Object, 8);
            SetMember(entry, "rank", FytInteger::Create(e));
            SetMember(entry, "label", FytString::Create("Harbour Sprint"));
            list->set(e, entry);
        }
        std::snprintf(name, sizeof name, "list%d", l);
        SetMember(root, name, list);
        gpValuesToRelease->ReleaseValues();
    }
    return root;
}

// A tenth left behind: 500 pairs of objects that refer to each other, with a
// number each (2,000 values).
void LeaveGarbage()
{
    for (int i = 0; i < 500; ++i) {
        auto* a = new FytObject(FytVFT_Object, 8);
        auto* b = new FytObject(FytVFT_Object, 8);
        a->AddRef();
        SetMember(a, "peer", b);
        SetMember(b, "peer", a);
        SetMember(a, "n", FytInteger::Create(i));
        SetMember(b, "n", FytFloat::Create(0.5f));
        a->Release();
        gpValuesToRelease->ReleaseValues();
    }
}

void BM_CleanUnreachableMenuHeap(benchmark::State& state)
{
    StartValues();
    FytObject* root = BuildLiveMenu();
    for (auto _ : state) {
        state.PauseTiming();
        LeaveGarbage();
        state.ResumeTiming();
        FytGC::CleanUnreachable();
    }
    root->setGCRoot(0);
    root->Release();
    FytGC::CleanUnreachable();
}
BENCHMARK(BM_CleanUnreachableMenuHeap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
