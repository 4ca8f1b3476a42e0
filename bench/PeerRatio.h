#pragma once

// A console reporter that ends with each benchmark's time as a multiple of
// its peer's in the same run: the figure the goals are stated in. The
// processor time of the measuring thread is compared, which a busy machine
// disturbs less than the time on the clock; with repetitions the medians,
// else the single runs. The time on the clock is compared too: where the
// software device draws on worker threads, the measuring thread's time
// leaves their share out.

#include "Smoke.h"

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace peerratio {

class Reporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal, so that logs stay plain text.
    Reporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    // Compares the benchmark named `ours` (as printed, without aggregate
    // suffixes) with the one named `peer`.
    void compare(std::string ours, std::string peer) { m_pairs.emplace_back(std::move(ours), std::move(peer)); }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            m_errors = m_errors || run.error_occurred;
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name = run.run_name.str();
            // A median replaces the single repetitions; without one the last run counts.
            if (median || !m_hasMedian[name]) {
                m_seconds[name] = run.cpu_accumulated_time / double(run.iterations);
                m_clockSeconds[name] = run.real_accumulated_time / double(run.iterations);
            }
            m_hasMedian[name] = m_hasMedian[name] || median;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [ours, peer] : m_pairs) {
            const auto a = m_seconds.find(ours), b = m_seconds.find(peer);
            if (a == m_seconds.end() || b == m_seconds.end() || b->second <= 0)
                continue;
            char ratio[32];
            std::snprintf(ratio, sizeof ratio, "%.2fx", a->second / b->second);
            GetOutputStream() << "ratio " << ours << " / " << peer << " (processor time): " << ratio << std::endl;
            const double clock = m_clockSeconds[peer] > 0 ? m_clockSeconds[ours] / m_clockSeconds[peer] : 0;
            std::snprintf(ratio, sizeof ratio, "%.2fx", clock);
            GetOutputStream() << "ratio " << ours << " / " << peer << " (on the clock): " << ratio << std::endl;
        }
    }

    // Whether a benchmark stopped with an error (it could not measure).
    bool errors() const { return m_errors; }

private:
    bool m_errors = false;
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::map<std::string, double> m_seconds, m_clockSeconds;
    std::map<std::string, bool> m_hasMedian;
};

// The whole process's processor time (every thread's) from its making on:
// shown beside the measuring thread's where other threads share the work.
class ProcessCpu {
public:
    ProcessCpu() : start_(seconds()) {}

    // Sets the counter to the time per iteration so far, in units a second
    // (1000: milliseconds).
    void count(benchmark::State& state, const char* counter, double units) const {
        const auto iterations = state.iterations() > 0 ? state.iterations() : 1;
        state.counters[counter] = units * (seconds() - start_) / double(iterations);
    }

private:
    static double seconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }

    double start_;
};

// Runs the registered benchmarks with the reporter; the body of main.
// Unless the command line says otherwise, each runs five times interleaved
// with the others and the medians are compared, so that a change of load on
// the machine during the run favours neither side. The smoke run runs each
// once and fails when one could not measure, which is what it checks.
inline int run(int argc, char** argv, Reporter& reporter) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven = repetitionsGiven || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven && !benchsmoke::Active())
        args.insert(args.begin() + 1, {repetitions, interleaved, aggregates});
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (benchsmoke::Active() && reporter.errors()) {
        std::fprintf(stderr, "a benchmark stopped with an error (above)\n");
        return 1;
    }
    return 0;
}

} // namespace peerratio
