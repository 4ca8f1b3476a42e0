// Start-up to the main menu on the shipped data, without the logos and the
// fades: the game's initialisation (window, string table, manifest, the
// "Init" group, the screen stack) and then the start-up loading job (the
// menus' groups, the settings files), run here on the benchmark's thread.
// Processor time; goals: under 1 s, and at most 1.5 times its peer in the
// same run: reading and decoding the pictures the start-up reads and
// parsing the settings files it reads, found by a start-up run before the
// measuring ones.
#include "FileLog.h"
#include "GameRun.h"
#include "PeerRatio.h"
#include "game/shell/GameApp.h"
#include "platform/system/SingleInstance.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

class StartupApp : public Quill::GameApp {
public:
    explicit StartupApp(const std::string& programFolder) { m_programFolder = programFolder; }
};

// One start-up to the main menu and its end; false when it failed.
bool StartUp(const std::string& folder) {
    auto* app = new StartupApp(folder);
    const bool started = app->Init();
    if (started)
        app->LoadingThreadProc();
    delete app;
    plat::SingleInstance::release();
    return started;
}

std::vector<std::string> g_pictures, g_settings;

// The measured time is the benchmark thread's, where the start-up runs; the
// processor time of the whole process (the sound thread among it) is shown
// beside it.
void BM_StartUpToTheMainMenu(benchmark::State& state) {
    const std::string folder = benchgame::GameFolder();
    const peerratio::ProcessCpu process;
    for (auto _ : state)
        if (!StartUp(folder)) {
            state.SkipWithError("the game did not start on the shipped data");
            break;
        }
    process.count(state, "process_cpu_ms", 1e3);
}
BENCHMARK(BM_StartUpToTheMainMenu)->Unit(benchmark::kMillisecond);

void BM_StartUpFilesDecoded(benchmark::State& state) {
    if (g_pictures.empty() || g_settings.empty()) {
        state.SkipWithError("the start-up read no pictures or settings files");
        return;
    }
    for (auto _ : state)
        if (!filelog::DecodePictures(g_pictures) || !filelog::ParseSettings(g_settings)) {
            state.SkipWithError("a start-up file did not decode");
            break;
        }
    state.counters["pictures"] = double(g_pictures.size());
    state.counters["settings_files"] = double(g_settings.size());
}
BENCHMARK(BM_StartUpFilesDecoded)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const benchgame::PrivateRun run("startup");
    if (run.empty()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // The first start-up writes the settings a later one reads; the logged
    // one is the second, as every measured one is.
    StartUp(benchgame::GameFolder());
    filelog::Start();
    StartUp(benchgame::GameFolder());
    filelog::Stop();
    g_pictures = filelog::log().pictures;
    g_settings = filelog::log().settings;
    peerratio::Reporter reporter;
    reporter.compare("BM_StartUpToTheMainMenu", "BM_StartUpFilesDecoded");
    return peerratio::run(argc, argv, reporter);
}
