/*
 * Starts programs from the test binary folder, or a function in a fork, and turns the way each
 * child ended into a ChildResult. The one-shot runs create a pipe only when output is wanted, read
 * it to its end and then wait. RunningHelper instead holds both pipes across calls, with unread
 * text in m_pending and the outcome in m_result. Temporary folders and small file and text helpers
 * complete the set.
 */
#include "support/ChildProcess.h"
#include "TestPaths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

extern char** environ;

namespace testsupport {

namespace {

// Runs a helper with its own pipes as input and output; -1 on failure.
pid_t spawnHelper(const std::string& name, const std::vector<std::string>& args, int input, int output,
                  int errors = -1) {
    const std::string program = std::string(QUILL_TEST_BIN) + "/" + name;
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer into the strings of all, so that vector must be complete before this loop
    // and outlive the spawn call.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A descriptor of -1 leaves the parent's stream in place. The duplicates on 0, 1 and 2 stay
    // open over the exec, while the O_CLOEXEC originals close.
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, 0);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    if (errors >= 0)
        posix_spawn_file_actions_adddup2(&actions, errors, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads the descriptor to its end into text, then closes it.
void drainInto(int fd, std::string* text) {
    char chunk[4096];
    ssize_t n = 0;
    // Read returns 0 only after all write ends of the pipe are closed; an error ends the loop as
    // well.
    while ((n = read(fd, chunk, sizeof(chunk))) > 0)
        text->append(chunk, size_t(n));
    close(fd);
}

// A failed spawn arrives here as -1 and gives the default result; passed on, waitpid would take it
// as "any child". An exit with 3 gives {3, 0}, a death by signal 9 gives {-1, 9}.
ChildResult waitFor(pid_t pid) {
    ChildResult r;
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid)
        return r;
    if (WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
    return r;
}

} // namespace

ChildResult runHelper(const std::string& name, const std::vector<std::string>& args) {
    return waitFor(spawnHelper(name, args, -1, -1));
}

ChildResult runHelper(const std::string& name, const std::vector<std::string>& args, std::string* errors) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return ChildResult{};
    const pid_t pid = spawnHelper(name, args, -1, -1, pipeEnds[1]);
    // While this copy of the write end is open, the drain below would never see the end.
    close(pipeEnds[1]);
    // Drained before waiting, because a child blocked on a full pipe would never exit.
    drainInto(pipeEnds[0], errors);
    return waitFor(pid);
}

ChildResult runInFork(const std::function<int(int output)>& body, std::string* output) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return ChildResult{};
    // What the test printed so far must not come out twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        // Only the low eight bits of the body's result reach the parent: 256 arrives as 0.
        _exit(body(pipeEnds[1]));
    }
    close(pipeEnds[1]);
    drainInto(pipeEnds[0], output);
    return waitFor(pid);
}

RunningHelper::RunningHelper(const std::string& name, const std::vector<std::string>& args) {
    // A child that ended early must fail the test, not kill it on a write.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    m_pid = spawnHelper(name, args, in[0], out[1]);
    // The child's ends are closed here so that its exit shows up as end of output and as a failing
    // write.
    close(in[0]);
    close(out[1]);
    m_input = in[1];
    m_output = out[0];
}

// Closing the input first lets a child that reads to its end finish; otherwise the wait could last
// forever.
RunningHelper::~RunningHelper() {
    closeInput();
    wait();
    if (m_output >= 0)
        close(m_output);
}

bool RunningHelper::write(const std::string& bytes) {
    return m_input >= 0 && ::write(m_input, bytes.data(), bytes.size()) == ssize_t(bytes.size());
}

// Reads run past line ends, so the rest waits in m_pending: "ab\ncd" gives "ab", then "cd" once
// the output ends.
std::string RunningHelper::readLine() {
    for (;;) {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            const std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        char chunk[256];
        const ssize_t n = m_output >= 0 ? read(m_output, chunk, sizeof(chunk)) : 0;
        if (n <= 0)
            return std::exchange(m_pending, std::string());
        m_pending.append(chunk, size_t(n));
    }
}

void RunningHelper::closeInput() {
    if (m_input >= 0)
        close(m_input);
    m_input = -1;
}

// The child is reaped once; later calls return the stored result, and started() is false from then
// on.
ChildResult RunningHelper::wait() {
    const ChildResult r = waitFor(m_pid);
    if (m_pid > 0)
        m_result = r;
    m_pid = -1;
    return m_result;
}

TempFolder::TempFolder() {
    // mkdtemp replaces the X characters in place, hence the writable string. An empty path marks
    // failure.
    std::string pattern = (std::filesystem::temp_directory_path() / "quilltest-XXXXXX").string();
    m_path = mkdtemp(pattern.data()) ? pattern : std::string();
}

TempFolder::~TempFolder() {
    // With the error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// "a\n\nb\n" gives "a", "" and "b": a final line feed adds no entry.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace testsupport
