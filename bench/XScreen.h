#pragma once

// A virtual X server of the benchmark's own (Xvfb, black root) that a
// benchmark starts the built game on and watches from outside, as a player
// would see it: when a window appears, when a first picture shows, how much
// processor time the game takes. Needs the Xvfb program; available() says
// whether one runs.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace xscreen {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Starts program with the arguments and extra "NAME=value" settings added to
// (or replacing those of) this process's environment; -1 when it failed.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& settings) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& s : settings)
            replaced = replaced || entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, args.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Ends a child: asked first, then killed.
inline void Stop(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A child's processor time (user and system), in seconds.
inline double ProcessCpuSeconds(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return 0;
    char buffer[1024] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    // Fields 14 and 15, counted after the name in parentheses.
    const char* p = std::strrchr(buffer, ')');
    unsigned long user = 0, system = 0;
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return 0;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

class Server {
public:
    Server(int width = 1024, int height = 768) {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return;
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
        pid_ = Spawn(
            {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-br", "-nolisten", "tcp"},
            {});
        close(fds[1]);
        char number[32] = {};
        ssize_t got = 0;
        while (pid_ > 0 && got < ssize_t(sizeof number - 1)) {
            const ssize_t r = read(fds[0], number + got, size_t(ssize_t(sizeof number - 1) - got));
            if (r <= 0 || std::strchr(number, '\n'))
                break;
            got += r;
        }
        close(fds[0]);
        if (got <= 0 && !std::strchr(number, '\n'))
            return;
        name_ = std::string(1, ':') + std::string(number, std::strcspn(number, "\n"));
        display_ = XOpenDisplay(name_.c_str());
    }
    ~Server() {
        if (display_)
            XCloseDisplay(display_);
        Stop(pid_);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool available() const { return display_ != nullptr; }
    // The DISPLAY value of this server.
    const std::string& name() const { return name_; }
    // The server's own processor time, in seconds.
    double cpuSeconds() const { return ProcessCpuSeconds(pid_); }

    // Whether a window of another client is mapped on the screen.
    bool windowShown() {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count))
            return false;
        bool shown = false;
        for (unsigned i = 0; i < count && !shown; ++i) {
            XWindowAttributes a{};
            shown = XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable;
        }
        if (children)
            XFree(children);
        return shown;
    }

    // Whether any pixel on the screen is not black (the root is black).
    bool pictureShown() {
        const Window root = DefaultRootWindow(display_);
        XWindowAttributes a{};
        XGetWindowAttributes(display_, root, &a);
        XImage* image = XGetImage(display_, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (!image)
            return false;
        bool lit = false;
        for (int y = 0; y < image->height && !lit; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < image->width && !lit; ++x)
                lit = (row[x] & 0xFFFFFFu) != 0;
        }
        XDestroyImage(image);
        return lit;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

} // namespace xscreen
