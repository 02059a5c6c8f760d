// The body shop's undo of one paint stroke: a 1 MiB canvas saved as the
// stroke starts and copied back when it is undone. Reports microseconds per
// stroke executed and undone (the time column).
#include <benchmark/benchmark.h>

#include <vector>

#include "frontend/undo/CommandExecutor.h"
#include "frontend/undo/UndoCommands.h"
#include "render/PaintTextures.h"
#include "render/TextureInfo.h"

namespace {

void BM_UndoPaintStroke(benchmark::State& state)
{
    std::vector<unsigned char> pixels(0x100000, 0x5A);
    TextureInfo canvas{};
    canvas.ImageData = pixels.data();
    canvas.BaseImageSize = static_cast<int>(pixels.size());
    TextureInfo* const saved = CarPaintBG;
    CarPaintBG = &canvas;
    CommandExecutor executor;
    for (auto _ : state) {
        executor.ExecuteCommand(new CommandPaint);
        pixels[12345] ^= 0xFF;  // the stroke
        benchmark::DoNotOptimize(executor.Undo());
        benchmark::DoNotOptimize(pixels[12345]);
    }
    executor.Reset();
    CarPaintBG = saved;
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<int64_t>(pixels.size()));
}
BENCHMARK(BM_UndoPaintStroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
