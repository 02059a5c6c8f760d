// Cost of culling the scenery for one player view: a demo-sized city (40
// sections of 150 instances spread over 1.2 km, most far or behind the
// camera; argument 0) and a dense block of 5900 instances all in front of
// the camera, close to the 6000-record draw table (argument 1).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "camera/Camera.h"
#include "render/View.h"
#include "tests/world/CullSection.h"
#include "world/SceneryCulling.h"

namespace {

std::vector<std::unique_ptr<CullSection>> MakeCity(bool dense)
{
    std::vector<std::unique_ptr<CullSection>> sections;
    if (dense) {
        std::vector<bVector3> positions;
        for (int i = 0; i < 5900; ++i)
            positions.emplace_back(20.0f + static_cast<float>(i % 59), static_cast<float>(i / 59) - 50.0f, 0.0f);
        sections.push_back(std::make_unique<CullSection>(101, positions));
        return sections;
    }
    for (int s = 0; s < 40; ++s) {
        std::vector<bVector3> positions;
        for (int i = 0; i < 150; ++i) {
            const float x = static_cast<float>((s % 8) * 150 - 600 + (i % 15) * 10);
            const float y = static_cast<float>((s / 8) * 150 - 375 + (i / 15) * 15);
            positions.emplace_back(x, y, 0.0f);
        }
        sections.push_back(std::make_unique<CullSection>(100 * (s / 9 + 1) + s % 9 + 1, positions));
    }
    return sections;
}

void BM_CullOneView(benchmark::State& state)
{
    const bool dense = state.range(0) != 0;
    const auto sections = MakeCity(dense);
    View* view = View::Get(EVIEW_PLAYER1);
    view->H = 300.0f;
    view->pCamera->CurrentKey.Position = bVector3(0.0f, 0.0f, 0.0f);
    view->pCamera->CurrentKey.Direction = bVector3(1.0f, 0.0f, 0.0f);
    ViewMode::CurrentViewMode = EVIEWMODE_ONE;
    int records = 0;
    for (auto _ : state) {
        GrandSceneryCullInfo grand;
        grand.SetupSceneryCullInfo(view, 0);
        grand.DoCulling();
        records = static_cast<int>(grand.SceneryCullInfos[0].pCurrentDrawInfo - grand.SceneryCullInfos[0].pFirstDrawInfo);
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = records;
}

}  // namespace

BENCHMARK(BM_CullOneView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
