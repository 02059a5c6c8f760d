// A UI movie taken through its load-time passes and back: the check of the
// stored pair, relocation with every action stream prepared, linking, and
// unrelocation, for the built-in filter movie (done once at start-up) and
// the demo disc's first screen (done at each screen load).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "fyt/Fyt.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytFilterMovie.h"
#include "fyt/movie/FytMovieCheck.h"
#include "fyt/movie/FytMovieFormat.h"
#include "lib/FytMovieSource.h"

namespace {

// The hooks sit on malloc and free, so a block from either allocation hook can go to either free
// hook, and the sized one can ignore its size.
void* BenchFytAlloc(unsigned long size) { return std::malloc(size); }
void BenchFytFree(void* p) { std::free(p); }
void BenchFytFreeSize(void* p, unsigned long) { std::free(p); }

void StartFytValues()
{
    // The framework may enter a benchmark function several times while it settles the iteration
    // count, and both benchmarks come through here. The flag keeps the pools and the release
    // vector from being set up twice.
    static bool started = false;
    if (started) return;
    started = true;
    gFytFuncs.pfnMemAlloc = BenchFytAlloc;
    gFytFuncs.pfnMemAllocPerm = BenchFytAlloc;
    gFytFuncs.pfnMemFree = BenchFytFree;
    gFytFuncs.pfnMemFreeSize = BenchFytFreeSize;
    FytAllocatorInitialize(1u << 20, 256u << 10, 1u << 20, 256u << 10);
    // Must come first: the string pool and the release vector below take their sizes from these
    // values.
    gFytInitParms = FytInitParmsT();
    FytHighwaterMemoryMetricsImpl::Initialize();
    StringPool::Initialize(gFytInitParms.iStringPoolSize);
    gpValuesToRelease = new FytValueVector(gFytInitParms.iDeferedVectorSize);
    FytValueInitialize();
}

void RoundTrip(benchmark::State& state, const std::vector<uint8_t>& imageBytes, const std::vector<uint8_t>& constBytes)
{
    StartFytValues();
    // Word vectors give the bytes four-byte alignment for the casts below. The size leaves room to
    // spare: 10 bytes take 3 words, and so do 8.
    std::vector<uint32_t> image(imageBytes.size() / 4 + 1), constants(constBytes.size() / 4 + 1);
    std::memcpy(image.data(), imageBytes.data(), imageBytes.size());
    std::memcpy(constants.data(), constBytes.data(), constBytes.size());
    auto* base = reinterpret_cast<unsigned char*>(image.data());
    auto* cf = reinterpret_cast<FytConstFile*>(constants.data());
    for (auto _ : state) {
        // Each pass checks the same buffers again, so it depends on Unresolve having put the
        // stored form back at the end of the pass before.
        if (!FytCheckMovie(base, imageBytes.size(), cf, constBytes.size(), "bench").ok) {
            state.SkipWithError("the movie was refused");
            return;
        }
        FytCharacterAnimation* main = FytResolve(cf->pMainCharacter, base);
        main->Resolve(base, cf, nullptr, FytSharedPtr<FytFile>());
        FytCharacterAnimation::Link(&main->base, nullptr);
        main->Unresolve(base);
    }
    // Counts the movie image alone; the constant file adds nothing to the rate.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(imageBytes.size()));
}

void BM_FilterMovieRoundTrip(benchmark::State& state)
{
    RoundTrip(state, {g_arrFiltersFytFile, g_arrFiltersFytFile + g_nFiltersFytFileSize},
              {g_arrFiltersConstFile, g_arrFiltersConstFile + g_nFiltersConstFileSize});
}
BENCHMARK(BM_FilterMovieRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_DemoScreenRoundTrip(benchmark::State& state)
{
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/ui/main.json");
    std::stringstream text;
    text << file.rdbuf();
    FytSourceMovie movie;
    FytMovieImages images;
    std::string error;
    // The writer runs if the reader succeeded, and both report through one string. Neither is
    // timed.
    if (!FytReadMovieSource(text.str(), &movie, &error) || !FytWriteMovie(movie, &images, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RoundTrip(state, images.image, images.constFile);
}
BENCHMARK(BM_DemoScreenRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
