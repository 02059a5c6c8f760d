// Cost of the run-time plug-ins per 256-sample block (8 ms at 32 kHz): a
// looped PCM sample through the sample player and a send into a submix,
// the time stretch at 1.5 (9 ms window, coarse step 16), and one Speex
// frame. Each row's time is one block's (the Speex row: one frame, 2.5
// blocks); share_of_8ms is a block's share of its real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/codec/DecoderRegistry.h"
#include "audio/codec/QxSpeexDec.h"
#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SubMix.h"
#include "audio/plugins/TimeStretch.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "host/ax/AXHost.h"
#include "lib/SampleFileWriter.h"

namespace {

using namespace qv::audio::core;

// Times three audio paths by building a sound system by hand and driving it block by block or
// frame by frame. A fixture owns the allocator, the system and the mixer, makes voices from
// plug-in configurations, and steps commands, timers and mixing in that order. The sample player's
// benchmark goes through that whole step. The stretch and Speex ones call the plug-in's or the
// decoder's own functions in the timed loop and feed them by hand. The input is synthetic tone,
// made before the loops start.
struct PlugInBenchAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 16, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
        // bytes at align 4 become 112 at 16.
        const size_t a = align < 16 ? 16 : align;
        return std::aligned_alloc(a, (size + a - 1) / a * a);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

std::vector<float> BenchTone(int32_t count, uint32_t channels)
{
    // Interleaved: count * channels floats. Each channel's first sine is shifted by c radians, and
    // the two amplitudes keep the sum within 0.6 of zero.
    std::vector<float> s;
    for (int32_t i = 0; i < count; ++i)
        for (uint32_t c = 0; c < channels; ++c) s.push_back(float(0.4 * std::sin(i * 0.05 + c) + 0.2 * std::sin(i * 0.013)));
    return s;
}

// The block's time is the row's own time per iteration; this adds its share of 8 ms.
void ReportBlocks(benchmark::State& state, double blocksPerIteration = 1.0)
{
    // The rate divides by the measured seconds and kInvert turns that over, giving seconds of work
    // per second of audio: 1000 one-block iterations stand for 8 s, so 0.04 s of work shows as
    // 0.005.
    state.counters["share_of_8ms"] = benchmark::Counter(double(state.iterations()) * blocksPerIteration * 0.008,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct BenchSystem {
    BenchSystem()
    {
        AXHostReset();
        system = System::CreateInstance(&allocator, 65536);
        system->SetSampleRate(32000.0f);
        system->GetDecoderRegistry()->RegisterAllDecoders();
        mixer = std::make_unique<Mixer>(system);
    }
    // The mixer is reset by hand because, as a member, it would otherwise be destroyed only after
    // this body, with the system already gone. The loop takes the head of the voice list each time
    // and relies on each release lowering mNumActiveVoices.
    ~BenchSystem()
    {
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        mixer.reset();
        System::DestroyInstance();
    }
    // The order of configs is the order GetPlugIn counts in. Commands are executed before
    // returning, so a caller can fetch the plug-ins at once.
    Voice* MakeVoice(std::vector<PlugInConfig1> configs)
    {
        system->Lock();
        Voice* v = Voice::CreateInstance(system, 0, uint32_t(configs.size()), configs.data());
        system->Unlock();
        system->ExecuteCommands();
        return v;
    }
    void Block()
    {
        system->ExecuteCommands();
        system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
        // Rebuilt for each block, because the voice count and the time may have changed since the
        // last one.
        MixerExecuteParams p{time, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, system->mNumActiveVoices, 0};
        mixer->Execute(&p);
        time += 256.0 / 32000.0;
    }
    PlugInBenchAllocator allocator;
    System* system = nullptr;
    std::unique_ptr<Mixer> mixer;
    double time = 1.0;
};

void BM_SndPlayerPcmSendSubMix(benchmark::State& state)
{
    BenchSystem b;
    SampleFileSource s;
    s.numChannels = 2;
    s.loopStart = 0;
    s.samples = BenchTone(32000, 2);
    const SampleFile f = WriteSampleFile(s);
    // Made before the playing voice, because the send is connected by the address of this voice's
    // plug-in 0.
    Voice* mix = b.MakeVoice({{nullptr, SubMix::GetPlugInDescRunTime(), 2}});
    Voice* voice = b.MakeVoice({{nullptr, SndPlayer1::GetPlugInDescRunTime(), 2}, {nullptr, Send::GetPlugInDescRunTime(), 2}});
    auto* player = static_cast<SndPlayer1*>(voice->GetPlugIn(0));
    auto* send = static_cast<Send*>(voice->GetPlugIn(1));
    Param p[SndPlayer1::PLAY1PARAM_REQUESTHANDLE + 1] = {};
    p[SndPlayer1::PLAY1PARAM_RAMDATA].mSafePointer = {Param::TAG_POINTER, const_cast<uint8_t*>(f.ram.data())};
    Param connect;
    connect.mSafePointer = {Param::TAG_POINTER, mix->GetPlugIn(0)};
    b.system->Lock();
    player->Event1(SndPlayer1::EVENT_PLAY1, p);
    send->Event1(Send::EVENT_CONNECTBYPOINTER, &connect);
    b.system->Unlock();
    for (auto _ : state) b.Block();
    ReportBlocks(state);
}

void BM_TimeStretchOnePointFive(benchmark::State& state)
{
    BenchSystem b;
    Param ctor[3];
    ctor[0].SetFloat(9.0f), ctor[1].SetFloat(0.0f), ctor[2].SetFloat(16.0f);
    Voice* v = b.MakeVoice({{ctor, TimeStretch::GetPlugInDescRunTime(), 1}});
    auto* t = static_cast<TimeStretch*>(v->GetPlugIn(0));
    t->mAttribute[TimeStretch::ATTRIBUTE_STRETCHRATIO].SetFloat(1.5f);
    b.Block();  // lays out the mixer's buffers
    const std::vector<float> tone = BenchTone(4096, 1);
    size_t at = 0;
    for (auto _ : state) {
        // The mixer's input stage: passes until the block is whole.
        int32_t filled = 0;
        // PreProcess is asked only for the output still missing: after a pass that gave 200
        // samples, the next asks for 56. mSrcNumSamples is the input count going into Process and
        // is read back as the output count.
        while (filled < 256) {
            const int32_t need = std::min(TimeStretch::PreProcess(t, b.mixer.get(), false, 256 - filled), 256);
            float* in = b.mixer->mpSampleBuffer[0]->LockChannel(0);
            // The read position runs on across passes and wraps within the 4096-sample tone: at
            // 4000, i = 100 reads sample 4.
            for (int32_t i = 0; i < need; ++i) in[i] = tone[(at + size_t(i)) % tone.size()];
            at += size_t(need);
            b.mixer->mSrcNumSamples = need;
            TimeStretch::Process(t, b.mixer.get(), false);
            filled += b.mixer->mSrcNumSamples;
        }
    }
    ReportBlocks(state);
}

void BM_SpeexFrame(benchmark::State& state)
{
    BenchSystem b;
    SampleFileSource s;
    s.codec = SNDPLAYER_CODEC_QXSPEEX;
    s.samples = BenchTone(32000, 1);
    const SampleFile f = WriteSampleFile(s);
    SndPlayerChunk chunk;
    ReadChunk(0, f.ram.data() + PackedHeaderSize(f.header), uint32_t(f.ram.size() - PackedHeaderSize(f.header)), &chunk);
    Decoder* d = DecoderFactory(QxSpeexDec::GetDecoderDesc(), 1, 20, b.system);
    int32_t left = 0;
    for (auto _ : state) {
        // left counts the fed samples not yet decoded. It starts at 0, so the first iteration
        // feeds; a chunk of 1280 samples would last two full frames and be fed again on the third.
        if (left <= 0) {
            d->Feed(chunk.pBlock, chunk.numSamples, Decoder::FEEDTYPE_CONTINUE, 0, nullptr, 0, int32_t(chunk.blockBytes));
            left = chunk.numSamples;
        }
        const int32_t n = QxSpeexDec::DecodeEvent(d, d->BlockBuffer(), 640);
        left -= n;
        d->AdvanceDecodeState(n);
        benchmark::DoNotOptimize(d->BlockBuffer()->LockChannel(0)[0]);
    }
    // Released here, while the system it was made with still exists; b's destructor destroys that
    // system on return.
    d->Release();
    // A frame is 640 samples: two and a half blocks.
    ReportBlocks(state, 2.5);
}

}  // namespace

BENCHMARK(BM_SndPlayerPcmSendSubMix);
BENCHMARK(BM_TimeStretchOnePointFive);
BENCHMARK(BM_SpeexFrame);
BENCHMARK_MAIN();
