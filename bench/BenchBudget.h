// A frame's share of its budget, as a benchmark counter: the seconds a
// frame (the inverse of the iteration rate) over the budget, in percent.
#pragma once

#include <benchmark/benchmark.h>

inline void BenchReportBudget(benchmark::State& state, double budgetMs, const char* name = "budget_pct")
{
    state.counters[name] = benchmark::Counter(double(state.iterations()) * budgetMs / 1000.0 / 100.0,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
