// Cost of delivering one MNotifySimTick on "Gameplay" to the scripts of four
// activities with one handler each, and the Lua-category allocations it makes.
// Compare with the same delivery when no handler accepts the message (no
// table, no script run) and when no activity listens (no receivers).
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "BenchGameplayManager.h"
#include "core/memory/XAllocator.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GRuntimeInstance.h"
#include "lua/LuaRuntime.h"
#include "main/Startup.h"

namespace {

// An activity whose current state has one handler for the tick: it builds the
// message table and calls the handler with it, as a state's handler runs.
class TickActivity : public GActivity {
public:
    explicit TickActivity(unsigned int key) : GActivity(key) {}
    void HandleMessage(LuaMessageDeliveryInfo* info) override
    {
        if (!mAccept) return;
        lua_State* state = info->mLuaState;
        info->BuildMessageTable();
        const int top = lua_gettop(state);
        lua_getglobal(state, "onTick");
        lua_pushvalue(state, top);
        lua_call(state, 1, 0);
        lua_settop(state, top);
    }
    bool mAccept = true;
};

unsigned int LuaAllocations()
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Lua);
    return info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
}

void RunDeliveries(benchmark::State& state, int listeners, bool accept)
{
    if (!EventSys::Exists()) InitEventSystem();
    BenchGameplayManager();
    LuaRuntime::Init();
    LuaPostOffice::Init();
    lua_State* L = LuaRuntimeBase::Get()->mState;
    const char script[] = "elapsed = 0 function onTick(m) elapsed = elapsed + m.TimeStep end";
    LuaCompat::DoBuffer(L, script, sizeof(script) - 1, "bench");

    std::array<TickActivity, 4> activities = {TickActivity(1), TickActivity(2), TickActivity(3), TickActivity(4)};
    for (int i = 0; i < listeners; ++i) {
        activities[i].mAccept = accept;
        LuaPostOffice::Get()->RegisterHandler(MNotifySimTick::kKind, &activities[i]);
    }
    const EventSys::Hash32 gameplay("Gameplay");
    MNotifySimTick tick(0.0f, 1.0f / 60.0f);
    tick.Send(gameplay);  // the subscriber list entry exists from here on

    const unsigned int allocsBefore = LuaAllocations();
    for (auto _ : state) tick.Send(gameplay);
    state.counters["lua_allocs_per_delivery"] =
        static_cast<double>(LuaAllocations() - allocsBefore) / static_cast<double>(state.iterations());

    LuaPostOffice::Shutdown();
    LuaRuntime::Shutdown();
}

void BM_SimTickToFourScriptHandlers(benchmark::State& state) { RunDeliveries(state, 4, true); }
void BM_SimTickNoHandlerAccepts(benchmark::State& state) { RunDeliveries(state, 4, false); }
void BM_SimTickNoReceivers(benchmark::State& state) { RunDeliveries(state, 0, true); }

BENCHMARK(BM_SimTickToFourScriptHandlers)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SimTickNoHandlerAccepts)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SimTickNoReceivers)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
