#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace BenchSupport {

// Keeps each benchmark's time per iteration, wall clock and CPU: the median of its
// repetitions, or its one run when it has no repetitions, and prints ratios of them.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // A benchmark of arguments is named with them: "BM_Name/8000".
            const std::string& args = run.run_name.args;
            const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                median_[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
                for (const auto& [counter, value] : run.counters)
                    counters_[name][counter] = value.value;
            } else if (run.run_type == Run::RT_Iteration) {
                single_[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
                for (const auto& [counter, value] : run.counters)
                    if (median_.count(name) == 0)
                        counters_[name][counter] = value.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    struct Times {
        double wall = 0;
        double cpu = 0;
    };

    // Nothing when the benchmark did not run.
    bool Find(const std::string& name, Times& times) const
    {
        const auto median = median_.find(name);
        if (median != median_.end()) {
            times = median->second;
            return true;
        }
        const auto single = single_.find(name);
        if (single == single_.end())
            return false;
        times = single->second;
        return true;
    }

    void PrintRatio(const char* what, const char* measured, const char* baseline, double target) const
    {
        Times a;
        Times b;
        if (!Find(measured, a) || !Find(baseline, b) || a.wall <= 0 || b.wall <= 0 || b.cpu <= 0)
            return;
        const double wall = a.wall / b.wall;
        // Only the wall ratio is judged: 1.25 against a target of 1.3 is met, whatever the CPU
        // ratio says.
        std::printf("%-52s wall %5.2fx (target at most %.1fx: %s), cpu %5.2fx\n", what, wall, target,
                    wall <= target ? "met" : "MISSED", a.cpu / b.cpu);
    }

    // A counter of the benchmark (its median over the repetitions) against a target.
    void PrintCounter(const char* what, const char* benchmark, const char* counter, double target) const
    {
        const auto found = counters_.find(benchmark);
        if (found == counters_.end() || found->second.count(counter) == 0)
            return;
        const double value = found->second.at(counter);
        std::printf("%-52s %5.1f (target at most %.0f: %s)\n", what, value, target, value <= target ? "met" : "MISSED");
    }

private:
    std::map<std::string, std::map<std::string, double>> counters_;
    std::map<std::string, Times> median_;
    std::map<std::string, Times> single_;
};

}  // namespace BenchSupport
