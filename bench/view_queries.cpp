// Cost of the renderer's per-object view work: a box turned by its matrix
// and tested against the six clipping planes, a sphere's on-screen size, and
// the 4 x 4 product and polynomial sine the cameras and cars use.
#include <benchmark/benchmark.h>

#include <vector>

#include "camera/Camera.h"
#include "render/View.h"
#include "render/eMath.h"

namespace {

// Player 1's view looking along +x from the origin, a 90-degree frustum to 1000 m.
View* FrustumView()
{
    View* view = View::Get(EVIEW_PLAYER1);
    const bVector4 planes[6] = {{1, 0, 0, -1},  {-1, 0, 0, 1000}, {1, 1, 0, 0},
                                {1, -1, 0, 0},  {1, 0, 1, 0},     {1, 0, -1, 0}};
    for (int p = 0; p < 6; ++p) view->PlatInfo->ClippingPlanes[p] = planes[p];
    view->H = 554.0f;
    Player1Camera.CurrentKey.Position = bVector3(0, 0, 0);
    Player1Camera.CurrentKey.Direction = bVector3(1, 0, 0);
    return view;
}

// Boxes on a grid around the camera, each with its own turned matrix.
struct Scene {
    std::vector<bMatrix4> matrices;
    bVector3 min{-2, -2, -1}, max{2, 2, 1};
    explicit Scene(int n)
    {
        for (int i = 0; i < n; ++i) {
            bMatrix4 m;
            eCreateRotationZ(&m, static_cast<unsigned short>(i * 977));
            m.v3 = bVector4(static_cast<float>((i * 37) % 400) - 100.0f, static_cast<float>((i * 91) % 400) - 200.0f,
                            0.0f, 1.0f);
            matrices.push_back(m);
        }
    }
};

void BM_BoxVisibility(benchmark::State& state)
{
    View* view = FrustumView();
    const Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int seen = 0;
        for (const bMatrix4& m : scene.matrices) seen += view->GetVisibleState(&scene.min, &scene.max, &m) != 0;
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoxVisibility)->Arg(1000);

void BM_SpherePixelSize(benchmark::State& state)
{
    View* view = FrustumView();
    const Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int pixels = 0;
        for (const bMatrix4& m : scene.matrices) {
            const bVector3 centre(m.v3.x, m.v3.y, m.v3.z);
            pixels += view->GetPixelSize(&centre, 3.0f);
        }
        benchmark::DoNotOptimize(pixels);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpherePixelSize)->Arg(1000);

void BM_MatrixProductAndSine(benchmark::State& state)
{
    bMatrix4 m, r;
    eIdentity(&m);
    unsigned short angle = 0;
    for (auto _ : state) {
        eCreateRotationZ(&r, angle);
        eMulMatrix(&m, &m, &r);
        angle = static_cast<unsigned short>(angle + 333);
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatrixProductAndSine);

}  // namespace

BENCHMARK_MAIN();
