#include "platform/system/SingleInstance.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using testsupport::RunningHelper;

TEST(SingleInstance, OfCopiesStartedTogetherExactlyOneKeepsRunningAndTheOthersRaiseIt) {
    testsupport::TempFolder runtime;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "QuillRace" + std::to_string(getpid()) + "_" + std::to_string(round % 5);
        std::vector<std::unique_ptr<RunningHelper>> copies;
        for (int i = 0; i < 4; ++i) {
            copies.push_back(std::make_unique<RunningHelper>("instance_probe", std::vector<std::string>{name, "hold"}));
            ASSERT_TRUE(copies.back()->started());
        }
        // Every copy is waiting; one byte each lets them claim at once.
        for (auto& copy : copies)
            ASSERT_TRUE(copy->write("g"));
        int first = -1, others = 0;
        for (int i = 0; i < 4; ++i) {
            const std::string verdict = copies[size_t(i)]->readLine();
            if (verdict == "first") {
                EXPECT_EQ(first, -1) << "two copies run";
                first = i;
            } else {
                EXPECT_EQ(verdict, "running");
                ++others;
            }
        }
        ASSERT_NE(first, -1);
        EXPECT_EQ(others, 3);
        // The others asked before answering: the running copy may end now,
        // and its claim ends with it, so the next round of the same name
        // starts afresh.
        for (auto& copy : copies)
            copy->closeInput();
        for (int i = 0; i < 4; ++i) {
            const int exitCode = copies[size_t(i)]->wait().exitCode;
            EXPECT_EQ(exitCode, i == first ? 0 : 1) << "copy " << i << (i == first ? " was not raised" : "");
        }
    }
    if (saved)
        setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}
