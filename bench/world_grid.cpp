// Cost of the collision world's spatial look-ups and of preparing a pack:
// segment walks and box gatherings over a 64 x 64 grid of 10 m cells, and the
// preparation of a pack of 500 instances over 50 articles. Figures are best
// read as ratios between these cases measured in one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "tools/lib/ChunkWriter.h"
#include "tools/lib/CollisionPackWriter.h"
#include "world/WCollisionPack.h"
#include "world/WGrid.h"

namespace {

typedef UTL::FixedVector<unsigned int, 64, 16> NodeList;

// Segments of a few cells to a few dozen, spread over the grid.
std::vector<UMath::Vector4> Segments()
{
    std::vector<UMath::Vector4> points;
    unsigned int x = 12345;
    auto next = [&x] { return static_cast<float>((x = x * 1103515245u + 12345u) >> 16 & 0x3FF) * 0.6f; };
    for (int i = 0; i < 256; ++i) {
        const float px = next(), pz = next();
        points.push_back({px, 0, pz, 0});
        points.push_back({px + next() * 0.2f - 60.0f, 0, pz + next() * 0.2f - 60.0f, 0});
    }
    return points;
}

// Runs one gathering per segment over a 64 x 64 grid of 10 m cells.
template <typename Gather>
void RunGatherings(benchmark::State& state, Gather gather)
{
    const WGrid grid({0, 0, 0, 0}, 64, 64, 10.0f, nullptr);
    const std::vector<UMath::Vector4> points = Segments();
    size_t cells = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < points.size(); i += 2) {
            NodeList out;
            gather(grid, &points[i], out);
            cells += out.size();
        }
    }
    benchmark::DoNotOptimize(cells);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size() / 2));
}

void BM_GridSegmentWalk(benchmark::State& state)
{
    RunGatherings(state, [](const WGrid& g, const UMath::Vector4* seg, NodeList& out) { g.FindNodes(seg, out); });
}
BENCHMARK(BM_GridSegmentWalk);

void BM_GridBoxQuery(benchmark::State& state)
{
    // A car's reach around the segment's start.
    RunGatherings(state, [](const WGrid& g, const UMath::Vector4* seg, NodeList& out) {
        g.FindNodes(UMath::Vector3{seg->x, 0, seg->z}, 12.0f, out);
    });
}
BENCHMARK(BM_GridBoxQuery);

void BM_PackPrepare(benchmark::State& state)
{
    CollisionPackWriter pack;
    pack.section = 3;
    for (unsigned short a = 0; a < 50; ++a) {
        CollisionPackWriter::Article article;
        article.number = a;
        article.strips = {CollisionPackWriter::FlatSquare(10.0f), CollisionPackWriter::FlatSquare(5.0f)};
        article.barriers = {{{0, 0, 0}, {5, 2, 0}, 0, 0}};
        article.surfaces = {"asphalt"};
        pack.articles.push_back(article);
    }
    for (int i = 0; i < 500; ++i) {
        UMath::Matrix4 m = UMath::Matrix4::kIdentity;
        m.v3 = {static_cast<float>(i), 0, 0, 1};
        pack.instances.push_back(CollisionPackWriter::MakeInstance(static_cast<unsigned short>(i % 50), m, {10, 1, 10}, 15));
    }
    ChunkWriter w;
    pack.WriteChunk(w);
    const std::vector<unsigned char>& bytes = w.GetBuffer();
    struct alignas(16) Block {
        unsigned char b[16];
    };
    std::vector<Block> memory((bytes.size() + 15) / 16);
    for (auto _ : state) {
        std::memcpy(memory.data(), bytes.data(), bytes.size());  // a fresh chunk each time
        WCollisionPack prepared(reinterpret_cast<bChunk*>(memory.data()));
        benchmark::DoNotOptimize(prepared.mInstanceNum);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_PackPrepare);

}  // namespace

BENCHMARK_MAIN();
