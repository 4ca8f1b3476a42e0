// Start-up to the main menu on the shipped data, without the logos and the
// fades: the game's initialisation (window, string table, manifest, the
// "Init" group, the screen stack) and then the start-up loading job (the
// menus' groups, the settings files), run here on the benchmark's thread.
// Real time; goal: under 1 s on 2 cores.
#include "game/shell/GameApp.h"
#include "platform/system/Process.h"
#include "platform/system/SingleInstance.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class StartupApp : public Quill::GameApp {
public:
    explicit StartupApp(const std::string& programFolder) { m_programFolder = programFolder; }
};

// The game's folder, whose data/ is the shipped one.
std::string GameFolder() {
    const std::filesystem::path self = plat::programPath();
    return (self.parent_path().parent_path() / "game").string();
}

void BM_StartUpToTheMainMenu(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Settings and log go to a folder of this run, never the user's own.
    char pattern[] = "/tmp/quill-bench-startup-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (!home) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("XDG_DATA_HOME", home, 1);
    setenv("XDG_RUNTIME_DIR", home, 1);
    const std::string folder = GameFolder();

    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto* app = new StartupApp(folder);
        const bool started = app->Init();
        if (started)
            app->LoadingThreadProc();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        delete app;
        plat::SingleInstance::release();
        if (!started) {
            state.SkipWithError("the game did not start on the shipped data");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartUpToTheMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
