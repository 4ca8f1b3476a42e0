// Start-up as a player sees it: the built game started as a program of its
// own on a virtual X server, watched from outside until its window shows
// and until the first picture that is not all black shows (goal: at most
// 0.5 s after the start, on the clock, with the window black for as short
// a time as can be).
//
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
#include "Smoke.h"
#include "XScreen.h"
#include "game/shell/GameApp.h"
#include "platform/system/SingleInstance.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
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

// How long the game may take to show its first picture before the run
// counts as failed: longer in the smoke run, which shares the machine with
// the whole test run.
const double kFirstPictureLimitSeconds = benchsmoke::Pick(20.0, 120.0);

// Each start is a first one, in a user folder of its own.
void BM_FirstPictureOnAnXServer(benchmark::State& state) {
    xscreen::Server server;
    if (!server.available()) {
        state.SkipWithError("no virtual X server (the xvfb package) to start the game on");
        return;
    }
    const std::string game = benchgame::GameFolder() + "/quillmarsh";
    double windowSum = 0, pictureSum = 0;
    for (auto _ : state) {
        std::string home = "/tmp/quill-bench-first-XXXXXX";
        if (!mkdtemp(home.data())) {
            state.SkipWithError("no temporary folder");
            break;
        }
        const auto start = xscreen::Clock::now();
        const pid_t pid =
            xscreen::Spawn({game}, {"DISPLAY=" + server.name(), "HOME=" + home, "XDG_DATA_HOME=" + home,
                                    "XDG_RUNTIME_DIR=" + home, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
        double window = -1, picture = -1;
        while (pid > 0 && picture < 0 && xscreen::SecondsSince(start) < kFirstPictureLimitSeconds) {
            if (window < 0 && server.windowShown())
                window = xscreen::SecondsSince(start);
            if (window >= 0 && server.pictureShown())
                picture = xscreen::SecondsSince(start);
            usleep(1000);
        }
        xscreen::Stop(pid);
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        if (picture < 0) {
            state.SkipWithError("the game showed no picture in time");
            break;
        }
        state.SetIterationTime(picture);
        windowSum += window;
        pictureSum += picture;
    }
    const double starts = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["window_shown_s"] = windowSum / starts;
    state.counters["black_window_s"] = (pictureSum - windowSum) / starts;
}
BENCHMARK(BM_FirstPictureOnAnXServer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
