// The idle application: the application base with an empty widget tree in a
// real 800 x 600 window, run for ten seconds of real time, once under SDL's
// offscreen driver and once on a real X server (a virtual one started for
// the run, when xvfb-run is installed). Each run is a child process of its
// own, since a process opens one video driver; it reports its CPU time
// against the wall time. The main loop should sleep out the rest of each
// frame and presenting should cost little (goal: at most 10% of one core on
// both).
//
// Beside it the built game itself, started on a virtual X server of the
// benchmark's own and left on its main menu, people walking past in the
// street: its processor time and the X server's over ten seconds (goal: at
// most 5% of one core for the game).
#include "GameRun.h"
#include "XScreen.h"
#include "framework/app/QuillAppBase.h"
#include "platform/system/Process.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

constexpr double kRunSeconds = 10.0;
// Set in the environment of the child that runs the application.
constexpr const char* kChildVariable = "QUILL_BENCH_IDLE_CHILD";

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

struct Figures {
    double cpu = 0, wall = 0, updates = 0, fps = 0;
};

// The child: runs the application on whatever display its environment
// names and prints one line of figures.
int RunChild() {
    // Settings of its own: what one run saves (its frame timing among
    // them) must not steer the next.
    const benchgame::PrivateRun run("idle-child", false);
    IdleApp app(benchgame::GameFolder());
    if (!app.Init()) {
        std::printf("idle: the application did not start\n");
        return 1;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    app.end = wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(kRunSeconds));
    app.Run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    std::printf("idle: cpu=%f wall=%f updates=%ld fps=%f\n", cpu, wall, app.updates, double(app.GetFPS()));
    std::fflush(stdout);
    return 0;
}

// Runs the child through a shell command and reads its figures; false when
// it printed none.
bool RunIdleChild(const std::string& command, Figures& out, std::string& output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[512];
    bool found = false;
    while (std::fgets(line, sizeof line, pipe)) {
        output += line;
        found = found || std::sscanf(line, "idle: cpu=%lf wall=%lf updates=%lf fps=%lf", &out.cpu, &out.wall,
                                     &out.updates, &out.fps) == 4;
    }
    pclose(pipe); // the figures count even if the child's exit reported something else
    return found && out.wall > 0;
}

void Report(benchmark::State& state, const Figures& f) {
    state.SetIterationTime(f.wall);
    state.counters["cpu_percent_of_one_core"] = 100.0 * f.cpu / f.wall;
    state.counters["updates_per_second"] = f.updates / f.wall;
    state.counters["frames_per_second"] = f.fps;
}

void BM_IdleOffscreen(benchmark::State& state) {
    for (auto _ : state) {
        Figures f;
        std::string output;
        const std::string command =
            std::string("env SDL_VIDEODRIVER=offscreen ") + kChildVariable + "=1 " + plat::programPath() + " 2>&1";
        if (!RunIdleChild(command, f, output)) {
            state.SkipWithError(("the application did not run: " + output).c_str());
            break;
        }
        Report(state, f);
    }
}

void BM_IdleRealXServer(benchmark::State& state) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    for (auto _ : state) {
        Figures f;
        std::string output;
        const std::string command = std::string("env -u SDL_VIDEODRIVER ") + kChildVariable +
                                    "=1 xvfb-run -a -s '-screen 0 1024x768x24' " + plat::programPath() + " 2>&1";
        if (!RunIdleChild(command, f, output)) {
            state.SkipWithError(("no X server or the application did not run: " + output).c_str());
            break;
        }
        Report(state, f);
    }
}

// The game's main menu is up about ten seconds after the start (logos,
// title screen, loading); the figures are taken after that.
constexpr double kMainMenuAfterSeconds = 14.0;

void BM_IdleGameMainMenu(benchmark::State& state) {
    xscreen::Server server;
    if (!server.available()) {
        state.SkipWithError("no virtual X server (the xvfb package) to start the game on");
        return;
    }
    for (auto _ : state) {
        std::string home = "/tmp/quill-bench-idle-game-XXXXXX";
        if (!mkdtemp(home.data())) {
            state.SkipWithError("no temporary folder");
            break;
        }
        const pid_t game = xscreen::Spawn({benchgame::GameFolder() + "/quillmarsh"},
                                          {"DISPLAY=" + server.name(), "HOME=" + home, "XDG_DATA_HOME=" + home,
                                           "XDG_RUNTIME_DIR=" + home, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
        usleep(useconds_t(kMainMenuAfterSeconds * 1e6));
        const auto start = xscreen::Clock::now();
        const double gameStart = xscreen::ProcessCpuSeconds(game), serverStart = server.cpuSeconds();
        usleep(useconds_t(kRunSeconds * 1e6));
        const double wall = xscreen::SecondsSince(start);
        const double gameCpu = xscreen::ProcessCpuSeconds(game) - gameStart;
        const double serverCpu = server.cpuSeconds() - serverStart;
        const bool running = game > 0 && waitpid(game, nullptr, WNOHANG) == 0;
        xscreen::Stop(game);
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        if (!running) {
            state.SkipWithError("the game did not run");
            break;
        }
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_one_core"] = 100.0 * gameCpu / wall;
        state.counters["x_server_percent_of_one_core"] = 100.0 * serverCpu / wall;
    }
}

BENCHMARK(BM_IdleOffscreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleRealXServer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleGameMainMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv(kChildVariable))
        return RunChild();
    // The children inherit the headless sound and, should they not make
    // folders of their own, this run's private ones.
    const benchgame::PrivateRun run("idle");
    if (run.empty()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
