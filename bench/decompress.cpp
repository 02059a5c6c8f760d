// Decompression throughput of every container and of Cramlet on a 1 MB mix of text, runs and random bytes,
// each also given as a ratio to zlib's inflate on the same input, measured in the same run.
#include <benchmark/benchmark.h>
#include <zlib.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include "lib/CramletWriter.h"
#include "lib/LZWriter.h"
#include "platform/compress/Cramlet.h"
#include "platform/compress/LZCompress.h"

namespace {

// Built once and shared, so every decoder is measured on the same bytes. A round adds 4026 bytes
// of text (61 copies of a 66-byte sentence), a run of 3000 and 2000 random bytes: 9026 in all, so
// 117 rounds pass 1 MB and the surplus is cut off.
const std::vector<unsigned char>& MixedInput()
{
    static std::vector<unsigned char> input = [] {
        std::vector<unsigned char> v;
        std::string text;
        while (text.size() < 4000) text += "Turn left at the harbour bridge, then flat out past the old mill. ";
        unsigned seed = 1;
        while (v.size() < (1u << 20)) {
            v.insert(v.end(), text.begin(), text.end());
            // The run's byte comes from the size before the insert, so it changes between rounds:
            // 4026 >> 4 gives 251 in the first, 13052 >> 4 is 815 and keeps its low byte, 47, in
            // the second.
            v.insert(v.end(), 3000, static_cast<unsigned char>(v.size() >> 4));
            for (int i = 0; i < 2000; ++i) {
                // The fixed seed gives the same bytes on every run. The top byte is taken because
                // the low bits of such a generator repeat after short periods.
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
    // Packing happens ahead of the loop, so only decoding is timed.
    auto container = LZWriteContainer(format, input.data(), input.size());
    std::vector<unsigned char> out(input.size());
    for (auto _ : state) {
        int n = LZDecompress(container.data(), static_cast<unsigned>(container.size()), out.data(),
                             static_cast<unsigned>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    // Counts unpacked bytes, which makes containers of different packed sizes comparable; it also
    // yields the bytes_per_second counter that RatioReporter reads.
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

// zlib's inflate at its default level, the yardstick of the others.
void BM_ZlibInflate(benchmark::State& state)
{
    const auto& input = MixedInput();
    // Starts as the worst-case size for the buffer; compress2 then overwrites it with the real
    // length, which the decoder and the ratio use.
    uLongf packedSize = compressBound(static_cast<uLong>(input.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, input.data(), static_cast<uLong>(input.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK) {
        state.SkipWithError("compress2 failed");
        return;
    }
    std::vector<unsigned char> out(input.size());
    for (auto _ : state) {
        // Set anew each pass, since uncompress reads it as the room available and writes back the
        // length decoded.
        uLongf outSize = static_cast<uLongf>(out.size());
        benchmark::DoNotOptimize(uncompress(out.data(), &outSize, packed.data(), packedSize));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
    state.counters["ratio"] = static_cast<double>(packedSize) / static_cast<double>(input.size());
}

// The usual table, then each decoder's speed over zlib's inflate (the
// medians when the runs are repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto rate = run.counters.find("bytes_per_second");
            if (run.error_occurred || rate == run.counters.end()) continue;
            // Only the median may fill the slot; a mean, deviation or variation reported after it
            // would otherwise overwrite the speed.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            // The run name carries no aggregate suffix, so a median replaces the single runs of
            // the same benchmark.
            const std::string name = run.run_name.str();
            size_t i = 0;
            while (i < mSpeeds.size() && mSpeeds[i].first != name) ++i;
            if (i == mSpeeds.size()) mSpeeds.emplace_back(name, 0.0);
            mSpeeds[i].second = rate->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double zlib = 0;
        for (const auto& [name, speed] : mSpeeds)
            if (name == "BM_ZlibInflate") zlib = speed;
        // Without a zlib speed, as when a filter leaves it out or it failed, there is nothing to
        // divide by and no table is printed.
        if (zlib <= 0) return;
        std::printf("\nSpeed over zlib's inflate (the same input, the same run):\n");
        std::sort(mSpeeds.begin(), mSpeeds.end());
        for (const auto& [name, speed] : mSpeeds)
            std::printf("  %-24s %8.1f MiB/s  %5.2fx\n", name.c_str(), speed / (1 << 20), speed / zlib);
    }

private:
    // Bytes per second by benchmark name, one entry each, gathered by ReportRuns and sorted by
    // name in Finalize.
    std::vector<std::pair<std::string, double>> mSpeeds;
};

}  // namespace

BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LZDecompress, HUFF, LZFormat::HUFF)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LZDecompress, COMP, LZFormat::COMP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LZDecompress, RAWW, LZFormat::RAWW)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LZDecompress, JDLZ, LZFormat::JDLZ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CramletDecode)->Arg(0)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Repeated runs in a shuffled order, their medians compared: the ratios
    // hold on a shared machine. Options given on the command line win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char shuffled[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    // Placed after the program name but before the user's options: flags are parsed in order, so a
    // later --benchmark_repetitions=1 replaces the 5.
    args.insert(args.begin() + 1, {repetitions, shuffled, aggregatesOnly});
    argc = static_cast<int>(args.size());
    argv = args.data();
    // Removes the flags it recognises and lowers argc, so whatever remains is unknown and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
