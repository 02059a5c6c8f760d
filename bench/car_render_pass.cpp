// One car drawn in one view: the demo car's render info through the whole
// render pass at level B (about 40 pixels on screen), in microseconds. Its
// solids are not loaded here, so "parts" counts the models handed over (0):
// the time is the pass's own culling, level choice and slot walk.
#include <benchmark/benchmark.h>

#include "LoadedChunks.h"
#include "camera/Camera.h"
#include "cars/CarRenderInfo.h"
#include "core/hash/bStringHash.h"
#include "render/View.h"
#include "render/eMath.h"
#include "tools/lib/CarDataWriter.h"

namespace {

void BM_CarRenderInfoRenderLevelB(benchmark::State& state)
{
    static ChunkWriter cars;
    static const bool written = CarDataWriter::AddDemoCars(cars, ZYL_DEMO_DATA_DIR);
    static LoadedChunks loaded(cars);
    (void)written;
    RideInfo ride;
    ride.Init(CarPartDB.GetCarType(bStringHash("mkestrel8")), CarRenderUsage_AIRacer, 0, 0, 0);
    ride.SetStockParts();
    CarRenderInfo info(&ride);
    info.mMinLodLevel = CARPART_LOD_A;
    info.mMaxLodLevel = CARPART_LOD_E;
    info.AABBMin = bVector3(-2.0f, -1.0f, 0.0f);
    info.AABBMax = bVector3(2.0f, 1.0f, 1.4f);
    info.mRadius = 2.5f;

    View* view = View::Get(EVIEW_PLAYER1);
    view->H = 300.0f;
    view->pCamera->CurrentKey.Position = bVector3(0.0f, 0.0f, 0.0f);
    view->pCamera->CurrentKey.Direction = bVector3(1.0f, 0.0f, 0.0f);
    ViewMode::CurrentViewMode = EVIEWMODE_ONE;
    bMatrix4 body, wheels[4];
    eIdentity(&body);
    body.v3 = bVector4(20.0f, 0.0f, 0.0f, 1.0f);
    for (bMatrix4& m : wheels) eIdentity(&m);
    const bVector3 position(20.0f, 0.0f, 0.0f);
    int seen = 0;
    const int before = view->mRenders;
    for (auto _ : state) {
        seen += info.Render(view, &position, &body, &body, wheels, wheels, wheels, 0, 0, 0, bVector3(1.0f, 1.0f, 0.0f),
                            false, 0, 0, 1.0f, 0, 0.0f, 1, nullptr, nullptr);
    }
    state.counters["seen"] = benchmark::Counter(seen, benchmark::Counter::kAvgIterations);
    state.counters["parts"] = benchmark::Counter(view->mRenders - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CarRenderInfoRenderLevelB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
