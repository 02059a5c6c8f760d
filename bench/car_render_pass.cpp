// One car drawn in one view: the demo car's render info through the whole
// render pass at level B (about 40 pixels on screen), in microseconds, in each
// player view. Its solids are not loaded here, so "parts" counts the models
// handed over (0): the time is the pass's own culling, level choice and slot
// walk. Then one car render connection's fetch and update of a frame: the
// service packet answered, the state copied, wheels, tyres, body and effects.
#include <benchmark/benchmark.h>

#include "LoadedChunks.h"
#include "camera/Camera.h"
#include "cars/CarRenderConn.h"
#include "cars/CarRenderInfo.h"
#include "core/memory/MemoryOperators.h"
#include "core/hash/bStringHash.h"
#include "render/View.h"
#include "world/WorldConn.h"
#include "render/eMath.h"
#include "tools/lib/CarDataWriter.h"

namespace {

void LoadDemoCars()
{
    static ChunkWriter cars;
    static const bool written = CarDataWriter::AddDemoCars(cars, ZYL_DEMO_DATA_DIR);
    static LoadedChunks loaded(cars);
    (void)written;
}

void BM_CarRenderInfoRenderLevelB(benchmark::State& state)
{
    LoadDemoCars();
    RideInfo ride;
    ride.Init(CarPartDB.GetCarType(bStringHash("mkestrel8")), CarRenderUsage_AIRacer, 0, 0, 0);
    ride.SetStockParts();
    CarRenderInfo info(&ride);
    info.mMinLodLevel = CARPART_LOD_A;
    info.mMaxLodLevel = CARPART_LOD_E;
    info.AABBMin = bVector3(-2.0f, -1.0f, 0.0f);
    info.AABBMax = bVector3(2.0f, 1.0f, 1.4f);
    info.mRadius = 2.5f;

    View* view = View::Get(static_cast<int>(state.range(0)));
    Camera camera;
    if (view->pCamera == nullptr) view->pCamera = &camera;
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
    if (view->pCamera == &camera) view->pCamera = nullptr;
}
BENCHMARK(BM_CarRenderInfoRenderLevelB)->DenseRange(EVIEW_PLAYER1, EVIEW_PLAYER4)->Unit(benchmark::kMicrosecond);

// The car's simulation side: every wheel on the ground, turning and sliding.
struct BenchCarSim : Sim::IServiceable {
    bool OnService(HSIMSERVICE, Sim::Packet* packet) override
    {
        auto* p = Sim::Packet::Cast<RenderConn::Pkt_Car_Service>(packet);
        p->mGroundState = 0xF;
        for (int i = 0; i < 4; ++i) {
            p->mWheelSpeed[i] = 20.0f;
            p->mTireSkid[i] = 0.5f;
            p->mCompressions[i] = 0.02f;
        }
        p->mSteering[0] = p->mSteering[1] = 0.1f;
        p->mEnginePower = 0.8f;
        p->mPressingGas = true;
        return true;
    }
};

void BM_CarRenderConnFetchAndUpdate(benchmark::State& state)
{
    LoadDemoCars();
    WorldConn::Server server;
    WorldConn::_Server = &server;
    BenchCarSim sim;
    RenderConn::Pkt_Car_Open open("mkestrel8", 42, CarRenderUsage_Player, nullptr, 0, true, false);
    auto* conn = static_cast<CarRenderConn*>(CarRenderConn::Construct(Sim::ConnectionData{&sim, &open, UCrc32()}));
    conn->OnLoaded(new (kMemCategory_Render, "CarRenderInfo", 0) CarRenderInfo(conn->mRideInfo));
    // Seen in the last frame, near: every animation and effect runs.
    conn->mIsCulledByViewPorts[0] = false;
    conn->mLastVisibleFrame = conn->mLastRenderFrame = 1;
    conn->mDistanceToView = 10.0f;
    for (auto _ : state) conn->OnFetch(1.0f / 60.0f);
    state.counters["updated"] = conn->mState == VehicleRenderConn::S_Updated ? 1 : 0;
    conn->OnClose();
    WorldConn::_Server = nullptr;
}
BENCHMARK(BM_CarRenderConnFetchAndUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
