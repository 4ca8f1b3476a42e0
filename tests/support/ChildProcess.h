#pragma once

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
