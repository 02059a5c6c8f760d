// One 256-sample mixer block of a voice whose only plug-in is a
// GenericPlayer decoding a stereo 44.1 kHz QxLayer3 stream from memory
// (its timer's feeding included), in microseconds and in percent of the
// 8 ms the block plays for. The stream is the reservoir-free layer III test
// stream looped to a second, wrapped in a bench-local container format.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/codec/DecoderRegistry.h"
#include "audio/codec/QxLayer3Dec.h"
#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/plugins/GenericPlayer.h"
#include "host/ax/AXHost.h"
#include "lib/QxLayer3Writer.h"

namespace {

using namespace qv::audio::core;

constexpr int kRate = 44100;
constexpr uint32_t kHeaderBytes = 16;  // magic, decoder GUID, channels, sample count

struct BenchAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 16, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up: 100 bytes at alignment 32 become 128. Alignments below 16 are raised to 16.
        const size_t a = align < 16 ? 16 : align;
        return std::aligned_alloc(a, (size + a - 1) / a * a);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

// Returns 0 for a match and 1 otherwise. The size is tested first so that the comparison stays
// inside the data.
int Identify(const void* data, uint32_t size) { return size >= 4 && std::memcmp(data, "GPBQ", 4) == 0 ? 0 : 1; }

// The header, then everything else as one chunk.
ParseReturnValue Chunk(void* context, const void*, uint32_t size, uint32_t, uint32_t* consumed)
{
    // The first word of the context says whether the header has been handed out, and has to start
    // at zero. Data keeps a flag in the same way; given this very word it would find it already
    // set and skip the header.
    auto* headerDone = static_cast<uint32_t*>(context);
    if (!*headerDone) {
        *headerDone = 1;
        *consumed = kHeaderBytes;
        return PARSE_RETURN_CHUNK;
    }
    *consumed = size;
    return PARSE_RETURN_CHUNK_END_REQ;
}

// The first call reads the header into info and returns without any output. The next passes the
// chunk on by pointer, without a copy, and takes its sample count from info, which must therefore
// survive between the calls.
int Data(void* context, const void* data, uint32_t size, const void** outData, uint32_t* outSize, int32_t* outSamples,
         uint8_t* outNewStream, uint8_t*, GenericFileInfo* info)
{
    auto* headerDone = static_cast<uint32_t*>(context);
    if (!*headerDone) {
        const auto* b = static_cast<const uint8_t*>(data);
        info->sampleRate = float(kRate);
        // These offsets mirror the ones QxLayer3Second writes: decoder GUID at 4, channels at 8,
        // samples at 12.
        std::memcpy(&info->decoderGuid, b + 4, 4);
        std::memcpy(&info->numChannels, b + 8, 4);
        std::memcpy(&info->numSamples, b + 12, 4);
        *headerDone = 1;
        return 1;
    }
    *outData = data;
    *outSize = size;
    *outSamples = info->numSamples;
    *outNewStream = 1;
    return 1;
}

std::vector<uint8_t> QxLayer3Second()
{
    std::vector<uint8_t> one;
    const std::string path = std::string(ZYL_DEMO_DATA_DIR) + "/../../tests/audio/layer3/m1-44k-nores.mp3";
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) one.push_back(uint8_t(c));
        std::fclose(f);
    }
    const size_t granules = SplitLayer3Granules(one).size();
    std::vector<uint8_t> stream;
    // Appends whole copies until a second plus the decoder's latency is covered. A file of 50
    // granules gives 28,800 samples a copy, so it needs at least two. With no granules the total
    // would not grow, and the first condition ends the loop at once.
    for (size_t covered = 0; granules && covered < size_t(kRate + kQxLayer3Latency); covered += granules * 576)
        stream.insert(stream.end(), one.begin(), one.end());
    const QxLayer3Written w = WriteQxLayer31({QxLayer3Granules(SplitLayer3Granules(stream), 2)});
    std::vector<uint8_t> file(kHeaderBytes);
    const uint32_t guid = QxLayer31Dec::GetDecoderDesc()->guid, channels = 2;
    // The header promises exactly one second, although the looped stream holds more.
    const int32_t samples = kRate;
    std::memcpy(file.data(), "GPBQ", 4);
    std::memcpy(&file[4], &guid, 4);
    std::memcpy(&file[8], &channels, 4);
    std::memcpy(&file[12], &samples, 4);
    file.insert(file.end(), w.data.begin(), w.data.end());
    return file;
}

void BM_GenericPlayerBlockQxLayer3Stereo44k(benchmark::State& state)
{
    AXHostReset();
    BenchAllocator allocator;
    System* system = System::CreateInstance(&allocator, 65536);
    system->SetSampleRate(32000.0f);
    system->GetDecoderRegistry()->RegisterAllDecoders();
    const GenericFormatDesc format = {nullptr, &Identify, &Chunk, &Data, MakeGuid("GPB0"), 4, 4};
    GenericFormatRegistry::GetInstance(system)->RegisterFormat(format);
    // The play requests carry a bare pointer into this vector, so it has to outlive the voice.
    const std::vector<uint8_t> file = QxLayer3Second();
    Param ctor[1];
    ctor[0].SetFloat(2.0f);
    PlugInConfig1 configs[] = {{ctor, GenericPlayer::GetPlugInDescRunTime(), 2}};
    system->Lock();
    Voice* voice = Voice::CreateInstance(system, 0, 1, configs);
    system->Unlock();
    auto* player = static_cast<GenericPlayer*>(voice->GetPlugIn(0));
    Mixer mixer(system);
    // Keeps a request queued behind the playing one.
    const auto queue = [&] {
        while (player->mpExternal->mNumAvailableRequests) {
            Param p[7];
            // Fills in the parameters for the event first; the two lines after it then replace
            // just the data pointer and the size.
            InitEventParams(system, GenericPlayer::GetPlugInDescRunTime(), GenericPlayer::EVENT_PLAY, p);
            p[GenericPlayer::PLAYPARAM_RAMDATA].mSafePointer = {Param::TAG_POINTER, (void*)file.data()};
            p[GenericPlayer::PLAYPARAM_ASSETSIZE].mDouble = double(file.size());
            system->Lock();
            player->Event1(GenericPlayer::EVENT_PLAY, p);
            system->Unlock();
        }
        system->ExecuteCommands();
    };
    // Fills the queue before timing starts, so the first block already has a stream to play.
    queue();
    for (auto _ : state) {
        // Timers run ahead of the mixer, so the player's feeding happens before the block that
        // needs it and is part of the measured time.
        system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
        // Built afresh for each block because it copies the voice list and the active count as
        // they stand now.
        MixerExecuteParams p{0.0, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, system->mNumActiveVoices, 0};
        mixer.Execute(&p);
        benchmark::DoNotOptimize(mixer.mpSampleBuffer[0]->LockChannel(1)[7]);
        // Refilling is timed as well, but it is rare: a one-second stream lasts 125 blocks of 256
        // samples at 32 kHz.
        if (player->mpExternal->mNumAvailableRequests) queue();
    }
    // Requests are queued as others finish: with nothing decoded none would.
    if (state.iterations() > 500 && player->mpExternal->mRequestHandle < 3.0f) state.SkipWithError("nothing decoded");
    // 8e-5 is one percent of 8 ms in seconds, so the inverted rate comes out in percent: 80
    // microseconds a block reads as 1.
    state.counters["percent_of_8ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 8e-5,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The voice goes before the system it was created in.
    voice->ReleaseImmediate(false);
    System::DestroyInstance();
    AXHostReset();
}
BENCHMARK(BM_GenericPlayerBlockQxLayer3Stereo44k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
