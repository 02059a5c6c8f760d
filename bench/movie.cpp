// Cost of a movie frame against a 16.7 ms frame: the colour
// conversion of one bordered 640 x 480 VP6 picture into its texture, and the package's own
// per-frame work (chunk walk, picture pool, release) with a kit that decodes
// nothing, over a 300-frame movie held in memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "frontend/plenk/PlenkShape.h"
#include "frontend/movieplayer/MovieColour.h"
#include "frontend/rcmp/RcmpMemoryChunks.h"
#include "frontend/rcmp/RcmpSystem.h"
#include "frontend/rcmp/RcmpVp6Codec.h"
#include "tools/lib/Vp6MovieWriter.h"

namespace {

void Convert(benchmark::State& state)
{
    const int w = 640, h = 480;
    std::vector<u8> planes(static_cast<size_t>((w + 96) * (h + 96) * 3 / 2));
    for (size_t i = 0; i < planes.size(); ++i) planes[i] = static_cast<u8>(i * 7);
    std::vector<u8> texture(MovieTextureBytes(w, h, true));
    for (auto _ : state) {
        ConvertMoviePicture(planes.data(), w, h, true, texture.data());
        benchmark::DoNotOptimize(texture.data());
    }
}
BENCHMARK(Convert)->Unit(benchmark::kMillisecond);

unsigned char gPlanes[16];
const RCMP::VP6_KIT kKit = {
    [] { return 0; },
    [] {},
    [](int, int) -> void* { return gPlanes; },
    [](void*, int, int) {},
    [](void*, const unsigned char*, unsigned int, int, int) { return 0; },
    [](void*, RCMP::YUV_BUFFER_CONFIG* c) {
        *c = RCMP::YUV_BUFFER_CONFIG{};
        c->YBufferStart = gPlanes;
    },
    [](void*) {},
};


class Shapes : public Qx::Allocator::IAllocator {
public:
    void* Alloc(size_t size, const Qx::TagValuePair&) override { return std::aligned_alloc(32, (size + 31) / 32 * 32); }
    void Free(void* p, size_t) override { std::free(p); }
    int AddRef() override { return 1; }
    int Release() override { return 1; }
};

void ContainerFrame(benchmark::State& state)
{
    Shapes shapes;
    RCMP::rcmp_sys.AllocMemFunc = [](const char*, unsigned int n, unsigned int, unsigned int, int) -> void* {
        return std::aligned_alloc(32, (n + 31) / 32 * 32);
    };
    RCMP::rcmp_sys.FreeMemFunc = [](void* p) { std::free(p); };
    PlenkShape::GraphObject::SetAllocator(&shapes);
    RCMP::DECODER::sCodecFactoryHook = [] { return static_cast<RCMP::CODEC*>(RCMP::New<RCMP::VP6_CODEC_INTERNAL>(kKit)); };
    writer::Vp6MovieWriter movie;
    movie.Header(640, 480, 30, 1);
    for (int i = 0; i < 300; ++i) {
        if (i % 30 == 0) movie.KeyFrame(std::vector<unsigned char>(4000, 1));
        else movie.Frame(std::vector<unsigned char>(1500, 2));
        if (i % 10 == 0) movie.Sound(std::vector<unsigned char>(800, 3));
    }
    const std::vector<unsigned char> bytes = movie.Bytes();
    RCMP::MemoryChunks chunks;
    // One iteration is one frame; the movie starts over at its end.
    const RCMP::CODEC_IDATA idata = chunks.Source(2);
    RCMP::DECODER* decoder = nullptr;
    unsigned long goal = 0;
    for (auto _ : state) {
        RCMP::FRAME* f = decoder != nullptr ? decoder->GetFrame(++goal) : nullptr;
        if (f == nullptr) {
            RCMP::Delete(decoder);
            chunks.Reset(bytes.data(), static_cast<unsigned int>(bytes.size()));
            goal = 0;
            decoder = RCMP::New<RCMP::DECODER>(idata);
            f = decoder->GetFrame(0);
        }
        decoder->ReleaseFrame(f);
    }
    RCMP::Delete(decoder);
    RCMP::DECODER::sCodecFactoryHook = nullptr;
    PlenkShape::GraphObject::SetAllocator(nullptr);
}
// In microseconds: far below a millisecond.
BENCHMARK(ContainerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
