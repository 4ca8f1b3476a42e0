#include "platform/system/MessageBox.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The state letter and the parent of a process, from /proc; state 0 when
// there is no such process.
struct ProcessEntry {
    char state = 0;
    int parent = 0;
};
ProcessEntry ReadProcess(int pid) {
    const std::string stat = testsupport::readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t end = stat.rfind(')'); // the name may hold blanks and brackets
    ProcessEntry entry;
    if (end != std::string::npos && end + 4 < stat.size()) {
        entry.state = stat[end + 2];
        entry.parent = std::atoi(stat.c_str() + end + 4);
    }
    return entry;
}

bool Alive(int pid) {
    const char state = ReadProcess(pid).state;
    return state != 0 && state != 'Z';
}

std::vector<int> ChildrenOf(int parent) {
    std::vector<int> children;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* e = readdir(proc)) {
            const int pid = std::atoi(e->d_name);
            if (pid > 0 && ReadProcess(pid).parent == parent && Alive(pid))
                children.push_back(pid);
        }
        closedir(proc);
    }
    return children;
}

// Sets environment variables for the programs a test starts and puts the
// old values back.
class ScopedEnvironment {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
    }

private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> m_saved;
};

// The box as a player meets it: SDL shows it in a process of its own, one
// it forks or a dialog program ("zenity") it starts. Here the display named
// is not there, so the program is started, and the one found first on the
// path is a stand-in that stays up until it is ended. The box's process
// ends with the program, killed or not; a termination signal closes the box
// and reaches the program as its quit. (Killed, the program left the box
// behind; the box took the program's own signal handlers with it, and a
// termination signal waited for the box to close.)
TEST(MessageBox, TheBoxEndsWithTheProgramAndATerminationSignalReachesIt) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder.file("zenity"), "#!/bin/sh\nexec sleep 20\n");
    ASSERT_EQ(chmod(folder.file("zenity").c_str(), 0755), 0);
    const std::string path = folder.path() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");

    const struct {
        const char* what;
        int signal;
    } cases[] = {{"killed", SIGKILL}, {"asked to end", SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<testsupport::RunningHelper> probe;
        {
            ScopedEnvironment environment;
            environment.Set("PATH", path.c_str());
            environment.Set("DISPLAY", ":4242");
            environment.Set("WAYLAND_DISPLAY", nullptr);
            environment.Set("SDL_VIDEODRIVER", nullptr);
            probe = std::make_unique<testsupport::RunningHelper>("message_box_probe", std::vector<std::string>{});
        }
        ASSERT_TRUE(probe->started());
        const int program = std::atoi(probe->readLine().c_str());
        ASSERT_GT(program, 0);
        std::vector<int> boxes;
        if (!WaitUntil([&] { return !(boxes = ChildrenOf(program)).empty(); }, std::chrono::seconds(10))) {
            kill(program, SIGKILL);
            GTEST_SKIP() << "SDL showed no box in a process of its own";
        }
        kill(program, c.signal);
        if (c.signal == SIGTERM) {
            EXPECT_EQ(probe->readLine(), "quit") << "the signal did not reach the program";
            EXPECT_EQ(probe->wait().exitCode, 0);
        }
        for (int box : boxes) {
            EXPECT_TRUE(WaitUntil([&] { return !Alive(box); }, std::chrono::seconds(5))) << "the box stayed up";
            if (Alive(box))
                kill(box, SIGKILL);
        }
        probe->wait();
    }
}

} // namespace
