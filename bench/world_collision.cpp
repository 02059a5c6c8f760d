// Cost of one car's world work per simulation step on a flat world with
// walls: a collider refresh, the four wheels' ground position updates and
// one forward cast that meets a wall; and of a collider refresh that
// regathers everything. Figures are best read as ratios between these cases
// measured in one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "LoadedChunks.h"
#include "tests/support/SurfaceDatabase.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/CollisionPackWriter.h"
#include "tools/lib/GridIslandWriter.h"
#include "tools/lib/WorldMapWriter.h"
#include "world/WCollider.h"
#include "world/WCollisionMgr.h"
#include "world/WWorld.h"
#include "world/WWorldPos.h"

namespace {

// A 320 m square of 16 x 16 cells of 20 m, paved by 8 x 8 instances of one
// article: a flat 40 m square of "asphalt" with a road 8 m wide between two
// walls along z facing inwards, and four posts along the walls. Each instance
// is listed by the four cells it covers.
class WalledWorld {
public:
    static constexpr unsigned int kCells = 16;
    static constexpr float kEdge = 20.0f;

    WalledWorld()
    {
        SurfaceDatabase::Get();
        WWorld::Init();
        WorldMapWriter map;
        map.SetGrid(0.0f, 0.0f, kEdge, kCells, kCells);
        map.islands = {WGridIsland{7, 0, 0, kCells, kCells}};
        GridIslandWriter island;
        island.section = 7;
        CollisionPackWriter pack;
        pack.section = 1;
        CollisionPackWriter::Article article;
        article.number = 3;
        article.strips = {CollisionPackWriter::FlatSquare(20.0f)};
        article.barriers = {{{-4.0f, -1.0f, -20.0f}, {-4.0f, 2.0f, 20.0f}},
                            {{4.0f, -1.0f, 20.0f}, {4.0f, 2.0f, -20.0f}}};
        for (float z : {-10.0f, 10.0f}) {
            article.barriers.push_back({{-3.5f, 0.0f, z - 0.5f}, {-3.5f, 1.0f, z + 0.5f}});
            article.barriers.push_back({{3.5f, 0.0f, z + 0.5f}, {3.5f, 1.0f, z - 0.5f}});
        }
        article.surfaces = {"asphalt"};
        pack.articles = {article};
        for (unsigned int row = 0; row < kCells; ++row)
            for (unsigned int col = 0; col < kCells; ++col) island.AddNode(row, col, kCells);
        for (unsigned int i = 0; i < kCells / 2; ++i) {
            for (unsigned int j = 0; j < kCells / 2; ++j) {
                const unsigned int handle = (1u << 16) | static_cast<unsigned int>(pack.instances.size());
                UMath::Matrix4 m = UMath::Matrix4::kIdentity;
                m.v3 = {40.0f * static_cast<float>(j) + 20.0f, 0.0f, 40.0f * static_cast<float>(i) + 20.0f, 1.0f};
                pack.instances.push_back(CollisionPackWriter::MakeInstance(3, m, {20.0f, 2.0f, 20.0f}, 29.0f));
                for (unsigned int r = 2 * i; r < 2 * i + 2; ++r)
                    for (unsigned int c = 2 * j; c < 2 * j + 2; ++c)
                        island.nodes[r * kCells + c].lists[WGrid_kInstance].push_back(handle);
            }
        }
        ChunkWriter w;
        map.WriteChunk(w);
        pack.WriteChunk(w);
        island.WriteChunk(w);
        mChunks = std::make_unique<LoadedChunks>(w);
    }
    ~WalledWorld()
    {
        mChunks.reset();
        WWorld::Close();
    }

private:
    std::unique_ptr<LoadedChunks> mChunks;
};

// A car driving up the road 1.5 m right of its middle at 30 m/s (0.5 m a step at 60 Hz),
// back to the start after 280 m.
UMath::Vector3 CarAt(int64_t step) { return {141.5f, 0.5f, 20.0f + 0.5f * static_cast<float>(step % 560)}; }

void BM_CarWorldStep(benchmark::State& state)
{
    WalledWorld world;
    WCollider* collider = WCollider::Create(0, WCollider::kColliderShape_Cylinder, WCollider::kGather_All, 0);
    WWorldPos wheels[4] = {WWorldPos(0.025f), WWorldPos(0.025f), WWorldPos(0.025f), WWorldPos(0.025f)};
    const float offsets[4][2] = {{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}};
    WCollisionMgr mgr(0, 3);
    int64_t step = 0, hits = 0;
    size_t barriers = 0;
    for (auto _ : state) {
        const UMath::Vector3 car = CarAt(step++);
        collider->Refresh(car, 3.0f, true);
        barriers += collider->fBarrierList.size();
        for (int w = 0; w < 4; ++w) {
            const UMath::Vector3 wheel{car.x + offsets[w][0], car.y - 0.2f, car.z + offsets[w][1]};
            UMath::Vector4 plane;
            wheels[w].Update(wheel, plane, true, collider, true);
        }
        // Ahead and to the right, into the wall at x = 144.
        const UMath::Vector4 probe[2] = {{car.x, car.y, car.z, 1.0f}, {car.x + 15.0f, car.y, car.z + 10.0f, 1.0f}};
        WCollisionMgr::WorldCollisionInfo info;
        hits += mgr.CheckHitWorld(probe, info, 3) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    if (hits != state.iterations()) state.SkipWithError("the probe missed the wall");
    state.counters["barriers"] = static_cast<double>(barriers) / static_cast<double>(state.iterations());
    WCollider::Destroy(collider);
}
BENCHMARK(BM_CarWorldStep);

void BM_ColliderFullRefresh(benchmark::State& state)
{
    WalledWorld world;
    WCollider* collider = WCollider::Create(0, WCollider::kColliderShape_Cylinder, WCollider::kGather_All, 0);
    int64_t step = 0;
    size_t barriers = 0, tris = 0;
    for (auto _ : state) {
        collider->Clear();
        collider->Refresh(CarAt(step++), 3.0f, true);
        barriers += collider->fBarrierList.size();
        tris += collider->fTriList.NumTris();
    }
    state.counters["barriers"] = static_cast<double>(barriers) / static_cast<double>(state.iterations());
    state.counters["tris"] = static_cast<double>(tris) / static_cast<double>(state.iterations());
    WCollider::Destroy(collider);
}
BENCHMARK(BM_ColliderFullRefresh);

}  // namespace

BENCHMARK_MAIN();
