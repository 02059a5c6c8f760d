// One sound-module update of 64 instances of a typical module: a random
// pick of the sample, an envelope on the volume and a playing player (its
// sample player answers at once). Reported in microseconds and as a share
// of the 24 ms between module updates at 32000 Hz.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "audio/qums/Qums.h"
#include "audio/qums/QumsDef.h"
#include "audio/qums/QumsSamplePlayer.h"
#include "lib/QumsBankWriter.h"

namespace {

using namespace Snd9;
using namespace Snd9::QumsDef;

// Builds a small sound module by hand, as a block of code and a matching block of state bytes, and
// times the interpreter over 64 copies of that state. The code lists its components in the order
// their states lie in memory, and routings point from one component's state into a later one's. A
// stub with empty controls stands in for the sample player, so the figure holds no audio mixing.
struct IdlePlayer : IQumsSamplePlayer {
    void Release() override {}
    void Pause() override {}
    void Unpause() override {}
    void SetInput(InputSelector, int32_t) override {}
    void SetAzimuth(int32_t, const void*) override {}
    void GetOutputs(int32_t count, int32_t* out) override
    {
        std::memset(out, 0, 4 * count);
        out[0] = 1;
    }
};

// Appends one record: a 4-byte head, 8 bytes for each routing, then the 4-byte size of the
// component's state. With one routing that is 16 bytes, with none 8. The routing count is stored
// in a byte, so it must stay below 256.
void Component(std::vector<uint8_t>& code, uint8_t type, std::vector<InterpretedRouting> routings, int32_t size)
{
    const CodeHead h{type, uint8_t(routings.size()), {0, 0}};
    code.insert(code.end(), reinterpret_cast<const uint8_t*>(&h), reinterpret_cast<const uint8_t*>(&h) + 4);
    for (const InterpretedRouting& r : routings)
        code.insert(code.end(), reinterpret_cast<const uint8_t*>(&r), reinterpret_cast<const uint8_t*>(&r) + 8);
    code.insert(code.end(), reinterpret_cast<const uint8_t*>(&size), reinterpret_cast<const uint8_t*>(&size) + 4);
}

void BM_QumsUpdate64(benchmark::State& state)
{
    gQumsTimerPeriod = 24.0f;
    IdlePlayer idle;
    std::vector<uint8_t> group = QumsSampleGroup({Snd10SampleEntry{0, 100, {0}, 0}});
    // States: random (16), envelope (24 + 2 segments + its control), player (28 + one input).
    QumsStateBytes random, envelope, player;
    random.i32(0).i32(4).i32(0).i32(1);
    envelope.i16(24 + 16).u8(0).u8(0).f32(0).f32(0).f32(0).u8(2).u8(0).i16(-1).f32(0);
    envelope.f32(100000).f32(30000).f32(100000).f32(0).i32(1);
    player.zero(12).u8(1).u8(1).u8(1).u8(0).u8(0).u8(0).zero(2).i32(0).i32(1);
    player.u8(IQumsSamplePlayer::PLAYER_INPUT_VOL).zero(3).i32(0).i32(0);
    const int32_t envAt = int32_t(random.size()), playerAt = envAt + int32_t(envelope.size());
    std::vector<uint8_t> code;
    // Routing offsets count from the component's own state. The states are 16, 44 and 40 bytes, so
    // the player starts at 60: random's 80 is the player's byte 20, and the envelope's 44 + 36 =
    // 80, counted from 16, is its byte 36, the last field of its input.
    Component(code, COMPONENT_RANDOM, {{-1, playerAt + 20}}, int32_t(random.size()));
    Component(code, COMPONENT_ENVELOPE, {{-1, playerAt - envAt + 28 + 8}}, int32_t(envelope.size()));
    Component(code, COMPONENT_PLAYER, {}, int32_t(player.size()));
    code.push_back(kEndOfCode);
    std::vector<uint8_t> one = random.bytes;
    one.insert(one.end(), envelope.bytes.begin(), envelope.bytes.end());
    one.insert(one.end(), player.bytes.begin(), player.bytes.end());
    // Set after the last insert, which may move the bytes, and before the copies below, so all 64
    // instances share this group and this idle player.
    auto* p = reinterpret_cast<PLAYERSTATE*>(one.data() + playerAt);
    p->psamplegroup = reinterpret_cast<SAMPLEGROUP*>(group.data());
    p->pSamplePlayer = &idle;
    // Words rather than bytes, to give each state 4-byte alignment; its 100 bytes take 25 words.
    std::vector<std::vector<uint32_t>> instances(64, std::vector<uint32_t>((one.size() + 3) / 4));
    for (auto& i : instances) std::memcpy(i.data(), one.data(), one.size());
    for (auto _ : state)
        for (auto& i : instances) InterpretModule(code.data(), reinterpret_cast<uint8_t*>(i.data()), sndqumsfuncs);
    state.counters["us_per_update"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    // One iteration updates all 64 instances, so 24 us an iteration shows as 0.001.
    state.counters["fraction_of_24ms"] = benchmark::Counter(double(state.iterations()) * 0.024,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QumsUpdate64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
