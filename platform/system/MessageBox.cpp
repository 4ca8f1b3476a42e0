#include "platform/system/MessageBox.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>

namespace plat {

namespace {

// SDL shows its box in a process of its own (a copy of this one, or a dialog
// program it starts) and waits for that process. Left alone, the box
// outlived a program that was killed, a copied box kept the program's
// signal handlers (so it ignored a termination request), and the program
// heard such a request only once the box was closed. While a box is up, its
// processes end with the program and on such a request, and a request that
// comes ends the box and then reaches the program's own handlers.
constexpr int kEndSignals[] = {SIGTERM, SIGINT};

struct BoxWatch {
    pid_t program = 0;
    volatile sig_atomic_t up = 0;
    volatile sig_atomic_t endSignal = 0;
    // Kept open for the life of the process, so that a handler still running
    // on another thread never writes to a descriptor closed under it.
    int boxIds[2] = {-1, -1}; // each box process writes its id here
    int ended[2] = {-1, -1};  // the handler writes here when an end signal came
    struct sigaction previous[std::size(kEndSignals)] = {};
};
BoxWatch g_box;
std::mutex g_boxLock;

// Runs in every process forked while a box is up. It tells the program its
// id before it looks for an end signal, and the handler marks the signal
// before it reads the ids: either this process sees the mark, or the
// handler sees its id.
void atBoxProcessStart() {
    if (!g_box.up)
        return;
    for (int sig : kEndSignals)
        signal(sig, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != g_box.program)
        _exit(1);
    const pid_t self = getpid();
    if (write(g_box.boxIds[1], &self, sizeof self) != ssize_t(sizeof self))
        _exit(1);
    pollfd ended{g_box.ended[0], POLLIN, 0};
    if (poll(&ended, 1, 0) > 0)
        _exit(1);
}

void onEndSignal(int sig) {
    const int savedErrno = errno;
    g_box.endSignal = sig;
    const char mark = 1;
    (void)!write(g_box.ended[1], &mark, 1);
    pid_t box = 0;
    while (read(g_box.boxIds[0], &box, sizeof box) == ssize_t(sizeof box))
        kill(box, SIGKILL);
    errno = savedErrno;
}

bool openWatch() {
    static const bool ready = [] {
        pthread_atfork(nullptr, nullptr, &atBoxProcessStart);
        return pipe2(g_box.boxIds, O_CLOEXEC | O_NONBLOCK) == 0 && pipe2(g_box.ended, O_CLOEXEC | O_NONBLOCK) == 0;
    }();
    if (!ready)
        return false;
    // Left from an earlier box.
    char drain[64];
    while (read(g_box.boxIds[0], drain, sizeof drain) > 0) {
    }
    while (read(g_box.ended[0], drain, sizeof drain) > 0) {
    }
    g_box.program = getpid();
    g_box.endSignal = 0;
    struct sigaction watch {};
    watch.sa_handler = &onEndSignal;
    sigemptyset(&watch.sa_mask);
    for (int sig : kEndSignals)
        sigaddset(&watch.sa_mask, sig);
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        sigaction(kEndSignals[i], &watch, &g_box.previous[i]);
    g_box.up = 1;
    return true;
}

// Gives the end signals back to the program's own handlers; one that came
// while the box was up is raised again for them.
void closeWatch() {
    g_box.up = 0;
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        sigaction(kEndSignals[i], &g_box.previous[i], nullptr);
    if (g_box.endSignal)
        raise(g_box.endSignal);
}

// False when no box could be shown.
bool showWatchedBox(const std::string& caption, const std::string& text) {
    std::lock_guard<std::mutex> guard(g_boxLock);
    const bool watched = openWatch();
    const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), nullptr) == 0;
    const bool ended = watched && g_box.endSignal;
    if (watched)
        closeWatch();
    return shown || ended;
}

} // namespace

bool hasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void showMessageBox(const std::string& caption, const std::string& text) {
    if (hasDisplay() && showWatchedBox(caption, text))
        return;
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

} // namespace plat
