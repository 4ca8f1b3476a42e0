// Start-up to the main menu on the shipped data, without the logos and the
// fades: the game's initialisation (window, string table, manifest, the
// "Init" group, the screen stack) and then the start-up loading job (the
// menus' groups, the settings files), run here on the benchmark's thread.
// Real time; goal: under 1 s on 2 cores.
#include "GameRun.h"
#include "game/shell/GameApp.h"
#include "platform/system/SingleInstance.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

class StartupApp : public Quill::GameApp {
public:
    explicit StartupApp(const std::string& programFolder) { m_programFolder = programFolder; }
};

void BM_StartUpToTheMainMenu(benchmark::State& state) {
    const benchgame::PrivateRun run("startup");
    if (run.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = benchgame::GameFolder();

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
}
BENCHMARK(BM_StartUpToTheMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
