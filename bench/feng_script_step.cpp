// Cost of one script step of a packaged screen, in microseconds per step:
// 200 objects, each with a five-track "Init" script (colour, pivot,
// position, rotation, size); half of them at rest, half moving (position
// and rotation keyed over a looping second). One step is one frame's
// FEPackage::Update of 20 ticks (1/60 s), to compare with a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"

namespace {

constexpr int kObjects = 200;
constexpr long kTicksPerStep = 20;

struct Screen {
    Screen()
    {
        FETypeNode* type = engine.TypeLib.FindType(FE_Effect);
        package->bExecuting = true;
        engine.PackList.AddPackage(package);
        for (int i = 0; i < kObjects; ++i) {
            FEObject* obj = engine.TypeLib.CreateFEObject(type, true);
            FEScript* init = obj->pCurrentScript;
            init->Flags = FEScript_Loop;
            init->SetLength(1200);
            if (i % 2 == 1) {
                FEKeyTrack* position = init->FindTrack(FETrack_Position);
                position->CreateKeyAt(0);
                position->CreateKeyAt(1200)->Set<FEVector3>(FEVector3(640.0f, 0.0f, 0.0f));
                FEKeyTrack* rotation = init->FindTrack(FETrack_Rotation);
                rotation->CreateKeyAt(0);
                rotation->CreateKeyAt(600)->Set<FEQuaternion>(FEQuaternion(0.0f, 0.0f, 0.7071068f, 0.7071068f));
            }
            package->Objects.AddTail(obj);
        }
        package->Update(&engine, 0);  // the resting tracks are written once and settle
    }
    FEngine engine;
    FEPackage* package = new FEPackage;
};

void BM_FEngScriptStep(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        screen.package->Update(&screen.engine, kTicksPerStep);
        benchmark::DoNotOptimize(screen.package->Objects.GetHead());
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_FEngScriptStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
