#pragma once

#include "engine/system/KMiscTools.h"
#include "support/ChildProcess.h"

#include <string>

namespace testsupport {

// Sends the engine's log to a fresh file so a test can look for lines.
class LogCapture {
public:
    LogCapture() { KMiscTools::openLogFile(m_dir.file("log.txt").c_str(), "test", "log"); }
    std::string text() const { return readFile(m_dir.file("log.txt")); }
    size_t count(const std::string& part) const {
        const std::string log = text();
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++n;
        return n;
    }

private:
    TempFolder m_dir;
};

} // namespace testsupport
