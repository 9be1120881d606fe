#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

// Reports a list of times in milliseconds as the maximum, the 99th percentile, the median and the
// number over a limit.
inline void reportTimes(benchmark::State& state, const std::string& name, std::vector<double> times,
                        double limitMs)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["max_" + name + "_ms"] = times.back();
    state.counters["p99_" + name + "_ms"] = times[size_t(double(times.size() - 1) * 0.99)];
    state.counters["median_" + name + "_ms"] = times[times.size() / 2];
    state.counters[name + "s_over_" + std::to_string(int(limitMs)) + "ms"] =
        double(std::count_if(times.begin(), times.end(), [limitMs](double ms) { return ms > limitMs; }));
}
