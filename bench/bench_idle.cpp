// The idle application: the application base with an empty widget tree in a
// real 800 x 600 window under SDL's offscreen driver, run for ten seconds
// of real time. Reports the process's CPU time against the wall time; the
// main loop should sleep out the rest of each frame (goal: at most 10% of
// one core).
#include "framework/app/QuillAppBase.h"
#include "platform/system/Process.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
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

// The game's folder, whose data/ holds the shipped settings.
std::string GameFolder() {
    const std::filesystem::path self = plat::programPath();
    return (self.parent_path().parent_path() / "game").string();
}

void BM_IdleApplication(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Settings and log go to a folder of this run, never the user's own.
    char pattern[] = "/tmp/quill-bench-idle-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (!home) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("XDG_DATA_HOME", home, 1);
    setenv("XDG_RUNTIME_DIR", home, 1);

    for (auto _ : state) {
        IdleApp app(GameFolder());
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
    std::filesystem::remove_all(home);
}

} // namespace

BENCHMARK(BM_IdleApplication)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
