// Our code against pixman on the same work, measured side by side: every
// iteration runs our piece and then pixman's, one after the other, so the
// machine's load hits both alike and their ratio holds still on a shared
// machine where the times themselves move. The reported time is ours; the
// counters give pixman's and the ratios (sum over sum, and the best
// iteration over the best iteration). After the run, table() prints per
// case the best times and the ratios, medians over the repetitions
// (--benchmark_repetitions).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/Median.h"

namespace side_by_side {

struct Work {
    std::function<void()> ours, pixman;
};

inline void run(benchmark::State& state, const Work& work) {
    double ours = 0, pixman = 0, bestOurs = 1e300, bestPixman = 1e300;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        work.ours();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        work.pixman();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        const double p = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
        ours += o;
        pixman += p;
        bestOurs = std::min(bestOurs, o);
        bestPixman = std::min(bestPixman, p);
    }
    state.counters["pixman_us"] = pixman / double(state.iterations()) * 1e6;
    state.counters["ratio"] = ours / pixman;
    state.counters["best_ratio"] = bestOurs / bestPixman;
    state.counters["best_us"] = bestOurs * 1e6;
    state.counters["pixman_best_us"] = bestPixman * 1e6;
}

// Registers a case (times in microseconds, ours measured by hand).
inline void add(const std::string& name, std::function<Work()> make) {
    benchmark::RegisterBenchmark(name.c_str(), [make = std::move(make)](benchmark::State& s) {
        run(s, make());
    })->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// The console's report, keeping every reported repetition's counters.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& r : reports)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) m_runs[r.run_name.function_name].push_back(r.counters);
        ConsoleReporter::ReportRuns(reports);
    }

    // The median of a counter over a case's repetitions; false when the
    // case did not run.
    bool median(const std::string& name, const char* counter, double& out) const {
        auto it = m_runs.find(name);
        if (it == m_runs.end() || it->second.empty()) return false;
        std::vector<double> v;
        for (const benchmark::UserCounters& c : it->second) v.push_back(c.at(counter).value);
        out = bench::median(v);
        return true;
    }

    // One line per case that ran: our best time, pixman's, the ratio and the
    // best-iteration ratio, medians over the repetitions.
    void table(const std::vector<std::string>& names) const {
        std::printf("\n%-28s %12s %12s %8s %12s\n", "case (us per run)", "ours", "pixman", "ratio", "best ratio");
        for (const std::string& name : names) {
            double ours, pixman, ratio, best;
            if (!median(name, "best_us", ours) || !median(name, "pixman_best_us", pixman) ||
                !median(name, "ratio", ratio) || !median(name, "best_ratio", best))
                continue;
            std::printf("%-28s %12.1f %12.1f %8.2f %12.2f\n", name.c_str(), ours, pixman, ratio, best);
        }
    }

private:
    std::map<std::string, std::vector<benchmark::UserCounters>> m_runs;
};

}  // namespace side_by_side
