// Four cars of 30 parts each through the car, car-shadow and contact-shadow
// layers: on the graphics recorder (the processor side: packets, sorting,
// the program cache and the state sent) and on the software rasteriser
// with 1, 2 and 8 workers. Reported in milliseconds a frame against the frame
// budgets of the cars (2.5 ms) and of the shadows (0.6 ms).
#include <benchmark/benchmark.h>

#include "BenchGraphics.h"

#include <chrono>

#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXRaster.h"
#include "lib/CarSolidWriter.h"
#include "render/FrameSync.h"
#include "render/ModelSubmission.h"
#include "render/RenderEngine.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/eMath.h"
#include "render/eSolid.h"
#include "render/eSolidPlat.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerManager.h"
#include "tests/support/LoadedSolids.h"

namespace {

using namespace Rendering;

constexpr int kCars = 4;
constexpr int kParts = 30;
constexpr double kCarsBudgetMs = 2.5;
constexpr double kShadowBudgetMs = 0.6;
// The materials a car's parts are spread over: most paint, some of each other.
constexpr u32 kMaterials[] = {ELMID_DEFAULT, ELMID_DEFAULT, ELMID_DEFAULT, ELMID_CHROME, ELMID_RUBBER,
                              ELMID_DECAL,   ELMID_BRAKELIGHT, ELMID_MAGSILVER, 0x12345678u, ELMID_PLAINNOTHING};

// A car of 30 small boxes, one polygon group each.
SolidListWriter BenchCarList()
{
    CarSolidWriter::Car car;
    car.name = "BENCH_CAR";
    for (int i = 0; i < kParts; ++i) {
        CarSolidWriter::Group g;
        g.texture = "WHITE";
        CarSolidWriter::Box b;
        b.centre[0] = -2.0f + 4.0f * float(i % 10) / 9.0f;
        b.centre[1] = -0.8f + 0.8f * float(i / 10);
        b.half[0] = 0.25f;
        b.half[1] = 0.35f;
        b.half[2] = 0.4f;
        g.boxes.push_back(b);
        car.groups.push_back(g);
    }
    SolidListWriter list;
    list.Solids.push_back(CarSolidWriter::MakeCarSolid(car));
    return list;
}

struct Scene {
    LoadedSolidList solids{BenchCarList()};
    eSolid* solid = nullptr;
    bMatrix4 place[kCars];
};

Scene& StartGraphics()
{
    static Scene* scene = nullptr;
    if (scene != nullptr) return *scene;
    StartBenchGraphics();
    scene = new Scene;
    // The rasteriser reads the car's display lists and vertices only from
    // memory the graphics processor could reach.
    GXHostAddReadableRange(scene->solids.Bytes(), u32(scene->solids.Size()));
    scene->solid = eFindSolid(bStringHash("BENCH_CAR"));
    for (int c = 0; c < kCars; ++c) {
        eIdentity(&scene->place[c]);
        scene->place[c].v3 = bVector4(float(c) * 3.0f - 4.5f, 0.0f, -12.0f, 1.0f);
    }
    return *scene;
}

void FillPart(PacketCarPart& p, Scene& scene, eView* view, int car, int part)
{
    const eSolidPlatInfo* plat = scene.solid->PlatInfo;
    p.view = view;
    p.solid = scene.solid;
    p.localToWorld = scene.place[car];
    p.stripEntry = plat->StripEntryTable + part;
    p.stripCount = 1;
    p.diffuseMap = scene.solid->pTextureTable[0].pTextureInfo;
    p.lightMaterialNameHash = kMaterials[part % 10];
    p.carRenderParams.worldid = u32(100 + car);
    p.cullMode = GX_CULL_BACK;
    bMatrix4 modelView;
    eMulMatrix(&modelView, &p.localToWorld, &view->GetPlatInfo()->WorldViewMatrix);
    eToGXMtx(modelView, p.modelViewMtx);
}

// One frame of the three layers; the time of the cars and of the shadows is added up.
void Frame(Scene& scene, double* carsMs, double* shadowMs)
{
    eView* player = View::Get(EVIEW_PLAYER1);
    auto* car = LayerManager::get<LayerCar>(LAYER_CAR);
    auto* shadow = LayerManager::get<LayerCarShadow>(LAYER_CAR_SHADOW);
    auto* contact = LayerManager::get<LayerCarContactShadow>(LAYER_CAR_CONTACT_SHADOW);
    const auto start = std::chrono::steady_clock::now();
    LayerManager::update();
    for (int c = 0; c < kCars; ++c) {
        for (int p = 0; p < kParts; ++p) {
            FillPart(*car->createPacket(0), scene, player, c, p);
            // Each player's shadow map holds that player's car.
            FillPart(*shadow->createPacket(unsigned(c)), scene, View::Get(EVIEW_CAR_SHADOW_MAP_P1 + c), c, p);
        }
        PacketCarContactShadow* patch = contact->createPacket(0);
        patch->texture = scene.solid->pTextureTable[0].pTextureInfo;
        patch->alpha = 200;
        for (int i = 0; i < 9; ++i) {
            patch->pos[i] = bVector3(float(c) * 3.0f - 5.5f + float(i % 3), -0.6f, -11.0f - float(i / 3));
            patch->uvs[i] = bVector2(float(i % 3) / 2.0f, float(i / 3) / 2.0f);
        }
    }
    shadow->render();
    contact->render();
    GXDrawDone();
    const auto shadows = std::chrono::steady_clock::now();
    car->render();
    GXDrawDone();
    const auto end = std::chrono::steady_clock::now();
    *shadowMs += std::chrono::duration<double, std::milli>(shadows - start).count();
    *carsMs += std::chrono::duration<double, std::milli>(end - shadows).count();
}

void Report(benchmark::State& state, double carsMs, double shadowMs)
{
    const double n = double(state.iterations());
    state.counters["cars_ms"] = carsMs / n;
    state.counters["shadow_ms"] = shadowMs / n;
    state.counters["cars_budget_pct"] = 100.0 * carsMs / n / kCarsBudgetMs;
    state.counters["shadow_budget_pct"] = 100.0 * shadowMs / n / kShadowBudgetMs;
}

void BM_CarLayersRecorder(benchmark::State& state)
{
    Scene& scene = StartGraphics();
    GXHostSetRecording(false);
    GXHostSetBackEnd(nullptr);
    double carsMs = 0, shadowMs = 0;
    for (auto _ : state) Frame(scene, &carsMs, &shadowMs);
    Report(state, carsMs, shadowMs);
}
BENCHMARK(BM_CarLayersRecorder)->Unit(benchmark::kMillisecond);

void BM_CarLayersRasteriser(benchmark::State& state)
{
    Scene& scene = StartGraphics();
    GXHostSetRecording(false);
    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(u32(state.range(0)));
    double carsMs = 0, shadowMs = 0;
    for (auto _ : state) {
        GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
        Frame(scene, &carsMs, &shadowMs);
    }
    GXHostSetRasterWorkers(0);
    GXHostSetBackEnd(nullptr);
    Report(state, carsMs, shadowMs);
}
BENCHMARK(BM_CarLayersRasteriser)->Arg(1)->Arg(2)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
