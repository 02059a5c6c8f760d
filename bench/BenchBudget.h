// A frame's share of its budget, as a benchmark counter: the wall time a
// frame (the state's loop, from just before it to its end, over its
// iterations) over the budget, in percent. Timed here rather than as an
// inverted rate, which the console would print in seconds.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

using BenchBudgetStart = std::chrono::steady_clock::time_point;

// Just before the state's loop.
inline BenchBudgetStart BenchBudgetClock() { return std::chrono::steady_clock::now(); }

inline void BenchReportBudget(benchmark::State& state, BenchBudgetStart start, double budgetMs,
                              const char* name = "budget_pct")
{
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double frames = double(state.iterations());
    state.counters[name] = frames > 0 ? 100.0 * ms / frames / budgetMs : 0.0;
}
