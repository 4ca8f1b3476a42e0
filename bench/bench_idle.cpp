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
// benchmark's own and left on its main menu (people walking past in the
// street) or taken by keys and clicks to the map or a paused level, once straight on the X server and
// once as the client of a Wayland compositor shown there (when weston is
// installed): its processor time and the display servers' over ten seconds
// (goal: at most 5% of one core for the game), with the load average.
#include "GameRun.h"
#include "Smoke.h"
#include "XScreen.h"
#include "framework/app/QuillAppBase.h"
#include "platform/system/Process.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The smoke run measures for a second.
const double kRunSeconds = benchsmoke::Pick(10.0, 1.0);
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
    state.counters["goal_percent"] = 10.0;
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
// title screen, loading); the figures are taken after that. The smoke run
// measures the game from its second second on, wherever it is then.
const double kMainMenuAfterSeconds = benchsmoke::Pick(14.0, 1.0);

// A player's way to a screen: each step's xdotool actions (pointer moves,
// clicks and keys at game coordinates) after its wait in seconds. The
// game's window is moved to the screen's top-left corner first where the
// display lets a client place it (X); the ways that only press keys work
// wherever the window is. The last wait lets the screen come to rest and
// the second of full-rate frames after the last input run out.
struct Step {
    double wait;
    std::vector<std::string> actions;
};
const std::vector<Step> kToMainMenu = {};
// Play (Return on the main menu), the offered name kept, the opening comics
// skipped: the map, with its tutorial's first window over it.
const std::vector<Step> kToMap = {{0.0, {"key", "Return"}}, {3.0, {"key", "Return"}}, {4.0, {"key", "Escape"}}};
// On from the map: its tutorial skipped (the box ticked, OK), Play, the
// level's goals and their tips pointed at, the goals window closed, and
// Escape in the level: its pause menu.
std::vector<Step> PathToPausedLevel() {
    std::vector<Step> steps = kToMap;
    steps.insert(steps.end(), {{6.0, {"mousemove", "265", "290", "click", "1"}},
                               {1.0, {"mousemove", "420", "290", "click", "1"}},
                               {2.0, {"mousemove", "686", "493", "click", "1"}},
                               {8.0, {"mousemove", "420", "150"}},
                               {2.0, {"mousemove", "420", "212"}},
                               {2.0, {"key", "Return"}},
                               {3.0, {"key", "Escape"}}});
    return steps;
}
constexpr double kRestAfterInputSeconds = 6.0;

bool RunTool(const std::string& display, std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    const pid_t tool = xscreen::Spawn(args, {"DISPLAY=" + display});
    int status = 0;
    return tool > 0 && waitpid(tool, &status, 0) == tool && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool FollowPath(const std::string& display, pid_t game, bool placeWindow, const std::vector<Step>& steps) {
    if (steps.empty())
        return true;
    if (placeWindow && !RunTool(display, {"search", "--sync", "--onlyvisible", "--pid", std::to_string(game), "",
                                          "windowmove", "%1", "0", "0"}))
        return false;
    // The pointer over the window, which takes the keys then.
    if (!RunTool(display, {"mousemove", placeWindow ? "400" : "512", placeWindow ? "300" : "384"}))
        return false;
    for (const Step& step : steps) {
        usleep(useconds_t(step.wait * 1e6));
        if (!RunTool(display, step.actions))
            return false;
    }
    usleep(useconds_t(kRestAfterInputSeconds * 1e6));
    return true;
}

// A Wayland compositor (weston) showing its screen in a window of the
// virtual X server, for the game to run as its client; available() says
// whether one runs.
class NestedCompositor {
public:
    explicit NestedCompositor(const xscreen::Server& server) {
        if (access("/usr/bin/weston", X_OK) != 0 || !server.available())
            return;
        char folder[] = "/tmp/quill-bench-weston-XXXXXX";
        if (!mkdtemp(folder))
            return;
        folder_ = folder;
        pid_ = xscreen::Spawn({"/usr/bin/weston", "--backend=x11-backend.so", "--use-pixman", "--socket=quill-bench",
                               "--idle-time=0", "--width=1024", "--height=768", "--log=" + folder_ + "/weston.log"},
                              {"DISPLAY=" + server.name(), "XDG_RUNTIME_DIR=" + folder_});
        // Clients are served once the shell has started: before, a client
        // finds no window manager interface and SDL no Wayland display.
        for (int i = 0; i < 400 && pid_ > 0 && !shellStarted(); ++i)
            usleep(50000);
        usleep(500000);
    }
    ~NestedCompositor() {
        xscreen::Stop(pid_);
        std::error_code ec;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ec);
    }
    NestedCompositor(const NestedCompositor&) = delete;
    NestedCompositor& operator=(const NestedCompositor&) = delete;

    bool available() const { return pid_ > 0 && access((folder_ + "/quill-bench").c_str(), F_OK) == 0; }
    bool shellStarted() const {
        std::FILE* f = std::fopen((folder_ + "/weston.log").c_str(), "r");
        if (!f)
            return false;
        char line[512];
        bool started = false;
        while (!started && std::fgets(line, sizeof line, f))
            started = std::strstr(line, "weston-desktop-shell") != nullptr;
        std::fclose(f);
        return started;
    }
    const std::string& runtimeFolder() const { return folder_; }
    double cpuSeconds() const { return xscreen::ProcessCpuSeconds(pid_); }

private:
    pid_t pid_ = -1;
    std::string folder_;
};

// The built game on a virtual X server of the benchmark's own (under the
// nested compositor with wayland), taken by keys to a screen and left
// there: its processor time and the display servers' over ten seconds
// (goal: at most 5% of one core for the game).
void IdleGame(benchmark::State& state, const std::vector<Step>& steps, bool wayland) {
    xscreen::Server server;
    if (!server.available()) {
        state.SkipWithError("no virtual X server (the xvfb package) to start the game on");
        return;
    }
    if (!steps.empty() && access("/usr/bin/xdotool", X_OK) != 0) {
        state.SkipWithError("xdotool is not installed: no input for the game");
        return;
    }
    std::unique_ptr<NestedCompositor> compositor;
    if (wayland) {
        compositor = std::make_unique<NestedCompositor>(server);
        if (!compositor->available()) {
            state.SkipWithError("no Wayland compositor (the weston package) to start the game in");
            return;
        }
    }
    for (auto _ : state) {
        std::string home = "/tmp/quill-bench-idle-game-XXXXXX";
        if (!mkdtemp(home.data())) {
            state.SkipWithError("no temporary folder");
            break;
        }
        std::vector<std::string> settings = {"DISPLAY=" + server.name(), "HOME=" + home, "XDG_DATA_HOME=" + home,
                                             "SDL_AUDIODRIVER=dummy"};
        if (wayland) {
            settings.insert(settings.end(), {"XDG_RUNTIME_DIR=" + compositor->runtimeFolder(),
                                             "WAYLAND_DISPLAY=quill-bench", "SDL_VIDEODRIVER=wayland"});
        } else {
            settings.insert(settings.end(), {"XDG_RUNTIME_DIR=" + home, "SDL_VIDEODRIVER=x11"});
        }
        const pid_t game = xscreen::Spawn({benchgame::GameFolder() + "/quillmarsh"}, settings);
        usleep(useconds_t(kMainMenuAfterSeconds * 1e6));
        const bool reached = FollowPath(server.name(), game, !wayland, steps);
        const auto start = xscreen::Clock::now();
        const double gameStart = xscreen::ProcessCpuSeconds(game), serverStart = server.cpuSeconds();
        const double compositorStart = compositor ? compositor->cpuSeconds() : 0.0;
        usleep(useconds_t(kRunSeconds * 1e6));
        const double wall = xscreen::SecondsSince(start);
        const double gameCpu = xscreen::ProcessCpuSeconds(game) - gameStart;
        const double serverCpu = server.cpuSeconds() - serverStart;
        const double compositorCpu = compositor ? compositor->cpuSeconds() - compositorStart : 0.0;
        const bool running = game > 0 && waitpid(game, nullptr, WNOHANG) == 0;
        xscreen::Stop(game);
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        if (!running || !reached) {
            state.SkipWithError(running ? "the input could not be sent" : "the game did not run");
            break;
        }
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_one_core"] = 100.0 * gameCpu / wall;
        state.counters["goal_percent"] = 5.0;
        state.counters["x_server_percent_of_one_core"] = 100.0 * serverCpu / wall;
        if (compositor)
            state.counters["compositor_percent_of_one_core"] = 100.0 * compositorCpu / wall;
        double load[3] = {0, 0, 0};
        if (getloadavg(load, 3) > 0)
            state.counters["load_average_1min"] = load[0];
    }
}

void BM_IdleGameMainMenu(benchmark::State& state) {
    IdleGame(state, kToMainMenu, false);
}
void BM_IdleGameMap(benchmark::State& state) {
    IdleGame(state, kToMap, false);
}
void BM_IdleGamePausedLevel(benchmark::State& state) {
    IdleGame(state, PathToPausedLevel(), false);
}
void BM_IdleGameMainMenuWayland(benchmark::State& state) {
    IdleGame(state, kToMainMenu, true);
}
void BM_IdleGameMapWayland(benchmark::State& state) {
    IdleGame(state, kToMap, true);
}

void RegisterIdleBenchmark(const char* name, void (*run)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, run)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

// The ways to the map and to a paused level wait for the main menu and for
// each screen on the way (a minute and more of waiting): the full run's.
// The smoke run starts each program on each kind of display once.
void RegisterIdleBenchmarks() {
    RegisterIdleBenchmark("BM_IdleOffscreen", BM_IdleOffscreen);
    RegisterIdleBenchmark("BM_IdleRealXServer", BM_IdleRealXServer);
    RegisterIdleBenchmark("BM_IdleGameMainMenu", BM_IdleGameMainMenu);
    if (!benchsmoke::Active()) {
        RegisterIdleBenchmark("BM_IdleGameMap", BM_IdleGameMap);
        RegisterIdleBenchmark("BM_IdleGamePausedLevel", BM_IdleGamePausedLevel);
    }
    RegisterIdleBenchmark("BM_IdleGameMainMenuWayland", BM_IdleGameMainMenuWayland);
    if (!benchsmoke::Active())
        RegisterIdleBenchmark("BM_IdleGameMapWayland", BM_IdleGameMapWayland);
}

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
    RegisterIdleBenchmarks();
    return benchsmoke::RunRegistered(argc, argv);
}
