/*
 * Crashes a helper program on purpose and checks the log it leaves behind. Each run gets its own
 * temporary folder, passes a log path and a crash mode to the child process, and reads the log
 * once the run is over, so the test process itself survives.
 */
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::readFile;
using testsupport::runHelper;
using testsupport::splitLines;
using testsupport::TempFolder;

namespace {

struct CrashCase {
    const char* mode;
    const char* report; // the start of the report line
};

const CrashCase kCases[] = {
    {"divide", "Quill: EXCEPTION CAUGHT: EXCEPTION_INT_DIVIDE_BY_ZERO (0xC0000094) address known 0"},
    {"null", "Quill: EXCEPTION CAUGHT: EXCEPTION_ACCESS_VIOLATION (0xC0000005) address known 1 at 0x0"},
    {"abort", "Quill: EXCEPTION CAUGHT: UNKNOWN"},
};

// The time stamp "hh:mm:ss" fills columns 0 to 7, so a frame line has its first ": frame " at
// column 8.
int countFrames(const std::vector<std::string>& lines) {
    int frames = 0;
    for (const auto& l : lines)
        if (l.find(": frame ") == 8)
            ++frames;
    return frames;
}

} // namespace

TEST(CrashHandler, ReportsTheFaultEndsTheLogAndExitsWithFailure) {
    for (const auto& c : kCases) {
        TempFolder dir;
        const auto result = runHelper("crash_probe", {dir.file("log.txt"), c.mode});
        EXPECT_NE(result.exitCode, 0) << c.mode;
        EXPECT_GT(result.exitCode, 0) << c.mode << " (ended by signal " << result.signal << ")";
        const auto lines = splitLines(readFile(dir.file("log.txt")));
        // Stops here on an empty log, because back() needs at least one line.
        ASSERT_FALSE(lines.empty()) << c.mode;
        EXPECT_EQ(lines.back(), "End log") << c.mode;
        bool reported = false;
        // Column 10 is the first one after the stamp and its ": ".
        for (const auto& l : lines)
            reported = reported || l.find(c.report) == 10;
        EXPECT_TRUE(reported) << c.mode;
        const int frames = countFrames(lines);
        EXPECT_GE(frames, 1) << c.mode;
        EXPECT_LE(frames, 40) << c.mode;
    }
}

TEST(CrashHandler, FirstFrameIsTheFaultingFunctionInThisProgram) {
    TempFolder dir;
    runHelper("crash_probe", {dir.file("log.txt"), "divide"});
    // Without this flag a log with no frame 0 line would pass unnoticed.
    bool seen = false;
    for (const auto& l : splitLines(readFile(dir.file("log.txt")))) {
        if (l.find(": frame 0: ") == 8) {
            seen = true;
            EXPECT_NE(l.find(" crash_probe"), std::string::npos) << l;
        }
    }
    EXPECT_TRUE(seen);
}

TEST(CrashHandler, DeepCallChainsReportExactlyFortyFrames) {
    TempFolder dir;
    runHelper("crash_probe", {dir.file("log.txt"), "deep"});
    EXPECT_EQ(countFrames(splitLines(readFile(dir.file("log.txt")))), 40);
}
