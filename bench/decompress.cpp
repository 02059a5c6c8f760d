// Decompression throughput of every container and of Cramlet on a 1 MB mix of text, runs and random bytes.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "lib/CramletWriter.h"
#include "lib/LZWriter.h"
#include "platform/compress/Cramlet.h"
#include "platform/compress/LZCompress.h"

namespace {

const std::vector<unsigned char>& MixedInput()
{
    static std::vector<unsigned char> input = [] {
        std::vector<unsigned char> v;
        std::string text;
        while (text.size() < 4000) text += "Turn left at the harbour bridge, then flat out past the old mill. ";
        unsigned seed = 1;
        while (v.size() < (1u << 20)) {
            v.insert(v.end(), text.begin(), text.end());
            v.insert(v.end(), 3000, static_cast<unsigned char>(v.size() >> 4));
            for (int i = 0; i < 2000; ++i) {
                seed = seed * 1664525u + 1013904223u;
                v.push_back(static_cast<unsigned char>(seed >> 24));
            }
        }
        v.resize(1u << 20);
        return v;
    }();
    return input;
}

void BM_LZDecompress(benchmark::State& state, LZFormat format)
{
    const auto& input = MixedInput();
    auto container = LZWriteContainer(format, input.data(), input.size());
    std::vector<unsigned char> out(input.size());
    for (auto _ : state) {
        int n = LZDecompress(container.data(), static_cast<unsigned>(container.size()), out.data(),
                             static_cast<unsigned>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
    state.counters["ratio"] = static_cast<double>(container.size()) / static_cast<double>(input.size());
}

void BM_CramletDecode(benchmark::State& state)
{
    const auto& input = MixedInput();
    auto stream = CramletWrite(input.data(), input.size(), static_cast<unsigned>(state.range(0)));
    std::vector<unsigned char> out(input.size());
    for (auto _ : state) {
        unsigned decoded = 0;
        benchmark::DoNotOptimize(CramletDecode(stream.data(), static_cast<unsigned>(stream.size()), out.data(),
                                               static_cast<unsigned>(out.size()), &decoded));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
    state.counters["ratio"] = static_cast<double>(stream.size()) / static_cast<double>(input.size());
}

}  // namespace

BENCHMARK_CAPTURE(BM_LZDecompress, HUFF, LZFormat::HUFF)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LZDecompress, COMP, LZFormat::COMP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LZDecompress, RAWW, LZFormat::RAWW)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LZDecompress, JDLZ, LZFormat::JDLZ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CramletDecode)->Arg(0)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
