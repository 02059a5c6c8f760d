// Cost of keeping a typical activity variable table as bytes: about twenty
// entries of mixed kinds (integers, fractions, flags, names, a short list)
// with one nested table. Times the sizing pass, the writing pass and the
// reading pass, and counts the Lua-category allocations of each: writing
// makes none (the caller makes the one block), reading makes only the Lua
// values it creates.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/memory/XAllocator.h"
#include "events/EventSys.h"
#include "lua/LuaRuntime.h"
#include "main/Startup.h"

namespace {

const char kVars[] =
    "vars = { lap = 2, laps = 3, position = 1, racers = 6, bestLap = 81.25, lastLap = 83.5, "
    "started = true, finished = false, wrongWay = false, nitro = 0.75, cash = 12500, heat = 2, "
    "playerName = 'Racer', route = 'downtown_loop', checkpointsHit = 14, bonusTime = 4.5, "
    "copsCalled = true, introShown = true, state = 'racing', "
    "splits = { 27.5, 55.25, 81.25, best = 26.75, count = 3 } }";

unsigned int LuaAllocations()
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Lua);
    return info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
}

// The runtime with the table on top of its stack.
lua_State* Start()
{
    if (!EventSys::Exists()) InitEventSystem();
    LuaRuntime::Init();
    lua_State* L = LuaRuntimeBase::Get()->mState;
    LuaCompat::DoBuffer(L, kVars, sizeof(kVars) - 1, "bench");
    lua_getglobal(L, "vars");
    return L;
}

void Count(benchmark::State& state, unsigned int allocsBefore, unsigned int bytes)
{
    state.counters["lua_allocs_per_call"] =
        static_cast<double>(LuaAllocations() - allocsBefore) / static_cast<double>(state.iterations());
    state.counters["bytes"] = bytes;
}

void BM_SerializeTableSizing(benchmark::State& state)
{
    lua_State* L = Start();
    unsigned int bytes = 0;
    const unsigned int allocsBefore = LuaAllocations();
    for (auto _ : state) benchmark::DoNotOptimize(bytes = LuaRuntimeBase::SerializeTable(L, nullptr, false));
    Count(state, allocsBefore, bytes);
    LuaRuntime::Shutdown();
}

void BM_SerializeTable(benchmark::State& state)
{
    lua_State* L = Start();
    std::vector<unsigned char> buffer(LuaRuntimeBase::SerializeTable(L, nullptr, false));
    unsigned int bytes = 0;
    const unsigned int allocsBefore = LuaAllocations();
    for (auto _ : state) benchmark::DoNotOptimize(bytes = LuaRuntimeBase::SerializeTable(L, buffer.data(), false));
    Count(state, allocsBefore, bytes);
    LuaRuntime::Shutdown();
}

void BM_DeserializeTable(benchmark::State& state)
{
    lua_State* L = Start();
    std::vector<unsigned char> buffer(LuaRuntimeBase::SerializeTable(L, nullptr, false));
    LuaRuntimeBase::SerializeTable(L, buffer.data(), false);
    lua_settop(L, 0);
    unsigned int bytes = 0;
    const unsigned int allocsBefore = LuaAllocations();
    for (auto _ : state) {
        bytes = LuaRuntimeBase::DeserializeTable(L, buffer.data(), buffer.size(), false);
        lua_settop(L, 0);
    }
    Count(state, allocsBefore, bytes);
    LuaRuntime::Shutdown();
}

BENCHMARK(BM_SerializeTableSizing)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SerializeTable)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DeserializeTable)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
