// The idle application: the application base with an empty widget tree in a
// real 800 x 600 window under SDL's offscreen driver, run for ten seconds
// of real time. Reports the process's CPU time against the wall time; the
// main loop should sleep out the rest of each frame (goal: at most 10% of
// one core).
#include "GameRun.h"
#include "framework/app/QuillAppBase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

namespace {

constexpr double kRunSeconds = 10.0;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class IdleApp : public Quill::QuillAppBase {
public:
    explicit IdleApp(const std::string& programFolder) { m_programFolder = programFolder; }
    void Update() override {
        QuillAppBase::Update();
        ++updates;
        if (std::chrono::steady_clock::now() >= end)
            Shutdown();
    }
    std::chrono::steady_clock::time_point end;
    long updates = 0;
};

void BM_IdleApplication(benchmark::State& state) {
    const benchgame::PrivateRun run("idle");
    if (run.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }

    for (auto _ : state) {
        IdleApp app(benchgame::GameFolder());
        if (!app.Init()) {
            state.SkipWithError("the application did not start");
            break;
        }
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        app.end = wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(kRunSeconds));
        app.Run();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
        state.counters["updates_per_second"] = double(app.updates) / wall;
        state.counters["frames_per_second"] = app.GetFPS();
    }
}

} // namespace

BENCHMARK(BM_IdleApplication)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
