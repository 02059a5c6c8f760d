// The audio host's frame with all 96 voices playing DSP-ADPCM (against the
// 3 ms a 96-sample frame lasts at 32,000 Hz), and the audio system's
// ExecuteCommands over a full 524,288-byte command buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/core/System.h"
#include "host/ax/AX.h"
#include "host/ax/AXHost.h"
#include "host/os/OSArena.h"
#include "lib/DspAdpcmWriter.h"

namespace {

void BM_HostFrame96AdpcmVoices(benchmark::State& state)
{
    // Host and arenas are reset before AXInit and again at the end, so a repeated call by the
    // benchmark library starts from the same state.
    AXHostReset();
    OSHostResetArenas();
    AXInit();
    std::vector<s16> pcm(32000);
    // The two sines sum to at most 13,000, within 16 bits.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<s16>(9000.0 * std::sin(i * 0.031) + 4000.0 * std::sin(i * 0.47));
    const DspAdpcmSample s = DspAdpcmEncode(pcm.data(), pcm.size(), 0);
    // The voices address sample data by physical location, so the encoded bytes are copied into
    // the MEM2 arena and not played from the vector. The 32-byte alignment also keeps the start on
    // an ADPCM frame boundary.
    void* p = OSAllocFromMEM2ArenaLo(static_cast<u32>(s.data.size()), 32);
    std::memcpy(p, s.data.data(), s.data.size());
    // ADPCM addresses count nibbles, two to a byte, so the byte address is doubled: 0x100 becomes
    // 0x200.
    const u32 start = OSCachedToPhysical(p) * 2;
    for (u32 i = 0; i < AX_MAX_VOICES; ++i) {
        AXVPB* v = AXAcquireVoice(10, nullptr, nullptr);
        // A frame is 16 nibbles, the first two its header. Voice i therefore starts at the first
        // sample of frame i; voice 3 starts 50 nibbles in. This spreads the voices over the data.
        AXPBADDR addr{1, AX_PB_FORMAT_ADPCM, start + s.loopNibble, start + s.endNibble, start + 2 + 16 * i};
        AXSetVoiceAddr(v, &addr);
        AXSetVoiceAdpcm(v, &s.adpcm);
        AXSetVoiceAdpcmLoop(v, &s.loop);
        // Ratios climb from 0.5 to about 1.49, so the load covers voices both slower and faster
        // than the output rate.
        AXSetVoiceSrcRatio(v, 0.5f + i / 96.0f);
        AXPBVE ve{0x2000, 0};
        AXSetVoiceVe(v, &ve);
        AXPBBIQUAD bq{AX_PB_BIQUAD_ON, 0, 0, 0, 0, 4096, 8192, 4096, 0, 0};
        // Odd voices alone get the filter, so half of the voices carry its cost.
        if (i % 2) AXSetVoiceBiquad(v, &bq);
        AXPBMIX mix{};
        mix.vol[AX_MIX_L] = mix.vol[AX_MIX_R] = 0x4000;
        mix.vol[AX_MIX_AL] = mix.vol[AX_MIX_BR] = 0x1000;
        mix.delta[AX_MIX_S] = 1;
        AXSetVoiceMix(v, &mix);
        AXSetVoiceState(v, AX_PB_STATE_RUN);
    }
    for (auto _ : state) AXHostRunFrames(1);
    // Wall time a frame takes, as a share of the 3 ms it plays for.
    state.counters["share_of_3ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 3e-3,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    AXHostReset();
    OSHostResetArenas();
}
BENCHMARK(BM_HostFrame96AdpcmVoices)->Unit(benchmark::kMicrosecond);

// Heap-backed allocator: alignment is at least 16, and sizes are rounded up to a multiple of it
// for aligned_alloc.
struct MallocAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 16, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        const size_t a = align < 16 ? 16 : align;
        return std::aligned_alloc(a, (size + a - 1) / a * a);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

// A minimal command: its two floats sit directly behind the header, and it adds the first to the
// second. The return value is the command's size, which must equal the size of the slot requested
// below so that the walk lands on the next command.
uint32_t Handler(qv::audio::core::Command* c)
{
    auto* v = reinterpret_cast<float*>(c + 1);
    benchmark::DoNotOptimize(v[1] += v[0]);
    return qv::audio::core::System::kCommandSizePlugInAttribute;
}

void BM_ExecuteCommandsFullBatch(benchmark::State& state)
{
    using qv::audio::core::System;
    AXHostReset();
    MallocAllocator allocator;
    constexpr uint32_t kBuffer = 524288;
    System* system = System::CreateInstance(&allocator, kBuffer);
    // As many whole commands as the buffer holds; the integer division drops any remainder, so the
    // fill loop does not ask for more than fits.
    constexpr uint32_t kCommands = kBuffer / System::kCommandSizePlugInAttribute;
    for (auto _ : state) {
        // The batch has to be queued again for each pass, so filling is kept off the clock and
        // just ExecuteCommands is timed. The lock is released before the commands run.
        state.PauseTiming();
        system->Lock();
        for (uint32_t i = 0; i < kCommands; ++i) {
            auto* c = static_cast<qv::audio::core::Command*>(system->GetCommandSlot(System::kCommandSizePlugInAttribute));
            c->handler = Handler;
            c->pObject = system;
            reinterpret_cast<float*>(c + 1)[0] = 1.0f;
        }
        system->Unlock();
        state.ResumeTiming();
        system->ExecuteCommands();
    }
    state.counters["commands"] = kCommands;
    System::DestroyInstance();
}
BENCHMARK(BM_ExecuteCommandsFullBatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
