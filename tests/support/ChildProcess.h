#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Runs a program built beside the tests and waits for it. exitCode is -1
// when it did not exit normally; signal is the terminating signal or 0.
struct ChildResult {
    int exitCode = -1;
    int signal = 0;
};
ChildResult runHelper(const std::string& name, const std::vector<std::string>& args);
// The same, with what the program wrote to its standard error.
ChildResult runHelper(const std::string& name, const std::vector<std::string>& args, std::string* errors);

// Runs body in a forked child of this process and waits for it. The child
// ends with _exit and the body's result, so that nothing of the test's own
// process (its temporary folders, say) is torn down twice; what the body
// writes on the descriptor it is handed comes back in output. The child
// copies only the calling thread: start no threads before it.
ChildResult runInFork(const std::function<int(int output)>& body, std::string* output);

// A helper program started beside the test with its input and output on
// pipes, for tests that talk to several children at once. The destructor
// closes the input and waits for the child.
class RunningHelper {
public:
    RunningHelper(const std::string& name, const std::vector<std::string>& args);
    ~RunningHelper();
    RunningHelper(const RunningHelper&) = delete;
    RunningHelper& operator=(const RunningHelper&) = delete;

    bool started() const { return m_pid > 0; }
    bool write(const std::string& bytes);
    // The next line of the child's output without its line feed; empty once
    // the output has ended.
    std::string readLine();
    void closeInput();
    ChildResult wait();

private:
    int m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_pending;
    ChildResult m_result;
};

// A fresh folder under the system temp folder, removed by the destructor.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::vector<std::string> splitLines(const std::string& text);

} // namespace testsupport
